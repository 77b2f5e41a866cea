// The card system's procedures: access-block decryption into the access code, and the FeliCa Lite MAC check.
#pragma once

#include <array>
#include <cstdint>

#include "PlumaKeys.h"

namespace pluma {

class CardDataCipher {
public:
    explicit CardDataCipher(const PlumaKeySet& keys);

    // Format 2 block: 00 02, six issuer-tag bytes, eight Blowfish-encrypted bytes.
    // digits gets the 20 characters of the access code; false on a wrong format,
    // an unknown issuer or a wrong check byte.
    bool decryptAccessBlock(const std::uint8_t block[16], char digits[20], int& issuer) const;
    // The 20 characters of an access code from the seven decrypted bytes of an issuer.
    static void deriveAccessCode(const IssuerEntry& issuer, int issuerIndex, const std::uint8_t plain[7],
                                 char digits[20]);

    // Card key (16 bytes, two DES keys) of a FeliCa Lite card from its ID block.
    static void liteCardKey(const std::uint8_t master[24], const std::uint8_t idBlock[16], std::uint8_t cardKey[16]);
    // Whether the MAC block read with the ID block matches the challenge written to the card.
    bool verifyLiteMac(const std::uint8_t idBlock[16], const std::uint8_t challenge[16],
                       const std::uint8_t readData[32]) const;

private:
    PlumaKeySet keys;
};

} // namespace pluma
