// Block ciphers of the card system (Blowfish, DES, triple DES, AES) on Debian's nettle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace pluma {

class PlumaCipher {
public:
    // Blowfish ECB of one 8-byte block (the card system keys it with 56 bytes); the two
    // 32-bit halves are little-endian words of the block (bytes 0 to 3 the left).
    static void blowfishDecrypt(const std::uint8_t* key, std::size_t keyLength, const std::uint8_t in[8], std::uint8_t out[8]);
    static void blowfishEncrypt(const std::uint8_t* key, std::size_t keyLength, const std::uint8_t in[8], std::uint8_t out[8]);
    // DES ECB of one block with an 8-byte key.
    static void desEncrypt(const std::uint8_t key[8], const std::uint8_t in[8], std::uint8_t out[8]);
    static void desDecrypt(const std::uint8_t key[8], const std::uint8_t in[8], std::uint8_t out[8]);
    // Triple DES (encrypt-decrypt-encrypt) with keys k1 k2 k3 in 24 bytes.
    static void tripleDesEncrypt(const std::uint8_t key[24], const std::uint8_t in[8], std::uint8_t out[8]);
    static void tripleDesDecrypt(const std::uint8_t key[24], const std::uint8_t in[8], std::uint8_t out[8]);
};

// AES in ECB over a buffer, with the key length chosen from the key's bits.
class PlumaAes {
public:
    PlumaAes();
    ~PlumaAes();
    PlumaAes(const PlumaAes&) = delete;
    PlumaAes& operator=(const PlumaAes&) = delete;

    // Up to 128 bits selects AES-128, up to 192 AES-192, more AES-256 (key zero-padded).
    void loadKey(const std::uint8_t* key, std::size_t bits);
    // Encrypts length extended to whole 16-byte blocks (the buffer must hold them).
    void encrypt(std::uint8_t* buffer, std::size_t length) const;
    // Decrypts only the whole blocks of length.
    void decrypt(std::uint8_t* buffer, std::size_t length) const;
    static std::size_t encryptedLength(std::size_t length) { return (length + 15) / 16 * 16; }

private:
    struct Schedules;
    std::unique_ptr<Schedules> s;
};

} // namespace pluma
