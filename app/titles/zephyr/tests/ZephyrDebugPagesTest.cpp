// Zephyr's debug drivers on its real core and blocks: the simulations' payout, limit and bookings, and the copied stops.
#include "ZephyrTempBackup.h"
#include "../../../framework/tests/DebugTestDesk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "TitlePayout.h"
#include "cabinet/BackupCommon.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/GameLogicContext.h"
#include "framework/GameLogicHolder.h"
#include "framework/SlotLogic.h"
#include "framework/TitleLogic.h"
#include "zephyr/GameLogicZPR.h"
#include "zephyr/ZephyrDebugPages.h"
#include "zephyr/ZephyrSlotTitle.h"

namespace {

using slot_debug_test::BlockDesk;

constexpr std::int32_t kSelectStopReel = 2, kSimulationMainSlot = 4, kSimulationDupOnly = 6;

class ZephyrDebugPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(backup.open());
        app::BackupUserAppli* b = backup.context->backup();
        meter = static_cast<app::BackupTitleMeter*>(b->getBlock(app::titleBlockIndex(app::TitleZPR, app::TitleBlockMeter)));
        setting = b->getBlock(app::titleBlockIndex(app::TitleZPR, app::TitleBlockSetting));
        desk.common = b->common();
        desk.mode = "ModeZPR_BetStartRecept";
        catalog = app::standInTitleCatalog();
        catalog.titles[app::kGameZephyr] = app::zephyrLogicHooks();
        holder = std::make_unique<app::GameLogicHolder>(context, catalog);
        holder->screen = 0;
        ASSERT_TRUE(holder->build());
        core = static_cast<app::GameLogicZPR*>(holder->getTitleCore());
        // Twenty lines of one credit: below the maximum bet, so the mini-slots pay their odds.
        flow.prepareBetValues();
        flow.cabinet().setLinesAndBet(20, 1);
        ASSERT_EQ(desk.totalBet(), 20u);
    }
    void TearDown() override
    {
        if (holder)
            holder->release();
        holder.reset();
        backup.close();
    }
    std::uint64_t m(std::uint32_t offset) const { return meter->get64(offset); }

    zephyr_test::TempBackup backup{"zephyr-debug-"};
    slot_debug_test::DebugContext context{app::kGameZephyr};
    app::TitleLogicCatalog catalog;
    std::unique_ptr<app::GameLogicHolder> holder;
    app::GameLogicZPR* core = nullptr;
    app::BackupTitleMeter* meter = nullptr;
    app::BackupMemory* setting = nullptr;
    app::ZephyrSlotTitle flow;
    app::ZephyrDebugTitle title{flow};
    BlockDesk desk;
    app::SlotTitleDebugPage state;
    app::SlotDebugPages pages{state, title, desk};
};

// "Simulation MainSlot" over 100,000 games (1000 frames of 100) pays what the exact enumeration
// of the set in force says, within five standard errors of the frames' returns; every game is
// bet and booked, and the credit moves by exactly the bets and the wins.
TEST_F(ZephyrDebugPagesTest, SimulationMainSlotPaysTheExactFigure)
{
    state = {1, kSimulationMainSlot, 1};
    const std::uint64_t creditBefore = desk.common->getCreditHundredths(); // hundredths of a medal
    double sum = 0, squares = 0;
    constexpr int kFrames = 1000;
    for (int f = 0; f < kFrames; ++f) {
        const std::uint64_t bet = m(app::meter_offset::BetCredits), win = m(app::meter_offset::WinCredits);
        pages.update();
        const double ret = double(m(app::meter_offset::WinCredits) - win) /
                           double(m(app::meter_offset::BetCredits) - bet);
        sum += ret;
        squares += ret * ret;
    }
    ASSERT_EQ(m(app::meter_offset::PlayedGames), 100000u);
    EXPECT_EQ(m(app::meter_offset::BetCredits), 20u * 100000u);
    EXPECT_EQ(std::uint64_t(desk.common->getCreditHundredths()),
              creditBefore + 100 * desk.added - m(app::meter_offset::TotalBet) + m(app::meter_offset::TotalWin));

    double exact = -1;
    for (const slottools::TitleFigure& fig : slottools::zephyrFigures())
        if (fig.set == core->reelSet() && fig.part == "lines+bonus")
            exact = fig.percent / 100;
    ASSERT_GT(exact, 0);
    const double mean = sum / kFrames;
    const double error = std::sqrt((squares / kFrames - mean * mean) / (kFrames - 1));
    std::printf("set %d: exact %.4f%%, simulated %.4f%%, standard error %.4f%%\n", core->reelSet(), 100 * exact,
                100 * mean, 100 * error);
    EXPECT_LT(std::fabs(mean - exact), 5 * error);
}

