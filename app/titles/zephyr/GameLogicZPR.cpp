// Zephyr's game core.
#include "zephyr/GameLogicZPR.h"

#include <algorithm>

#include "framework/GameLogicContext.h"
#include "framework/Random.h"
#include "framework/SimulationLogic.h"
#include "framework/SlotLogic.h"
#include "cabinet/TitleDoubleUpLedger.h"
#include "framework/slot/DoubleUpPays.h"
#include "zephyr/SlotDataZephyr.h"
#include "zephyr/ZephyrDebugPages.h"

namespace app {

namespace {
constexpr uint32_t kPoolSeeds[5] = {1000, 5000, 10000, 50000, 100000}; // credits

void score(SlotLogic& s)
{
    s.updateWindow();
    s.evaluateLines();
    s.evaluateScatters();
}

// Forced stops from stored bytes: a stop outside the strip becomes 0.
void forceStops(SlotLogic& s, const uint8_t* stops, int32_t count)
{
    for (int32_t r = 0; r < s.reelCount(); ++r) {
        const int32_t stop = r < count && stops ? stops[r] : 0;
        s.setForcedStop(r, stop < s.reelLength(r) ? stop : 0);
    }
}
} // namespace

GameLogicZPR::GameLogicZPR(const GameLogicContext& context)
{
    build(timeSeed(context), context.payoutChoice(kGameZephyr));
}

GameLogicZPR::GameLogicZPR(uint32_t seed, int32_t payoutIndex) { build(seed, payoutIndex); }

void GameLogicZPR::build(uint32_t seed, int32_t payoutIndex)
{
    random_ = new Random(seed);
    simulation_ = new SimulationLogic(seed);
    reelSet_ = zephyr::reelSetOf(payoutIndex);
    mainData_ = new SlotDataZephyr;
    for (int32_t m = 0; m < 5; ++m)
        miniData_[m] = new SlotDataZephyrMini(m);
    dupData_ = new SlotDataZephyrDup;

    SlotDataRecord record;
    main_ = new SlotLogic;
    // The main game's data follows the reel set derived from the payout index; the mini-slots and
    // the double-up take the index itself.
    mainData_->fill(record, reelSet_);
    main_->setSlotData(record);
    simulation_->attachSlotLogic(*main_);
    SlotDataRecord minis[5];
    for (int32_t m = 0; m < 5; ++m)
        miniData_[m]->fill(minis[m], payoutIndex);
    for (int32_t m = 0; m < 5; ++m) {
        mini_[m] = new SlotLogic;
        mini_[m]->setSlotData(minis[m]);
    }
    dup_ = new SlotLogic;
    dupData_->fill(record, payoutIndex);
    dup_->setSlotData(record);
}

GameLogicZPR::~GameLogicZPR()
{
    delete main_;
    main_ = nullptr;
    for (SlotLogic*& m : mini_) {
        delete m;
        m = nullptr;
    }
    delete dup_;
    dup_ = nullptr;
    delete random_;
    random_ = nullptr;
    delete simulation_;
    simulation_ = nullptr;
    delete mainData_;
    mainData_ = nullptr;
    for (SlotDataZephyrMini*& d : miniData_) {
        delete d;
        d = nullptr;
    }
    delete dupData_;
    dupData_ = nullptr;
}

// The null for a bad m is the range check of isMiniAnticipation(), isMiniJackpot() and
// miniAward(); it has to come before a table is indexed with m.
SlotLogic* GameLogicZPR::miniSlot(int32_t m) { return m >= 0 && m < 5 ? mini_[m] : nullptr; }

// The mini-slots are spun in every game, triggered or not, so a game uses the same number of draws
// and the bonus result exists before the feature starts. Changing the order changes the outcome of
// a given seed.
void GameLogicZPR::mainSpin()
{
    main_->spin(*random_);
    score(*main_);
    for (SlotLogic* m : mini_) {
        m->spin(*random_);
        score(*m);
    }
}

void GameLogicZPR::doubleUpSpin()
{
    dup_->spin(*random_);
    score(*dup_);
}

// Runs the stored stops through the same spin and scoring as a drawn game. Mini-slot 2 reads bytes
// 6, 7 and 8; a null miniStops puts the mini-slots at stop 0.
void GameLogicZPR::restoreStops(const uint8_t* mainStops, const uint8_t* miniStops)
{
    const auto replay = [this](SlotLogic& s, const uint8_t* stops, int32_t count) {
        const bool was = s.isStopForced();
        forceStops(s, stops, count);
        s.setStopForced(true);
        s.spin(*random_); // forced: draws nothing
        // Puts back the setting found before; left on, the next game would repeat these stops
        // instead of drawing.
        s.setStopForced(was);
        score(s);
    };
    replay(*main_, mainStops, zephyr::kReels);
    for (int32_t m = 0; m < 5; ++m)
        replay(*mini_[m], miniStops ? miniStops + 3 * m : nullptr, 3);
}

void GameLogicZPR::restoreDoubleUpStops(const uint8_t* stops)
{
    // Four bytes are read. The cards lie in cells 5 to 8, on reels 0 to 3, so reel 4 at stop 0
    // holds none of them.
    uint8_t all[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < 4 && stops; ++i)
        all[i] = stops[i];
    const bool was = dup_->isStopForced();
    forceStops(*dup_, all, 5);
    dup_->setStopForced(true);
    dup_->spin(*random_); // forced: draws nothing
    dup_->setStopForced(was);
    score(*dup_);
}

bool GameLogicZPR::isBonusTriggered() const
{
    int32_t n = 0;
    for (uint32_t s = zephyr::kFirstBonusSymbol; s < zephyr::kFirstBonusSymbol + 5; ++s)
        n += main_->countSymbol(s);
    return n >= 3;
}

// Counts the reel's own symbol alone: 8 on reel 0, up to 12 on reel 4. isBonusTriggered() instead
// sums the five symbols over the whole window.
int32_t GameLogicZPR::bonusSymbolsOnReel(int32_t reel) const
{
    if (reel < 0 || reel >= zephyr::kReels)
        return 0;
    return main_->countSymbolOnReel(reel, zephyr::kFirstBonusSymbol + uint32_t(reel));
}

bool GameLogicZPR::isBonusSymbolCell(int32_t cell) const
{
    if (cell < 0 || cell >= main_->cellCount())
        return false;
    const uint32_t s = main_->cellSymbol(cell);
    return s >= zephyr::kFirstBonusSymbol && s < zephyr::kFirstBonusSymbol + 5;
}

bool GameLogicZPR::isMiniPlayed(int32_t m) const
{
    return isBonusTriggered() && bonusSymbolsOnReel(m) > 0;
}

bool GameLogicZPR::isMiniAnticipation(int32_t m, int32_t stage)
{
    SlotLogic* s = miniSlot(m);
    if (!s || stage < 0 || stage > 2)
        return false;
    static constexpr int32_t kMini1Cells[4] = {3, 1, 7, 5};
    static constexpr int32_t kLineCells[3] = {3, 4, 5};
    const uint32_t a = zephyr::kMiniAnticipation[m];
    // Stages follow the three reels. Mini-slot 1 looks at cell 3, then at 1 and 7 on the middle
    // reel, then at 5, so stages 0, 1 and 2 need 1, 3 and 4 cells; the others need 1, 2 and 3
    // cells of the middle row.
    const int32_t needed = m == 1 ? (stage == 0 ? 1 : stage + 2) : stage + 1;
    for (int32_t i = 0; i < needed; ++i)
        if (s->cellSymbol(m == 1 ? kMini1Cells[i] : kLineCells[i]) != a)
            return false;
    return true;
}

bool GameLogicZPR::isMiniJackpot(int32_t m)
{
    SlotLogic* s = miniSlot(m);
    if (!s)
        return false;
    // Mini-slot 1 wins with four scatters of group 0, the others with pay row 0 on their line.
    return m == 1 ? s->scatterCount(0) == 4 : s->lineWinRow(0) == 0;
}

uint32_t GameLogicZPR::mainLineWin(uint32_t betPerLine, int32_t lineCount) const
{
    if (lineCount <= 0)
        return 0;
    return main_->lineWinsUpTo(std::min(lineCount, main_->lineCount()) - 1, betPerLine);
}

uint32_t GameLogicZPR::miniAward(int32_t m, uint32_t totalBet, uint32_t maxTotalBet, uint32_t& pool)
{
    SlotLogic* s = miniSlot(m);
    if (!s)
        return 0;
    if (totalBet == maxTotalBet && isMiniJackpot(m)) {
        // With m = 0 and a pool of 1234567 the award is 1234 credits and the pool becomes 1000567:
        // the part below one credit stays in it.
        const uint32_t award = pool / 1000;
        pool = kPoolSeeds[m] * 1000 + pool % 1000;
        return award;
    }
    // Also taken by the jackpot combination at a lower bet, which leaves the pool as it is. The
    // pays are taken at a bet of 1, then scaled.
    return totalBet * (s->totalLineWin(1) + s->firstScatterWin(1));
}

uint32_t GameLogicZPR::dealerCard() const { return dup_->cellSymbol(5); }

uint32_t GameLogicZPR::playerCard(uint8_t pick) const
{
    const uint8_t p = pick >= 1 && pick <= 3 ? pick : 1;
    return dup_->cellSymbol(5 + p);
}

// The app:: is needed: inside the class the plain name finds this member, not the free function.
uint32_t GameLogicZPR::doubleUpLineBonus(uint32_t stake) const { return app::doubleUpLineBonus(*dup_, stake); }

uint32_t GameLogicZPR::doubleUpPay(uint8_t pick, uint32_t stake) const
{
    const uint32_t dealer = dealerCard(), player = playerCard(pick);
    return DoubleUpLedger::tryResult(stake, SlotLogic::compareCards(dealer, player),
                                     dup_->doubleUpFactor(dealer, player), doubleUpLineBonus(stake));
}

void GameLogicZPR::stepSimulation() { simulation_->step(); }

TitleLogicHooks zephyrLogicHooks()
{
    TitleLogicHooks hooks;
    hooks.createCore = [](const GameLogicContext& context) -> TitleGameCore* { return new GameLogicZPR(context); };
    hooks.updateSlotDebug = &updateZephyrDebug;
    return hooks;
}

} // namespace app
