// Parsing of the Shift-JIS error text file.
#include "framework/ErrorStringTable.h"

#include "basalt/Platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool ErrorStringTable::load(const char* path)
{
    std::string problem;
    const bool whole = read(path, problem);
    if (!whole)
        ore::Platform::report(ore::kSeverityError, "errors : the error texts \"%s\" %s.\n", path, problem.c_str());
    return whole;
}

bool ErrorStringTable::read(const char* path, std::string& problem)
{
    for (std::string& s : strings_)
        s.clear();
    // Opened without blocking and read only as a regular file: a FIFO must not hold the start.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem = std::string("cannot be read: ") + std::strerror(errno) + "; every error page shows no text";
        return false;
    }
    struct stat st {};
    std::FILE* file = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? fdopen(fd, "rb") : nullptr;
    if (!file) {
        ::close(fd);
        problem = "is not a regular file; every error page shows no text";
        return false;
    }
    char line[256];
    std::uint32_t index = 0;
    std::uint32_t firstBad = 0, badLines = 0;  // lines without a third field, counted from 1
    for (; index < kCount && std::fgets(line, sizeof line, file); ++index) {
        std::size_t length = std::strlen(line);
        // The file is written on Windows; its text-mode reading turns CR LF into LF.
        if (length >= 2 && line[length - 2] == '\r' && line[length - 1] == '\n') {
            line[length - 2] = '\n';
            line[--length] = '\0';
        }
        const char* first = static_cast<const char*>(std::memchr(line, ',', length));
        const char* second = first ? static_cast<const char*>(std::memchr(first + 1, ',', length - (first + 1 - line))) : nullptr;
        if (!second) {
            if (badLines++ == 0)
                firstBad = index + 1;
            continue;
        }
        const char* text = second + 1;
        const char* end = static_cast<const char*>(std::memchr(text, ',', length - (text - line)));
        const std::size_t n = end ? std::size_t(end - text) : length - std::size_t(text - line);
        strings_[index].assign(text, completeLength(text, n));
    }
    std::fclose(file);
    char text[160];
    if (index == 0)
        std::snprintf(text, sizeof text, "is empty; every error page shows no text");
    else if (index < kCount)
        std::snprintf(text, sizeof text, "ends after %u of its %u lines; the texts after them are empty", index, kCount);
    else if (badLines != 0)
        std::snprintf(text, sizeof text, "has %u line%s without a third field, the first line %u; their texts are empty",
                      badLines, badLines == 1 ? "" : "s", firstBad);
    else
        return true;
    problem = text;
    return false;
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
