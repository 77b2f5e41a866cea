// The cipher primitives over nettle; contexts are set up per call, as the card procedures expect.
#include "PlumaCipher.h"

#include <cstring>

#include <nettle/aes.h>
#include <nettle/blowfish.h>
#include <nettle/des.h>

namespace pluma {

namespace {

// Nettle's Blowfish takes big-endian halves; the card system's are little-endian.
void swapHalves(const std::uint8_t in[8], std::uint8_t out[8])
{
    for (int h = 0; h < 2; ++h) {
        for (int i = 0; i < 4; ++i)
            out[h * 4 + i] = in[h * 4 + 3 - i];
    }
}

} // namespace

void PlumaCipher::blowfishDecrypt(const std::uint8_t* key, std::size_t keyLength, const std::uint8_t in[8], std::uint8_t out[8])
{
    blowfish_ctx ctx;
    blowfish_set_key(&ctx, keyLength, key); // a weak key still gives a usable schedule
    std::uint8_t be[8], plain[8];
    swapHalves(in, be);
    blowfish_decrypt(&ctx, 8, plain, be);
    swapHalves(plain, out);
}

void PlumaCipher::blowfishEncrypt(const std::uint8_t* key, std::size_t keyLength, const std::uint8_t in[8], std::uint8_t out[8])
{
    blowfish_ctx ctx;
    blowfish_set_key(&ctx, keyLength, key);
    std::uint8_t be[8], cipher[8];
    swapHalves(in, be);
    blowfish_encrypt(&ctx, 8, cipher, be);
    swapHalves(cipher, out);
}

void PlumaCipher::desEncrypt(const std::uint8_t key[8], const std::uint8_t in[8], std::uint8_t out[8])
{
    des_ctx ctx;
    des_set_key(&ctx, key); // parity bits are ignored
    des_encrypt(&ctx, 8, out, in);
}

void PlumaCipher::desDecrypt(const std::uint8_t key[8], const std::uint8_t in[8], std::uint8_t out[8])
{
    des_ctx ctx;
    des_set_key(&ctx, key);
    des_decrypt(&ctx, 8, out, in);
}

void PlumaCipher::tripleDesEncrypt(const std::uint8_t key[24], const std::uint8_t in[8], std::uint8_t out[8])
{
    des3_ctx ctx;
    des3_set_key(&ctx, key);
    des3_encrypt(&ctx, 8, out, in);
}

void PlumaCipher::tripleDesDecrypt(const std::uint8_t key[24], const std::uint8_t in[8], std::uint8_t out[8])
{
    des3_ctx ctx;
    des3_set_key(&ctx, key);
    des3_decrypt(&ctx, 8, out, in);
}

struct PlumaAes::Schedules {
    int bits = 0;
    aes128_ctx enc128, dec128;
    aes192_ctx enc192, dec192;
    aes256_ctx enc256, dec256;
};

PlumaAes::PlumaAes() : s(std::make_unique<Schedules>()) {}
PlumaAes::~PlumaAes() = default;

void PlumaAes::loadKey(const std::uint8_t* key, std::size_t bits)
{
    std::uint8_t k[32] = {};
    const std::size_t bytes = (bits + 7) / 8;
    std::memcpy(k, key, bytes > 32 ? 32 : bytes);
    if (bits <= 128) {
        s->bits = 128;
        aes128_set_encrypt_key(&s->enc128, k);
        aes128_set_decrypt_key(&s->dec128, k);
    } else if (bits <= 192) {
        s->bits = 192;
        aes192_set_encrypt_key(&s->enc192, k);
        aes192_set_decrypt_key(&s->dec192, k);
    } else {
        s->bits = 256;
        aes256_set_encrypt_key(&s->enc256, k);
        aes256_set_decrypt_key(&s->dec256, k);
    }
}

void PlumaAes::encrypt(std::uint8_t* buffer, std::size_t length) const
{
    const std::size_t n = encryptedLength(length);
    if (s->bits == 128)
        aes128_encrypt(&s->enc128, n, buffer, buffer);
    else if (s->bits == 192)
        aes192_encrypt(&s->enc192, n, buffer, buffer);
    else if (s->bits == 256)
        aes256_encrypt(&s->enc256, n, buffer, buffer);
}

void PlumaAes::decrypt(std::uint8_t* buffer, std::size_t length) const
{
    const std::size_t n = length / 16 * 16;
    if (s->bits == 128)
        aes128_decrypt(&s->dec128, n, buffer, buffer);
    else if (s->bits == 192)
        aes192_decrypt(&s->dec192, n, buffer, buffer);
    else if (s->bits == 256)
        aes256_decrypt(&s->dec256, n, buffer, buffer);
}

} // namespace pluma
