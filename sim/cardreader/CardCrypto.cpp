// Card-side computations on nettle's Blowfish and triple DES.
#include "cardreader/CardCrypto.h"

#include <algorithm>
#include <cstring>

#include <nettle/blowfish.h>
#include <nettle/des.h>

namespace sim {

namespace {

using Block8 = std::array<std::uint8_t, 8>;

Block8 ede(const std::uint8_t key24[24], Block8 in)
{
    des3_ctx ctx;
    des3_set_key(&ctx, key24);
    Block8 out;
    des3_encrypt(&ctx, 8, out.data(), in.data());
    return out;
}

// Two-key triple DES on byte-reversed values, the FeliCa Lite convention.
Block8 ede2Reversed(const Block8& k1, const Block8& k2, const Block8& in)
{
    std::uint8_t key[24];
    for (int i = 0; i < 8; ++i) {
        key[i] = k1[7 - i];
        key[8 + i] = k2[7 - i];
        key[16 + i] = k1[7 - i];
    }
    Block8 r;
    std::reverse_copy(in.begin(), in.end(), r.begin());
    Block8 out = ede(key, r);
    std::reverse(out.begin(), out.end());
    return out;
}

Block8 half(const std::uint8_t* p)
{
    Block8 b;
    std::memcpy(b.data(), p, 8);
    return b;
}

Block8 operator^(Block8 a, const Block8& b)
{
    for (int i = 0; i < 8; ++i)
        a[i] ^= b[i];
    return a;
}

} // namespace

Block16 CardCrypto::issueAccessBlock(const std::array<std::uint8_t, 6>& tag, const std::array<std::uint8_t, 56>& key,
                                     const std::array<std::uint8_t, 7>& plain)
{
    std::uint8_t clear[8];
    std::memcpy(clear, plain.data(), 7);
    clear[7] = 0;
    for (int i = 0; i < 7; ++i)
        clear[7] ^= plain[i];
    // Blowfish reads its halves big-endian; the card system writes them little-endian.
    std::uint8_t be[8], enc[8];
    for (int i = 0; i < 8; ++i)
        be[i] = clear[(i / 4) * 4 + 3 - i % 4];
    blowfish_ctx ctx;
    blowfish_set_key(&ctx, key.size(), key.data());
    blowfish_encrypt(&ctx, 8, enc, be);
    Block16 block{};
    block[0] = 0x00;
    block[1] = 0x02;
    std::memcpy(block.data() + 2, tag.data(), 6);
    for (int i = 0; i < 8; ++i)
        block[8 + i] = enc[(i / 4) * 4 + 3 - i % 4];
    return block;
}

Block16 CardCrypto::personalise(const std::array<std::uint8_t, 24>& master, const Block16& id)
{
    Block8 l = ede(master.data(), Block8{});
    // Subkey: L doubled in GF(2^64).
    Block8 k1;
    const bool carry = (l[0] & 0x80) != 0;
    for (int i = 0; i < 8; ++i)
        k1[i] = std::uint8_t(l[i] << 1 | (i + 1 < 8 ? l[i + 1] >> 7 : 0));
    if (carry)
        k1[7] ^= 0x1B;
    const Block8 m2 = half(id.data() + 8) ^ k1;
    Block16 key{};
    for (int h = 0; h < 2; ++h) {
        Block8 m1 = half(id.data());
        if (h == 1)
            m1[0] ^= 0x80;
        Block8 c = ede(master.data(), ede(master.data(), m1) ^ m2);
        std::memcpy(key.data() + 8 * h, c.data(), 8);
    }
    return key;
}

Block16 CardCrypto::macBlock(const Block16& cardKey, const Block16& challenge, const std::uint8_t* blocks,
                             unsigned blockCount)
{
    const Block8 ck1 = half(cardKey.data()), ck2 = half(cardKey.data() + 8);
    const Block8 rc1 = half(challenge.data()), rc2 = half(challenge.data() + 8);
    // Session key halves, kept in reversed byte order as DES sees them.
    auto rev = [](Block8 b) {
        std::reverse(b.begin(), b.end());
        return b;
    };
    const Block8 sk1 = rev(ede2Reversed(ck1, ck2, rc1));
    const Block8 sk2 = rev(ede2Reversed(ck1, ck2, rev(sk1) ^ rc2));
    Block8 chain = rc1;
    for (unsigned b = 0; b < blockCount * 2; ++b) {
        const Block8 x = half(blocks + 8 * b) ^ chain;
        chain = ede2Reversed(rev(sk1), rev(sk2), x);
    }
    Block16 mac{};
    std::memcpy(mac.data(), chain.data(), 8);
    return mac;
}

} // namespace sim
