// Zephyr's reels, reel frame, pay lines, pay table, scenes and object directory over the title's compiled sets.
#include "framework/tests/ScreenFixture.h"
#include "framework/tests/ScreenRecording.h"
#include "ZephyrTempBackup.h"
#include "AllocationCounter.h"

#include <algorithm>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "GameLib/MicaPlayer.h"
#include "GameLib/SceneHandle.h"
#include "cabinet/BackupCommon.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/SystemContext.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/CommonClasses.h"
#include "framework/Factory.h"
#include "framework/GameLogicHolder.h"
#include "framework/GameObjectManager.h"
#include "framework/GameScene.h"
#include "framework/GameSceneManager.h"
#include "framework/Screen.h"
#include "framework/SlotLogic.h"
#include "framework/SystemFlags.h"
#include "framework/slot/SlotListedScene.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "framework/screen/ObjBonusReelMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/screen/ObjScrollNumMicaHandle.h"
#include "framework/screen/ObjectWarning.h"
#include "framework/screen/SlotReelObj.h"
#include "framework/screen/ObjectSettingFrame.h"
#include "zephyr/GameLogicZPR.h"
#include "zephyr/ObjectAccessZPR.h"
#include "zephyr/ObjectZPR_BackSmoke.h"
#include "zephyr/ObjectZPR_BonusOdds.h"
#include "zephyr/ObjectZPR_LastGameSymbol.h"
#include "zephyr/ObjectZPR_Logo.h"
#include "zephyr/ObjectZPR_DupBackground.h"
#include "zephyr/ObjectZPR_PayLine.h"
#include "zephyr/ObjectZPR_PayTable.h"
#include "zephyr/ObjectZPR_ReelFrame.h"
#include "zephyr/ObjectZPR_SlotSymbol.h"
#include "cabinet/SlotCabinetLive.h"
#include "zephyr/SlotDataZephyr.h"
#include "zephyr/ZephyrModes.h"
#include "zephyr/ZephyrOperations.h"
#include "zephyr/ZephyrSlotTitle.h"

namespace {

using screen_test::shownBy;

// Checks Zephyr's display objects, scenes and modes by driving them frame by frame over compiled
// sets read from the source tree. ZephyrScreenTest loads the main and sub sets and works on single
// objects, which must be loaded, polled until ready and started before they are updated and drawn.
// ZephyrSceneTest adds the factories and the managers of screen 0, so objects are created by their
// scenes and started by a scene update. PresetGame supplies a core with a known bonus game to the
// tests that need one. Waits are loops with a frame limit, so a stuck animation fails a test
// instead of hanging it.
std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ZephyrScreenTest : public screen_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A skip in the base set-up returns from that function alone, so it has to be asked for
        // here before anything else is built.
        if (IsSkipped())
            return;
        // These two sets serve every test; the tests of the double-up and of the logo add the Dup
        // and Adv sets themselves.
        for (const char* set : {"Zephyr_Slot_main", "Zephyr_Slot_sub"})
            ASSERT_TRUE(files.addSet(readFile(std::string(MS_SOURCE_DIR) + "/app/titles/zephyr/data/" + set + ".mset")))
                << set;
        scene = std::make_unique<glb::SceneHandle>(400, 400, 0, 0);
    }
    void TearDown() override
    {
        // The scene goes first, while everything the base class set up still stands.
        scene.reset();
        ScreenTest::TearDown();
    }
    void start(app::GameObject& object)
    {
        // onStart may follow only when the object reports ready, and loading takes several polls.
        // A failed assertion leaves this helper, not the calling test.
        ASSERT_TRUE(object.load());
        ASSERT_TRUE(loadUntil([&] { return object.isReady(); }));
        object.onStart();
    }
    void frame(app::GameObject& object, int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            // Update comes before draw, so what is drawn already shows the state of this frame.
            object.update();
            object.draw(scene.get());
        }
    }
    screen_test::RecordingServices services;
    std::unique_ptr<glb::SceneHandle> scene;
    app::GameLogicZPR core{12345u, 3};
};

// ---- Reels and symbols ----------------------------------------------------------------------

TEST_F(ZephyrScreenTest, ReelAtRestDrawsThreeRowsAndBetweenCellsFourIncludingItsBonusSymbols)
{
    app::ObjectZPR_SlotSymbol symbols;
    start(symbols);
    symbols.buildReels(core.mainSlot());
    app::SlotReelObj* reel = symbols.reel(0);
    ASSERT_NE(reel, nullptr);
    // The strip must be longer than the four symbols written below, or they would wrap round and
    // share positions in the window.
    ASSERT_GT(reel->length(), 4);
    // Reel 0's own bonus symbol on top, the empty symbol, a bell, the bonus again below the window.
    const std::uint32_t strip[4] = {8, 0, 5, 8};
    for (int i = 0; i < 4; ++i)
        reel->setSymbol(i, strip[i]);
    auto reel0 = [&] {
        std::vector<std::pair<int, int>> out; // (symbol, y)
        for (const auto& d : symbols.lastDrawn())
            if (d.cell % 5 == 0)
                out.push_back({d.symbol, d.y});
        return out;
    };
    using Rows = std::vector<std::pair<int, int>>;
    // Rows are 204 apart and one step of position moves the strip up by one: 312 and 720 become
    // 311 and 719, and a fourth row appears at 311 + 3 * 204 = 923. The empty symbol 0 is not
    // drawn. Hiding the bonus symbol works on a reel at rest; at position 1 both of them are drawn
    // although the flag is off.
    struct Case {
        std::int32_t position;
        bool bonusShown;
        Rows expected;
    } cases[] = {
        {0, true, Rows{{8, 312}, {5, 720}}},
        {0, false, Rows{{5, 720}}},
        {1, false, Rows{{8, 311}, {5, 719}, {8, 923}}},
    };
    for (const Case& c : cases) {
        reel->setPosition(c.position);
        symbols.setBonusSymbolsShown(0, c.bonusShown);
        symbols.draw(scene.get());
        EXPECT_EQ(reel0(), c.expected) << "position " << c.position << " bonus shown " << c.bonusShown;
    }
}

// Every double-up view rebuilds the reels over its strips and back over the main game's: once
// each has been shown, a rebuild reuses the reels' storage.
// LAST GAME's try cards are the double-up's middle cells: every card the dealer's reel can show,
// the lowest (symbol 0) too, gets its picture on the page.
TEST_F(ZephyrScreenTest, LastGameDrawsEveryCardOfATry)
{
    app::ObjectZPR_LastGameSymbol page;
    start(page);
    page.setDisplayOn(true);
    // Nine cards, 0 to 8, each in a slot of its own. Symbol 0 is the empty one on the main reels
    // but a real card here, so it must not be left out.
    for (std::int32_t card = 0; card <= 8; ++card) {
        page.setSlotSymbol(card, card);
        page.setSlotPosition(card, 100 + 80 * card, 200);
        page.setSlotScale(card, 0.4f);
        page.setSlotShown(card, true);
    }
    // Pictures arrive some time after they are asked for, so the page is updated and drawn again
    // on every poll until all nine have a handle.
    EXPECT_TRUE(loadUntil([&] {
        frame(page);
        return page.handleCount() == 9;
    })) << page.handleCount() << " of the 9 cards have a picture";
}

