// The per-hand card turn of the draw: the cards of a hand turn evenly over the deal wait, the hand ends two frames before its last slot.
#include "decapoker/CardDealSequencer.h"

#include <cstring>

namespace app {

void CardDealSequencer::clear() { std::memset(this, 0, sizeof *this); }

void CardDealSequencer::start(const std::uint8_t held[kCards], std::uint32_t waitBase)
{
    std::uint32_t count = 0;
    for (std::uint32_t p = 0; p < kCards; ++p) {
        skip[p] = held[p] != 0 ? 1 : 0;
        count += skip[p] == 0 ? 1 : 0;
    }
    const float span = float(waitBase * 5);
    interval = count == 0 ? span : span / float(count);
    total = count == 0 ? 1 : count;
    state = kRunning;
    frame = next = revealed = 0;
    std::memset(reveal, 0, sizeof reveal);
}

void CardDealSequencer::step()
{
    if (state != kRunning && state != kEnding)
        return;
    if (interval == 0.0f) {
        for (std::uint32_t p = 0; p < kCards; ++p)
            if (skip[p] == 0)
                reveal[p] = 1;
        // All due at once: a hand with nothing to turn is done too, where counting only turned
        // cards against a total of at least 1 would never end it.
        revealed = total;
        next = 4;
    } else if (float(frame) >= float(revealed) * interval) {
        for (std::uint32_t p = next; p < kCards; ++p)
            if (skip[p] == 0) {
                reveal[p] = 1;
                next = p;
                break;
            }
        ++revealed;
        ++next;
    }
    if (float(frame) >= float(total) * interval - 2.0f)
        state = kEnding;
    if (state == kEnding && revealed >= total)
        state = kIdle;
    ++frame;
}

} // namespace app
