// The engine's runtime hooks: memory, byte copying and filling, code conversion.
#pragma once

#include <cstddef>
#include <cstdint>

namespace garnet::fit {

void* engineAlloc(std::size_t size);
void* engineAllocZeroed(std::size_t size);
void* engineRealloc(std::size_t size, void* block); // the size comes first
void engineFree(void* block);

// Overlapping ranges are allowed; the source comes first.
void copyBytes(const void* source, void* destination, std::size_t count);
void fillBytes(void* destination, int value, std::size_t count);

// Counts exclude the terminator; -1 when the output was cut.
std::int32_t engineSjisToUtf16(std::uint16_t* destination, const std::uint8_t* source, std::int32_t capacityUnits);
std::int32_t engineUtf16ToSjis(std::uint8_t* destination, const std::uint16_t* source, std::int32_t capacityBytes);

} // namespace garnet::fit