TEST_F(ZephyrScreenTest, ReelsRebuiltForTheDoubleUpAndBackAllocateNothing)
{
    if (!mica_test::allocationCountingAvailable())
        GTEST_SKIP() << "the sanitizer owns malloc";
    app::ObjectZPR_SlotSymbol symbols;
    start(symbols);
    // Warm-up: both sets of strips are built once, and the main ones again, so storage has grown
    // to what either needs before counting starts.
    symbols.buildReels(core.mainSlot());
    symbols.buildReels(core.doubleUpSlot());
    symbols.buildReels(core.mainSlot());
    mica_test::startCountingAllocations();
    symbols.buildReels(core.doubleUpSlot());
    symbols.buildReels(core.mainSlot());
    EXPECT_EQ(mica_test::stopCountingAllocations(), 0u);
    ASSERT_NE(symbols.reel(0), nullptr);
    // The main strips were built last, so the reel must have their length and not that of the
    // double-up.
    EXPECT_EQ(symbols.reel(0)->length(), core.mainSlot().reelLength(0));
    EXPECT_TRUE(symbols.reel(0)->isIdle());
}

TEST_F(ZephyrScreenTest, StoppedReelsShowTheDrawnWindowAndBadIndexesAreIgnored)
{
    app::ObjectZPR_SlotSymbol symbols;
    start(symbols);
    app::SlotLogic& slot = core.mainSlot();
    symbols.buildReels(slot);
    // Three games in a row, so the second and third start from reels that have already stopped
    // once.
    for (int game = 0; game < 3; ++game) {
        core.mainSpin();
        symbols.startAllReels();
        frame(symbols, 10);
        // Ten frames without a stop request must leave the reels turning; otherwise the wait below
        // would pass without testing a stop.
        EXPECT_FALSE(symbols.areAllReelsIdle());
        for (int r = 0; r < 5; ++r)
            symbols.requestReelStop(slot, r);
        // A requested stop takes some frames to finish. The limit of 60 turns a reel that does not
        // stop into a failure.
        for (int i = 0; i < 60 && !symbols.areAllReelsIdle(); ++i)
            frame(symbols);
        ASSERT_TRUE(symbols.areAllReelsIdle()) << "game " << game;
        for (int r = 0; r < 5; ++r)
            EXPECT_TRUE(symbols.isReelShowingResult(slot, r)) << "game " << game << " reel " << r;
    }
    // Out of range: queries answer true, setters change nothing.
    EXPECT_TRUE(symbols.isReelIdle(5));
    EXPECT_TRUE(symbols.isReelStopped(-1));
    // Reels are numbered 0 to 4, so 5, 7 and -1 are all outside; none of these calls may set a
    // reel moving.
    symbols.setBonusCell(5, 3);
    symbols.setBonusReelVisible(7, true);
    symbols.requestReelStop(slot, 5);
    EXPECT_TRUE(symbols.areAllReelsIdle());
}

TEST_F(ZephyrScreenTest, BonusReelStandsAtStripLengthLessStopAndHitEffectShowsItsLine)
{
    app::ObjectZPR_SlotSymbol symbols;
    start(symbols);
    app::SlotLogic* mini = core.miniSlot(2);
    ASSERT_NE(mini, nullptr);
    // The position is the strip length less the stop, wrapped to the strip: stop 0 stands at 0 and
    // not at the length, stop 1 at length - 1, and the last stop at 1.
    const std::int32_t stops[3] = {0, 1, mini->reelLength(2) - 1};
    for (int k = 0; k < 3; ++k)
        mini->setStop(k, stops[k]);
    symbols.setBonusReelResult(*mini, 2);
    app::ObjBonusReelMicaHandle* bonus = symbols.bonusReel(2);
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->reelPosition(0), 0.0f);
    EXPECT_EQ(bonus->reelPosition(1), float(mini->reelLength(1) - 1));
    EXPECT_EQ(bonus->reelPosition(2), 1.0f);

    // A game with a winning line: its cells get the hit effect at frame line + 1; line 20 does nothing.
    app::SlotLogic& slot = core.mainSlot();
    // -1 means no winning line yet. Spins go on until one of the 20 lines pays at a bet of 1, for
    // at most 500 games.
    std::int32_t line = -1;
    for (int game = 0; game < 500 && line < 0; ++game) {
        core.mainSpin();
        for (int l = 0; l < 20 && line < 0; ++l)
            if (slot.lineWin(l, 1) != 0)
                line = l;
    }
    ASSERT_GE(line, 0);
    // Lines run from 0 to 19. Asking for 20 first, while no flag is set, shows that it lights
    // nothing.
    symbols.showLineHitEffect(slot, 20);
    for (int c = 0; c < 15; ++c)
        EXPECT_FALSE(symbols.hitFlag(c));
    symbols.showLineHitEffect(slot, line);
    std::uint8_t cells[15] = {};
    slot.markLineCells(line, cells);
    for (int c = 0; c < 15; ++c) {
        EXPECT_EQ(symbols.hitFlag(c), cells[c] != 0) << "cell " << c;
        if (cells[c] != 0) {
            EXPECT_EQ(shownBy(*symbols.hitEffect(c)).frame, float(line + 1));
        }
    }
    symbols.clearHitEffects();
    for (int c = 0; c < 15; ++c)
        EXPECT_FALSE(symbols.hitFlag(c));
}

TEST_F(ZephyrScreenTest, OverlayFadeRunsLinearlyOverSecondsAtThirtyFrames)
{
    app::ObjectZPR_SlotSymbol symbols;
    start(symbols);
    symbols.buildReels(core.mainSlot());
    // 0.3 seconds at 30 frames a second make 9 steps.
    symbols.startOverlayFade(0.0f, 1.0f, 0.3f); // 9 frames
    std::vector<int> alphas;
    // Alpha is sampled after the draw and before the update, so sample 0 is the start value,
    // sample 9 comes after nine updates and is full, and sample 10 shows that it stays there.
    for (int i = 0; i < 11; ++i) {
        symbols.draw(scene.get());
        alphas.push_back(symbols.overlayAlpha());
        symbols.update();
    }
    EXPECT_EQ(alphas.front(), 0);
    EXPECT_EQ(alphas[9], 255);
    EXPECT_EQ(alphas.back(), 255);
    // The alpha may rest but must not fall back on the way up.
    for (std::size_t i = 1; i < alphas.size(); ++i)
        EXPECT_GE(alphas[i], alphas[i - 1]);
}

// ---- Reel frame -----------------------------------------------------------------------------

