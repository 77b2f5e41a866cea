// The 17-word generator of the Mersenne-Twister kind behind every random decision of the game.
#pragma once

#include <cstdint>

namespace app {

// Outputs are bit-exact: stored games are recomputed from stored states, so
// the seeding, tempering and rejection rules must never change.
class Rand {
public:
    static constexpr int kStateWords = 18;  // index, then the 17 state words

    explicit Rand(uint32_t seed);
    virtual ~Rand();

    void seed(uint32_t s);

    uint32_t next()
    {
        const uint32_t i = words_[0];
        uint32_t* state = words_ + 1;
        uint32_t y = state[i];
        const uint32_t j = i < 16 ? i + 1 : 0;
        words_[0] = j;
        const uint32_t k = i < 9 ? i + 8 : i - 9;
        const uint32_t t = ((state[j] ^ y) & 0x007FFFFFu) ^ y;
        state[i] = state[k] ^ (t >> 1) ^ ((t & 1u) ? 0x8D2200D8u : 0u);
        y ^= y >> 12;
        y ^= (y & 0xFF6D79BBu) << 7;
        y ^= (y & 0xFFFFFFABu) << 15;
        y ^= y >> 18;
        return y;
    }

    // Value in [0, n); 0 without drawing when n is 0. Rejects draws at or
    // above the largest multiple of n, at most five times.
    uint32_t nextBelow(uint32_t n);

    // The 18 words: index first, then the 17 state words.
    const uint32_t* getState() const { return words_; }
    // Copies 18 words in; an index of 17 or more restarts output at word 0.
    void setState(const uint32_t* words);

private:
    // What a bound's draws need, worked out once per bound: the rejection limit and
    // the reciprocal that reduces a draw with two multiplications instead of a division.
    // Derived from the bound alone, so it is no part of the generator's state.
    struct Bound {
        uint32_t n = 0;        // 0: the slot is empty
        uint64_t limit = 0;    // draws at or above it are rejected
        uint64_t reciprocal = 0;
    };
    static constexpr int kBoundSlots = 4;  // direct-mapped by the bound's low bits

    const Bound& boundFor(uint32_t n);

    uint32_t words_[kStateWords];
    Bound bounds_[kBoundSlots];
};

}  // namespace app
