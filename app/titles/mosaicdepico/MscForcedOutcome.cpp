// The scripted player's forced outcomes: a generator state searched for the kind of game asked for.
#include "mosaicdepico/MscForcedOutcome.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "cabinet/ForcedOutcome.h"
#include "framework/Random.h"
#include "framework/SlotLogic.h"
#include "mosaicdepico/GameLogicMSC.h"

namespace app {

namespace {

constexpr std::uint32_t kSearchTries = 200000;

// The next word read as a number as a stream would read it: no word leaves `value` as it was,
// a word that does not start with digits reads 0, one above the range the largest value.
void nextNumber(std::string_view text, std::size_t& at, std::uint32_t& value)
{
    const std::string_view word = nextForcedOutcomeWord(text, at);
    if (word.empty())
        return;
    std::size_t i = word[0] == '+' || word[0] == '-' ? 1 : 0;
    std::uint64_t n = 0;
    bool digits = false;
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i) {
        digits = true;
        n = std::min<std::uint64_t>(n * 10 + std::uint64_t(word[i] - '0'), 0x100000000ull);
    }
    if (!digits)
        value = 0;
    else if (n > 0xFFFFFFFFull)
        value = 0xFFFFFFFFu;
    else
        value = word[0] == '-' ? std::uint32_t(0u - std::uint32_t(n)) : std::uint32_t(n);
}

bool matches(std::string_view kind, std::uint32_t maxUnits, const std::vector<MscSpinRecord>& records,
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
    std::size_t at = 0;
    const std::string_view kind = nextForcedOutcomeWord(text, at);
    std::uint32_t maxUnits = 0xFFFFFFFFu;
    if (kind == "state") {
        // A stored game played again: the 18 words as the Common block keeps them.
        std::uint32_t state[18] = {};
        for (std::uint32_t& w : state)
            nextNumber(text, at, w);
        core.random().setState(state);
        return true;
    }
    nextNumber(text, at, maxUnits);
    const bool whole = kind == "feature" || kind == "plus";
    std::unique_ptr<MscForcedSearch>& search = core.forcedSearch();
    if (!search)
        search = std::make_unique<MscForcedSearch>(core.payoutChoice());
    GameLogicMSC& scratch = search->scratch;
    scratch.setPayoutChoice(core.payoutChoice());
    Random& walk = search->walk;
    walk.setState(core.random().getState());
    std::vector<MscSpinRecord>& records = search->records;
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
    std::size_t at = 0;
    const std::string_view kind = nextForcedOutcomeWord(text, at);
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