TEST_F(ZephyrScreenTest, ReelFrameQualifiedHoldsTheBarAtFrame25AndNotQualifiedLoopsThePrompt)
{
    app::ObjectZPR_ReelFrame frame_;
    start(frame_);
    // Without a cabinet the bet is not the maximum: the prompt plays, the amounts dimmed.
    EXPECT_FALSE(frame_.isQualified());
    frame(frame_, 3);
    // Track 1 carries the prompt, and frame 1 of track 8 dims an amount. The same tracks are read
    // again below for the opposite state.
    EXPECT_TRUE(frame_.frame()->isTrackPlaying(1));
    EXPECT_EQ(frame_.amount(0)->trackFrame(8), 1.0f);
    EXPECT_NE(shownBy(*frame_.bar()).frame, 25.0f);

    // Qualifying has to undo all of it: the bar is held at 25, the prompt stops and the amounts
    // lose their dimming.
    frame_.setProgressiveQualified(true);
    frame(frame_, 3);
    EXPECT_EQ(shownBy(*frame_.bar()).frame, 25.0f);
    EXPECT_FALSE(frame_.frame()->isTrackPlaying(1));
    EXPECT_EQ(frame_.frame()->trackFrame(2), 0.0f);
    EXPECT_EQ(frame_.amount(0)->trackFrame(8), 0.0f);
}

TEST_F(ZephyrScreenTest, ProgressiveAmountRollsUpButJumpsDown)
{
    app::ObjectZPR_ReelFrame frame_;
    start(frame_);
    // Sets a settled starting amount without rolling, so the change to 9000 is a plain rise.
    frame_.setProgressiveValueImmediate(1, 5000);
    frame(frame_);
    frame_.setProgressiveValue(1, 9000);
    frame(frame_);
    // value() gives the new amount at once while the digits are still on their way, so the
    // movement has to be read from a digit position.
    EXPECT_EQ(frame_.amount(1)->value(), 9000u);
    const std::uint32_t rolling = frame_.amount(1)->digitPosition(3);
    // A lower amount replaces the rise that is still rolling; the digit must have left its rolling
    // position after one frame.
    frame_.setProgressiveValue(1, 1200);
    EXPECT_EQ(frame_.amount(1)->value(), 1200u);
    frame(frame_);
    EXPECT_NE(frame_.amount(1)->digitPosition(3), rolling);
    frame_.setProgressiveValue(5, 1); // no such pool
}

// ---- Pay lines and pay table ----------------------------------------------------------------

TEST_F(ZephyrScreenTest, LineCountLightsTrackZeroForAllTwentyElseTheLinesOneByOne)
{
    app::ObjectZPR_PayLine lines;
    start(lines);
    app::MultiFrameMicaHandle& t = *lines.lines();
    lines.showLineCount(18);
    EXPECT_EQ(t.trackFrame(0), 0.0f);
    for (int l = 0; l < 20; ++l)
        EXPECT_EQ(t.trackFrame(std::uint32_t(l + 1)), l <= 18 ? 1.0f : 0.0f) << "line " << l;
    // All twenty: track 0 lit, the single-line tracks keep their frames.
    lines.showLineCount(19);
    // Track 20 was dark and track 1 lit before the call, and both stay so; only track 0 tells that
    // all lines are on.
    EXPECT_EQ(t.trackFrame(0), 1.0f);
    EXPECT_EQ(t.trackFrame(20), 0.0f);
    EXPECT_EQ(t.trackFrame(1), 1.0f);

    lines.showSingleLine(7);
    EXPECT_EQ(lines.selectedLine(), 7);
    for (int l = 0; l < 20; ++l)
        EXPECT_EQ(t.trackFrame(std::uint32_t(l + 1)), l == 7 ? 1.0f : 0.0f);
    // Going back to one line must also put out track 0, or all twenty lines would stay lit over
    // it.
    EXPECT_EQ(t.trackFrame(0), 0.0f);
}

TEST_F(ZephyrScreenTest, IndicatorsShowTheBetBelowTheLineCountAndLineWinPicksItsRow)
{
    app::ObjectZPR_PayLine lines;
    start(lines);
    // 12 lines at 3 a line: indicators 0 to 11 show frame 3, the rest frame 0.
    lines.showBetLines(12, 3);
    frame(lines);
    EXPECT_FALSE(lines.linesShown());
    EXPECT_TRUE(lines.indicatorsShown());
    for (int l = 0; l < 20; ++l)
        EXPECT_EQ(shownBy(*lines.indicator(l)).frame, l < 12 ? 3.0f : 0.0f) << "line " << l;
    lines.setIndicatorBet(5);
    frame(lines);
    EXPECT_EQ(shownBy(*lines.indicator(11)).frame, 5.0f);
    EXPECT_EQ(shownBy(*lines.indicator(12)).frame, 0.0f);

    const int rows[20] = {1, 0, 2, 0, 2, 1, 1, 0, 2, 1, 1, 0, 2, 1, 1, 0, 2, 0, 2, 1};
    for (int l = 0; l < 20; ++l) {
        lines.showLineWin(l, 40);
        EXPECT_EQ(lines.winRow(), rows[l]) << "line " << l;
    }
    EXPECT_TRUE(lines.winShown() && lines.linesShown());
    EXPECT_EQ(lines.winNumber()->targetValue(), 40u);
    // No core, so no bonus trigger: no cell frames.
    for (int c = 0; c < 15; ++c)
        EXPECT_FALSE(lines.cellFrame(c));
}

TEST_F(ZephyrScreenTest, PayTableSlidesOutHiddenOnlyAtTheTrackEndAndHighlightsItsCell)
{
    app::ObjectZPR_PayTable table;
    start(table);
    EXPECT_TRUE(table.isShown());
    table.slidePayTable(false);
    // Track 2 is the slide-out. An end frame of 2 or less would make the loop below too short to
    // prove anything.
    const float end = table.table()->trackEndFrame(2);
    ASSERT_GT(end, 2.0f);
    int frames = 0;
    while (table.isShown() && frames < 100) {
        // Taken before the frame runs: the table may hide only in a frame that began with the
        // track already at its end, so the last picture of the slide is seen.
        const bool endedBefore = table.table()->isTrackEnded(2);
        frame(table);
        ++frames;
        if (!table.isShown()) {
            EXPECT_TRUE(endedBefore) << "hidden at frame " << frames << " before the slide-out ended";
        }
    }
    EXPECT_FALSE(table.isShown());
    EXPECT_FALSE(table.isSlidingOut());
    EXPECT_GE(frames, int(end) - 1);

    // Shown again directly, without sliding in, so the highlights are tested on a visible table.
    table.setPayTableShown(true);
    // The 27 rows lie in three columns of nine. All four cases fit track 3 + 3 * (row % 9) + row /
    // 9, and the cast is the same sum from 62: row 26 gives 3 + 24 + 2 = 29 and 62 + 26 = 88.
    struct Case {
        std::int32_t row;
        std::uint32_t track, blink;
        std::int32_t cast;
    } cases[] = {{0, 3, 5, 62}, {8, 27, 5, 86}, {9, 4, 6, 63}, {26, 29, 6, 88}};
    for (const Case& c : cases) {
        EXPECT_EQ(app::ObjectZPR_PayTable::highlightTrack(c.row), c.track);
        EXPECT_EQ(app::ObjectZPR_PayTable::valueCast(c.row), c.cast);
        table.highlightPayCell(c.row);
        EXPECT_TRUE(table.table()->isTrackPlaying(c.track)) << "row " << c.row;
        EXPECT_TRUE(table.value(c.row)->isTrackPlaying(c.blink)) << "row " << c.row;
    }
    table.highlightPayCell(27); // ignored
    table.clearPayHighlights();
    for (const Case& c : cases)
        EXPECT_FALSE(table.table()->isTrackPlaying(c.track));

    table.setPayValue(9, 750);
    // Row 26 is the last, so this is dropped, and row 9 must still show its own value after the
    // next frame.
    table.setPayValue(27, 1);
    frame(table);
    EXPECT_EQ(table.value(9)->shownValue(), 750u);
}

