// MT19937 with per-call regeneration of one state word.
#include "jasper/util/MtRandom.h"

namespace jasper::util {
namespace {

// Produces 32-bit pseudo-random words from a ring of 624 state words. Seeding fills the ring and
// rewinds the index to 0, so equal seeds replay equal sequences. Each draw then rewrites one word
// in place and returns a tempered copy, which leaves the stored word untouched by the tempering.
constexpr std::uint32_t kShift = 397;
constexpr std::uint32_t kMatrixA = 0x9908B0DFu;
constexpr std::uint32_t kUpperMask = 0x80000000u;
constexpr std::uint32_t kLowerMask = 0x7FFFFFFFu;

MtRandom g_instance(1);

} // namespace

MtRandom::MtRandom(std::uint32_t s) { seed(s); }

MtRandom& MtRandom::getInstance() { return g_instance; }

void MtRandom::seed(std::uint32_t s)
{
    _state[0] = s;
    for (std::uint32_t i = 1; i < kStateSize; ++i)
        _state[i] = 1812433253u * (_state[i - 1] ^ (_state[i - 1] >> 30)) + i;
    _index = 0;
}

void MtRandom::seedByArray(const std::uint32_t* key, std::uint32_t length)
{
    seed(19650218u);
    if (key == nullptr || length == 0) {
        _state[0] = kUpperMask; // the reference leaves a key of none undefined
        return;
    }
    std::uint32_t i = 1;
    std::uint32_t j = 0;
    // The longer of state and key sets the rounds, so every key word is mixed in; a key of 3 words
    // is used 208 times over.
    for (std::uint32_t k = kStateSize > length ? kStateSize : length; k > 0; --k) {
        _state[i] = (_state[i] ^ ((_state[i - 1] ^ (_state[i - 1] >> 30)) * 1664525u)) + key[j] + j;
        ++i;
        ++j;
        if (i >= kStateSize) {
            _state[0] = _state[kStateSize - 1];
            i = 1;
        }
        if (j >= length)
            j = 0;
    }
    for (std::uint32_t k = kStateSize - 1; k > 0; --k) {
        _state[i] = (_state[i] ^ ((_state[i - 1] ^ (_state[i - 1] >> 30)) * 1566083941u)) - i;
        ++i;
        if (i >= kStateSize) {
            _state[0] = _state[kStateSize - 1];
            i = 1;
        }
    }
    // Setting the top bit keeps the state from being all zero, from which the recurrence could
    // never leave.
    _state[0] = kUpperMask;
    _index = 0;
}

std::uint32_t MtRandom::next()
{
    const std::uint32_t i = _index;
    const std::uint32_t k = (i + 1) % kStateSize;
    std::uint32_t y = (_state[i] & kUpperMask) | (_state[k] & kLowerMask);
    // From i = 227 on, the offset word wraps to index 0 and is one already regenerated, as the
    // recurrence requires.
    _state[i] = _state[(i + kShift) % kStateSize] ^ (y >> 1) ^ ((y & 1u) != 0 ? kMatrixA : 0u);
    _index = k;

    y = _state[i];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

} // namespace jasper::util
