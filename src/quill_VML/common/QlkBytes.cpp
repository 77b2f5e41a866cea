// Byte and path helpers.
#include "quill_VML/common/QlkBytes.h"

#include <cstring>

namespace quill {

void* copyBytes(void* destination, const void* source, std::size_t count)
{
    auto* d = static_cast<unsigned char*>(destination);
    auto* s = static_cast<const unsigned char*>(source);
    if (d < s) {
        for (std::size_t i = 0; i < count; ++i)
            d[i] = s[i];
    } else if (d > s) {
        for (std::size_t i = count; i > 0; --i)
            d[i - 1] = s[i - 1];
    }
    return d + count;
}

void fillBytes(void* destination, int value, std::size_t count)
{
    if (count)
        std::memset(destination, value, count);
}

int lastSeparatorIndex(const QlString& path)
{
    const char* s = path.c_str();
    for (int i = path.length() - 1; i >= 0; --i)
        if (s[i] == '/' || s[i] == '\\')
            return i;
    return -1;
}

QlString fileNamePart(const char* path)
{
    QlString whole(path);
    int i = lastSeparatorIndex(whole);
    return i < 0 ? whole : whole.right(whole.length() - i - 1);
}

} // namespace quill