// ---- Scenes and the directory ---------------------------------------------------------------

class ZephyrSceneTest : public ZephyrScreenTest {
protected:
    void SetUp() override
    {
        ZephyrScreenTest::SetUp();
        if (IsSkipped())
            return;
        // Factories come before the screen's managers, which need them to create scenes and
        // objects by name. Screen 0 is enabled and made current before its managers are created.
        ASSERT_TRUE(app::createGameFactories());
        app::SystemFlags::create()->init();
        app::setScreenEnabled(0, true);
        app::setCurrentScreen(0);
        ASSERT_TRUE(app::createScreenManagers(0, nullptr));
    }
    void TearDown() override
    {
        // Undone in reverse, managers before factories. This also runs after a skipped set-up, so
        // each call must cope with nothing having been created.
        app::destroyScreenManagers(0);
        app::destroyGameFactories();
        app::SystemFlags::destroy();
        app::setScreenEnabled(0, false);
        ZephyrScreenTest::TearDown();
    }
};

std::vector<std::string> namesOf(app::GameScene& scene)
{
    std::vector<std::string> out;
    // A scene of another kind gives an empty list, so the comparison fails with readable output
    // instead of a crash.
    auto* listed = dynamic_cast<app::SlotListedScene*>(&scene);
    if (listed != nullptr)
        for (const app::GameObject* o : listed->listed())
            out.push_back(o->getName());
    return out;
}

TEST_F(ZephyrSceneTest, ScenesListTheirObjectsInDrawOrderAndShareLiveOnes)
{
    app::GameSceneManager& scenes = *app::sceneManager();
    app::GameObjectManager& objects = *app::objectManager();
    app::ObjectAccessZPR directory;
    // With no scene created the search finds nothing, and the directory answers null for each
    // object asked.
    directory.findObjects();
    EXPECT_EQ(directory.slotSymbol(), nullptr);
    EXPECT_EQ(directory.payTable(), nullptr);

    app::GameScene* main = scenes.getOrCreate("SceneZPR_Main");
    ASSERT_NE(main, nullptr);
    EXPECT_STREQ(main->getName(), "SceneZPR_Main");
    // The order is part of the expectation: the list is the draw order, so a later name lies over
    // an earlier one.
    EXPECT_EQ(namesOf(*main), (std::vector<std::string>{
                                  "ObjectZPR_Background", "ObjectZPR_BackSmoke", "ObjectZPR_SlotSymbol",
                                  "ObjectZPR_ReelFrame", "ObjectZPR_PayLine", "ObjectZPR_BonusOdds",
                                  "ObjectZPR_HitSmoke", "ObjectZPR_DupBackground", "ObjectZPR_DupPayTable",
                                  "ObjectZPR_DupTitle", "ObjectHelpFrame", "ObjectSettingFrame",
                                  "ObjectZPR_FrameParam"}));
    // Nothing has loaded yet: the scene is ready all the same, and an object starts once it is.
    EXPECT_TRUE(main->isReadyPoll());
    app::GameObject* symbolObject = objects.find("ObjectZPR_SlotSymbol");
    ASSERT_NE(symbolObject, nullptr);
    // An update passes over an object that is not ready and leaves it unstarted; the same call
    // after loading starts it.
    main->update();
    EXPECT_NE(symbolObject->state(), app::GameObject::kStarted);
    ASSERT_TRUE(loadUntil([&] { return symbolObject->isReady(); }));
    main->update();
    EXPECT_EQ(symbolObject->state(), app::GameObject::kStarted);
    app::GameScene* up = scenes.getOrCreate("SceneZPR_UpMain");
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(namesOf(*up), (std::vector<std::string>{"ObjectZPR_PayTable", "ObjectZPR_BigBonusOdds"}));
    ASSERT_NE(scenes.getOrCreate("SceneZPR_Advertise"), nullptr);
    ASSERT_NE(scenes.getOrCreate("SceneZPR_UpAdvertise"), nullptr);
    EXPECT_EQ(namesOf(*scenes.find("SceneZPR_UpAdvertise")),
              (std::vector<std::string>{"ObjectZPR_Logo", "ObjectUpAdvertise"}));

    // The directory is searched again after every change of scenes, here because objects now exist
    // and further down because some are gone.
    directory.findObjects();
    EXPECT_EQ(static_cast<app::GameObject*>(directory.slotSymbol()), objects.find("ObjectZPR_SlotSymbol"));
    EXPECT_NE(directory.payLine(), nullptr);
    EXPECT_NE(directory.reelFrame(), nullptr);
    EXPECT_NE(directory.payTable(), nullptr);
    EXPECT_NE(directory.logo(), nullptr);
    EXPECT_NE(directory.advertise(), nullptr);
    EXPECT_NE(directory.settingFrame(), nullptr);
    EXPECT_EQ(directory.warning(), nullptr); // no scene of this test holds it

    // The main scene takes its objects with it, the help and setting frames too.
    ASSERT_TRUE(scenes.release("SceneZPR_Main"));
    EXPECT_EQ(objects.find("ObjectZPR_SlotSymbol"), nullptr);
    EXPECT_EQ(objects.find("ObjectHelpFrame"), nullptr);
    EXPECT_EQ(objects.find("ObjectSettingFrame"), nullptr);
    // The pay table belongs to the upper scene and therefore outlives the release of the main one.
    EXPECT_NE(objects.find("ObjectZPR_PayTable"), nullptr);
    directory.findObjects();
    EXPECT_EQ(directory.slotSymbol(), nullptr);
    EXPECT_EQ(directory.settingFrame(), nullptr);
    EXPECT_NE(directory.payTable(), nullptr);
}

// The main and upper scenes with every object loaded and started, as the root mode leaves them.
void startScenes(app::GameSceneManager& scenes, app::GameObjectManager& objects,
                 const std::function<bool(const std::function<bool()>&)>& loadUntil)
{
    app::GameScene* main = scenes.getOrCreate("SceneZPR_Main");
    app::GameScene* up = scenes.getOrCreate("SceneZPR_UpMain");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(up, nullptr);
    // These five are awaited and checked. Any other object a test uses, such as the pay line or
    // the double-up's three, has to be awaited by that test, followed by another update of its
    // scene.
    const char* names[] = {"ObjectZPR_SlotSymbol", "ObjectZPR_ReelFrame", "ObjectZPR_BonusOdds",
                           "ObjectZPR_PayTable", "ObjectZPR_BigBonusOdds"};
    // The wait is passed in because this is a free function and loadUntil belongs to the test. An
    // object not found counts as not ready yet.
    ASSERT_TRUE(loadUntil([&] {
        for (const char* n : names)
            if (objects.find(n) == nullptr || !objects.find(n)->isReady())
                return false;
        return true;
    }));
    // Loading alone does not start an object; the scene's update does, once for each scene.
    main->update();
    up->update();
    for (const char* n : names)
        ASSERT_EQ(objects.find(n)->state(), app::GameObject::kStarted) << n;
}

