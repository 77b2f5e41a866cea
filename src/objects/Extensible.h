// A growable array: capacity at least N, then doubled; it never shrinks.
#pragma once

#include "objects/Core.h"

#include <cstring>

namespace obsidian {

// Elements are raw storage: growing moves them bytewise and nothing is
// constructed or destroyed one by one. Holders of non-trivial elements
// construct and destroy them in place.
template <typename T, u32 N>
class Extensible : public Core {
public:
    static_assert(N > 0);
    static constexpr u32 kMinimumCapacity = N;

    Extensible() = default;
    Extensible(const Extensible&) = delete;
    Extensible& operator=(const Extensible&) = delete;
    virtual ~Extensible() { deallocate(_data); }

    // Sets the count, growing the storage when needed; false (and nothing
    // changed) when the storage cannot grow.
    bool resize(u32 count)
    {
        if (count > _capacity) {
            u32 capacity = _capacity < N ? N : _capacity;
            while (capacity < count)
                capacity *= 2;
            void* grown = reallocate(_data, std::size_t(capacity) * sizeof(T));
            if (grown == nullptr)
                return false;
            _data = static_cast<T*>(grown);
            _capacity = capacity;
        }
        _count = count;
        return true;
    }

    // Non-const access grows the array to index + 1 elements when needed;
    // null only when that growth fails.
    T* at(u32 index)
    {
        if (index >= _count && !resize(index + 1))
            return nullptr;
        return &_data[index];
    }
    // Const access: null when the array is empty (or the index past it).
    const T* at(u32 index) const { return index < _count ? &_data[index] : nullptr; }

    T* data() { return _data; }
    const T* data() const { return _data; }
    u32 getCount() const { return _count; }
    u32 getCapacity() const { return _capacity; }

protected:
    T* _data = nullptr;
    u32 _capacity = 0;
    u32 _count = 0;
};

} // namespace obsidian
