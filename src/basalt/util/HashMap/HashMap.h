// A string-keyed hash map of fixed capacity; storage is allocated once by init.
#pragma once

#include "basalt/Platform.h"

#include <cstdint>
#include <new>

namespace ore {

// The untyped part: owned key copies, bucket chains and the free list.
// Entry indexes run from 0 to capacity - 1; the end marker is
// capacity + bucket count.
class HashMapKeys : public Platform {
public:
    HashMapKeys() = default;
    ~HashMapKeys() { destroy(); }
    HashMapKeys(const HashMapKeys&) = delete;
    HashMapKeys& operator=(const HashMapKeys&) = delete;

    // h = h × 137 + byte over the key's bytes (unsigned, 32-bit), modulo buckets.
    static std::uint32_t hashKey(const char* key, std::uint32_t buckets);

    bool init(int capacity, int bucketHint);
    int find(const char* key) const;
    // The entry of the key; a new key takes a free entry. inserted tells
    // which; the end marker when the map is full or a key copy fails.
    int insert(const char* key, bool& inserted);
    bool remove(int index);
    void clear();
    void destroy();

    int end() const { return _capacity + _buckets; }
    int getCapacity() const { return _capacity; }
    int getBucketCount() const { return _buckets; }
    int getCount() const { return _used; }
    bool isUsed(int index) const { return index >= 0 && index < _capacity && _keys[index] != nullptr; }
    const char* key(int index) const { return isUsed(index) ? _keys[index] : nullptr; }

private:
    char** _keys = nullptr;        // owned copies; null for a free entry
    std::int32_t* _next = nullptr; // chain link per entry, -1 at a chain's end
    std::int32_t* _heads = nullptr; // first entry per bucket, -1 for none
    std::int32_t* _free = nullptr; // stack of free entries
    int _freeTop = 0;
    int _capacity = 0;
    int _buckets = 0;
    int _used = 0;
};

template <typename T>
class HashMap : public Platform {
public:
    HashMap() = default;
    ~HashMap() { destroy(); }
    HashMap(const HashMap&) = delete;
    HashMap& operator=(const HashMap&) = delete;

    // Frees any previous content; room for capacity keys and for
    // PrimeNumber::next(hint, or capacity when the hint is 0) buckets, at least 3.
    bool init(int capacity, int bucketHint = 0)
    {
        destroy();
        if (!_keys.init(capacity, bucketHint))
            return false;
        if (capacity > 0) {
            _values = static_cast<T*>(allocate(sizeof(T) * static_cast<std::size_t>(capacity)));
            if (_values == nullptr) {
                _keys.destroy();
                return false;
            }
            for (int i = 0; i < capacity; ++i)
                ::new (&_values[i]) T();
        }
        return true;
    }

    int find(const char* key) const { return _keys.find(key); }

    // Entry index of the key; an existing key keeps its value.
    int insert(const char* key, const T& value)
    {
        bool inserted = false;
        const int index = _keys.insert(key, inserted);
        if (inserted)
            _values[index] = value;
        return index;
    }

    void remove(int index)
    {
        if (_keys.remove(index))
            _values[index] = T();
    }

    void clear()
    {
        for (int i = 0; i < _keys.getCapacity(); ++i) {
            if (_keys.isUsed(i))
                _values[i] = T();
        }
        _keys.clear();
    }

    T& value(int index) { return _values[index]; }
    const T& value(int index) const { return _values[index]; }
    const char* key(int index) const { return _keys.key(index); }

    int end() const { return _keys.end(); }
    int getCapacity() const { return _keys.getCapacity(); }
    int getBucketCount() const { return _keys.getBucketCount(); }
    int getCount() const { return _keys.getCount(); }

private:
    void destroy()
    {
        if (_values != nullptr) {
            for (int i = 0; i < _keys.getCapacity(); ++i)
                _values[i].~T();
            deallocate(_values);
            _values = nullptr;
        }
        _keys.destroy();
    }

    HashMapKeys _keys;
    T* _values = nullptr;
};

} // namespace ore
