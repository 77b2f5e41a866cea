// Regent tables laid out card by card for the tests of the controller and the modes.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "regent/GameLogicRGN.h"
#include "regent/RegentHand.h"
#include "regent/RegentTable.h"

namespace regent_test {

// Seat 0 gets `player`, seat 1 `first`, the rest of the deck goes round seats 1..3; `start` leads.
inline void lay(app::GameLogicRGN& core, const std::vector<std::uint8_t>& player, std::uint32_t start,
                const std::vector<std::uint8_t>& first = {})
{
    app::RegentTable& t = core.table();
    t.reset();
    t.clearCards();
    std::set<std::uint8_t> mine(player.begin(), player.end());
    for (std::uint8_t c : player)
        t.giveCard(0, c);
    for (std::uint8_t c : first) {
        t.giveCard(1, c);
        mine.insert(c);
    }
    std::uint32_t seat = 1;
    for (std::uint8_t code = 0; code <= app::kRegentJoker; ++code) {
        const bool inDeck = code == app::kRegentJoker || (code % 13 != 2 && code % 13 != 3 && code % 13 != 4);
        if (!inDeck || mine.count(code))
            continue;
        t.giveCard(seat, code);
        seat = seat == 3 ? 1 : seat + 1;
    }
    t.setCurrentPlayer(start);
    t.rebuildHands();
}

} // namespace regent_test
