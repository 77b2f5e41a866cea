// MosaicDePico's game operations and spin controller over real blocks and cores: resume, double-up, bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "cabinet/BackupCommon.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/Random.h"
#include "framework/SlotLogic.h"
#include "mosaicdepico/ControlMSC_SlotSpin.h"
#include "mosaicdepico/GameLogicMSC.h"
#include "mosaicdepico/MscForcedOutcome.h"
#include "mosaicdepico/MscOperations.h"

namespace {

using namespace app;

struct Blocks {
    BackupCommon common;
    BackupMSC_Common title;
    BackupMSC_Meter meter;
    BackupMSC_LastGame lastGame;
    BackupMSC_Setting setting;
    MosaicBlocks blocks{common, title, meter, lastGame, setting, nullptr};

    Blocks()
    {
        common.setDefault();
        title.setDefault();
        meter.setDefault();
        lastGame.setDefault();
        setting.setDefault();
        common.setRateIndex(7); // 100 h a credit: credits are medals
        common.setBetMode(1);
        common.setLines(8);
        common.setBet(16);
        common.setCredits(1000);
    }
    // A power cut keeps what the battery-backed copy holds: here, every byte written so far.
    void copyFrom(const Blocks& o)
    {
        std::memcpy(common.data(), o.common.data(), BackupCommon::kSize);
        std::memcpy(title.data(), o.title.data(), msc_common::kSize);
    }
};

struct Snapshot {
    std::uint32_t left, win, symbols[9];
    std::uint8_t linked[9];
    bool operator==(const Snapshot& o) const
    {
        return left == o.left && win == o.win && std::equal(symbols, symbols + 9, o.symbols) &&
               std::equal(linked, linked + 9, o.linked);
    }
};

Snapshot snap(const GameLogicMSC& core)
{
    Snapshot s{core.freeSpinsLeft(), core.freeSpinWin(), {}, {}};
    for (int c = 0; c < 9; ++c)
        s.symbols[c] = core.mainEngine().cellSymbol(c);
    core.getLinkedFlags(s.linked);
    return s;
}

// The free spins as the feature mode plays them: the cells relinked before the first and after
// each spin that showed new maracas, frames drawing from the main generator between spins.
void playFreeSpinsLive(GameLogicMSC& core, Blocks& b, std::vector<Snapshot>& after, std::vector<Blocks*>& cuts)
{
    relinkCells(core);
    while (core.freeSpinsLeft() > 0) {
        for (int frame = 0; frame < 37; ++frame)
            core.random().next();
        msc_ops::playFreeSpin(core, b.blocks);
        uint8_t shown[9];
        if (core.markMaracas(shown) != 0)
            relinkCells(core);
        after.push_back(snap(core));
        auto* cut = new Blocks;
        cut->copyFrom(b);
        cuts.push_back(cut);
    }
}

// The fault mended: the game, its resume after a cut at any free spin and the LAST GAME page's
// replay all compute from the stored generator state and give the same game, whatever other
// whole-game computations ran on the resuming core in between, at a bet other than 1.
TEST(MosaicDePicoOperations, ACutAtEveryFreeSpinResumesTheSameGame)
{
    Blocks live;
    GameLogicMSC core(1234, 3);
    ASSERT_TRUE(seekForcedGame(core, "plus"));
    msc_ops::startGame(core, live.blocks, 0);
    ASSERT_TRUE(core.isFeatureTriggered());
    core.setFreeSpinsLeft(GameLogicMSC::kFirstFreeSpins);
    std::vector<Snapshot> after;
    std::vector<Blocks*> cuts;
    playFreeSpinsLive(core, live, after, cuts);
    ASSERT_GT(after.size(), 5u);
    // A cut after the last free spin resumes on the finished feature: the main spin's cells.
    const Snapshot lastPlayed = after.back();
    restoreMainResult(core);
    after.back() = snap(core);
    EXPECT_EQ(live.title.data()[msc_common::FreeSpins], after.size());

    std::uint32_t state[18];
    msc_ops::storedState(live.title, state);
    const std::vector<MscSpinRecord> page = recomputeStoredGame(3, 16, -1, state);
    ASSERT_EQ(page.size(), after.size() + 1);
    EXPECT_EQ(16 * page.back().runningTotal - 16 * (page[0].lineWin + page[0].anyWin), lastPlayed.win);

    for (std::size_t k = 0; k < cuts.size(); ++k) {
        GameLogicMSC resumed(99 + std::uint32_t(k), 3);
        // Other computations first: a demonstration's layout and a page's replay on the same core.
        resumed.applyPresetOutcome(std::int32_t(k % 3));
        computeWholeGame(resumed, -1, state, nullptr);
        msc_ops::restoreLastGame(resumed, cuts[k]->blocks);
        const Snapshot r = snap(resumed);
        EXPECT_TRUE(r == after[k]) << "cut after free spin " << k + 1 << ": left " << r.left << "/" << after[k].left
                                   << " win " << r.win << "/" << after[k].win << " cell0 " << r.symbols[0] << "/"
                                   << after[k].symbols[0] << " linked0 " << int(r.linked[0]) << "/"
                                   << int(after[k].linked[0]);
        // Played on from the cut, the game ends where the uncut one did.
        if (resumed.freeSpinsLeft() > 0) {
            std::vector<Snapshot> rest;
            std::vector<Blocks*> unused;
            playFreeSpinsLive(resumed, *cuts[k], rest, unused);
            EXPECT_TRUE(rest.back() == lastPlayed) << "played on from free spin " << k + 1;
            for (Blocks* u : unused)
                delete u;
        }
    }
    for (Blocks* c : cuts)
        delete c;
}

// The search keeps its scratch core from one forced game to the next: each search finds the
// state a search on a core built for it finds, also after the payout choice has changed, and a
// kind's limit reads as a stream reads it (none: no limit).
TEST(MosaicDePicoOperations, AKeptForcedSearchFindsWhatAFreshOneFinds)
{
    GameLogicMSC kept(77, 3);
    const char* kinds[] = {"lose", "line 20", "feature", "any 5", "pose", "line", "plus", "lose\n"};
    for (int32_t choice : {3, 1}) {
        kept.setPayoutChoice(choice);
        for (const char* kind : kinds) {
            GameLogicMSC fresh(0, choice);
            fresh.random().setState(kept.random().getState());
            ASSERT_TRUE(seekForcedGame(kept, kind)) << kind;
            ASSERT_TRUE(seekForcedGame(fresh, kind)) << kind;
            EXPECT_TRUE(std::equal(kept.random().getState(), kept.random().getState() + 18,
                                   fresh.random().getState()))
                << kind << " at payout choice " << choice;
            kept.random().next();
        }
    }
    // A stored game's 18 words, read as they are written.
    ASSERT_TRUE(seekForcedGame(kept, "state 3 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17"));
    EXPECT_EQ(kept.random().getState()[0], 3u);
    EXPECT_EQ(kept.random().getState()[17], 17u);
}

TEST(MosaicDePicoOperations, StartGameStoresTheStateBeforeAnyDraw)
{
    Blocks b;
    GameLogicMSC core(77, 3);
    std::uint32_t before[18];
    std::copy(core.random().getState(), core.random().getState() + 18, before);
    msc_ops::startGame(core, b.blocks, 0);
    EXPECT_EQ(b.common.getCredits(), 1000u - 16u);
    std::uint32_t stored[18];
    msc_ops::storedState(b.title, stored);
    EXPECT_TRUE(std::equal(stored, stored + 18, before));
    // Read independently of the block class: index at offset 5, the words from 9, little-endian.
    EXPECT_EQ(le::get32(b.title.data() + 5), before[0]);
    EXPECT_EQ(le::get32(b.title.data() + 9 + 4 * 16), before[17]);
}

TEST(MosaicDePicoOperations, DoubleUpRoundsHalfDoubleAndAStoredPickOutOfRange)
{
    Blocks b;
    GameLogicMSC core(5, 3);
    b.common.setValue13(25);
    b.setting.data()[setting_offset::DoubleUp] = 1;
    ASSERT_EQ(msc_ops::chooseAfterWinMode(b.blocks, false), msc_ops::AfterWin::DupSelect);
    // HALF DOUBLE on 25 keeps 13 and risks 12.
    std::uint8_t push[4];
    ASSERT_TRUE(seekForcedDoubleUp(core, "push", push));
    msc_ops::startDoubleUpRound(core, b.blocks, true, push);
    EXPECT_EQ(le::get32(b.title.data() + msc_common::DupStake), 12u);
    EXPECT_EQ(le::get32(b.title.data() + msc_common::DupKept), 13u);
    EXPECT_TRUE(std::equal(push, push + 4, b.title.data() + msc_common::DupStops));
    // A stored pick outside 1..3 (a damaged byte) plays LEFT rather than reading past the cells.
    b.title.data()[msc_common::DupPick] = 200;
    msc_ops::settleDoubleUpRound(core, b.blocks);
    EXPECT_EQ(le::get32(b.title.data() + msc_common::DupStake), 12u); // a push gives the stake back
    msc_ops::recordDoubleUpMeters(b.blocks);
    EXPECT_EQ(b.common.getValue13(), 25u);

    // A stored stop past its strip replays stop 0.
    const std::uint8_t wild[4] = {40, 40, 40, 40}, zero[4] = {0, 0, 0, 0};
    std::uint32_t a[12], z[12];
    msc_ops::replayDoubleUp(core, wild, a);
    msc_ops::replayDoubleUp(core, zero, z);
    EXPECT_TRUE(std::equal(a, a + 12, z));
}

TEST(MosaicDePicoOperations, ANoWinGameGoesToTheResult)
{
    Blocks b;
    b.setting.data()[setting_offset::DoubleUp] = 1;
    b.common.setValue13(0);
    EXPECT_EQ(msc_ops::chooseAfterWinMode(b.blocks, false), msc_ops::AfterWin::GameResult);
    b.common.setValue13(10);
    EXPECT_EQ(msc_ops::chooseAfterWinMode(b.blocks, true), msc_ops::AfterWin::GameResult);
}

// ---- The spin controller ----------------------------------------------------------------------

int framesUntilFinished(ControlMSC_SlotSpin& spin, int limit = 5000)
{
    int n = 0;
    while (!spin.isFinished() && n < limit) {
        spin.update();
        ++n;
    }
    return n;
}

TEST(MosaicDePicoSpinControl, PoseNineStopsInSpiralOrderSixteenFramesApart)
{
    GameLogicMSC core(3, 3);
    core.mainSpin();
    MscPose pose = core.getPose();
    pose.value = 9;
    core.setPose(pose);
    ControlMSC_SlotSpin spin(core);
    spin.startMainSpin();
    EXPECT_TRUE(std::equal(spin.stopOrder(), spin.stopOrder() + 9, ControlMSC_SlotSpin::kSpiral));
    EXPECT_EQ(spin.stopInterval(), 16u);
    int frame = 0;
    while (spin.reelsStopped() == 0) {
        spin.update();
        ++frame;
    }
    EXPECT_EQ(frame, 16);
    EXPECT_TRUE(spin.isReelStopped(0));
}

TEST(MosaicDePicoSpinControl, StartDuringTheAnnouncementDoesNothing)
{
    GameLogicMSC core(3, 3);
    core.mainSpin();
    MscPose pose = core.getPose();
    pose.value = 4;
    core.setPose(pose);
    ControlMSC_SlotSpin spin(core);
    spin.startMainSpin();
    ASSERT_EQ(spin.step(), 3);
    spin.stopAll();
    EXPECT_EQ(spin.reelsStopped(), 0u);
    EXPECT_LT(framesUntilFinished(spin), 5000);
}

TEST(MosaicDePicoSpinControl, ATouchPoseWithoutTouchesTimesOutAndStoredCellsAreBounded)
{
    GameLogicMSC core(3, 3);
    core.mainSpin();
    // Pose cells as a damaged record could hold them: past the grid they touch nothing.
    core.setPose(MscPose{{12, 200, 4}, 1, 13});
    ControlMSC_SlotSpin spin(core);
    spin.startMainSpin();
    EXPECT_EQ(spin.step(), 2);
    const int frames = framesUntilFinished(spin);
    EXPECT_LT(frames, 5000);
    EXPECT_GE(frames, 80 * 3); // the time-out: 80 frames a pose cell
    for (int c = 0; c < 9; ++c)
        EXPECT_TRUE(spin.isReelStopped(c));
}

TEST(MosaicDePicoSpinControl, AFreeSpinStopsTheLinkedCellsTogetherAfterTheOthers)
{
    GameLogicMSC core(3, 3);
    core.mainSpin();
    const std::uint8_t linked[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    ControlMSC_SlotSpin spin(core);
    spin.startFreeSpin(linked);
    const std::int32_t expected[9] = {1, 2, 5, 7, 6, 3, 0, 8, 4};
    EXPECT_TRUE(std::equal(spin.stopOrder(), spin.stopOrder() + 9, expected));
    while (spin.reelsStopped() < 6) {
        EXPECT_FALSE(spin.isReelStopped(0) || spin.isReelStopped(4) || spin.isReelStopped(8));
        spin.update();
    }
    spin.update();
    EXPECT_EQ(spin.reelsStopped(), 9u);
    EXPECT_TRUE(spin.isReelStopped(0) && spin.isReelStopped(4) && spin.isReelStopped(8));
}

TEST(MosaicDePicoSpinControl, TheAnyCountsGrowAsCellsStopWithAWildInEveryGroup)
{
    GameLogicMSC core(3, 3);
    SlotLogic& e = core.mainEngine();
    // H1 H1 WILD / L5 H1 L1 / BLANK L5 MARACAS
    const std::uint32_t cells[9] = {7, 7, 8, 1, 7, 5, 0, 1, 9};
    for (int c = 0; c < 9; ++c)
        e.setForcedStop(c, e.findStopForSymbol(c, cells[c], 0));
    e.setStopForced(true);
    core.mainSpin();
    e.setStopForced(false);
    MscPose pose = core.getPose();
    pose.value = 9; // the spiral: 0, 1, 2, 5, 8, 7, 6, 3, 4
    core.setPose(pose);
    ControlMSC_SlotSpin spin(core);
    spin.startMainSpin();
    // After each stop of the spiral: H1, L1 and L5 so far.
    struct Seen {
        std::uint32_t stopped, h1, l1, l5;
    };
    std::vector<Seen> seen;
    std::uint32_t last = 0;
    for (int n = 0; n < 5000 && !spin.isFinished(); ++n) {
        spin.update();
        if (spin.reelsStopped() != last) {
            last = spin.reelsStopped();
            seen.push_back({last, spin.anyCount(0), spin.anyCount(2), spin.anyCount(6)});
        }
    }
    const std::vector<std::vector<std::uint32_t>> expected = {
        {1, 1, 0, 0}, {2, 2, 0, 0}, {3, 3, 1, 1}, {4, 3, 2, 1}, {5, 3, 2, 1},
        {6, 3, 2, 2}, {7, 3, 2, 2}, {8, 3, 2, 3}, {9, 4, 2, 3}};
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ((std::vector<std::uint32_t>{seen[i].stopped, seen[i].h1, seen[i].l1, seen[i].l5}), expected[i]) << i;
    EXPECT_EQ(spin.anyCount(1), 1u) << "no H2: only the wild";
}

} // namespace
