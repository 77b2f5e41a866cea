// The scripted player's forced outcomes: the next game's kind read from a file, its stops searched.
#include "nocturne/NocturneForcedOutcome.h"


#include "cabinet/ForcedOutcome.h"
#include "framework/SlotLogic.h"
#include "nocturne/GameLogicNCT.h"
#include "nocturne/SlotDataNocturne.h"

namespace app {

namespace {

constexpr std::int32_t kLevel = 5;
constexpr std::uint32_t kCandidates = 400000;

// Candidate t's stops: each reel walks its strip at its own stride, so the candidates cover the
// combinations in a fixed order.
void candidate(const SlotLogic& s, std::uint32_t t, std::uint8_t* stops, std::int32_t reels)
{
    static constexpr std::uint32_t kStride[5] = {1, 37, 53, 71, 89};
    for (std::int32_t r = 0; r < reels; ++r)
        stops[r] = std::uint8_t((t * kStride[r] + t / 97 * 13 * std::uint32_t(r)) % std::uint32_t(s.reelLength(r)));
}

} // namespace

bool takeForcedMainGame(GameLogicNCT& core, nocturne_ops::ForcedGame& out)
{
    const ForcedOutcomeText text = takeForcedOutcomeText("main");
    if (text.empty())
        return false;
    ForcedOutcomeWords in(text.view());
    const std::string_view kind = in.word();
    out = {};
    SlotLogic& main = core.mainSlot();
    if (kind == "bonus") {
        for (std::uint32_t& k : out.order)
            k = in.number();
        out.hasOrder = true;
        // The bonus symbol in the top row of reel 1 and the middle row of the others.
        for (std::int32_t r = 0; r < 5; ++r) {
            const std::int32_t stop = main.findStopForSymbol((r == 0 ? 0 : 5) + r, nocturne::kBonus, 0);
            out.stops[r] = std::uint8_t(stop < 0 ? 0 : stop);
        }
        return true;
    }
    if (kind != "lose" && kind != "win") {
        ForcedOutcomeWords numbers(text.view());
        for (std::uint8_t& s : out.stops)
            s = std::uint8_t(numbers.number());
        return true;
    }
    const std::uint32_t low = in.number(), high = in.number();
    for (std::uint32_t t = 0; t < kCandidates; ++t) {
        candidate(main, t, out.stops, 5);
        core.placeMainStops(out.stops);
        if (core.isBonusTriggered(kLevel))
            continue;
        const std::uint32_t win = core.waysWin(kLevel, 1) + core.scatterWin(25);
        if (kind == "lose" ? win == 0 : win >= low && win <= high)
            break;
    }
    return true; // nothing found: the last candidate stands
}

bool takeForcedDoubleUpStops(GameLogicNCT& core, std::uint8_t out[4])
{
    const ForcedOutcomeText text = takeForcedOutcomeText("dup");
    if (text.empty())
        return false;
    const std::string_view kind = ForcedOutcomeWords(text.view()).word();
    const std::uint32_t wanted = kind == "win" ? 2 : kind == "push" ? 1 : 0;
    for (std::uint32_t t = 0; t < kCandidates; ++t) {
        candidate(core.doubleUpSlot(), t, out, 4);
        core.placeDoubleUpStops(out);
        if (SlotLogic::compareCards(core.dealerCard(), core.playerCard(1)) == wanted && core.doubleUpLineBonus(1) == 0)
            break;
    }
    return true;
}

} // namespace app
