// The engine's growable array of fixed-size elements.
#include "glyphs/fit/FitArray.h"

#include "glyphs/fit/FitTypes.h"
#include "glyphs/fit/Runtime.h"

#include <cstring>

namespace garnet::fit {

std::int32_t FitArray::initBase(std::uint32_t elementSize)
{
    freeStorage();
    elementSize_ = elementSize;
    count_ = 0;
    error_ = 0;
    scratch_ = elementSize <= sizeof inline_ ? static_cast<void*>(inline_) : engineAlloc(elementSize);
    return scratch_ ? 0 : kFitNoMemory;
}

std::int32_t FitArray::init(std::uint32_t elementSize, std::int32_t initialCapacity, std::int32_t step, bool allocateNow)
{
    if (const std::int32_t error = initBase(elementSize))
        return error;
    growable_ = true;
    initial_ = initialCapacity < 1 ? 1 : initialCapacity;
    step_ = step < 1 ? 1 : step;
    if (allocateNow && grow(initial_) != 0)
        return kFitNoMemory;
    return 0;
}

std::int32_t FitArray::initFixed(std::uint32_t elementSize, std::int32_t capacity)
{
    if (const std::int32_t error = initBase(elementSize))
        return error;
    growable_ = false;
    storage_ = static_cast<std::uint8_t*>(engineAlloc(std::size_t(capacity) * elementSize));
    if (!storage_)
        return error_ = kFitNoMemory;
    owns_ = true;
    capacity_ = capacity;
    return 0;
}

std::int32_t FitArray::initOver(std::uint32_t elementSize, void* storage, std::int32_t capacity)
{
    if (const std::int32_t error = initBase(elementSize))
        return error;
    growable_ = false;
    storage_ = static_cast<std::uint8_t*>(storage);
    owns_ = false;
    capacity_ = capacity;
    count_ = capacity;
    return 0;
}

std::int32_t FitArray::grow(std::int32_t needed)
{
    if (!growable_)
        return error_ = kFitBadData; // a full fixed array: its users must not report partial work as done
    std::int64_t target;
    if (storage_)
        target = capacity_ + (std::int64_t(needed - capacity_) / step_ + 1) * step_;
    else
        target = needed < initial_ ? initial_ : initial_ + (std::int64_t(needed - initial_) / step_ + 1) * step_;
    const std::int64_t bytes = target * elementSize_;
    if (target > 0x7FFFFFFF || bytes > 0x7FFFFFFF)
        return error_ = kFitNoMemory;
    void* block = storage_ ? engineRealloc(std::size_t(bytes), storage_) : engineAlloc(std::size_t(bytes));
    if (!block)
        return error_ = kFitNoMemory;
    storage_ = static_cast<std::uint8_t*>(block);
    owns_ = true;
    capacity_ = std::int32_t(target);
    return 0;
}

void* FitArray::insert(std::int32_t index, const void* source)
{
    if (count_ + 1 > capacity_ && grow(count_ + 1) != 0)
        return nullptr;
    if (index < 0)
        index = 0;
    if (index > count_)
        index = count_;
    std::uint8_t* slot = storage_ + std::int64_t(index) * elementSize_;
    if (index < count_)
        copyBytes(slot, slot + elementSize_, std::size_t(count_ - index) * elementSize_);
    // The scan records and outline elements are copied with fixed sizes the compiler inlines.
    if (!source)
        fillBytes(slot, 0, elementSize_);
    else if (elementSize_ == 8)
        std::memcpy(slot, source, 8);
    else if (elementSize_ == 28)
        std::memcpy(slot, source, 28);
    else
        copyBytes(source, slot, elementSize_);
    ++count_;
    return slot;
}

std::int32_t FitArray::removeAt(std::int32_t index)
{
    if (index < 0 || index >= count_)
        return kFitBadData;
    std::uint8_t* slot = storage_ + std::int64_t(index) * elementSize_;
    copyBytes(slot + elementSize_, slot, std::size_t(count_ - index - 1) * elementSize_);
    --count_;
    return 0;
}

void FitArray::freeStorage()
{
    if (owns_)
        engineFree(storage_);
    storage_ = nullptr;
    owns_ = false;
    capacity_ = 0;
    if (scratch_ && scratch_ != inline_)
        engineFree(scratch_);
    scratch_ = nullptr;
    count_ = 0;
}

std::int32_t FitArray::setElementSize(std::uint32_t size)
{
    clear();
    if (scratch_ && scratch_ != inline_)
        engineFree(scratch_);
    const std::int64_t bytes = std::int64_t(capacity_) * elementSize_;
    elementSize_ = size;
    capacity_ = size ? std::int32_t(bytes / size) : 0;
    scratch_ = size <= sizeof inline_ ? static_cast<void*>(inline_) : engineAlloc(size);
    return scratch_ ? 0 : kFitNoMemory;
}

std::int32_t FitArray::get(std::int32_t index, void* destination) const
{
    if (index < 0 || index >= count_)
        return kFitBadData;
    copyBytes(at(index), destination, elementSize_);
    return 0;
}

} // namespace garnet::fit
