// The engine's runtime hooks: memory, byte copying and filling, code conversion.
#include "glyphs/fit/Runtime.h"

#include "basalt/Platform.h"
#include "glyphs/CodeUtils.h"

#include <cstring>

namespace garnet::fit {

void* engineAlloc(std::size_t size) { return ore::Platform::allocate(size); }

void* engineAllocZeroed(std::size_t size)
{
    void* block = ore::Platform::allocate(size);
    if (block)
        std::memset(block, 0, size);
    return block;
}

void* engineRealloc(std::size_t size, void* block) { return ore::Platform::reallocate(block, size); }

void engineFree(void* block) { ore::Platform::deallocate(block); }

void copyBytes(const void* source, void* destination, std::size_t count)
{
    // memmove moves words whenever the alignment allows and handles overlap
    // in either direction, copying each byte once from its old place.
    if (count != 0 && source != destination)
        std::memmove(destination, source, count);
}

void fillBytes(void* destination, int value, std::size_t count)
{
    if (count != 0)
        std::memset(destination, value & 0xFF, count);
}

std::int32_t engineSjisToUtf16(std::uint16_t* destination, const std::uint8_t* source, std::int32_t capacityUnits)
{
    return CodeUtils::sjisToUtf16(destination, source, capacityUnits);
}

std::int32_t engineUtf16ToSjis(std::uint8_t* destination, const std::uint16_t* source, std::int32_t capacityBytes)
{
    return CodeUtils::utf16ToSjis(destination, source, capacityBytes);
}

} // namespace garnet::fit
