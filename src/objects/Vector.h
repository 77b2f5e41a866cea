// The value vector that array fields hold: a count and an owned element block.
#pragma once

#include "objects/Core.h"

#include <new>

namespace obsidian {

template <typename T>
class Vector : public Core {
public:
    Vector() = default;
    Vector(const Vector& other) { *this = other; }
    Vector& operator=(const Vector& other)
    {
        if (this == &other)
            return *this;
        if (!resize(other._count))
            return *this;
        for (s32 i = 0; i < _count; ++i)
            _data[i] = other._data[i];
        return *this;
    }
    ~Vector() { resize(0); }

    // Discards the contents and makes n value-initialised elements (an empty
    // string, zeroed numbers); no block for n below 1. False when out of
    // memory, leaving the vector empty.
    bool resize(s32 n)
    {
        for (s32 i = 0; i < _count; ++i)
            _data[i].~T();
        deallocate(_data);
        _data = nullptr;
        _count = 0;
        if (n < 1)
            return true;
        _data = static_cast<T*>(allocateAligned(alignof(T), sizeof(T) * static_cast<std::size_t>(n)));
        if (_data == nullptr)
            return false;
        for (s32 i = 0; i < n; ++i)
            ::new (&_data[i]) T();
        _count = n;
        return true;
    }

    s32 getCount() const { return _count; }
    T* data() { return _data; }
    const T* data() const { return _data; }
    T& operator[](s32 i) { return _data[i]; }
    const T& operator[](s32 i) const { return _data[i]; }

private:
    s32 _count = 0;
    T* _data = nullptr;
};

} // namespace obsidian
