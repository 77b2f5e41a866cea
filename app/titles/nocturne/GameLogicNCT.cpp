// Nocturne's game core.
#include "nocturne/GameLogicNCT.h"

#include <algorithm>

#include "framework/slot/DoubleUpPays.h"
#include "framework/GameLogicContext.h"
#include "framework/Random.h"
#include "framework/SimulationLogic.h"
#include "framework/SlotLogic.h"
#include "nocturne/NocturneDebugPages.h"
#include "nocturne/SlotDataNocturne.h"

namespace app {

namespace {
constexpr uint32_t kOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
// A level outside 1 to 5 becomes 1 and is not pulled to the nearest end: 7 gives 1, not 5.
constexpr int32_t clampLevel(int32_t level) { return level >= 1 && level <= 5 ? level : 1; }

// The double-up's window and its one line.
void score(SlotLogic& s)
{
    s.updateWindow();
    s.evaluateLines();
    s.evaluateScatters();
}

// The main reels' ways are counted per reel from the window. The 243 lines are scored only for a
// window whose ways some bet level sums from them, so that no pay is read off another window's
// lines; the demo's figure scores the lines it reads itself.
void scoreMain(SlotLogic& s)
{
    s.updateWindow();
    // last is the bet level less one, as waysWin passes it. One level that reads the lines is
    // enough, and the break keeps them from being scored twice.
    for (int32_t last = 0; last < nocturne::kReels; ++last)
        if (s.waysReadLines(last)) {
            s.evaluateLines();
            break;
        }
    s.evaluateScatters();
}
} // namespace

GameLogicNCT::GameLogicNCT(const GameLogicContext& context)
{
    build(timeSeed(context), context.payoutChoice(kGameNocturne));
}

GameLogicNCT::GameLogicNCT(uint32_t seed, int32_t payoutIndex) { build(seed, payoutIndex); }

void GameLogicNCT::build(uint32_t seed, int32_t payoutIndex)
{
    random_ = new Random(seed);
    simulation_ = new SimulationLogic(seed);
    dupData_ = new SlotDataNocturneDup;
    main_ = new SlotLogic(12);
    dup_ = new SlotLogic;
    reelSet_ = nocturne::reelSetOf(payoutIndex);
    SlotDataRecord record;
    main_->setSlotData(buildComboLines(record, reelSet_));
    simulation_->attachSlotLogic(*main_);
    dupData_->fill(record, 0);
    dup_->setSlotData(record);
}

GameLogicNCT::~GameLogicNCT()
{
    delete main_;
    delete dup_;
    delete random_;
    delete simulation_;
    delete dupData_;
}

void GameLogicNCT::mainSpin()
{
    main_->spin(*random_);
    scoreMain(*main_);
    // An armed order serves one spin and takes no draw from the generator, so the bonus games then
    // draw from an earlier place in its sequence than after a drawn order.
    if (forcedArmed_) {
        std::copy(forcedKinds_, forcedKinds_ + 3, bonusKinds_);
        forcedArmed_ = 0;
    } else {
        const uint32_t* order = kOrders[random_->nextBelow(6)];
        std::copy(order, order + 3, bonusKinds_);
    }
    // g is the place in the play order, so the order decides which game draws first. Changing this
    // sequence changes the outcomes a seed gives.
    for (uint32_t g = 0; g < 3; ++g) {
        switch (bonusKinds_[g]) {
        case nocturne::kShotgun: shotgun_.draw(*random_, g); break;
        case nocturne::kMachinegun: machinegun_.draw(*random_, g); break;
        default: balette_.draw(*random_, g); break;
        }
    }
}

void GameLogicNCT::doubleUpSpin()
{
    dup_->spin(*random_);
    score(*dup_);
}

uint32_t GameLogicNCT::dealerCard() const { return dup_->cellSymbol(5); }

uint32_t GameLogicNCT::playerCard(uint8_t pick) const
{
    // Five cells make a row, so picks 1 to 3 are cells 6 to 8 of the middle row, right after the
    // dealer's cell 5; pick 0 or 4 reads cell 6.
    return dup_->cellSymbol(5 + (pick >= 1 && pick <= 3 ? pick : 1));
}

bool GameLogicNCT::forceBonusOrder(const uint32_t* kinds)
{
    if (kinds[0] >= 3 || kinds[1] >= 3 || kinds[2] >= 3)
        return false;
    std::copy(kinds, kinds + 3, forcedKinds_);
    forcedArmed_ = 1;
    return true;
}

uint32_t GameLogicNCT::waysForLevel(int32_t level)
{
    // Each level opens all three rows on one more reel: level 3 gives 3 * 3 * 3 * 1 * 1 = 27.
    static constexpr uint32_t kWays[5] = {3, 9, 27, 81, 243};
    return level >= 1 && level <= 5 ? kWays[level - 1] : 1;
}

uint32_t GameLogicNCT::waysWin(int32_t level, uint32_t betPerUnit) const
{
    return main_->evaluateWays(clampLevel(level) - 1, betPerUnit);
}

uint32_t GameLogicNCT::scatterWin(uint32_t totalBet) const { return main_->scatterWin(0, totalBet); }

int32_t GameLogicNCT::countedCells(int32_t reel, int32_t level, uint32_t symbol) const
{
    // Reel 1 and the reels up to the bet level count all rows, the others their middle row.
    if (reel == 0 || reel < clampLevel(level))
        return main_->countSymbolOnReel(reel, symbol);
    // The middle row starts at cell 5. At level 3, reels 0 to 2 count every row, and reels 3 and 4
    // only cells 8 and 9.
    return main_->cellSymbol(5 + reel) == symbol ? 1 : 0;
}

bool GameLogicNCT::isBonusTriggered(int32_t level) const { return bonusWays(level) != 0; }

uint32_t GameLogicNCT::bonusWays(int32_t level) const
{
    uint32_t product = 1;
    // One reel with no counted bonus symbol makes the product 0, which is how the trigger fails.
    // Counts of 2, 1, 1, 3, 1 give 6 ways.
    for (int32_t r = 0; r < nocturne::kReels; ++r)
        product *= static_cast<uint32_t>(countedCells(r, level, nocturne::kBonus));
    return product;
}

uint32_t GameLogicNCT::bonusAward(int32_t level, uint32_t betPerUnit, uint32_t totals) const
{
    return bonusWays(level) * betPerUnit * totals;
}

uint32_t GameLogicNCT::payFor(uint32_t symbol, uint32_t count) const
{
    if (symbol == nocturne::kScatter)
        return nocturne::scatterPay(count);
    return nocturne::waysPay(symbol, count);
}

// A stop that is negative or past its strip becomes 0. Forcing stays on afterwards, so the caller
// must spin and then switch it off.
void GameLogicNCT::placeStops(SlotLogic& s, const int32_t* stops)
{
    for (int32_t r = 0; r < s.reelCount(); ++r)
        s.setForcedStop(r, stops[r] >= 0 && stops[r] < s.reelLength(r) ? stops[r] : 0);
    s.setStopForced(true);
}

// Going round mainSpin keeps bonusKinds_, the bonus games' draws and an armed order as they were;
// only the main engine's stops, window and wins change.
void GameLogicNCT::placeMainStops(const uint8_t* stops)
{
    int32_t s[5];
    for (int r = 0; r < 5; ++r)
        s[r] = stops[r];
    placeStops(*main_, s);
    main_->spin(*random_); // forced: takes the stops, draws nothing
    main_->setStopForced(false);
    scoreMain(*main_);
}

void GameLogicNCT::placeDoubleUpStops(const uint8_t* stops)
{
    int32_t s[5] = {stops[0], stops[1], stops[2], stops[3], 0};
    placeStops(*dup_, s);
    dup_->spin(*random_);
    dup_->setStopForced(false);
    score(*dup_);
}

uint32_t GameLogicNCT::doubleUpLineBonus(uint32_t stake) const { return app::doubleUpLineBonus(*dup_, stake); }

void GameLogicNCT::forcedSpin(SlotLogic& s, const int32_t* stops)
{
    placeStops(s, stops);
    if (&s == main_)
        mainSpin();
    else
        doubleUpSpin();
    s.setStopForced(false);
}

void GameLogicNCT::restoreMainSpin(const uint8_t* stops)
{
    int32_t s[5];
    for (int r = 0; r < 5; ++r)
        s[r] = stops ? stops[r] : 0;
    forcedSpin(*main_, s);
}

void GameLogicNCT::restoreDoubleUpSpin(const uint8_t* stops)
{
    int32_t s[5] = {0, 0, 0, 0, 0};
    for (int r = 0; r < 4 && stops; ++r)
        s[r] = stops[r];
    forcedSpin(*dup_, s);
}

int32_t GameLogicNCT::presetMainSpin(int32_t selected)
{
    // The row of the symbol on each reel, with the top row as 0: the five stops aim at cells 5, 6,
    // 2, 13 and 9.
    static constexpr int32_t kComboRows[5] = {1, 1, 0, 2, 1};
    static constexpr uint32_t kOrdersOf[3][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}};
    if (selected < 1 || selected > 4) {
        mainSpin();
        return 0;
    }
    const uint32_t symbol = selected == 1 ? nocturne::kTopSymbol : nocturne::kBonus;
    int32_t stops[5];
    for (int32_t r = 0; r < 5; ++r) {
        // The bonus symbol is aimed at the middle row of reels 1 to 4, the row countedCells reads
        // there at every bet level, so the feature does not depend on the level.
        const int32_t row = selected == 1 ? kComboRows[r] : (r == 0 ? 0 : 1);
        stops[r] = main_->findStopForSymbol(row * 5 + r, symbol, 0);
    }
    // The order must be armed before the spin that uses it. Entry 3 takes row 1 and plays 1, 2, 0.
    if (selected >= 2)
        forceBonusOrder(kOrdersOf[selected - 2]);
    forcedSpin(*main_, stops);
    return 0;
}

std::vector<std::string> GameLogicNCT::demoPresetEntries()
{
    // An entry's place in this list is the number presetMainSpin receives, so the two must change
    // together.
    return {"", "1:5 COMBO WIN", "2:BONUS FEATURE 1", "3:BONUS FEATURE 2", "4:BONUS FEATURE 3"};
}

void GameLogicNCT::stepSimulation() { simulation_->step(); }

TitleLogicHooks nocturneLogicHooks()
{
    TitleLogicHooks hooks;
    hooks.createCore = [](const GameLogicContext& context) -> TitleGameCore* { return new GameLogicNCT(context); };
    hooks.updateSlotDebug = &updateNocturneDebug;
    return hooks;
}

} // namespace app
