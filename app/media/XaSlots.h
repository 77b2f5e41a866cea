// The fixed slot arrays behind the sound wrapper's bank, cue and quick player tables.
#pragma once

#include "basalt/Platform.h"

#include <algorithm>
#include <cstdint>

namespace xa {

// `n` empty slots in platform memory; null when the memory cannot be had.
template <class T> T** makeSlots(std::uint32_t n)
{
    auto** slots = static_cast<T**>(ore::Platform::allocate(sizeof(T*) * n));
    if (slots)
        std::fill(slots, slots + n, nullptr);
    return slots;
}

// The first empty slot; null when every slot is taken or there is no array.
template <class T> T** freeSlot(T** slots, std::uint32_t n)
{
    if (!slots)
        return nullptr;
    T** slot = std::find(slots, slots + n, nullptr);
    return slot == slots + n ? nullptr : slot;
}

template <class T> bool holdsSlot(T* const* slots, std::uint32_t n, const T* entry)
{
    return entry && slots && std::find(slots, slots + n, entry) != slots + n;
}

// Detaches and deletes the entry of a slot, empties it and counts the removal.
template <class T> void removeSlot(T*& slot, std::uint32_t& removedCount, std::uint32_t& liveCount)
{
    slot->detach();
    delete slot;
    slot = nullptr;
    ++removedCount;
    --liveCount;
}

// Ends every entry with `finish`, deletes it and frees the array.
template <class T> void releaseSlots(T**& slots, std::uint32_t n, void (T::*finish)())
{
    if (!slots)
        return;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (slots[i]) {
            (slots[i]->*finish)();
            delete slots[i];
        }
    }
    ore::Platform::deallocate(slots);
    slots = nullptr;
}

} // namespace xa
