// Zephyr's game operations over real blocks and core: pools, stops, double-up splits and records, bookings.
#include <gtest/gtest.h>

#include <cstring>

#include "cabinet/BackupCommon.h"
#include "cabinet/DemoSikomiManager.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/SlotLogic.h"
#include "zephyr/GameLogicZPR.h"
#include "zephyr/ZephyrOperations.h"

namespace {

using namespace app;

// Runs the zephyr_ops functions on default-set backup blocks and reads the results back from the
// blocks. The fixture owns the blocks and hands them to the operations bundled as one
// ZephyrBlocks, so a test and the operation it calls work on the same memory. A game's bookings
// run in a fixed sequence: startGame takes the bet, the test stores the win with setValue13, and
// then the feature, double-up and game meters are recorded. Meters with an earlier value to
// respect are compared by difference, the others by their absolute value.
struct Fixture {
    BackupCommon common;
    BackupZPR_Common title;
    BackupZPR_Meter meter;
    BackupZPR_LastGame lastGame;
    BackupZPR_Setting setting;
    GameLogicZPR core{7, 3};
    // Declared after the blocks and built from them, because members are constructed in the order
    // of declaration.
    ZephyrBlocks blocks{common, title, meter, lastGame, setting, nullptr};

    Fixture()
    {
        common.setDefault();
        title.setDefault();
        meter.setDefault();
        lastGame.setDefault();
        setting.setDefault();
        common.setRateIndex(7); // 100 h a credit: credits are medals
        // 20 lines at 5 a line make a bet of 100, so a started game leaves 900 of the 1000
        // credits.
        common.setLines(20);
        common.setBet(5);
        common.setCredits(1000);
    }
    std::uint32_t c32(std::uint32_t o) const { return le::get32(title.data() + o); }
};

TEST(ZephyrOperations, StartGameTakesTheBetFeedsThePoolsAndStoresTheStops)
{
    // The pools are read first because startGame adds to them; the expectation is on the increase,
    // whatever the starting values are.
    Fixture f;
    std::uint32_t before[5];
    for (std::uint32_t i = 0; i < 5; ++i)
        before[i] = f.title.getPool(i, 7);
    zephyr_ops::startGame(f.core, f.blocks, nullptr);
    EXPECT_EQ(f.common.getCredits(), 900u);
    // The whole bet of 100 feeds all five pools at once: 8 units per credit bet for pool 0, then
    // 4, 3, 2 and 1.
    const std::uint32_t feed[5] = {800, 400, 300, 200, 100};
    for (std::uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(f.title.getPool(i, 7), before[i] + feed[i]);
    // What the loading mode rebuilds from the stored bytes is the game that was drawn.
    const std::uint32_t win = f.core.mainLineWin(5, 20);
    const bool bonus = f.core.isBonusTriggered();
    // This core is built from another first argument and has drawn nothing itself, so equal wins
    // and stops can come only from the bytes startGame stored.
    GameLogicZPR other(99, 3);
    zephyr_ops::restoreLastGame(other, f.title);
    EXPECT_EQ(other.mainLineWin(5, 20), win);
    EXPECT_EQ(other.isBonusTriggered(), bonus);
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(other.mainSlot().getStop(r), f.core.mainSlot().getStop(r));
}

TEST(ZephyrOperations, HalfDoubleSplitsTheStake)
{
    struct Case {
        std::uint32_t stake, played, banked;
    };
    // The played half is rounded down and the odd credit is banked: 25 gives 12 and 13. A stake of
    // 1 plays 0 and banks 1, yet still counts as a try.
    for (const Case c : {Case{25, 12, 13}, Case{1, 0, 1}, Case{7, 3, 4}}) {
        Fixture f;
        f.common.setValue13(c.stake);
        ASSERT_EQ(zephyr_ops::chooseAfterWinMode(f.blocks, false), zephyr_ops::AfterWin::DupSelect);
        zephyr_ops::startDoubleUpRound(f.core, f.blocks, true, nullptr);
        EXPECT_EQ(f.c32(zpr_common::DupStake), c.played);
        EXPECT_EQ(f.c32(zpr_common::DupBanked), c.banked);
        EXPECT_EQ(f.c32(zpr_common::DupTries), 1u);
        // Once the round has started the win is held in DupStake and DupBanked alone; a value left
        // here would count it twice.
        EXPECT_EQ(f.common.getValue13(), 0u);
    }
}

TEST(ZephyrOperations, TheTryLimitAndTheCreditLimitDecideTheDoubleUp)
{
    Fixture f;
    const std::uint32_t limit = f.setting.getDoubleUpTryLimit();
    struct Case {
        std::uint32_t win;
        bool overCreditLimit;
        zephyr_ops::AfterWin next;
    };
    // The limit is inclusive: a win equal to it may still be doubled, one more may not. Being over
    // the credit limit rules out even a win of 10, and a win of 0 has nothing to stake.
    for (const Case c : {Case{limit, false, zephyr_ops::AfterWin::DupSelect},
                         Case{limit + 1, false, zephyr_ops::AfterWin::GameResult},
                         Case{10, true, zephyr_ops::AfterWin::GameResult},
                         Case{0, false, zephyr_ops::AfterWin::GameResult}}) {
        f.common.setValue13(c.win);
        EXPECT_EQ(zephyr_ops::chooseAfterWinMode(f.blocks, c.overCreditLimit), c.next) << c.win;
    }
}

TEST(ZephyrOperations, TriesSettleAndBookTheFinalWinWithOnlyTheLastEightRecords)
{
    Fixture f;
    f.common.setValue13(40);
    zephyr_ops::chooseAfterWinMode(f.blocks, false);
    std::uint32_t lastPay = 0;
    for (int t = 0; t < 10; ++t) {
        // Settling writes the pay back as the next stake, which would be 0 after a loss, so each
        // of the ten rounds is given 40 again.
        le::put32(f.title.data() + zpr_common::DupStake, 40); // keep a stake to play
        zephyr_ops::startDoubleUpRound(f.core, f.blocks, false, nullptr);
        f.title.data()[zpr_common::DupPick] = 2;
        // Computed before settling, with the same pick and stake the block holds, so it is the pay
        // the settled round must show.
        lastPay = f.core.doubleUpPay(2, 40);
        zephyr_ops::settleDoubleUpRound(f.core, f.blocks);
        EXPECT_EQ(f.c32(zpr_common::DupStake), lastPay);
    }
    // Records run from the newest to the oldest: after ten tries the first is number 10 and the
    // eighth is 10 - 7 = 3. Tries 1 and 2 have dropped out.
    const std::uint8_t* first = f.lastGame.entry(0) + zpr_entry::DoubleUp;
    EXPECT_EQ(le::get16(first + double_up_try::TryNumber), 10u);
    EXPECT_EQ(le::get16(first + 7 * double_up_try::kSize + double_up_try::TryNumber), 3u);
    // The meter counts all ten tries, although eight records are kept.
    EXPECT_EQ(f.meter.get64(zpr_meter::DupTries), 10u);
    zephyr_ops::recordDoubleUpMeters(f.blocks);
    EXPECT_EQ(f.common.getValue13(), lastPay);
    // The bet is booked once as 40, not as 400 for ten rounds, and the win is the pay of the last
    // round.
    EXPECT_EQ(f.meter.get64(zpr_meter::DupBet), 40u);
    EXPECT_EQ(f.meter.get64(zpr_meter::DupWin), lastPay);
}

TEST(ZephyrOperations, CreditClearHandsOverWholeMedalsAndBooksTheRest)
{
    Fixture f;
    f.common.setRateIndex(2);
    f.common.setCredits(0);
    f.common.addCreditHundredths(1234);
    const std::uint64_t bet = f.meter.get64(meter_offset::TotalBet);
    // 1234 hundredths are 12 whole medals and 34 left over. The medals are booked as 1200
    // hundredths of hand pay, the 34 goes to the total bet, and the credit ends at 0.
    zephyr_ops::recordAttendantPay(f.blocks, 4, 1234, 1000);
    EXPECT_EQ(f.meter.get64(meter_offset::AttendantOutMedals), 12u);
    EXPECT_EQ(le::get32(f.common.data() + common_offset::HandPayAmount), 1200u);
    EXPECT_EQ(le::get32(f.common.data() + common_offset::HandPayBooked), 1200u);
    EXPECT_EQ(f.common.getCreditHundredths(), 0u);
    EXPECT_EQ(f.meter.get64(meter_offset::TotalBet), bet + 34);
    EXPECT_EQ(f.lastGame.attendantPay(0)[attendant_pay::Cause], 4u);
}

TEST(ZephyrOperations, AGameBooksMetersCreditAndLastGameOnce)
{
    Fixture f;
    zephyr_ops::startGame(f.core, f.blocks, nullptr);
    // The win has to be in place before the meters are recorded, since the booking adds it to the
    // credits and copies it into the last-game entry.
    f.common.setValue13(f.core.mainLineWin(5, 20));
    const std::uint32_t win = f.common.getValue13();
    zephyr_ops::recordFeatureMeters(f.core, f.blocks);
    zephyr_ops::recordDoubleUpMeters(f.blocks);
    zephyr_ops::recordGameMeters(f.blocks, false, 1700000000);
    EXPECT_EQ(f.common.getCredits(), 900u + win);
    EXPECT_EQ(f.meter.get64(meter_offset::PlayedGames), 1u);
    EXPECT_EQ(f.meter.get64(zpr_meter::MainBet), 100u);
    EXPECT_EQ(f.meter.get64(zpr_meter::FeatureTimes), f.core.isBonusTriggered() ? 1u : 0u);
    // The finished game is read from entry 1, while the double-up test reads its records from
    // entry 0 before recordGameMeters has run.
    const std::uint8_t* e = f.lastGame.entry(1);
    EXPECT_EQ(le::get64(e + zpr_entry::GameNumber), 1u);
    EXPECT_EQ(e[zpr_entry::LineCount], 20u);
    EXPECT_EQ(le::get32(e + zpr_entry::Win), win);
    EXPECT_EQ(le::get32(e + zpr_entry::CreditAfter), f.common.getCreditHundredths());
    EXPECT_EQ(0, std::memcmp(e + zpr_entry::Stops, f.title.data() + zpr_common::MainStops, 20));
}

TEST(ZephyrOperations, ThePresetsShowTheirBonusSymbols)
{
    Fixture f;
    std::uint8_t stops[20];
    ASSERT_TRUE(zephyr_ops::presetStops(f.core, 3, stops));
    zephyr_ops::restoreMainSpin(f.core, stops);
    EXPECT_TRUE(f.core.isBonusTriggered());
    for (int reel : {0, 2, 4})
        EXPECT_GT(f.core.bonusSymbolsOnReel(reel), 0) << reel;
    ASSERT_TRUE(zephyr_ops::presetStops(f.core, 4, stops));
    zephyr_ops::restoreMainSpin(f.core, stops);
    for (int reel = 0; reel < 5; ++reel)
        EXPECT_GT(f.core.bonusSymbolsOnReel(reel), 0) << reel;
    // 5 names no preset, so the caller gets false and must not use the stops.
    EXPECT_FALSE(zephyr_ops::presetStops(f.core, 5, stops));
}

// FREE PLAY: the menu offers no preset and the two bonus presets; the entry chosen decides the
// next game once, and only with FREE PLAY on.
TEST(ZephyrOperations, ThePresetMenuChoosesTheNextGameOnceUnderFreePlay)
{
    DemoSikomiManager menu;
    // Setup has to drop what the menu held before: the count below is 3, not 4.
    menu.addEntry("left over");
    zephyr_ops::setupDemoPresets(menu);
    ASSERT_EQ(menu.entryCount(), 3u);
    EXPECT_EQ(menu.entry(0), "");
    EXPECT_EQ(menu.entry(1), "1:BONUS FEATURE 3 REEL 1ST JP");
    EXPECT_EQ(menu.entry(2), "2:BONUS FEATURE 5 REEL 3RD JP");
    struct Case {
        bool freePlay;
        // Entries 1 and 2 stand for presets 3 and 4, and a third press wraps round to entry 0.
        // Taking a preset puts the selection back to 0; with free play off the answer is 0 and the
        // selection stays.
        std::uint32_t presses, preset, selectionAfter;
    } cases[] = {{true, 0, 0, 0}, {true, 1, 3, 0}, {true, 2, 4, 0}, {true, 3, 0, 0}, {false, 1, 0, 1}};
    for (const Case& c : cases) {
        menu.resetSelection();
        for (std::uint32_t i = 0; i < c.presses; ++i)
            menu.update(true, true);
        EXPECT_EQ(zephyr_ops::takeDemoPreset(&menu, c.freePlay), c.preset) << c.presses;
        EXPECT_EQ(menu.selection(), c.selectionAfter) << c.presses;
    }
    EXPECT_EQ(zephyr_ops::takeDemoPreset(nullptr, true), 0u);
    // A preset game is started on its stops: the bet is taken and the bonus plays.
    Fixture f;
    std::uint8_t stops[20];
    ASSERT_TRUE(zephyr_ops::presetStops(f.core, 4, stops));
    zephyr_ops::startGame(f.core, f.blocks, stops);
    EXPECT_EQ(f.common.getCredits(), 900u);
    EXPECT_TRUE(f.core.isBonusTriggered());
    EXPECT_EQ(0, std::memcmp(f.title.data() + zpr_common::MainStops, stops, 20));
}

// The bonus reels count only in a game whose bonus was triggered: two bonus symbols are no
// feature, and awards left in the Common block are not booked for them.
TEST(ZephyrOperations, BonusReelTimesAndWinsCountOnlyWhenTheBonusWasTriggered)
{
    struct Case {
        bool removeReel4Bonus; // reels 0 and 2 keep theirs: two symbols, no feature
        std::uint64_t times[5];
    } cases[] = {{false, {1, 0, 1, 0, 1}}, {true, {0, 0, 0, 0, 0}}};
    for (const Case& c : cases) {
        Fixture f;
        std::uint8_t stops[20];
        ASSERT_TRUE(zephyr_ops::presetStops(f.core, 3, stops));
        zephyr_ops::restoreMainSpin(f.core, stops);
        // Tries the stops of reel 4 in turn until none of its bonus symbols is in the window. The
        // assertion ends the search if the whole strip has been tried.
        for (std::int32_t s = 0; c.removeReel4Bonus && f.core.bonusSymbolsOnReel(4) != 0; ++s) {
            ASSERT_LT(s, f.core.mainSlot().reelLength(4));
            stops[4] = std::uint8_t(s);
            zephyr_ops::restoreMainSpin(f.core, stops);
        }
        ASSERT_EQ(f.core.isBonusTriggered(), !c.removeReel4Bonus);
        ASSERT_GT(f.core.bonusSymbolsOnReel(0), 0);
        ASSERT_GT(f.core.bonusSymbolsOnReel(2), 0);
        // Awards of 10, 20, 30, 40 and 50 are written for all five reels, so a reel booked without
        // cause would show up in its meters.
        for (std::uint32_t r = 0; r < 5; ++r)
            le::put32(f.title.data() + zpr_common::BonusAwards + 4 * r, 10 * (r + 1));
        zephyr_ops::recordFeatureMeters(f.core, f.blocks);
        EXPECT_EQ(f.meter.get64(zpr_meter::FeatureTimes), c.removeReel4Bonus ? 0u : 1u);
        for (std::uint32_t r = 0; r < 5; ++r) {
            EXPECT_EQ(f.meter.get64(zpr_meter::BonusTimes + 8 * r), c.times[r]) << "reel " << r;
            EXPECT_EQ(f.meter.get64(zpr_meter::BonusWin + 8 * r), c.times[r] * 10 * (r + 1)) << "reel " << r;
            // Reel 2 with one bonus books 30 credits and 30 * 100 = 3000 here. These meters are 8
            // bytes apart, the awards 4.
            EXPECT_EQ(f.meter.get64(zpr_meter::BonusWinMedals + 8 * r), c.times[r] * 10 * (r + 1) * 100) << "reel " << r;
        }
    }
}

} // namespace
