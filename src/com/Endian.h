// Little-endian field access for records that cross a process or the wire.
#pragma once

#include <cstdint>
#include <cstring>

namespace mb {

// Reads and writes 16- and 32-bit fields byte by byte, low byte first, so neither the host's byte
// order nor the alignment of p matters: bytes 34 12 (hex) load as 0x1234.
inline uint16_t loadLe16(const void* p)
{
    const auto* b = static_cast<const uint8_t*>(p);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

inline uint32_t loadLe32(const void* p)
{
    const auto* b = static_cast<const uint8_t*>(p);
    // Widened before the shift: as an int, a top byte of 0x80 or more would shift into the sign
    // bit.
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

inline void storeLe16(void* p, uint16_t v)
{
    auto* b = static_cast<uint8_t*>(p);
    b[0] = static_cast<uint8_t>(v);
    b[1] = static_cast<uint8_t>(v >> 8);
}

inline void storeLe32(void* p, uint32_t v)
{
    auto* b = static_cast<uint8_t*>(p);
    b[0] = static_cast<uint8_t>(v);
    b[1] = static_cast<uint8_t>(v >> 8);
    b[2] = static_cast<uint8_t>(v >> 16);
    b[3] = static_cast<uint8_t>(v >> 24);
}

}  // namespace mb
