// The scripted player's forced outcomes: the next game's kind read from a file, its stops searched.
#include "zephyr/ZephyrForcedOutcome.h"

#include <cstring>

#include "cabinet/ForcedOutcome.h"
#include "framework/SlotLogic.h"
#include "zephyr/GameLogicZPR.h"

namespace app {

namespace {

// Turns a one-word request from a forced-outcome file into reel stops. Each search draws candidate
// stops from its own generator, puts them on the core, and asks the core what they pay until the
// result matches. The core is therefore left showing the last candidate tried, which is also what
// the caller receives.
constexpr std::uint32_t kSearchTries = 2000000;

// A small fixed generator for the search, apart from the core's.
struct SearchSequence {
    // Must not be zero: the shifts and exclusive-ors would then give zero forever. Each search
    // starts from this same state, so a request repeats its candidates.
    std::uint32_t state = 0x2545F491u;
    std::uint32_t next(std::uint32_t bound)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return bound == 0 ? 0 : state % bound;
    }
};

} // namespace

bool takeForcedMainStops(GameLogicZPR& core, std::uint8_t out[20])
{
    const ForcedOutcomeText text = takeForcedOutcomeText("main");
    if (text.empty())
        return false;
    ForcedOutcomeWords in(text.view());
    const std::string_view kind = in.word();
    std::uint32_t low = 0, high = 0;
    bool bonus = false;
    if (kind == "lose") {
    } else if (kind == "win") {
        // For example, "win 5 20" accepts line wins of 5 to 20 credits; "lose" leaves both limits
        // at 0, so only a win of 0 passes.
        low = in.number();
        high = in.number();
    } else if (kind == "bonus") {
        bonus = true;
    } else {
        // Reads the text again from its start, because the first stop number was already taken as
        // the kind.
        ForcedOutcomeWords numbers(text.view());
        for (int i = 0; i < 20; ++i)
            out[i] = std::uint8_t(numbers.number());
        return true;
    }
    SearchSequence seq;
    std::memset(out, 0, 20);
    for (std::uint32_t t = 0; t < kSearchTries; ++t) {
        // Only the five main reels are drawn; the fifteen mini-slot stops stay 0.
        for (std::int32_t r = 0; r < 5; ++r)
            out[r] = std::uint8_t(seq.next(std::uint32_t(core.mainSlot().reelLength(r))));
        core.restoreStops(out, out + 5);
        const bool triggered = core.isBonusTriggered();
        if (bonus != triggered)
            continue;
        const std::uint32_t win = core.mainLineWin(1, 20);
        if (bonus || (win >= low && win <= high))
            return true;
    }
    return true; // nothing found: the last candidate stands
}

bool takeForcedDoubleUpStops(GameLogicZPR& core, std::uint8_t out[4])
{
    const ForcedOutcomeText text = takeForcedOutcomeText("dup");
    if (text.empty())
        return false;
    const std::string_view kind = ForcedOutcomeWords(text.view()).word();
    // These are the comparison values for the player's card: 2 ahead, 1 level, 0 behind. Any word
    // other than "win" or "push" asks for a loss.
    const std::uint32_t wanted = kind == "win" ? 2 : kind == "push" ? 1 : 0;
    SearchSequence seq;
    for (std::uint32_t t = 0; t < kSearchTries; ++t) {
        for (std::int32_t r = 0; r < 4; ++r)
            out[r] = std::uint8_t(seq.next(std::uint32_t(core.doubleUpSlot().reelLength(r))));
        core.restoreDoubleUpStops(out);
        if (SlotLogic::compareCards(core.dealerCard(), core.playerCard(1)) == wanted &&
            core.doubleUpLineBonus(1) == 0)
            return true;
    }
    return true;
}

} // namespace app
