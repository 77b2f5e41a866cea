// Handle indexes: a bit set of capacity entries, lowest free index first.
#include "GameLib/IndexCreator.h"

#include <bit>

namespace glb {

IndexCreator::IndexCreator(std::uint32_t capacity) : _capacity(capacity)
{
    const std::uint32_t words = (capacity + 31) / 32;
    _words.assign(words, 0);
    // Bits of the last word past the capacity never become free.
    const std::uint32_t tail = capacity % 32;
    if (tail != 0)
        _words.back() = ~((1u << tail) - 1u);
}

bool IndexCreator::alloc(std::uint32_t& out)
{
    if (_used >= _capacity || _words.empty())
        return false;
    for (std::size_t w = 0; w < _words.size(); ++w) {
        if (_words[w] == 0xFFFFFFFFu)
            continue;
        const std::uint32_t b = std::uint32_t(std::countr_one(_words[w]));
        _words[w] |= 1u << b;
        ++_used;
        out = std::uint32_t(w) * 32 + b;
        return true;
    }
    return false;
}

void IndexCreator::free(std::uint32_t index)
{
    if (index >= _capacity || _used == 0)
        return;
    std::uint32_t& word = _words[index / 32];
    const std::uint32_t bit = 1u << (index % 32);
    // Freeing an index twice must not count another handle's index as free.
    if ((word & bit) == 0)
        return;
    word &= ~bit;
    --_used;
}

} // namespace glb
