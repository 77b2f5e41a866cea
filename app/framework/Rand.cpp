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

uint32_t Rand::nextBelow(uint32_t n)
{
    if (n == 0)
        return 0;
    if ((n & (n - 1)) == 0)  // a power of two: the same one draw as below, without dividing
        return next() & (n - 1);
    const uint32_t r = 0xFFFFFFFFu % n + 1;
    if (r == n)  // 2^32 is a multiple of n: every draw is fair
        return next() % n;
    const uint32_t limit = static_cast<uint32_t>(0x100000000ull - r);
    uint32_t v = 0;
    // Five tries bound the cost; the fifth draw is kept even if rejected.
    for (int tries = 0; tries < 5; ++tries) {
        v = next();
        if (v < limit)
            break;
    }
    return v % n;
}

void Rand::setState(const uint32_t* words)
{
    for (int i = 0; i < kStateWords; ++i)
        words_[i] = words[i];
    if (words_[0] >= 17)
        words_[0] = 0;
}

}  // namespace app
