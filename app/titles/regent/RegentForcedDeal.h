// Regent's forced deal: the text of the shared forced-outcome seam's file "deal", read and laid on the table.
#pragma once

#include <cstdint>
#include <string_view>

namespace app {

class GameLogicRGN;

// Lines "seat N c c ..." (card codes 0..52 of seat N; cards no seat names stay undealt),
// "start N" (the seat that leads) and "chance 1" or "chance 0" (the game is, or is not, a JOKER
// CHANCE game; without the line the core's draw decides).
struct RegentForcedDeal {
    std::uint8_t cards[4][10] = {};
    std::uint32_t counts[4] = {};
    std::int32_t start = -1;
    std::int32_t chance = -1;
    bool hands = false; // any seat named
};

// False on a text that names a card twice, a code above 52, a seat above 3 or more than ten
// cards for a seat: such a file forces nothing.
bool parseRegentForcedDeal(std::string_view text, RegentForcedDeal& out);

// The core's own deal (its draws and steering run as ever), then the forced hands, start seat
// and JOKER CHANCE laid over it.
void dealForcedRound(GameLogicRGN& core, const RegentForcedDeal* forced);

} // namespace app
