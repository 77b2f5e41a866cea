// Nocturne's game operations on bare blocks: the bonus totals, the Shotgun pick, the award at its largest, the game's records.
#include "cabinet/BackupCommon.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/SlotLogic.h"
#include "nocturne/GameLogicNCT.h"
#include "nocturne/NocturneOperations.h"
#include "nocturne/SlotDataNocturne.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

namespace ops = app::nocturne_ops;
using app::le::get16;
using app::le::get32;
namespace c = app::nct_common;

struct Blocks {
    app::BackupCommon common;
    app::BackupNCT_Common title;
    app::BackupNCT_Meter meter;
    app::BackupNCT_LastGame lastGame;
    app::BackupNCT_Setting setting;
    app::NocturneBlocks view{common, title, meter, lastGame, setting, nullptr};
    Blocks()
    {
        for (app::BackupMemory* b : {static_cast<app::BackupMemory*>(&common), static_cast<app::BackupMemory*>(&title),
                                     static_cast<app::BackupMemory*>(&meter), static_cast<app::BackupMemory*>(&lastGame),
                                     static_cast<app::BackupMemory*>(&setting)})
            b->setDefault();
        common.setBetMode(2);
        common.setMaxBet(5);
        common.setMaxLines(5);
        common.setLines(5);
    }
    std::uint8_t* t() { return title.data(); }
};

// The stored Shotgun draw: target i on table i, entry 4 (700, 200 and 100).
void storeShotgun(Blocks& b)
{
    for (int i = 0; i < 3; ++i) {
        b.t()[c::ShotgunTables + i] = std::uint8_t(i);
        b.t()[c::ShotgunEntries + i] = 4;
    }
}

TEST(NocturneOperations, ShotgunAddsTheValueOfThePickedTarget)
{
    struct Case {
        std::uint8_t pick;
        std::uint32_t total;
    };
    // Picks count targets from 1; 0 (no pick yet) and anything above 3 name no target.
    for (const Case k : {Case{0, 0}, Case{1, 700}, Case{2, 200}, Case{3, 100}, Case{4, 0}, Case{255, 0}}) {
        Blocks b;
        storeShotgun(b);
        b.t()[c::ShotgunPick] = k.pick;
        ops::addShotgunTotal(b.view);
        EXPECT_EQ(get16(b.t() + c::ShotgunTotal), k.total) << "pick " << int(k.pick);
        // Nothing around the total is touched.
        EXPECT_EQ(get16(b.t() + c::MachinegunTotal), 0u);
        EXPECT_EQ(b.t()[c::ShotgunTables + 2], 2u);
    }
}

TEST(NocturneOperations, MachinegunAndBaletteAddOnlyTheShotTargets)
{
    Blocks b;
    const std::uint8_t digits[3] = {2, 7, 5};
    std::memcpy(b.t() + c::MachinegunDigits, digits, 3);
    b.t()[c::MachinegunMask] = 3; // tens and ones: the hundreds stayed closed
    ops::addMachinegunTotal(b.view);
    EXPECT_EQ(get16(b.t() + c::MachinegunTotal), 75u);
    for (int i = 0; i < 12; ++i)
        b.t()[c::BaletteEntries + i] = std::uint8_t(i < 9 ? i : 0);
    b.t()[c::BaletteEntries + 11] = 9; // END
    app::le::put16(b.t() + c::BaletteMask, std::uint16_t((1u << 8) | (1u << 11)));
    ops::addBaletteTotal(b.view);
    EXPECT_EQ(get16(b.t() + c::BaletteTotal), 200u + 50u);
    ops::clearBonusState(b.view);
    EXPECT_EQ(ops::bonusTotals(b.title), 0u);
}

