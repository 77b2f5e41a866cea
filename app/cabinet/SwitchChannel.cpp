// Edge detection and counters of one byte of board inputs.
#include "cabinet/SwitchChannel.h"

namespace app {

// Turns each raw byte into state, edges and per-bit counts; previous must take the old state
// before current is overwritten, or no edge would show.
void SwitchChannel::update(std::uint8_t raw)
{
    previous = current;
    current = std::uint8_t(raw ^ invertMask);
    pressed = std::uint8_t(current & ~previous);
    released = std::uint8_t(~current & previous);
    for (unsigned bit = 0; bit < 8; ++bit) {
        if (pressed >> bit & 1)
            ++pressCount[bit];
        if (released >> bit & 1)
            ++releaseCount[bit];
        holdCount[bit] = (current >> bit & 1) ? holdCount[bit] + 1 : 0;
    }
}

void SwitchChannel::setInvertMask(std::uint8_t mask)
{
    invertMask = mask;
    // With both at the mask, a following raw byte of 0 gives no edges.
    current = mask;
    previous = mask;
}

} // namespace app