// The double-up waits on Zephyr's backdrop and pay table: absent before the scenes exist, not
// ready while they load, then running while they slide in or out and ended when both stand.
TEST_F(ZephyrSceneTest, DoubleUpSlidesReportAbsentNotReadyRunningAndEnded)
{
    using app::DisplayState;
    using S = app::SlotTitle::DupScreen;
    // The double-up objects take their art from this set, which the fixture does not load.
    ASSERT_TRUE(files.addSet(readFile(std::string(MS_SOURCE_DIR) + "/app/titles/zephyr/data/Zephyr_Slot_Dup.mset")));
    app::ZephyrSlotTitle title;
    title.objects().findObjects();
    EXPECT_EQ(title.dupSlideState(), DisplayState::Absent);

    app::GameSceneManager& scenes = *app::sceneManager();
    app::GameObjectManager& objects = *app::objectManager();
    app::GameScene* main = scenes.getOrCreate("SceneZPR_Main");
    ASSERT_NE(main, nullptr);
    title.objects().findObjects();
    ASSERT_NE(title.objects().dupBackground(), nullptr);
    EXPECT_EQ(title.dupSlideState(), DisplayState::NotReady);

    startScenes(scenes, objects, [&](const std::function<bool()>& f) { return loadUntil(f); });
    // startScenes does not wait for these three, so they are awaited here and started by the
    // update that follows.
    ASSERT_TRUE(loadUntil([&] {
        for (const char* n : {"ObjectZPR_DupBackground", "ObjectZPR_DupPayTable", "ObjectZPR_DupTitle"})
            if (!objects.find(n)->isReady())
                return false;
        return true;
    }));
    main->update();
    title.objects().findObjects();
    EXPECT_EQ(title.dupSlideState(), DisplayState::Ended);

    // Counts the frames a slide takes, up to 600. A result of 0 would mean that the state did not
    // report the slide at all.
    const auto framesUntilEnded = [&] {
        int n = 0;
        for (; n < 600 && title.dupSlideState() == DisplayState::Running; ++n)
            main->update();
        return n;
    };
    title.driveDupScreen(S::Enter);
    // Running has to be reported before any update, or a caller asking straight after the request
    // would take the slide for finished.
    EXPECT_EQ(title.dupSlideState(), DisplayState::Running);
    EXPECT_GT(framesUntilEnded(), 0);
    EXPECT_EQ(title.dupSlideState(), DisplayState::Ended);
    EXPECT_TRUE(title.objects().dupBackground()->isShown());

    title.driveDupScreen(S::Leave);
    EXPECT_EQ(title.dupSlideState(), DisplayState::Running);
    EXPECT_GT(framesUntilEnded(), 0);
    EXPECT_EQ(title.dupSlideState(), DisplayState::Ended);
    EXPECT_FALSE(title.objects().dupBackground()->isShown()) << "the backdrop hides when it has left";
}

TEST_F(ZephyrSceneTest, BonusOddsMiniReelsStandOnTheReelFramesCellLocator)
{
    app::GameObjectManager& objects = *app::objectManager();
    startScenes(*app::sceneManager(), objects, [&](const std::function<bool()>& f) { return loadUntil(f); });
    auto* frame = dynamic_cast<app::ObjectZPR_ReelFrame*>(objects.find("ObjectZPR_ReelFrame"));
    auto* odds = dynamic_cast<app::ObjectZPR_BonusOdds*>(objects.find("ObjectZPR_BonusOdds"));
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(odds, nullptr);
    float placed[2][12];
    int n = 0;
    // Cells 2 and 13 differ in both row and reel: 13 is row 2 of reel 3, as 13 = 2 * 5 + 3.
    for (std::uint32_t cell : {2u, 13u}) {
        odds->setBonusCell(cell);
        // The new cell takes effect in the update, which has to come before the matrices are read.
        odds->update();
        float* expected = placed[n++];
        // The reel frame's own part for the cell gives the expected transform, 12 floats. Mini
        // reels and win meter must both match it.
        frame->getPartTransform(expected, 0, app::ObjectZPR_ReelFrame::kCellCast + std::int32_t(cell));
        const glb::MicaPlayer* reels = odds->reels(cell % 5)->getPlayer();
        const glb::MicaPlayer* meter = odds->winMeter(cell % 5)->getPlayer();
        ASSERT_NE(reels, nullptr);
        ASSERT_NE(meter, nullptr);
        for (int i = 0; i < 12; ++i) {
            EXPECT_FLOAT_EQ(reels->getMatrix()[i], expected[i]) << "cell " << cell << " element " << i;
            EXPECT_FLOAT_EQ(meter->getMatrix()[i], expected[i]) << "cell " << cell << " element " << i;
        }
    }
    // Guards the comparison itself: if both cells gave the same transform, odds that ignore the
    // cell would pass too.
    EXPECT_FALSE(std::equal(placed[0], placed[0] + 12, placed[1])); // the cells lie apart
}

// Fixed answers for the logic holder: the selected game is Zephyr, so that title's core is built,
// and the time stands still.
struct ZephyrContext final : app::GameLogicContext {
    std::uint8_t selectedGame() const override { return app::kGameZephyr; }
    std::uint32_t coinBonusSlotSetting() const override { return 0; }
    std::int64_t currentTime() const override { return 77; }
};

// The program's Zephyr core on screen 0, holding preset 3's game: bonus symbols on reels 0, 2
// and 4.
struct PresetGame {
    ZephyrContext context;
    app::TitleLogicCatalog catalog = zephyrCatalog();
    // The holder is built from the context and the catalog, so both are declared before it and
    // outlive it.
    app::GameLogicHolder holder{context, catalog};
    app::GameLogicZPR* core = nullptr;
    std::uint8_t stops[20] = {};

    static app::TitleLogicCatalog zephyrCatalog()
    {
        app::TitleLogicCatalog c = app::standInTitleCatalog();
        c.titles[app::kGameZephyr] = app::zephyrLogicHooks();
        return c;
    }
    bool build()
    {
        // The screen is chosen before build, so the core belongs to the screen on which the scenes
        // and modes look for it.
        holder.screen = 0;
        if (!holder.build())
            return false;
        // The cast holds because the context selects Zephyr and the catalog's hooks for that game
        // are Zephyr's own.
        core = static_cast<app::GameLogicZPR*>(holder.getTitleCore());
        if (!app::zephyr_ops::presetStops(*core, 3, stops))
            return false;
        app::zephyr_ops::restoreMainSpin(*core, stops);
        return true;
    }
    // Released here, before the members go, so the core is gone before the context and the catalog
    // are.
    ~PresetGame() { holder.release(); }
};

