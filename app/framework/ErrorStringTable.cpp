// Parsing of the Shift-JIS error text file.
#include "framework/ErrorStringTable.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iconv.h>

namespace app {

namespace {

// Bytes of text that form complete Shift-JIS characters: a line cut at the 255-character
// limit can end in the first byte of a double-byte character, which is dropped.
std::size_t completeLength(const char* text, std::size_t n)
{
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == iconv_t(-1))
        return n;
    char* in = const_cast<char*>(text);
    std::size_t inLeft = n;
    char out[1024];
    while (inLeft > 0) {
        char* o = out;
        std::size_t outLeft = sizeof out;
        if (iconv(cd, &in, &inLeft, &o, &outLeft) != std::size_t(-1))
            break;
        if (errno == E2BIG)
            continue;
        if (errno == EINVAL) // an incomplete character at the end
            n -= inLeft;
        break; // EILSEQ: keep the bytes as they are
    }
    iconv_close(cd);
    return n;
}

} // namespace

void ErrorStringTable::load(const char* path)
{
    for (std::string& s : strings_)
        s.clear();
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return;
    char line[256];
    for (std::uint32_t index = 0; index < kCount && std::fgets(line, sizeof line, file); ++index) {
        std::size_t length = std::strlen(line);
        // The file is written on Windows; its text-mode reading turns CR LF into LF.
        if (length >= 2 && line[length - 2] == '\r' && line[length - 1] == '\n') {
            line[length - 2] = '\n';
            line[--length] = '\0';
        }
        const char* first = static_cast<const char*>(std::memchr(line, ',', length));
        const char* second = first ? static_cast<const char*>(std::memchr(first + 1, ',', length - (first + 1 - line))) : nullptr;
        if (!second)
            continue;
        const char* text = second + 1;
        const char* end = static_cast<const char*>(std::memchr(text, ',', length - (text - line)));
        const std::size_t n = end ? std::size_t(end - text) : length - std::size_t(text - line);
        strings_[index].assign(text, completeLength(text, n));
    }
    std::fclose(file);
}

const std::string* ErrorStringTable::get(std::uint32_t i, std::uint32_t j) const
{
    return i < 38 && j < 3 ? &strings_[3 * i + j] : nullptr;
}

const std::string* ErrorStringTable::getExtra(std::uint32_t k, std::uint32_t j) const
{
    return k < 6 && j < 2 ? &strings_[kErrorTexts + 2 * k + j] : nullptr;
}

std::string ErrorStringTable::toUtf8(const std::string& sjis)
{
    std::string result;
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == iconv_t(-1))
        return result;
    char* in = const_cast<char*>(sjis.data());
    std::size_t inLeft = sjis.size();
    char out[1024];
    while (inLeft > 0) {
        char* o = out;
        std::size_t outLeft = sizeof out;
        const std::size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
        result.append(out, std::size_t(o - out));
        if (r != std::size_t(-1) || errno == E2BIG)
            continue;
        result += "\xEF\xBF\xBD";
        ++in;
        --inLeft;
    }
    iconv_close(cd);
    return result;
}

} // namespace app
