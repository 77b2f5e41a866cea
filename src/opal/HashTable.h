// Fixed-capacity hash table from an integer key to a small value, all storage allocated once.
#pragma once

#include "basalt/Platform.h"
#include "basalt/util/HashMap/PrimeNumber.h"

#include <cstdint>

namespace opal {

// Chains are threaded through one link array: links[i] for i < capacity is
// the entry after i, links[capacity + b] the head of bucket b, and every
// empty bucket chains into the next head, so one walk visits every entry in
// bucket order. A link at or above capacity ends a chain.
template <typename Key, typename Value> class HashTable {
public:
    HashTable() = default;
    HashTable(const HashTable&) = delete;
    HashTable& operator=(const HashTable&) = delete;
    ~HashTable() { destroy(); }

    // A table being re-initialised must hold no entries.
    void init(std::int32_t capacity, std::int32_t bucketHint = 0)
    {
        destroy();
        capacity_ = capacity;
        used_ = 0;
        buckets_ = 0;
        if (capacity < 1)
            return;
        std::int32_t buckets = ore::PrimeNumber::next(bucketHint != 0 ? bucketHint : capacity);
        buckets_ = buckets < 3 ? 3 : buckets;
        links_ = static_cast<std::uint32_t*>(ore::Platform::allocate(sizeof(std::uint32_t) * (capacity + buckets_)));
        keys_ = static_cast<Key*>(ore::Platform::allocate(sizeof(Key) * capacity));
        values_ = static_cast<Value*>(ore::Platform::allocate(sizeof(Value) * capacity));
        free_ = static_cast<std::uint32_t*>(ore::Platform::allocate(sizeof(std::uint32_t) * capacity));
        for (std::int32_t i = 0; i < capacity; ++i) {
            keys_[i] = Key();
            values_[i] = Value();
        }
        clear();
    }

    void clear()
    {
        if (!links_)
            return;
        for (std::int32_t i = 0; i < capacity_; ++i)
            free_[i] = std::uint32_t(i);
        freeTop_ = capacity_;
        for (std::int32_t b = 0; b < buckets_; ++b)
            links_[capacity_ + b] = std::uint32_t(capacity_ + b + 1);
        used_ = 0;
    }

    void destroy()
    {
        ore::Platform::deallocate(links_);
        ore::Platform::deallocate(keys_);
        ore::Platform::deallocate(values_);
        ore::Platform::deallocate(free_);
        links_ = nullptr;
        keys_ = nullptr;
        values_ = nullptr;
        free_ = nullptr;
        freeTop_ = 0;
    }

    std::uint32_t end() const { return std::uint32_t(capacity_ + buckets_); }

    std::uint32_t find(Key key) const
    {
        if (!links_)
            return end();
        for (std::uint32_t i = links_[capacity_ + bucketOf(key)]; i < std::uint32_t(capacity_); i = links_[i])
            if (keys_[i] == key)
                return i;
        return end();
    }

    // Entries with equal keys stay next to each other. The caller never
    // inserts more entries than the capacity.
    std::uint32_t insertMulti(Key key, Value value)
    {
        const std::uint32_t entry = take();
        keys_[entry] = key;
        values_[entry] = value;
        const std::uint32_t same = find(key);
        std::uint32_t& prev = (same != end() && same != entry) ? links_[same] : links_[capacity_ + bucketOf(key)];
        links_[entry] = prev;
        prev = entry;
        ++used_;
        return entry;
    }

    std::uint32_t insertUnique(Key key, Value value)
    {
        if (find(key) != end())
            return end();
        const std::uint32_t entry = take();
        std::uint32_t& head = links_[capacity_ + bucketOf(key)];
        links_[entry] = head;
        head = entry;
        keys_[entry] = key;
        values_[entry] = value;
        ++used_;
        return entry;
    }

    // Iteration in bucket order, then chain order: first() then next(i)
    // until end().
    std::uint32_t first() const { return links_ ? skipHeads(std::uint32_t(capacity_)) : end(); }
    std::uint32_t next(std::uint32_t entry) const { return skipHeads(links_[entry]); }

    Key& key(std::uint32_t entry) { return keys_[entry]; }
    Value& value(std::uint32_t entry) { return values_[entry]; }
    std::int32_t capacity() const { return capacity_; }
    std::int32_t used() const { return used_; }
    std::int32_t buckets() const { return buckets_; }
    bool hasStorage() const { return links_ != nullptr; }

private:
    std::uint32_t bucketOf(Key key) const { return static_cast<std::uint32_t>(key) % std::uint32_t(buckets_); }
    std::uint32_t take()
    {
        return free_[--freeTop_];
    }
    std::uint32_t skipHeads(std::uint32_t link) const
    {
        while (link >= std::uint32_t(capacity_) && link != end())
            link = links_[link];
        return link;
    }

    std::uint32_t* links_ = nullptr;
    Key* keys_ = nullptr;
    Value* values_ = nullptr;
    std::uint32_t* free_ = nullptr; // the free stack (freeStack): unused entry indexes, freeTop_ of them
    std::int32_t freeTop_ = 0;
    std::int32_t capacity_ = 0;
    std::int32_t used_ = 0;
    std::int32_t buckets_ = 0;
};

} // namespace opal
