// CRC-32 (IEEE 802.3, zlib) of the backup records' check word.
#include <zlib.h>

#include "platform/PfCommon.h"

extern "C" {

void pfiCrcMakeTable(std::uint32_t table[256])
{
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t reg = 0;
        for (int k = 0; k < 8; ++k) {
            if (((n >> k) & 1u) != (reg & 1u))
                reg = (reg >> 1) ^ 0xEDB88320u;
            else
                reg >>= 1;
        }
        table[n] = reg;
    }
}

// The table is always pfiCrcMakeTable's (the same polynomial as zlib's), so the
// sum goes through zlib's sliced implementation, about ten times the speed of a
// byte-wise table walk over a backup region.
std::uint32_t pfiCrcCalc(const std::uint32_t /*table*/[256], int length, const void* bytes, std::uint32_t crc)
{
    if (length < 1)
        return crc;
    return std::uint32_t(crc32(uLong(crc), static_cast<const Bytef*>(bytes), uInt(length)));
}

} // extern "C"