// The demo feature over preset 3 (bonus symbols on reels 0, 2 and 4): each bonus hides its
// symbol while its odds are open, the pay table slides out for the first and back in after the
// last, and every mini-slot's result stays on its cell.
TEST_F(ZephyrSceneTest, BonusFeatureDrivesTheReelsAndPayTableOfItsScenes)
{
    PresetGame game;
    ASSERT_TRUE(game.build());
    app::GameLogicZPR* core = game.core;
    std::uint8_t* stops = game.stops;
    // The first mini-slot lands on its jackpot: the frame's amounts follow the reset pool.
    bool jackpot = false;
    // Tries every stop triple of the first mini-slot, with i read as three digits in base 32: i =
    // 1057 gives 1, 1 and 1. The 20 stop bytes are five main reels and then three for each of five
    // mini-slots, so this slot owns bytes 5 to 7.
    for (int i = 0; i < 32 * 32 * 32 && !jackpot; ++i) {
        stops[5] = std::uint8_t(i % 32);
        stops[6] = std::uint8_t(i / 32 % 32);
        stops[7] = std::uint8_t(i / 1024);
        app::zephyr_ops::restoreMainSpin(*core, stops);
        jackpot = core->isMiniJackpot(0);
    }
    ASSERT_TRUE(jackpot);
    // The second bonus must not be a jackpot as well, so that just the first pool's reset is in
    // play here.
    ASSERT_FALSE(core->isMiniJackpot(2));

    app::GameObjectManager& objects = *app::objectManager();
    startScenes(*app::sceneManager(), objects, [&](const std::function<bool()>& f) { return loadUntil(f); });
    auto* symbols = dynamic_cast<app::ObjectZPR_SlotSymbol*>(objects.find("ObjectZPR_SlotSymbol"));
    auto* table = dynamic_cast<app::ObjectZPR_PayTable*>(objects.find("ObjectZPR_PayTable"));
    ASSERT_NE(symbols, nullptr);
    ASSERT_NE(table, nullptr);
    // The mini reels start hidden, so one that is visible later was shown by the feature.
    for (std::int32_t r = 0; r < 5; ++r)
        symbols->setBonusReelVisible(r, false);
    // Draws first, since lastDrawn tells of the latest draw, then looks for the reel's own symbol,
    // numbered from kFirstBonusSymbol by reel.
    const auto bonusDrawn = [&](std::int32_t reel) {
        symbols->draw(scene.get());
        for (const auto& d : symbols->lastDrawn())
            if (d.cell % 5 == reel && d.symbol == std::int32_t(app::zephyr::kFirstBonusSymbol) + reel)
                return true;
        return false;
    };
    ASSERT_TRUE(bonusDrawn(0));

    app::ModeZPR_DemoBonusFeature mode;
    ASSERT_TRUE(mode.load());
    mode.onStart();
    mode.update(); // sounds the feature in
    mode.update(); // opens the first bonus
    EXPECT_FALSE(bonusDrawn(0));
    // Reel 2's turn has not come, so its symbol stays while reel 0's is hidden.
    EXPECT_TRUE(bonusDrawn(2));
    EXPECT_TRUE(table->isSlidingOut());
    EXPECT_FALSE(symbols->bonusReel(0)->isVisible());

    bool slidIn = false;
    // The slide-in is remembered, because isSlidingIn is true only while it lasts and may be over
    // before the last reel appears.
    for (int i = 0; i < 3000 && !(symbols->bonusReel(4)->isVisible() && slidIn); ++i) {
        mode.update();
        slidIn = slidIn || table->isSlidingIn();
    }
    EXPECT_TRUE(slidIn);
    for (std::int32_t r : {0, 2, 4})
        EXPECT_TRUE(symbols->bonusReel(r)->isVisible()) << r;
    // Reel 1 has no bonus symbol in preset 3, so the feature must pass it by.
    EXPECT_FALSE(symbols->bonusReel(1)->isVisible());
    EXPECT_FALSE(bonusDrawn(4));
    auto* frame = dynamic_cast<app::ObjectZPR_ReelFrame*>(objects.find("ObjectZPR_ReelFrame"));
    ASSERT_NE(frame, nullptr);
    // All five amounts are compared with the scaled seeds, so the pool reset by the jackpot must
    // be back at its seed like the others.
    for (std::uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(frame->amount(std::int32_t(i))->value(),
                  app::BackupZPR_Common::scalePoolValue(app::BackupZPR_Common::getPoolSeed(i), 2))
            << i;
    ASSERT_TRUE(mode.unload());
}

// After a power cut the attract wait puts the last game back on screen from the backup alone:
// every reel that showed its bonus symbol gets its mini-slot's result on that cell and, when
// the feature paid it, its stored award on the reel's bonus win meter; an award of 0 keeps the
// meter hidden, and a reel without its bonus symbol shows neither.
TEST_F(ZephyrSceneTest, RestoredMainDisplayPutsTheStoredBonusAwardsOnTheWinMeters)
{
    zephyr_test::TempBackup backup("zephyr-restore-");
    ASSERT_TRUE(backup.open());
    app::SystemContext& context = *backup.context;

    PresetGame game;
    ASSERT_TRUE(game.build());
    ASSERT_TRUE(game.core->isBonusTriggered());
    // The awards are written straight into the title's Common block of the backup, since that is
    // all the restore may rely on.
    app::BackupMemory* common =
        context.backup()->getBlock(app::titleBlockIndex(app::TitleZPR, app::TitleBlockCommon));
    ASSERT_NE(common, nullptr);
    // Reel 2 shows its bonus symbol but has an award of 0; reels 1 and 3 have neither.
    const std::uint32_t awards[5] = {120, 0, 0, 0, 45};
    for (std::uint32_t r = 0; r < 5; ++r)
        app::le::put32(common->data() + app::zpr_common::BonusAwards + 4 * r, awards[r]);

    app::GameObjectManager& objects = *app::objectManager();
    startScenes(*app::sceneManager(), objects, [&](const std::function<bool()>& f) { return loadUntil(f); });
    auto* symbols = dynamic_cast<app::ObjectZPR_SlotSymbol*>(objects.find("ObjectZPR_SlotSymbol"));
    ASSERT_NE(symbols, nullptr);
    // Every meter starts visible with 7, so a meter that must be hidden has to be hidden by the
    // restore, and a 7 found later proves that the value was not touched.
    for (std::int32_t r = 0; r < 5; ++r) {
        symbols->setBonusWinValue(r, 7); // what the screen showed before the cut
        symbols->setBonusOddsVisible(r, true);
    }
    app::ZephyrSlotTitle title;
    title.objects().findObjects();
    title.restoreMainDisplay();

    const struct {
        std::int32_t reel;
        bool reelShown, meterShown;
        std::uint32_t value;
    } expected[] = {{0, true, true, 120}, {1, false, false, 7}, {2, true, false, 7}, {3, false, false, 7},
                    {4, true, true, 45}};
    for (const auto& e : expected) {
        EXPECT_EQ(symbols->bonusReel(e.reel)->isVisible(), e.reelShown) << "reel " << e.reel;
        EXPECT_EQ(symbols->bonusMeter(e.reel)->isVisible(), e.meterShown) << "reel " << e.reel;
        EXPECT_EQ(symbols->bonusMeter(e.reel)->targetValue(), e.value) << "reel " << e.reel;
    }
}

// A bet the player applies: every pay value is the row's pay times the new bet per line, the
// indicators of all 20 lines show it over the lit lines, and the reel frame is qualified for
// the progressives only at 5 a line. Leaving bet reception takes the lines and their win away.
TEST_F(ZephyrSceneTest, AnAppliedBetShowsItsPaysLinesAndProgressiveStateAndLeavingClearsThem)
{
    zephyr_test::TempBackup backup("zephyr-bet-");
    ASSERT_TRUE(backup.open());
    PresetGame game;
    ASSERT_TRUE(game.build());
    app::GameObjectManager& objects = *app::objectManager();
    startScenes(*app::sceneManager(), objects, [&](const std::function<bool()>& f) { return loadUntil(f); });
    app::GameObject* payLineObject = objects.find("ObjectZPR_PayLine");
    ASSERT_NE(payLineObject, nullptr);
    // The pay line is not among the objects startScenes waits for, so it is awaited here and
    // started by one more update of its scene.
    ASSERT_TRUE(loadUntil([&] { return payLineObject->isReady(); }));
    app::sceneManager()->update("SceneZPR_Main");
    auto* payLine = dynamic_cast<app::ObjectZPR_PayLine*>(payLineObject);
    auto* table = dynamic_cast<app::ObjectZPR_PayTable*>(objects.find("ObjectZPR_PayTable"));
    auto* frame = dynamic_cast<app::ObjectZPR_ReelFrame*>(objects.find("ObjectZPR_ReelFrame"));
    ASSERT_NE(payLine, nullptr);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(payLine->state(), app::GameObject::kStarted);

    app::BackupCommon& common = *backup.context->backup()->common();
    app::ZephyrSlotTitle title;
    title.objects().findObjects();
    const app::SlotLogic& slot = game.core->mainSlot();
    ASSERT_GT(slot.payRowCount(), 0);
    // 5 stands in the middle on purpose: the frame must become qualified after 3 and lose it again
    // at 1.
    for (const std::uint32_t bet : {3u, 5u, 1u}) {
        SCOPED_TRACE(bet);
        common.setLines(20);
        common.setBet(bet);
        title.showAppliedBet();
        // Limited to the 27 cells of the table and to the rows the slot really has.
        for (std::int32_t r = 0; r < 27 && r < slot.payRowCount(); ++r)
            EXPECT_EQ(table->value(r)->targetValue(), slot.payRowValue(r) * bet) << "row " << r;
        for (std::int32_t l = 0; l < 20; ++l)
            EXPECT_EQ(payLine->indicator(l)->getFrame(), float(bet)) << "line " << l;
        EXPECT_TRUE(payLine->linesShown());
        // 19 is the index of the last of the 20 lines.
        EXPECT_EQ(payLine->selectedLine(), 19);
        EXPECT_EQ(frame->isQualified(), bet == 5);
    }

    // Puts a win on the lines first, so that leaving has lines, a win and possibly cell frames to
    // clear.
    payLine->showLineWin(3, 40);
    title.leaveBetReception();
    EXPECT_FALSE(payLine->linesShown());
    EXPECT_FALSE(payLine->winShown());
    for (std::int32_t c = 0; c < 15; ++c)
        EXPECT_FALSE(payLine->cellFrame(c)) << c;
}

// The spin's big-win show and the setting frame over the cabinet's real objects: the show is
// absent before its scene, ready and idle once started, runs after a start and ends only when
// asked once its count has settled; the setting frame closes at once on the current rate.
TEST_F(ZephyrSceneTest, TheCabinetsBigWinShowEndsWhenAskedAndTheSettingFrameClosesOnTheRate)
{
    zephyr_test::TempBackup backup("zephyr-bet-");
    ASSERT_TRUE(backup.open());
    app::SlotCabinetLive cabinet(app::TitleZPR);
    EXPECT_EQ(cabinet.bigWinState(), app::DisplayState::Absent);
    cabinet.startBigWinShow(8000); // nothing there: nothing happens

    app::GameSceneManager& scenes = *app::sceneManager();
    app::GameObjectManager& objects = *app::objectManager();
    app::GameScene* bigWinScene = scenes.getOrCreate("SceneBigWin");
    app::GameScene* main = scenes.getOrCreate("SceneZPR_Main");
    ASSERT_NE(bigWinScene, nullptr);
    ASSERT_NE(main, nullptr);
    const char* names[] = {"ObjectBigWin", "ObjectSettingFrame"};
    ASSERT_TRUE(loadUntil([&] {
        for (const char* n : names)
            if (objects.find(n) == nullptr || !objects.find(n)->isReady())
                return false;
        return true;
    }));
    // The big-win object is started through its scene's start, the setting frame through the main
    // scene's update.
    bigWinScene->start(); // as the screen's scene manager starts a ready common scene
    main->update();
    EXPECT_EQ(cabinet.bigWinState(), app::DisplayState::Ended) << "there, ready and idle";

    cabinet.startBigWinShow(8000);
    EXPECT_EQ(cabinet.bigWinState(), app::DisplayState::Running);
    cabinet.endBigWinShow(); // too early: the count has not settled
    // 600 updates without another request: the show does not end by itself, and the early request
    // was not kept for later.
    int frames = 0;
    for (; frames < 600; ++frames)
        bigWinScene->update();
    EXPECT_EQ(cabinet.bigWinState(), app::DisplayState::Running) << "waits for the player";
    // The request is repeated every frame until it is accepted. The count goes on from 600, so the
    // limit is 2400 more frames.
    for (; frames < 3000 && cabinet.bigWinState() != app::DisplayState::Ended; ++frames) {
        cabinet.endBigWinShow();
        bigWinScene->update();
    }
    EXPECT_EQ(cabinet.bigWinState(), app::DisplayState::Ended);

    auto* setting = dynamic_cast<app::ObjectSettingFrame*>(objects.find("ObjectSettingFrame"));
    ASSERT_NE(setting, nullptr);
    // Opened first, because closing a frame that is already closed would prove nothing.
    setting->open(true);
    ASSERT_TRUE(setting->isOpen());
    cabinet.closeSettingFrame();
    EXPECT_FALSE(setting->isOpen());
}

// The logo mode's logo: absent until its scene is there, then played when ready, running to its
// end and stopped. The idle smoke plays once every 150 calls.
TEST_F(ZephyrSceneTest, TheTitleLogoRunsToItsEndAndTheIdleSmokeComesEvery150thCall)
{
    app::ZephyrSlotTitle title;
    title.objects().findObjects();
    EXPECT_EQ(title.logoState(), app::DisplayState::Absent);
    // Without a logo object the call reports false, so a mode can go on without waiting.
    EXPECT_FALSE(title.playLogo());

    ASSERT_TRUE(files.addSet(readFile(std::string(MS_SOURCE_DIR) + "/app/titles/zephyr/data/Zephyr_Slot_Adv.mset")));
    app::GameObjectManager& objects = *app::objectManager();
    startScenes(*app::sceneManager(), objects, [&](const std::function<bool()>& f) { return loadUntil(f); });
    app::GameScene* upper = app::sceneManager()->getOrCreate("SceneZPR_UpAdvertise");
    ASSERT_NE(upper, nullptr);
    // The scene may not have its object at the first poll, so the pointer is tested before it is
    // asked.
    ASSERT_TRUE(loadUntil([&] { return objects.find("ObjectZPR_Logo") && objects.find("ObjectZPR_Logo")->isReady(); }));
    // Starts the logo; playLogo needs it ready.
    upper->update();
    auto* logo = dynamic_cast<app::ObjectZPR_Logo*>(objects.find("ObjectZPR_Logo"));
    ASSERT_NE(logo, nullptr);
    title.objects().findObjects();
    ASSERT_TRUE(title.playLogo());
    EXPECT_TRUE(logo->isPlaying());
    EXPECT_EQ(title.logoState(), app::DisplayState::Running);
    // Ended must come from the animation reaching its end, so the logo is updated directly until
    // the state changes; the limit merely stops a logo that never ends.
    for (int f = 0; f < 100000 && title.logoState() == app::DisplayState::Running; ++f)
        logo->update();
    EXPECT_EQ(title.logoState(), app::DisplayState::Ended);
    title.stopLogo();
    EXPECT_FALSE(logo->isPlaying());

    auto* smoke = dynamic_cast<app::ObjectZPR_BackSmoke*>(objects.find("ObjectZPR_BackSmoke"));
    ASSERT_NE(smoke, nullptr);
    // 149 calls must leave the smoke idle; the next one is the 150th and sets it off.
    for (int call = 1; call < 150; ++call)
        title.playIdleSmoke();
    EXPECT_FALSE(smoke->isActive());
    title.playIdleSmoke();
    EXPECT_TRUE(smoke->isActive());
}

// Art still loading when the feature begins (a loaded machine): the odds displays come ready
// in the middle of a step whose animations they never played. The feature must still run on
// its frame counts to its end, not wait for an animation that never started.
TEST_F(ZephyrSceneTest, BonusFeatureEndsWhenItsDisplaysComeReadyMidStep)
{
    PresetGame game;
    ASSERT_TRUE(game.build());

    app::GameSceneManager& scenes = *app::sceneManager();
    app::GameObjectManager& objects = *app::objectManager();
    ASSERT_NE(scenes.getOrCreate("SceneZPR_Main"), nullptr);
    ASSERT_NE(scenes.getOrCreate("SceneZPR_UpMain"), nullptr);
    app::ModeZPR_DemoBonusFeature mode;
    ASSERT_TRUE(mode.load());
    mode.onStart();
    // No load is polled here, so the mode has to step on with displays that are not ready.
    for (int i = 0; i < 3; ++i)
        mode.update(); // the first bonus opens while nothing is loaded
    ASSERT_EQ(objects.find("ObjectZPR_BonusOdds")->state(), app::GameObject::kNew);
    // Loading finishes without a single mode update in between, so the displays turn ready between
    // two frames of the same step.
    ASSERT_TRUE(loadUntil([&] {
        for (const char* n : {"ObjectZPR_BonusOdds", "ObjectZPR_BigBonusOdds"})
            if (!objects.find(n)->isReady())
                return false;
        return true;
    }));
    int frames = 0;
    // Count is the value of lastRequest while no other mode has been asked for, so the loop ends
    // at the first request or after 6000 frames.
    for (; frames < 6000 && mode.lastRequest() == app::SlotMode::Count; ++frames)
        mode.update();
    // No scene is updated by the test itself, so the started state shows that the mode's own
    // updates ran the scene.
    EXPECT_EQ(objects.find("ObjectZPR_BonusOdds")->state(), app::GameObject::kStarted);
    EXPECT_EQ(mode.lastRequest(), app::SlotMode::Logo) << "after " << frames << " frames";
    ASSERT_TRUE(mode.unload());
}

// The logo sits on the upper advertisement's scene, which the logo mode updates with its own:
// a logo that was there and ready runs to its end and the mode goes on to the attract wait,
// never waiting for ever on an animation nothing advances.
TEST_F(ZephyrSceneTest, TheLogoModeRunsTheLogoToItsEndThenGoesToTheAttractWait)
{
    ASSERT_TRUE(files.addSet(readFile(std::string(MS_SOURCE_DIR) + "/app/titles/zephyr/data/Zephyr_Slot_Adv.mset")));
    app::GameObjectManager& objects = *app::objectManager();
    startScenes(*app::sceneManager(), objects, [&](const std::function<bool()>& f) { return loadUntil(f); });
    app::GameScene* upper = app::sceneManager()->getOrCreate("SceneZPR_UpAdvertise");
    ASSERT_NE(upper, nullptr);
    ASSERT_TRUE(loadUntil([&] { return objects.find("ObjectZPR_Logo") && objects.find("ObjectZPR_Logo")->isReady(); }));
    // The logo has to be started before the mode begins, as this test is about a logo that is
    // there and ready.
    upper->update();
    auto* logo = dynamic_cast<app::ObjectZPR_Logo*>(objects.find("ObjectZPR_Logo"));
    ASSERT_NE(logo, nullptr);

    app::ModeZPR_Logo mode;
    ASSERT_TRUE(mode.load());
    mode.onStart();
    mode.update();
    EXPECT_TRUE(logo->isPlaying());
    // Starts at 1 to count the update made above.
    int frames = 1;
    for (; frames < 20000 && mode.lastRequest() == app::SlotMode::Count; ++frames)
        mode.update();
    EXPECT_EQ(mode.lastRequest(), app::SlotMode::AdvertiseWait) << "after " << frames << " frames";
    // The mode must also stop the logo on its way out, not just ask for the next mode.
    EXPECT_FALSE(logo->isPlaying());
    ASSERT_TRUE(mode.unload());
}

// The warning mode over the cabinet's warning object, loaded but not yet started when the mode
// begins (the loading mode never updates its scene): the page for its 300 frames, then the maker
// logo to its end (130 frames), stopped and hidden.
TEST_F(ZephyrSceneTest, TheWarningModeShowsItsPageThenTheMakerLogoToItsEnd)
{
    // Creating the scene creates the warning object. The scene is not updated here, which is why
    // the object is loaded but not started below.
    ASSERT_NE(app::sceneManager()->getOrCreate("SceneWarning"), nullptr);
    auto* warning = dynamic_cast<app::ObjectWarning*>(app::objectManager()->find("ObjectWarning"));
    ASSERT_NE(warning, nullptr);
    ASSERT_TRUE(loadUntil([&] { return warning->isReady(); }));
    ASSERT_NE(warning->state(), app::GameObject::kStarted);

    app::ModeZPR_Warning mode;
    ASSERT_TRUE(mode.load());
    mode.onStart();
    // The page must be up as soon as the mode starts, before its first update.
    EXPECT_TRUE(warning->isPageShown());
    int updates = 0;
    // Counts the updates until the page is gone; 2000 is just the limit for a page that stays.
    for (; warning->isPageShown() && updates < 2000; ++updates)
        mode.update();
    EXPECT_EQ(updates, 301) << "the page's 300 frames, seen on the next";
    EXPECT_TRUE(shownBy(*warning->logo()).visible);
    // Counted afresh from the update that took the page away, in which the logo already became
    // visible.
    updates = 0;
    for (; shownBy(*warning->logo()).visible && updates < 2000; ++updates)
        mode.update();
    EXPECT_EQ(updates, 130);
    EXPECT_TRUE(warning->isLogoDone());
}

} // namespace
