// The engine's growable array of fixed-size elements.
#pragma once

#include <cstdint>

namespace garnet::fit {

class FitArray {
public:
    FitArray() = default;
    FitArray(const FitArray&) = delete;
    FitArray& operator=(const FitArray&) = delete;
    ~FitArray() { freeStorage(); }

    // Growing array; with allocateNow the initial storage is taken at once.
    std::int32_t init(std::uint32_t elementSize, std::int32_t initialCapacity, std::int32_t step, bool allocateNow);
    // Exactly capacity elements, owned; never grows.
    std::int32_t initFixed(std::uint32_t elementSize, std::int32_t capacity);
    // External storage, not owned, count = capacity; never grows.
    std::int32_t initOver(std::uint32_t elementSize, void* storage, std::int32_t capacity);

    // Inserts at index (clamped to the count); the source is copied in when
    // given, else the element is zeroed. Null when growing failed.
    void* insert(std::int32_t index, const void* source);
    void* append(const void* source)
    {
        // The hot path of the scan converters: room left, a source given.
        if (count_ < capacity_ && source) {
            std::uint8_t* slot = storage_ + std::int64_t(count_++) * elementSize_;
            __builtin_memcpy(slot, source, elementSize_);
            return slot;
        }
        return insert(count_, source);
    }
    // append for an element type of the array's size: a copy of fixed length the compiler inlines.
    template <class T> void* appendRecord(const T& source)
    {
        if (count_ < capacity_ && elementSize_ == sizeof(T)) {
            std::uint8_t* slot = storage_ + std::int64_t(count_++) * sizeof(T);
            __builtin_memcpy(slot, &source, sizeof(T));
            return slot;
        }
        return insert(count_, &source);
    }
    // Room for n elements past the count, to be written in place and then
    // counted with extend; null, with no error noted for a fixed array, when
    // there is no room for them all.
    void* room(std::int32_t n)
    {
        if (n < 0 || (n > capacity_ - count_ && (!growable_ || grow(count_ + n) != 0)))
            return nullptr;
        return storage_ + std::int64_t(count_) * elementSize_;
    }
    void extend(std::int32_t n) { count_ += n; }
    std::int32_t removeAt(std::int32_t index);
    void clear() { count_ = 0; }
    // Room for n elements without changing the count; false when it cannot grow.
    bool reserve(std::int32_t n) { return n <= capacity_ || grow(n) == 0; }
    void freeStorage();
    std::int32_t setElementSize(std::uint32_t size);
    std::int32_t get(std::int32_t index, void* destination) const;

    void* at(std::int32_t index) { return storage_ + std::int64_t(index) * elementSize_; }
    const void* at(std::int32_t index) const { return storage_ + std::int64_t(index) * elementSize_; }
    std::uint8_t* storage() { return storage_; }
    std::int32_t count() const { return count_; }
    std::int32_t capacity() const { return capacity_; }
    std::uint32_t elementSize() const { return elementSize_; }
    std::int32_t error() const { return error_; }
    void clearError() { error_ = 0; }
    void* scratch() { return scratch_; }
    bool inlineScratch() const { return scratch_ == inline_; }

private:
    std::int32_t initBase(std::uint32_t elementSize);
    std::int32_t grow(std::int32_t needed);

    std::uint32_t elementSize_ = 0;
    std::int32_t count_ = 0;
    void* scratch_ = nullptr;
    alignas(8) std::uint8_t inline_[64] = {};
    std::int32_t error_ = 0;
    bool growable_ = false;
    std::int32_t capacity_ = 0;
    std::uint8_t* storage_ = nullptr;
    bool owns_ = false;
    std::int32_t initial_ = 0;
    std::int32_t step_ = 1;
};

// The scan converters' array of 8-byte crossing or cell records.
using RecordArray = FitArray;

} // namespace garnet::fit
