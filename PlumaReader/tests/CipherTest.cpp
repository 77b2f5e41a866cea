// Cipher known-answer tests, and the card procedures against the independent Python reference.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "CardDataCipher.h"
#include "PlumaCipher.h"
#include "ReaderRig.h"
#include "cardreader/CardCrypto.h"

using pluma::CardDataCipher;
using pluma::PlumaCipher;
using rig::hex;
using rig::unhex;

namespace {

std::vector<std::uint8_t> swapped(const std::vector<std::uint8_t>& b)
{
    return {b[3], b[2], b[1], b[0], b[7], b[6], b[5], b[4]};
}

} // namespace

TEST(Cipher, DesKnownAnswers)
{
    struct Case {
        const char *key, *plain, *cipher;
    };
    const Case cases[] = {
        {"0123456789abcdef", "4e6f772069732074", "3fa40e8a984d4815"}, // FIPS 81 "Now is t"
        {"133457799bbcdff1", "0123456789abcdef", "85e813540f0ab405"},
        {"0000000000000000", "0000000000000000", "8ca64de9c1b123a7"},
    };
    for (const Case& c : cases) {
        auto k = unhex(c.key), p = unhex(c.plain), x = unhex(c.cipher);
        std::uint8_t out[8], back[8];
        PlumaCipher::desEncrypt(k.data(), p.data(), out);
        EXPECT_EQ(hex(out, 8), c.cipher);
        PlumaCipher::desDecrypt(k.data(), x.data(), back);
        EXPECT_EQ(hex(back, 8), c.plain);
    }
}

TEST(Cipher, TripleDesKnownAnswers)
{
    // SP 800-67 example: "The qufc" under three keys; a repeated key is single DES.
    const auto k3 = unhex("0123456789abcdef23456789abcdef01456789abcdef0123");
    const auto p = unhex("5468652071756663");
    std::uint8_t out[8], back[8];
    PlumaCipher::tripleDesEncrypt(k3.data(), p.data(), out);
    EXPECT_EQ(hex(out, 8), "a826fd8ce53b855f");
    PlumaCipher::tripleDesDecrypt(k3.data(), out, back);
    EXPECT_EQ(hex(back, 8), "5468652071756663");
    const auto k1 = unhex("0123456789abcdef0123456789abcdef0123456789abcdef");
    const auto now = unhex("4e6f772069732074");
    PlumaCipher::tripleDesEncrypt(k1.data(), now.data(), out);
    EXPECT_EQ(hex(out, 8), "3fa40e8a984d4815");
}

TEST(Cipher, BlowfishKnownAnswersWithLittleEndianHalves)
{
    // Published vectors (big-endian halves); the card system swaps each half.
    struct Case {
        const char *key, *plain, *cipher;
    };
    const Case cases[] = {
        {"0000000000000000", "0000000000000000", "4ef997456198dd78"},
        {"ffffffffffffffff", "ffffffffffffffff", "51866fd5b85ecb8a"},
        {"fedcba9876543210", "0123456789abcdef", "0aceab0fc6a0a28d"},
    };
    for (const Case& c : cases) {
        auto k = unhex(c.key);
        auto p = swapped(unhex(c.plain)), x = swapped(unhex(c.cipher));
        std::uint8_t out[8], back[8];
        PlumaCipher::blowfishEncrypt(k.data(), k.size(), p.data(), out);
        EXPECT_EQ(std::vector<std::uint8_t>(out, out + 8), x) << c.key;
        PlumaCipher::blowfishDecrypt(k.data(), k.size(), x.data(), back);
        EXPECT_EQ(std::vector<std::uint8_t>(back, back + 8), p) << c.key;
    }
}

TEST(Cipher, AesKnownAnswersAndBufferRules)
{
    // FIPS-197 appendix C.1 and C.3.
    pluma::PlumaAes aes;
    auto key = unhex("000102030405060708090a0b0c0d0e0f");
    aes.loadKey(key.data(), 128);
    std::vector<std::uint8_t> buf = unhex("00112233445566778899aabbccddeeff");
    aes.encrypt(buf.data(), buf.size());
    EXPECT_EQ(hex(buf.data(), 16), "69c4e0d86a7b0430d8cdb78070b4c55a");
    aes.decrypt(buf.data(), buf.size());
    EXPECT_EQ(hex(buf.data(), 16), "00112233445566778899aabbccddeeff");

    auto key256 = unhex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    pluma::PlumaAes aes256;
    aes256.loadKey(key256.data(), 256);
    buf = unhex("00112233445566778899aabbccddeeff");
    aes256.encrypt(buf.data(), 16);
    EXPECT_EQ(hex(buf.data(), 16), "8ea2b7ca516745bfeafc49904b496089");

    // 20 bytes encrypt as two whole blocks; decryption leaves a partial block alone.
    std::vector<std::uint8_t> text(32, 0x11);
    aes.encrypt(text.data(), 20);
    EXPECT_EQ(hex(text.data() + 16, 16), hex(text.data(), 16));
    aes.decrypt(text.data(), 20);
    EXPECT_EQ(text[0], 0x11);
    EXPECT_NE(text[16], 0x11);
}

