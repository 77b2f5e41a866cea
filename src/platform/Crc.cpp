// CRC-32 (IEEE 802.3, zlib) by table, as the backup records' check word uses it.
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

std::uint32_t pfiCrcCalc(const std::uint32_t table[256], int length, const void* bytes, std::uint32_t crc)
{
    if (length < 1)
        return crc;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    std::uint32_t c = ~crc;
    for (int i = 0; i < length; ++i)
        c = (c >> 8) ^ table[(p[i] ^ c) & 0xFFu];
    return ~c;
}

} // extern "C"
