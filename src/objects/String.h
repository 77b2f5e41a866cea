// The object library's string: the text with its NUL in a growable array.
#pragma once

#include "objects/Extensible.h"

namespace obsidian {

class String : public Extensible<char, 4> {
public:
    String() = default;
    String(const char* text) { assign(text); } // converts implicitly, as a C string does
    String(const String& other) : Extensible() { assign(other.c_str()); }
    String& operator=(const String& other)
    {
        if (this != &other)
            assign(other.c_str());
        return *this;
    }
    String& operator=(const char* text)
    {
        assign(text);
        return *this;
    }

    // Null or "" leave the string empty (count 0).
    void assign(const char* text);
    // The text; the shared "" while empty.
    const char* c_str() const { return _count == 0 ? "" : _data; }
    // Characters including the NUL; 0 for the empty string.
    u32 getLength() const { return _count; }
    bool isEmpty() const { return _count == 0; }

    // Byte-wise, as unsigned characters.
    bool operator<(const String& other) const;
    bool operator==(const String& other) const;
    bool operator==(const char* text) const;
};

} // namespace obsidian
