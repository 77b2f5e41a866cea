// CRC-32/BZIP2 over four tables, a word at a time.
#include "objects/Crc32.h"

namespace obsidian {

namespace {

struct Tables {
    u32 t[4][256];
    // t[k][i] is the remainder of byte i followed by k zero bytes. For i = 1, seven shifts reach
    // 0x80000000 and the eighth gives t[0][1] = 0x04C11DB7.
    Tables()
    {
        for (u32 i = 0; i < 256; ++i) {
            u32 c = i << 24;
            for (int k = 0; k < 8; ++k)
                c = (c & 0x80000000u) != 0 ? (c << 1) ^ 0x04C11DB7u : c << 1;
            t[0][i] = c;
        }
        for (u32 i = 0; i < 256; ++i)
            for (int k = 1; k < 4; ++k)
                t[k][i] = (t[k - 1][i] << 8) ^ t[0][t[k - 1][i] >> 24];
    }
};

const Tables& tables()
{
    static const Tables s;
    return s;
}

} // namespace

// Takes and returns the raw register, without the final inversion, so calls can be chained over
// consecutive pieces.
u32 crc32Bzip2Update(u32 crc, const void* data, std::size_t size)
{
    const Tables& T = tables();
    const auto* p = static_cast<const u8*>(data);
    while (size >= 4) {
        crc ^= (u32(p[0]) << 24) | (u32(p[1]) << 16) | (u32(p[2]) << 8) | u32(p[3]);
        // The first byte has three more behind it, hence t[3]; the last uses t[0].
        crc = T.t[3][crc >> 24] ^ T.t[2][(crc >> 16) & 0xFF] ^ T.t[1][(crc >> 8) & 0xFF] ^ T.t[0][crc & 0xFF];
        p += 4;
        size -= 4;
    }
    while (size-- > 0)
        crc = (crc << 8) ^ T.t[0][(crc >> 24) ^ *p++];
    return crc;
}

u32 crc32Bzip2(const void* data, std::size_t size)
{
    if (size == 0)
        return 0;
    return ~crc32Bzip2Update(0xFFFFFFFFu, data, size);
}

} // namespace obsidian
