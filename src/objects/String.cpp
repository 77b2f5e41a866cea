// The object library's string operations.
#include "objects/String.h"

#include <cstring>

namespace obsidian {

void String::assign(const char* text)
{
    if (text == nullptr || *text == 0) {
        resize(0);
        return;
    }
    const std::size_t length = std::strlen(text) + 1;
    // The text may live in this string's own storage: copy it out first.
    if (_data != nullptr && text >= _data && text < _data + _capacity) {
        char* copy = static_cast<char*>(allocate(length));
        if (copy == nullptr)
            return;
        std::memcpy(copy, text, length);
        if (resize(static_cast<u32>(length)))
            std::memcpy(_data, copy, length);
        deallocate(copy);
        return;
    }
    if (resize(static_cast<u32>(length)))
        std::memcpy(_data, text, length);
}

bool String::operator<(const String& other) const
{
    return std::strcmp(c_str(), other.c_str()) < 0; // strcmp compares as unsigned char
}

bool String::operator==(const String& other) const { return std::strcmp(c_str(), other.c_str()) == 0; }
bool String::operator==(const char* text) const { return std::strcmp(c_str(), text ? text : "") == 0; }

} // namespace obsidian