TEST(Cipher, AccessBlocksDecryptToTheReferenceCodes)
{
    pluma::PlumaKeySet keys = rig::generatedKeys();
    CardDataCipher cipher(keys);
    std::vector<std::string> requests;
    std::vector<std::array<std::uint8_t, 7>> plains;
    for (int n = 0; n < 12; ++n) {
        const int issuer = n % 3;
        const auto& e = keys.issuers[std::size_t(issuer)];
        auto plain = rig::randomBytes<7>();
        if (n == 0)
            plain.fill(0xFF); // the largest fields: the sum must wrap to 17 digits
        std::ostringstream perm;
        for (int i = 0; i < 56; ++i)
            perm << (i ? "," : "") << int(e.permutation[std::size_t(i)]);
        requests.push_back("access " + hex(e.tag.data(), 6) + " " + hex(e.key.data(), 56) + " " + hex(plain.data(), 7) +
                           " " + std::string(e.prefix.data(), 3) + " " + perm.str() + " " + std::to_string(e.addend) +
                           " " + std::to_string(issuer));
        plains.push_back(plain);
    }
    const auto answers = rig::reference(requests);
    ASSERT_EQ(answers.size(), requests.size());
    for (std::size_t n = 0; n < answers.size(); ++n) {
        const auto block = unhex(answers[n].substr(0, 32));
        const std::string expected = answers[n].substr(33);
        char digits[20];
        int issuer = -1;
        ASSERT_TRUE(cipher.decryptAccessBlock(block.data(), digits, issuer)) << n;
        EXPECT_EQ(std::string(digits, 20), expected) << n;
        EXPECT_EQ(issuer, int(n % 3));
        // The simulator's cards are issued the same way.
        const auto& e = keys.issuers[n % 3];
        EXPECT_EQ(hex(sim::CardCrypto::issueAccessBlock(e.tag, e.key, plains[n]).data(), 16), answers[n].substr(0, 32));
    }
}

TEST(Cipher, AccessBlocksThatMustFail)
{
    // A flipped byte garbles the whole decrypted block, so with some keys a check still passes by
    // chance: the keys of this test are fixed (still generated, none is built in).
    rig::generator().seed(20261217u);
    pluma::PlumaKeySet keys = rig::generatedKeys();
    CardDataCipher cipher(keys);
    const auto& e = keys.issuers[1];
    const sim::Block16 good = sim::CardCrypto::issueAccessBlock(e.tag, e.key, {1, 2, 3, 4, 5, 6, 7});
    char digits[20];
    int issuer = 0;
    ASSERT_TRUE(cipher.decryptAccessBlock(good.data(), digits, issuer));
    struct Case {
        const char* what;
        int index;
        std::uint8_t flip;
    };
    const Case cases[] = {{"format word", 1, 0x01}, {"issuer tag", 4, 0x10}, {"check byte", 15, 0x01}};
    for (const Case& c : cases) {
        sim::Block16 bad = good;
        bad[std::size_t(c.index)] ^= c.flip;
        EXPECT_FALSE(cipher.decryptAccessBlock(bad.data(), digits, issuer)) << c.what;
    }
}

TEST(Cipher, LiteMacMatchesTheReference)
{
    pluma::PlumaKeySet keys = rig::generatedKeys();
    CardDataCipher cipher(keys);
    std::vector<std::string> requests;
    std::vector<std::array<std::uint8_t, 16>> ids, challenges;
    for (int n = 0; n < 8; ++n) {
        auto id = rig::randomBytes<16>();
        id[8] = 0x00;
        id[9] = 0x2A;
        auto rc = rig::randomBytes<16>();
        ids.push_back(id);
        challenges.push_back(rc);
        requests.push_back("mac " + hex(keys.liteMasterKey.data(), 24) + " " + hex(id.data(), 16) + " " +
                           hex(rc.data(), 16));
    }
    const auto answers = rig::reference(requests);
    ASSERT_EQ(answers.size(), requests.size());
    for (std::size_t n = 0; n < answers.size(); ++n) {
        std::uint8_t read[32] = {};
        std::memcpy(read, ids[n].data(), 16);
        const auto mac = unhex(answers[n]);
        std::memcpy(read + 16, mac.data(), 8);
        EXPECT_TRUE(cipher.verifyLiteMac(ids[n].data(), challenges[n].data(), read)) << n;
        // What the simulated card computes agrees.
        const sim::Block16 ck = sim::CardCrypto::personalise(keys.liteMasterKey, ids[n]);
        const sim::Block16 simMac = sim::CardCrypto::macBlock(ck, challenges[n], ids[n].data(), 1);
        EXPECT_EQ(hex(simMac.data(), 8), answers[n]) << n;
        read[16 + n % 8] ^= 0x04;
        EXPECT_FALSE(cipher.verifyLiteMac(ids[n].data(), challenges[n].data(), read)) << n;
    }
}
