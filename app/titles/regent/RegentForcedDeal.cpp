// Reading Regent's forced-deal text and laying it over the core's deal.
#include "regent/RegentForcedDeal.h"

#include <sstream>

#include "cabinet/TitleBackupBlocks.h"
#include "regent/GameLogicRGN.h"
#include "regent/RegentHand.h"
#include "regent/RegentTable.h"

namespace app {

bool parseRegentForcedDeal(const std::string& text, RegentForcedDeal& out)
{
    out = RegentForcedDeal{};
    bool used[53] = {};
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        if (!(words >> word))
            continue;
        if (word == "chance") {
            std::uint32_t on = 1;
            words >> on;
            if (on > 1)
                return false;
            out.chance = std::int32_t(on);
        } else if (word == "start") {
            std::uint32_t seat = 0;
            if (!(words >> seat) || seat > 3)
                return false;
            out.start = std::int32_t(seat);
        } else if (word == "seat") {
            std::uint32_t seat = 0, code = 0;
            if (!(words >> seat) || seat > 3)
                return false;
            while (words >> code) {
                if (code > kRegentJoker || used[code] || out.counts[seat] >= 10)
                    return false;
                used[code] = true;
                out.cards[seat][out.counts[seat]++] = std::uint8_t(code);
            }
            out.hands = true;
        } else {
            return false;
        }
    }
    return true;
}

void dealForcedRound(GameLogicRGN& core, const RegentForcedDeal* forced)
{
    core.dealRegentRound();
    if (forced == nullptr)
        return;
    if (forced->chance >= 0)
        core.setJokerChance(forced->chance == 1);
    RegentTable& t = core.table();
    if (forced->hands) {
        const std::uint32_t seat = t.playState().currentSeat;
        t.reset();
        t.clearCards();
        for (std::uint32_t s = 0; s < RegentTable::kSeats; ++s)
            for (std::uint32_t i = 0; i < forced->counts[s]; ++i)
                t.giveCard(s, forced->cards[s][i]);
        t.setCurrentPlayer(seat);
    }
    if (forced->start >= 0) {
        // Also the REGAL game's start seat, whose partner the exchange is with.
        t.setCurrentPlayer(std::uint32_t(forced->start));
        core.blocks().common->data()[rgn_common::StartSeat] = std::uint8_t(forced->start);
    }
    t.rebuildHands();
}

} // namespace app
