// The cards' side of the card system's cryptography: issuing access blocks and answering FeliCa Lite MAC reads.
#pragma once

#include <array>
#include <cstdint>

namespace sim {

using Block16 = std::array<std::uint8_t, 16>;

class CardCrypto {
public:
    // A format-2 access block: 00 02, the issuer tag, then the seven bytes and
    // their XOR check byte under Blowfish (halves as little-endian words).
    static Block16 issueAccessBlock(const std::array<std::uint8_t, 6>& tag, const std::array<std::uint8_t, 56>& key,
                                    const std::array<std::uint8_t, 7>& plain);
    // The card key a FeliCa Lite card is personalised with.
    static Block16 personalise(const std::array<std::uint8_t, 24>& master, const Block16& idBlock);
    // The MAC block of a read: MAC over the blocks read before it under the session
    // key of the card key and the challenge the reader wrote.
    static Block16 macBlock(const Block16& cardKey, const Block16& challenge, const std::uint8_t* blocks,
                            unsigned blockCount);
};

} // namespace sim
