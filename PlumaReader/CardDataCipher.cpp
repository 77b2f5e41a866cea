// Access codes and FeliCa Lite MACs on the cipher primitives.
#include "CardDataCipher.h"

#include <cstdio>
#include <cstring>

#include "PlumaCipher.h"

namespace pluma {

namespace {

void reversed(const std::uint8_t in[8], std::uint8_t out[8])
{
    for (int i = 0; i < 8; ++i)
        out[i] = in[7 - i];
}

void xor8(std::uint8_t a[8], const std::uint8_t b[8])
{
    for (int i = 0; i < 8; ++i)
        a[i] ^= b[i];
}

// Two-key triple DES: k1, k2, k1.
void twoKeyEncrypt(const std::uint8_t k1[8], const std::uint8_t k2[8], const std::uint8_t in[8], std::uint8_t out[8])
{
    std::uint8_t key[24];
    std::memcpy(key, k1, 8);
    std::memcpy(key + 8, k2, 8);
    std::memcpy(key + 16, k1, 8);
    PlumaCipher::tripleDesEncrypt(key, in, out);
}

} // namespace

CardDataCipher::CardDataCipher(const PlumaKeySet& k) : keys(k) {}

void CardDataCipher::deriveAccessCode(const IssuerEntry& issuer, int issuerIndex, const std::uint8_t plain[7],
                                      char digits[20])
{
    // Fields, most significant first: 4 bits of byte 0 modulo 11, bytes 1 to 6,
    // 4 bits of the issuer index: 56 bits.
    std::uint64_t in = std::uint64_t(plain[0] % 11) << 52;
    for (int i = 1; i <= 6; ++i)
        in |= std::uint64_t(plain[i]) << (8 * (6 - i) + 4);
    in |= std::uint64_t(issuerIndex & 0x0F);
    std::uint64_t out = 0;
    for (int i = 0; i < 56; ++i) {
        const std::uint64_t bit = (in >> (55 - issuer.permutation[std::size_t(i)])) & 1u;
        out |= bit << (55 - i);
    }
    const std::uint64_t mod = 100000000000000000ull; // 10^17: seventeen digits
    const std::uint64_t sum = (out % mod + issuer.addend % mod) % mod;
    char text[24];
    std::snprintf(text, sizeof text, "%c%c%c%017llu", issuer.prefix[0], issuer.prefix[1], issuer.prefix[2],
                  (unsigned long long)sum);
    std::memcpy(digits, text, 20);
}

bool CardDataCipher::decryptAccessBlock(const std::uint8_t block[16], char digits[20], int& issuer) const
{
    if (block[0] != 0x00 || block[1] != 0x02)
        return false;
    int found = -1;
    for (int i = 0; i < 3 && found < 0; ++i) {
        const IssuerEntry& e = keys.issuers[std::size_t(i)];
        if (e.present && std::memcmp(e.tag.data(), block + 2, 6) == 0)
            found = i;
    }
    if (found < 0)
        return false;
    std::uint8_t plain[8];
    PlumaCipher::blowfishDecrypt(keys.issuers[std::size_t(found)].key.data(), 56, block + 8, plain);
    std::uint8_t check = 0;
    for (int i = 0; i < 7; ++i)
        check ^= plain[i];
    if (check != plain[7])
        return false;
    deriveAccessCode(keys.issuers[std::size_t(found)], found, plain, digits);
    issuer = found;
    return true;
}

void CardDataCipher::liteCardKey(const std::uint8_t master[24], const std::uint8_t id[16], std::uint8_t cardKey[16])
{
    const std::uint8_t zero[8] = {};
    std::uint8_t l[8], k1[8];
    PlumaCipher::tripleDesEncrypt(master, zero, l);
    for (int i = 0; i < 8; ++i)
        k1[i] = std::uint8_t((l[i] << 1) | (i < 7 ? l[i + 1] >> 7 : 0));
    if (l[0] & 0x80)
        k1[7] ^= 0x1B;
    std::uint8_t m1[8], m2[8], t[8];
    std::memcpy(m1, id, 8);
    std::memcpy(m2, id + 8, 8);
    xor8(m2, k1);
    for (int half = 0; half < 2; ++half) {
        std::uint8_t first[8];
        std::memcpy(first, m1, 8);
        if (half == 1)
            first[0] ^= 0x80;
        PlumaCipher::tripleDesEncrypt(master, first, t);
        xor8(t, m2);
        PlumaCipher::tripleDesEncrypt(master, t, cardKey + 8 * half);
    }
}

bool CardDataCipher::verifyLiteMac(const std::uint8_t idBlock[16], const std::uint8_t challenge[16],
                                   const std::uint8_t readData[32]) const
{
    std::uint8_t ck[16];
    liteCardKey(keys.liteMasterKey.data(), idBlock, ck);
    std::uint8_t ck1[8], ck2[8], rc1[8], rc2[8];
    reversed(ck, ck1);
    reversed(ck + 8, ck2);
    reversed(challenge, rc1);
    reversed(challenge + 8, rc2);
    // Session (read) key.
    std::uint8_t sk1[8], sk2[8];
    twoKeyEncrypt(ck1, ck2, rc1, sk1);
    std::uint8_t t[8];
    std::memcpy(t, sk1, 8);
    xor8(t, rc2);
    twoKeyEncrypt(ck1, ck2, t, sk2);
    // CBC over the ID block as the MAC read returned it, the challenge's first half as the start value.
    std::uint8_t chain[8], block[8];
    std::memcpy(chain, rc1, 8);
    for (int half = 0; half < 2; ++half) {
        reversed(readData + 8 * half, block);
        xor8(block, chain);
        twoKeyEncrypt(sk1, sk2, block, chain);
    }
    std::uint8_t mac[8];
    reversed(chain, mac);
    std::uint8_t diff = 0;
    for (int i = 0; i < 8; ++i)
        diff |= std::uint8_t(mac[i] ^ readData[16 + i]);
    return diff == 0;
}

} // namespace pluma