// The largest bonus the draws and the strips can produce, booked at the largest bet: every
// stored field holds its value exactly, and the award joins the win in full.
TEST(NocturneOperations, LargestBonusWrapsNoStoredField)
{
    EXPECT_EQ(ops::largestBonusTotals(), 700u + 499u + 11u * 200u + 50u);
    ASSERT_LE(ops::largestBonusTotals(), 0xFFFFu);

    app::GameLogicNCT core(7, 3);
    app::SlotLogic& slot = core.mainSlot();
    // Per reel the stop that shows the most bonus symbols.
    std::uint8_t stops[5] = {};
    for (std::int32_t r = 0; r < 5; ++r) {
        std::int32_t best = -1;
        for (std::int32_t s = 0; s < slot.reelLength(r); ++s) {
            std::uint8_t trial[5] = {stops[0], stops[1], stops[2], stops[3], stops[4]};
            trial[r] = std::uint8_t(s);
            core.placeMainStops(trial);
            const std::int32_t n = slot.countSymbolOnReel(r, app::nocturne::kBonus);
            if (n > best) {
                best = n;
                stops[r] = std::uint8_t(s);
            }
        }
    }
    core.placeMainStops(stops);
    const std::uint32_t ways = core.bonusWays(5);
    ASSERT_GT(ways, 1u);

    Blocks b;
    b.common.setBet(5);
    std::memcpy(b.t() + c::MainStops, stops, 5);
    // Shotgun: the 700 target picked; Machinegun: 4, 9, 9 all shot; 12 Balette: eleven 200s and END.
    storeShotgun(b);
    b.t()[c::ShotgunPick] = 1;
    const std::uint8_t digits[3] = {4, 9, 9};
    std::memcpy(b.t() + c::MachinegunDigits, digits, 3);
    b.t()[c::MachinegunMask] = 7;
    for (int i = 0; i < 12; ++i)
        b.t()[c::BaletteEntries + i] = std::uint8_t(i == 0 ? 9 : 8);
    app::le::put16(b.t() + c::BaletteMask, 0x0FFF);
    ops::addShotgunTotal(b.view);
    ops::addMachinegunTotal(b.view);
    ops::addBaletteTotal(b.view);
    EXPECT_EQ(get16(b.t() + c::ShotgunTotal), 700u);
    EXPECT_EQ(get16(b.t() + c::MachinegunTotal), 499u);
    EXPECT_EQ(get16(b.t() + c::BaletteTotal), 2250u);

    const std::uint64_t award = std::uint64_t(ways) * 5 * ops::largestBonusTotals();
    // The strips stack the bonus symbol three high on one reel only: 3 ways, an award of 51,735.
    EXPECT_EQ(ways, 3u);
    ASSERT_LE(award, 0xFFFFFFFFu);
    b.common.setValue13(123);
    ops::addBonusWin(core, b.view);
    EXPECT_EQ(b.common.getValue13(), 123u + award);

    ops::recordGameStats(core, b.view);
    const std::uint8_t* e = b.lastGame.entry(0);
    EXPECT_EQ(get32(e + app::nct_entry::ShotgunAward), std::uint64_t(ways) * 5 * 700);
    EXPECT_EQ(get32(e + app::nct_entry::MachinegunAward), std::uint64_t(ways) * 5 * 499);
    EXPECT_EQ(get32(e + app::nct_entry::BaletteAward), std::uint64_t(ways) * 5 * 2250);
    EXPECT_EQ(b.meter.get64(app::nct_meter::BonusAward) + b.meter.get64(app::nct_meter::BonusAward + 8) +
                  b.meter.get64(app::nct_meter::BonusAward + 16),
              award);
    EXPECT_EQ(b.meter.get64(app::nct_meter::Bonuses), 1u);
}

TEST(NocturneOperations, GameStartStoresTheDrawsAndTakesTheBet)
{
    Blocks b;
    b.common.setRateIndex(7);
    b.common.setCredits(1000);
    b.common.setBet(2);
    app::GameLogicNCT core(99, 3);
    ops::startGame(core, b.view, nullptr, 0);
    EXPECT_EQ(b.common.getCredits(), 1000u - 50u);
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(b.t()[c::MainStops + r], core.mainSlot().getStop(r));
    for (int g = 0; g < 3; ++g)
        EXPECT_EQ(b.t()[c::BonusKinds + g], core.bonusKind(g));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(b.t()[c::ShotgunEntries + i], core.shotgun().entry[i]);
        EXPECT_EQ(b.t()[c::MachinegunDigits + i], core.machinegun().digit[i]);
    }
    int ends = 0;
    for (int i = 0; i < 12; ++i)
        ends += b.t()[c::BaletteEntries + i] == app::BaletteDraw::kEndEntry;
    EXPECT_EQ(ends, 1);
}

TEST(NocturneOperations, ForcedOrderAndStopsPlayTheBonus)
{
    Blocks b;
    b.common.setRateIndex(7);
    b.common.setCredits(1000);
    b.common.setBet(1);
    app::GameLogicNCT core(5, 3);
    ops::ForcedGame forced{};
    forced.hasOrder = true;
    forced.order[0] = 2;
    forced.order[1] = 0;
    forced.order[2] = 1;
    for (std::int32_t r = 0; r < 5; ++r)
        forced.stops[r] = std::uint8_t(core.mainSlot().findStopForSymbol((r == 0 ? 0 : 5) + r, app::nocturne::kBonus, 0));
    ops::startGame(core, b.view, &forced, 0);
    EXPECT_TRUE(core.isBonusTriggered(5));
    EXPECT_EQ(b.t()[c::BonusKinds], 2u);
    EXPECT_EQ(b.t()[c::BonusKinds + 1], 0u);
    EXPECT_EQ(b.t()[c::BonusKinds + 2], 1u);
    // 12 Balette first: its extra card is stored as its target + 1.
    EXPECT_NE(b.t()[c::BaletteExtraTarget], 0u);
}

TEST(NocturneOperations, DoubleUpTurnSettlesOnTheLedger)
{
    Blocks b;
    b.common.setRateIndex(7);
    b.common.setValue13(10);
    app::GameLogicNCT core(3, 3);
    ASSERT_EQ(ops::chooseAfterWinMode(b.view, false), ops::AfterWin::DupSelect);
    // Dealer 8 (reel 1 stop 0 shows 1, 8 in the middle at stop 31) against an 8 on the LEFT reel.
    std::uint8_t stops[4] = {};
    app::SlotLogic& dup = core.doubleUpSlot();
    stops[0] = std::uint8_t(dup.findStopForSymbol(5, 8, 0));
    stops[1] = std::uint8_t(dup.findStopForSymbol(6, 8, 0));
    stops[2] = std::uint8_t(dup.findStopForSymbol(7, 1, 0));
    stops[3] = std::uint8_t(dup.findStopForSymbol(8, 2, 0));
    ops::startDoubleUpTurn(core, b.view, false, stops);
    b.t()[c::DupPick] = 1;
    ops::settleDoubleUpTurn(core, b.view);
    EXPECT_EQ(get32(b.t() + c::DupStake), 10u) << "8 against 8 pushes";
    EXPECT_EQ(get32(b.t() + c::DupTurns), 1u);
}

} // namespace
