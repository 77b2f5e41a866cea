// Zephyr's game operations: what a game writes to block 0, Common, Meter and LastGame, and when.
#include "zephyr/ZephyrOperations.h"

#include <algorithm>
#include <cstring>

#include "cabinet/BackupCommon.h"
#include "cabinet/DemoSikomiManager.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/TitleBackupBlocks.h"
#include "cabinet/TitleDoubleUpLedger.h"
#include "framework/SlotLogic.h"
#include "framework/slot/SlotTitleProfile.h"
#include "zephyr/GameLogicZPR.h"

namespace app::zephyr_ops {

namespace {

// Carries a game through the backup blocks: the start takes the bet, feeds the pools, spins and
// stores the stops, and later steps settle awards, double-up tries and meters. The core holds the
// reels in play, while the title's Common record keeps stops and awards so that a game can be put
// back on the core. LastGame entry 0 is the record of the current game, cleared at the start,
// filled with the feature meters and completed when the game is booked. Demo and preset games use
// the same stop layout.
constexpr std::uint32_t kFirstBonusSymbol = 8;
constexpr std::uint32_t kPoolFeed[5] = {8, 4, 3, 2, 1}; // thousandths of a credit per credit bet

std::uint8_t* commonRec(const ZephyrBlocks& b) { return b.title.data(); }

// Built afresh for each operation over the same blocks, so callers share double-up progress
// through the backup data, not through a ledger object.
DoubleUpLedger doubleUpLedger(const ZephyrBlocks& b)
{
    return DoubleUpLedger(kZephyrDoubleUp, b.common, b.title.data(), b.meter, b.lastGame);
}

void add64(BackupZPR_Meter& m, std::uint32_t offset, std::uint64_t v) { m.add64(offset, v); }

// Mini-slot m's reel r goes to byte 3 * m + r of its area, so mini-slot 2, reel 1 is byte 7.
// Restoring reads 20 bytes in one run from the main stops, so the mini-slot area must follow the
// five main bytes directly.
void storeStops(GameLogicZPR& core, std::uint8_t* c)
{
    for (std::int32_t r = 0; r < 5; ++r)
        c[zpr_common::MainStops + r] = std::uint8_t(core.mainSlot().getStop(r));
    for (std::int32_t m = 0; m < 5; ++m)
        for (std::int32_t r = 0; r < 3; ++r)
            c[zpr_common::MiniStops + 3 * m + r] = std::uint8_t(core.miniSlot(m)->getStop(r));
}

} // namespace

void restoreMainSpin(GameLogicZPR& core, const std::uint8_t stops[20]) { core.restoreStops(stops, stops + 5); }

void restoreDoubleUpSpin(GameLogicZPR& core, const std::uint8_t stops[4]) { core.restoreDoubleUpStops(stops); }

void restoreLastGame(GameLogicZPR& core, const BackupZPR_Common& title)
{
    restoreMainSpin(core, title.data() + zpr_common::MainStops);
    restoreDoubleUpSpin(core, title.data() + zpr_common::DupStops);
}

std::uint32_t DemoCycle::next()
{
    // Wraps after 2: from 0 the calls give 1, 2, 0.
    counter_ = std::uint8_t(counter_ + 1 >= 3 ? 0 : counter_ + 1);
    return counter_;
}

DemoCycle& demoCycle()
{
    static DemoCycle cycle;
    return cycle;
}

void playDemoKind(GameLogicZPR& core, std::uint32_t kind)
{
    std::uint8_t stops[20];
    // Kind 0 leaves the core's stops as they are; kinds 1 and 2 become preset scenarios 3 and 4.
    if (kind != 0 && presetStops(core, kind + 2, stops))
        restoreMainSpin(core, stops);
}

void setupDemoPresets(DemoSikomiManager& menu)
{
    menu.clearEntries();
    menu.addEntry("");
    menu.addEntry("1:BONUS FEATURE 3 REEL 1ST JP");
    menu.addEntry("2:BONUS FEATURE 5 REEL 3RD JP");
}

std::uint32_t takeDemoPreset(DemoSikomiManager* menu, bool freePlay)
{
    if (menu == nullptr || !freePlay)
        return 0;
    const std::uint32_t entry = menu->selection();
    // Clears the choice as it is taken, so one selection forces one game. Outside free play the
    // function returns earlier and the selection stays.
    menu->resetSelection();
    // Follows the order in which the menu entries were added: entry 1 is scenario 3, entry 2 is
    // scenario 4, and the blank entry 0 forces nothing.
    return entry == 1 ? 3 : entry == 2 ? 4 : 0;
}

bool presetStops(GameLogicZPR& core, std::uint32_t scenario, std::uint8_t out[20])
{
    if (scenario != 3 && scenario != 4)
        return false;
    static constexpr bool kHas[2][5] = {{true, false, true, false, true}, {true, true, true, true, true}};
    static constexpr std::int32_t kRow[2][5] = {{1, 0, 2, 0, 1}, {0, 1, 2, 1, 0}};
    static constexpr std::uint32_t kMini[2][5][3] = {{{5, 5, 5}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {5, 5, 5}},
                                                     {{3, 4, 5}, {5, 5, 5}, {6, 6, 6}, {1, 1, 1}, {5, 5, 5}}};
    const std::uint32_t k = scenario - 3;
    SlotLogic& main = core.mainSlot();
    for (std::int32_t b = 0; b < 5; ++b) {
        std::int32_t stop = 0;
        if (kHas[k][b]) {
            // Cells are numbered row by row, five to a row. Scenario 3 wants reel 2's symbol in
            // row 2, so it looks for symbol 10 at cell 12. A negative search result becomes stop
            // 0.
            stop = std::max(main.findStopForSymbol(kRow[k][b] * 5 + b, kFirstBonusSymbol + b, 0), 0);
        } else {
            // A reel meant to stay out of the bonus takes the first stop that shows its bonus
            // symbol in none of the three rows, or stop 0 if there is none. The test moves the
            // main slot's forced stop.
            for (std::int32_t s = 0; s < main.reelLength(b); ++s) {
                bool clear = true;
                for (std::int32_t row = 0; row < 3 && clear; ++row) {
                    main.setForcedStop(b, s);
                    clear = main.forcedCellSymbol(row * 5 + b) != kFirstBonusSymbol + std::uint32_t(b);
                }
                if (clear) {
                    stop = s;
                    break;
                }
            }
        }
        out[b] = std::uint8_t(stop);
    }
    // Cells 3 to 5 are the middle row of a three-reel slot, where the wanted symbols are placed.
    for (std::int32_t m = 0; m < 5; ++m)
        for (std::int32_t r = 0; r < 3; ++r)
            out[5 + 3 * m + r] =
                std::uint8_t(std::max(core.miniSlot(m)->findStopForSymbol(3 + r, kMini[k][m][r], 0), 0));
    return true;
}

void startGame(GameLogicZPR& core, const ZephyrBlocks& b, const std::uint8_t* forcedStops)
{
    const std::uint32_t bet = b.common.getTotalBet();
    b.common.subtractCredits(bet);
    const std::uint32_t rate = b.common.getRateIndex();
    // Pools count in thousandths of a credit: a bet of 100 adds 800 to pool 0, which is 0.8
    // credit, and 100 to pool 4. The rate index picks which set of pools grows.
    for (std::uint32_t i = 0; i < 5; ++i)
        b.title.addPool(i, rate, kPoolFeed[i] * bet);
    std::uint8_t* c0 = b.common.data();
    le::put32(c0 + common_offset::HandPayBooked, 0);
    b.common.setValue17(0);
    b.common.setValue13(0);
    std::uint8_t* c = commonRec(b);
    std::memset(c + zpr_common::BonusAwards, 0, 20);
    // Clears from the pick up to, but not including, the double-up stops, so the last try's cards
    // can still be restored.
    std::memset(c + zpr_common::DupPick, 0, zpr_common::DupStops - zpr_common::DupPick);
    if (forcedStops)
        restoreMainSpin(core, forcedStops);
    else
        core.mainSpin();
    // Stored after either branch, so forced and drawn games are recorded alike.
    storeStops(core, c);
    std::memset(b.lastGame.entry(0), 0, zpr_entry::kSize);
}

// Not a plain query: choosing the double-up also begins it in the ledger. A win equal to the try
// limit still qualifies; one credit more goes to the result.
AfterWin chooseAfterWinMode(const ZephyrBlocks& b, bool exceedsCreditLimit)
{
    const std::uint32_t win = b.common.getValue13();
    if (exceedsCreditLimit || !b.setting.isDoubleUpOn() || win == 0 || win > b.setting.getDoubleUpTryLimit())
        return AfterWin::GameResult;
    beginDoubleUp(b);
    return AfterWin::DupSelect;
}

void beginDoubleUp(const ZephyrBlocks& b) { doubleUpLedger(b).begin(); }

void startDoubleUpRound(GameLogicZPR& core, const ZephyrBlocks& b, bool half, const std::uint8_t* forcedStops)
{
    DoubleUpLedger ledger = doubleUpLedger(b);
    ledger.startRound(half);
    if (forcedStops)
        restoreDoubleUpSpin(core, forcedStops);
    else
        core.doubleUpSpin();
    std::uint8_t stops[4];
    for (std::int32_t r = 0; r < 4; ++r)
        stops[r] = std::uint8_t(core.doubleUpSlot().getStop(r));
    // Saved once the cards are fixed, so the same try can be put back on the core later.
    ledger.storeStops(stops);
}

namespace {
// The stored try, read from the restored double-up slot and the stored pick and stake.
DoubleUpTry doubleUpTry(GameLogicZPR& core, const ZephyrBlocks& b)
{
    // The pick and stake come from the blocks but the cards come from the core, so the core must
    // already hold this try's stops.
    const std::uint8_t pick = commonRec(b)[zpr_common::DupPick];
    return slotDoubleUpTry(core.doubleUpSlot(), core.dealerCard(), core.playerCard(pick), doubleUpLedger(b).stake());
}
} // namespace

void doubleUpOutcome(GameLogicZPR& core, const ZephyrBlocks& b, std::uint32_t& comparison,
                     std::uint32_t& lineBonus, std::uint32_t& amount)
{
    doubleUpLedger(b).outcome(doubleUpTry(core, b), comparison, lineBonus, amount);
}

void settleDoubleUpRound(GameLogicZPR& core, const ZephyrBlocks& b) { doubleUpLedger(b).settleRound(doubleUpTry(core, b)); }

void recordDoubleUpMeters(const ZephyrBlocks& b) { doubleUpLedger(b).recordMeters(); }

std::uint32_t jackpotTotalBet() { return largestTotalBet(kZephyrProfile); }

// The pool is passed by reference and may come back changed; the caller has to store it together
// with the award.
std::uint32_t miniAward(GameLogicZPR& core, std::int32_t m, std::uint32_t totalBet, std::uint32_t& pool)
{
    return core.miniAward(m, totalBet, jackpotTotalBet(), pool);
}

void storeMiniAwards(const ZephyrBlocks& b, std::uint32_t rateIndex, const std::uint32_t pools[5],
                     const std::uint32_t awards[5])
{
    for (std::uint32_t i = 0; i < 5; ++i) {
        b.title.setPool(i, rateIndex, pools[i]);
        le::put32(commonRec(b) + zpr_common::BonusAwards + 4 * i, awards[i]);
    }
}

void recordFeatureMeters(GameLogicZPR& core, const ZephyrBlocks& b)
{
    const std::uint32_t bet = b.common.getTotalBet();
    const std::uint32_t lines = b.common.getLines();
    const std::uint32_t perLine = b.common.getBet();
    // Worked out again from the stops on the core, so the core must still show this game.
    const std::uint32_t lineWin = core.mainLineWin(perLine, std::int32_t(lines));
    // Kept in 64 bits so that credits times rate is multiplied in 64 bits and does not wrap at 32.
    const std::uint64_t rate = b.common.getRate();
    add64(b.meter, zpr_meter::MainBet, bet);
    add64(b.meter, zpr_meter::MainBetMedals, bet * rate);
    add64(b.meter, zpr_meter::MainLineWin, lineWin);
    add64(b.meter, zpr_meter::MainLineWinMedals, lineWin * rate);
    add64(b.meter, zpr_meter::MainPlayed, 1);
    const std::uint8_t* c = commonRec(b);
    if (core.isBonusTriggered()) {
        // Only a triggered game plays its bonus reels, so only then do they count.
        add64(b.meter, zpr_meter::FeatureTimes, 1);
        for (std::uint32_t r = 0; r < 5; ++r) {
            if (core.bonusSymbolsOnReel(std::int32_t(r)) == 0)
                continue;
            const std::uint32_t award = le::get32(c + zpr_common::BonusAwards + 4 * r);
            add64(b.meter, zpr_meter::BonusTimes + 8 * r, 1);
            add64(b.meter, zpr_meter::BonusWin + 8 * r, award);
            add64(b.meter, zpr_meter::BonusWinMedals + 8 * r, award * rate);
        }
    }
    std::uint8_t* e = b.lastGame.entry(0);
    // One above the booked count, so this expects the current game not to be counted yet.
    const std::uint64_t number = b.meter.get64(meter_offset::PlayedGames) + 1;
    le::put64(e + zpr_entry::GameNumber, number);
    le::put64(e + zpr_entry::GameNumber2, number);
    e[zpr_entry::LineCount] = std::uint8_t(lines);
    e[zpr_entry::BetPerLine] = std::uint8_t(perLine);
    std::memcpy(e + zpr_entry::BonusAwards, c + zpr_common::BonusAwards, 20);
    // Copies the five main stops and the fifteen mini-slot stops in one run.
    std::memcpy(e + zpr_entry::Stops, c + zpr_common::MainStops, 20);
}

void recordGameMeters(const ZephyrBlocks& b, bool paidByAttendant, std::int64_t now)
{
    bookTitleGame(b.meter, b.common, b.sysMeter, b.common.getTotalBet(), b.common.getValue13(), paidByAttendant, now);
    std::uint8_t* e = b.lastGame.entry(0);
    // Completes entry 0 before the push; entry 1 is then overwritten with the whole finished
    // record, leaving both entries equal.
    writeLastGameTail(e + zpr_entry::Win, b.common, now);
    b.lastGame.pushLastGame();
    std::memcpy(b.lastGame.entry(1), e, zpr_entry::kSize);
}

void recordAttendantPay(const ZephyrBlocks& b, std::uint8_t cause, std::uint32_t amount, std::int64_t now)
{
    recordTitleAttendantPay(b.meter, b.lastGame, b.common, cause, amount, now);
}

} // namespace app::zephyr_ops