// At 4,999,950 PLAYED GAMES the simulation plays 50 games and switches itself off.
TEST_F(ZephyrDebugPagesTest, SimulationMainSlotStopsAtFiveMillionGames)
{
    meter->add64(app::meter_offset::PlayedGames, 4999950);
    state = {1, kSimulationMainSlot, 1};
    pages.update();
    EXPECT_EQ(m(app::meter_offset::PlayedGames), 5000000u);
    EXPECT_EQ(m(app::zpr_meter::MainPlayed), 50u);
    EXPECT_EQ(state.item, 0);
    pages.update();
    EXPECT_EQ(m(app::meter_offset::PlayedGames), 5000000u);
}

// Whole games replace the stored game, so the simulations wait while one is in play.
TEST_F(ZephyrDebugPagesTest, SimulationsWaitOutAGameInPlay)
{
    for (const std::int32_t driver : {kSimulationMainSlot, kSimulationDupOnly}) {
        state = {1, driver, 1};
        desk.mode = "ModeZPR_SlotSpin";
        pages.update();
        EXPECT_EQ(m(app::meter_offset::PlayedGames), 0u) << driver;
    }
}

// "Simulation Dup Only" stakes only the wins of games that were bet: every double-up's first
// stake is a booked game's win, the games are all bet, and the credit moves by the bets and the
// final wins alone (hundredths of a medal).
TEST_F(ZephyrDebugPagesTest, SimulationDupOnlyStakesTheWinsOfGamesBet)
{
    setting->data()[app::setting_offset::DoubleUp] = 1;
    state = {1, kSimulationDupOnly, 1};
    const std::uint64_t creditBefore = desk.common->getCreditHundredths(); // hundredths of a medal
    for (int f = 0; f < 30; ++f)
        pages.update();
    const std::uint64_t played = m(app::meter_offset::PlayedGames);
    const std::uint64_t dups = m(app::zpr_meter::DupPlayed);
    ASSERT_EQ(played, 3000u);
    EXPECT_GT(dups, 0u);
    EXPECT_EQ(m(app::zpr_meter::DupTries), dups) << "one try each";
    EXPECT_EQ(m(app::meter_offset::BetCredits), 20u * played) << "no double-up without its game's bet";
    // The stakes came out of the main games' wins: line wins plus the mini-slots' awards.
    std::uint64_t mainWins = m(app::zpr_meter::MainLineWin);
    for (std::uint32_t r = 0; r < 5; ++r)
        mainWins += m(app::zpr_meter::BonusWin + 8 * r);
    EXPECT_LE(m(app::zpr_meter::DupBet), mainWins);
    EXPECT_EQ(std::uint64_t(desk.common->getCreditHundredths()),
              creditBefore + 100 * desk.added - m(app::meter_offset::TotalBet) + m(app::meter_offset::TotalWin));
}

// "COPY NOW STRIP" and then a spin reproduce the current stops on every reel of every logic.
TEST_F(ZephyrDebugPagesTest, CopiedStopsComeBackOnEveryLogic)
{
    core->mainSpin();
    core->doubleUpSpin();
    std::vector<std::int32_t> before;
    for (int l = 0; l < 7; ++l)
        for (std::int32_t r = 0; r < title.logic(l)->reelCount(); ++r)
            before.push_back(title.logic(l)->getStop(r));
    state = {1, kSelectStopReel, 1};
    desk.pressed = {app::debug_key::C};
    pages.update();
    desk.pressed.clear();
    for (int i = 0; i < 3; ++i) {
        core->mainSpin();
        core->doubleUpSpin();
    }
    std::vector<std::int32_t> after;
    for (int l = 0; l < 7; ++l)
        for (std::int32_t r = 0; r < title.logic(l)->reelCount(); ++r)
            after.push_back(title.logic(l)->getStop(r));
    EXPECT_EQ(after, before);
}

} // namespace
