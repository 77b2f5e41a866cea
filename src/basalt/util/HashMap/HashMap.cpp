// The key side of the fixed-capacity string hash map.
#include "basalt/util/HashMap/HashMap.h"

#include "basalt/util/HashMap/PrimeNumber.h"

#include <cstring>

namespace ore {

// Keeps string keys in a fixed set of entries, chained by index from hash buckets, with unused
// entries on a stack. Insert looks the key up first, then takes an entry from the stack and links
// it at the head of its chain; remove undoes both. Init must succeed before keys can be stored,
// and the hash must stay the same while they are, since remove recomputes it to find the chain.
// For example, "ab" gives 97 * 137 + 98 = 13387, which is bucket 1 of 3.
std::uint32_t HashMapKeys::hashKey(const char* key, std::uint32_t buckets)
{
    std::uint32_t h = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(key); *p != 0; ++p)
        h = h * 137u + *p;
    return buckets == 0 ? 0 : h % buckets;
}

bool HashMapKeys::init(int capacity, int bucketHint)
{
    destroy();
    if (capacity < 0)
        capacity = 0;
    // Capacity 10 without a hint gives 11 buckets, so end() is 21. Capacity 0 gives 2, which is
    // raised to 3.
    int buckets = PrimeNumber::next(bucketHint != 0 ? bucketHint : capacity);
    if (buckets < 3)
        buckets = 3;
    const std::size_t entries = static_cast<std::size_t>(capacity);
    _heads = static_cast<std::int32_t*>(allocate(sizeof(std::int32_t) * static_cast<std::size_t>(buckets)));
    if (capacity > 0) {
        _keys = static_cast<char**>(allocate(sizeof(char*) * entries));
        _next = static_cast<std::int32_t*>(allocate(sizeof(std::int32_t) * entries));
        _free = static_cast<std::int32_t*>(allocate(sizeof(std::int32_t) * entries));
    }
    if (_heads == nullptr || (capacity > 0 && (_keys == nullptr || _next == nullptr || _free == nullptr))) {
        // _capacity is still 0 here, so destroy frees the arrays without reading the key pointers,
        // which are not yet set.
        destroy();
        return false;
    }
    _capacity = capacity;
    _buckets = buckets;
    // clear() deallocates each key pointer, so they must be null before it runs.
    for (int i = 0; i < capacity; ++i)
        _keys[i] = nullptr;
    clear();
    return true;
}

int HashMapKeys::find(const char* key) const
{
    // Before init there are no heads to read; end() is 0 then.
    if (key == nullptr || _buckets == 0)
        return end();
    for (int at = _heads[hashKey(key, static_cast<std::uint32_t>(_buckets))]; at >= 0; at = _next[at]) {
        if (std::strcmp(_keys[at], key) == 0)
            return at;
    }
    return end();
}

int HashMapKeys::insert(const char* key, bool& inserted)
{
    inserted = false;
    const int found = find(key);
    if (found != end() || key == nullptr)
        return found;
    // A full map refuses the key rather than write past its arrays.
    if (_freeTop == 0)
        return end();
    const std::size_t length = std::strlen(key) + 1;
    // The copy is made before an entry is taken, so a failed allocation leaves the map unchanged.
    char* copy = static_cast<char*>(allocate(length));
    if (copy == nullptr)
        return end();
    std::memcpy(copy, key, length);
    const int index = _free[--_freeTop];
    const std::uint32_t bucket = hashKey(key, static_cast<std::uint32_t>(_buckets));
    _keys[index] = copy;
    _next[index] = _heads[bucket];
    _heads[bucket] = index;
    ++_used;
    inserted = true;
    return index;
}

bool HashMapKeys::remove(int index)
{
    if (!isUsed(index))
        return false;
    // Pointing at the link itself lets the first entry of a chain and a later one be unhooked the
    // same way. The key must still exist here, as it is hashed.
    std::int32_t* link = &_heads[hashKey(_keys[index], static_cast<std::uint32_t>(_buckets))];
    while (*link != index)
        link = &_next[*link];
    *link = _next[index];
    deallocate(_keys[index]);
    _keys[index] = nullptr;
    // The entry goes on top of the stack, so the next new key reuses it.
    _free[_freeTop++] = index;
    --_used;
    return true;
}

void HashMapKeys::clear()
{
    for (int i = 0; i < _capacity; ++i) {
        deallocate(_keys[i]);
        _keys[i] = nullptr;
    }
    // Entries are handed out from index 0 upward.
    _freeTop = 0;
    // With capacity 3 the stack is filled 2, 1, 0, and 0 is popped first.
    for (int i = _capacity - 1; i >= 0; --i)
        _free[_freeTop++] = i;
    for (int b = 0; b < _buckets; ++b)
        _heads[b] = -1;
    _used = 0;
}

void HashMapKeys::destroy()
{
    if (_keys != nullptr) {
        for (int i = 0; i < _capacity; ++i)
            deallocate(_keys[i]);
    }
    deallocate(_keys);
    deallocate(_next);
    deallocate(_heads);
    deallocate(_free);
    // Resetting all fields makes a second destroy harmless and lets init start again.
    _keys = nullptr;
    _next = nullptr;
    _heads = nullptr;
    _free = nullptr;
    _freeTop = 0;
    _capacity = 0;
    _buckets = 0;
    _used = 0;
}

} // namespace ore
