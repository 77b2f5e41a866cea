// The animation library's owning array: setting the count replaces every element by a default one.
#pragma once

#include <cstdint>
#include <new>

namespace jade::util {

template <typename T>
class jadeVector {
public:
    jadeVector() = default;
    ~jadeVector() { delete[] _data; }
    jadeVector(const jadeVector&) = delete;
    jadeVector& operator=(const jadeVector&) = delete;

    // False (and empty) when memory is exhausted.
    bool setCount(std::uint32_t n)
    {
        delete[] _data;
        _data = nullptr;
        _count = 0;
        if (n == 0)
            return true;
        _data = new (std::nothrow) T[n];
        if (_data == nullptr)
            return false;
        _count = n;
        return true;
    }
    std::uint32_t getCount() const { return _count; }
    T* data() { return _data; }
    const T* data() const { return _data; }
    T& operator[](std::uint32_t i) { return _data[i]; }
    const T& operator[](std::uint32_t i) const { return _data[i]; }

private:
    T* _data = nullptr;
    std::uint32_t _count = 0;
    std::uint32_t _spare = 0;
};

} // namespace jade::util
