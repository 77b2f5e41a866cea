// Code page 932 conversion through iconv for the test-menu texts.
#include "testmenu/OPM_TextConverter.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

#include "testmenu/OPM_StringTable.h"

namespace app {

namespace {
// One whole conversion; false on an invalid or incomplete sequence.
bool convert(const char* to, const char* from, const char* in, std::size_t inBytes, std::vector<char>& out)
{
    iconv_t cd = iconv_open(to, from);
    // iconv_open() reports failure as -1, not as null; there is no descriptor to close in that
    // case.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    // A first guess at the room needed; the loop enlarges it when it proves too small. Empty input
    // skips the loop and ends as an empty result with true.
    out.assign(inBytes * 4 + 16, '\0');
    char* src = const_cast<char*>(in);
    char* dst = out.data();
    std::size_t left = inBytes, room = out.size();
    bool ok = true;
    while (left > 0) {
        if (iconv(cd, &src, &left, &dst, &room) == std::size_t(-1)) {
            if (errno == E2BIG) {
                // iconv() has already moved src and left past what it converted, so the loop goes
                // on from there. Resizing may move the buffer, so dst is rebuilt from its offset.
                const std::size_t used = std::size_t(dst - out.data());
                out.resize(out.size() * 2);
                dst = out.data() + used;
                room = out.size() - used;
                continue;
            }
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    if (ok)
        out.resize(std::size_t(dst - out.data()));
    return ok;
}
} // namespace

bool cp932ToWide(const std::string& in, std::wstring& out)
{
    std::vector<char> bytes;
    if (!convert("WCHAR_T", "CP932", in.data(), in.size(), bytes))
        return false;
    // The converted bytes are wide characters in memory, so the length is the byte count divided
    // by the character size.
    out.assign(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    return true;
}

bool wideToCp932(const std::wstring& in, std::string& out)
{
    std::vector<char> bytes;
    if (!convert("CP932", "WCHAR_T", reinterpret_cast<const char*>(in.data()), in.size() * sizeof(wchar_t), bytes))
        return false;
    out.assign(bytes.data(), bytes.size());
    return true;
}

// Replacing null here lets loadText() call lookup_ without a test.
OPM_TextConverter::OPM_TextConverter(Lookup lookup) : lookup_(lookup ? lookup : &opmStringTableText) {}

void OPM_TextConverter::loadText(std::wstring& out, std::uint32_t id)
{
    out.clear();
    const char* text = lookup_(id);
    if (text == nullptr)
        return;
    std::wstring wide;
    if (!cp932ToWide(text, wide))
        return;
    // Cut after conversion, so the limit counts wide characters and not code page bytes.
    if (wide.size() > kMaxLoadedLength)
        wide.resize(kMaxLoadedLength);
    out = wide;
}

void OPM_TextConverter::convertText(std::wstring& out, const std::string& text)
{
    std::wstring wide;
    out = cp932ToWide(text, wide) ? wide : std::wstring();
}

void OPM_TextConverter::toMultiByte(std::string& out, const std::wstring& text) const
{
    std::string bytes;
    // An empty result also leaves out as it was, so converting an empty text does not clear it.
    if (wideToCp932(text, bytes) && !bytes.empty())
        out = bytes;
}

} // namespace app
