// The turn of one hand's unheld cards, one card at a time: which position is due at each frame.
#pragma once

#include <cstdint>

namespace app {

// A plain 36-byte record: the card table keeps one per hand and steps every one each frame.
struct CardDealSequencer {
    enum State : std::uint32_t { kIdle = 0, kEnding = 3, kRunning = 4 };
    static constexpr std::uint32_t kCards = 5;

    std::uint32_t state;
    std::uint32_t frame;
    float interval;          // frames per card; 0 turns every card in the first step
    std::uint32_t next;      // the position the scan resumes from
    std::uint32_t total;     // cards to reveal, at least 1
    std::uint32_t revealed;
    std::uint8_t reveal[kCards]; // set for one step when a position is due
    std::uint8_t skip[kCards];   // positions that never turn (held, or not part of the reveal)

    // Starts over the unheld positions of `held`, spread over waitBase x 5 frames.
    void start(const std::uint8_t held[kCards], std::uint32_t waitBase);
    // One frame: due positions get their reveal flag; the caller turns them and clears the flags.
    void step();
    void clear();
    bool isRunning() const { return state == kRunning; }
};
static_assert(sizeof(CardDealSequencer) == 36);

} // namespace app
