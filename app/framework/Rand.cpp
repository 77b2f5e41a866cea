// Seeding, bounded draws and state transfer of the game's generator.
#include "framework/Rand.h"

namespace app {

Rand::Rand(uint32_t s)
{
    seed(s);
}

Rand::~Rand() = default;

void Rand::seed(uint32_t s)
{
    uint32_t* state = words_ + 1;
    state[0] = s;
    for (uint32_t i = 1; i < 17; ++i)
        state[i] = (state[i - 1] ^ (state[i - 1] >> 30)) * 1812433253u + i;
    words_[0] = 0;
}

const Rand::Bound& Rand::boundFor(uint32_t n)
{
    Bound& b = bounds_[n & (kBoundSlots - 1)];
    if (b.n != n) {
        b.n = n;
        // The largest multiple of n that fits in 32 bits; n is no power of two here, so
        // it is below 2^32 and some draws are rejected.
        b.limit = 0x100000000ull - (0xFFFFFFFFu % n + 1);
        b.reciprocal = ~0ull / n + 1;
    }
    return b;
}

uint32_t Rand::nextBelow(uint32_t n)
{
    if (n == 0)
        return 0;
    if ((n & (n - 1)) == 0)  // a power of two: the same one draw as below, without dividing
        return next() & (n - 1);
    const Bound& b = boundFor(n);
    uint32_t v = 0;
    // Five tries bound the cost; the fifth draw is kept even if rejected.
    for (int tries = 0; tries < 5; ++tries) {
        v = next();
        if (v < b.limit)
            break;
    }
    // v % n exactly, for every 32-bit v and n (the fraction v / n held in 64 bits,
    // times n, keeps the remainder in its top word).
    const uint64_t fraction = b.reciprocal * v;
    return static_cast<uint32_t>((static_cast<unsigned __int128>(fraction) * n) >> 64);
}

void Rand::setState(const uint32_t* words)
{
    for (int i = 0; i < kStateWords; ++i)
        words_[i] = words[i];
    if (words_[0] >= 17)
        words_[0] = 0;
}

}  // namespace app
