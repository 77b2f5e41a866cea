// The scripted player's forced outcomes: a generator state searched for the kind of game asked for.
#include "mosaicdepico/MscForcedOutcome.h"

#include <sstream>
#include <vector>

#include "cabinet/ForcedOutcome.h"
#include "framework/Random.h"
#include "framework/SlotLogic.h"
#include "mosaicdepico/GameLogicMSC.h"

namespace app {

namespace {

constexpr std::uint32_t kSearchTries = 200000;

bool matches(const std::string& kind, std::uint32_t maxUnits, const std::vector<MscSpinRecord>& records,
             std::uint32_t pose)
{
    const MscSpinRecord& main = records.front();
    const bool feature = records.size() > 1 || main.freeSpinsLeft != 0;
    const bool small = main.lineWin + main.anyWin <= maxUnits;
    if (kind == "lose")
        return !feature && main.lineWin == 0 && main.anyWin == 0 && pose == 0;
    if (kind == "line")
        return !feature && main.lineWin != 0 && main.anyWin == 0 && small && pose == 0;
    if (kind == "any")
        return !feature && main.anyWin != 0 && main.lineWin == 0 && small && pose == 0;
    if (kind == "pose")
        return !feature && pose >= 11 && pose <= 13;
    if (kind == "feature")
        return feature;
    // The shortest feature with a "+1": one new maracas in six free spins.
    return kind == "plus" && records.size() == 1 + GameLogicMSC::kFirstFreeSpins + 1;
}

} // namespace

bool seekForcedGame(GameLogicMSC& core, const std::string& text)
{
    std::istringstream in(text);
    std::string kind;
    std::uint32_t maxUnits = 0xFFFFFFFFu;
    in >> kind;
    if (kind == "state") {
        // A stored game played again: the 18 words as the Common block keeps them.
        std::uint32_t state[18] = {};
        for (std::uint32_t& w : state)
            in >> w;
        core.random().setState(state);
        return true;
    }
    in >> maxUnits;
    const bool whole = kind == "feature" || kind == "plus";
    GameLogicMSC scratch(0, core.payoutChoice());
    Random walk(0);
    walk.setState(core.random().getState());
    std::vector<MscSpinRecord> records;
    for (std::uint32_t t = 0; t < kSearchTries; ++t) {
        std::uint32_t state[18];
        const std::uint32_t* s = walk.getState();
        std::copy(s, s + 18, state);
        computeWholeGame(scratch, whole ? -1 : 0, state, &records);
        // Without free spins the core still holds the main spin's pose.
        if (matches(kind, maxUnits, records, whole ? 0 : scratch.getPose().value)) {
            core.random().setState(state);
            return true;
        }
        walk.next();
    }
    return false;
}

bool takeForcedGame(GameLogicMSC& core)
{
    const std::string text = takeForcedOutcome("main");
    return !text.empty() && seekForcedGame(core, text);
}

bool seekForcedDoubleUp(GameLogicMSC& core, const std::string& text, std::uint8_t out[4])
{
    std::istringstream in(text);
    std::string kind;
    in >> kind;
    const std::uint32_t wanted = kind == "win" ? 2 : kind == "push" ? 1 : 0;
    const SlotLogic& dup = core.doubleUpEngine();
    for (std::int32_t dealer = 0; dealer < dup.reelLength(4); ++dealer) {
        for (std::int32_t left = 0; left < dup.reelLength(6); ++left) {
            const std::uint8_t stops[4] = {std::uint8_t(dealer), std::uint8_t(left), 0, 0};
            core.restoreDoubleUpStops(stops);
            if (SlotLogic::compareCards(core.dealerCard(), core.playerCard(1)) == wanted &&
                core.doubleUpEngine().lineWin(0, 1) == 0) {
                std::copy(stops, stops + 4, out);
                return true;
            }
        }
    }
    return false;
}

bool takeForcedDoubleUp(GameLogicMSC& core, std::uint8_t out[4])
{
    const std::string text = takeForcedOutcome("dup");
    return !text.empty() && seekForcedDoubleUp(core, text, out);
}

} // namespace app
