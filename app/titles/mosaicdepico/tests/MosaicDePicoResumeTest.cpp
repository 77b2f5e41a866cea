// MosaicDePico's screen after a power cut: the double-up's choice, pick and the free spins rebuilt from the stored game on freshly started objects.
#include "../../zephyr/tests/ZephyrScreenFixture.h"
#include "../../zephyr/tests/ZephyrGameRig.h"

#include <set>
#include <string>

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/GameObjectManager.h"
#include "framework/GameScene.h"
#include "framework/GameSceneManager.h"
#include "framework/SlotLogic.h"
#include "framework/slot/DoubleUpPays.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "mosaicdepico/GameLogicMSC.h"
#include "mosaicdepico/MosaicDePicoModes.h"
#include "mosaicdepico/MscForcedOutcome.h"
#include "mosaicdepico/ObjectMSC_Background.h"
#include "mosaicdepico/ObjectMSC_DupPayTable.h"
#include "mosaicdepico/ObjectMSC_DupTopFrame.h"
#include "mosaicdepico/ObjectMSC_FreeSpinFrame.h"
#include "mosaicdepico/ObjectMSC_HitList.h"
#include "mosaicdepico/ObjectMSC_ReelFrame.h"
#include "mosaicdepico/ObjectMSC_SlotSymbol.h"

namespace {

namespace mc = app::msc_common;
// The hit list's row banks of a focused group and of the others.
constexpr std::uint32_t kRowHighlighted = 6, kRowDimmed = 7;

class MosaicDePicoResumeTest : public zephyr_test::DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* set : {"main", "double_up", "free_spin", "pico_anime", "ANY_WIN_Indicator"})
            useTitleSet("mosaicdepico", set);
        ASSERT_NO_FATAL_FAILURE(rig.start());
        core = static_cast<app::GameLogicMSC*>(rig.titleCore);
        app::BackupUserAppli* b = rig.backup.context->backup();
        common = b->getBlock(app::titleBlockIndex(app::TitleMSC, app::TitleBlockCommon));
        ASSERT_NE(common, nullptr);
        b->common()->setBetMode(1);
        b->common()->setLines(8);
        b->common()->setBet(8);
        core->setBet(8);
        ASSERT_NO_FATAL_FAILURE(startMainScene());
    }
    void TearDown() override
    {
        rig.stop();
        DisplayTest::TearDown();
    }
    // The main scene with its objects loaded and, with `started`, started as the root mode leaves
    // it; else loaded only, as a restart leaves them under the warning page.
    void startMainScene(bool started = true)
    {
        loadScene("SceneMSC_Main", started, found("ObjectMSC_Background", back),
                  found("ObjectMSC_FreeSpinFrame", spinFrame), found("ObjectMSC_SlotSymbol", symbols),
                  found("ObjectMSC_ReelFrame", frame), found("ObjectMSC_DupTopFrame", top),
                  found("ObjectMSC_DupPayTable", odds), found("ObjectMSC_HitList", list));
    }
    // The power cut: every object of the screen built again and loaded (the resumed mode is the
    // first to run the scene), the core recomputed from the stored game.
    void cut()
    {
        ASSERT_TRUE(app::sceneManager()->release("SceneMSC_Main"));
        ASSERT_NO_FATAL_FAILURE(startMainScene(false));
        app::MosaicDePicoSlotTitle().restoreLastGame();
    }
    // A game of the forced kind, started and stored as the spin mode starts it.
    void playStoredGame(const char* kind)
    {
        ASSERT_TRUE(app::seekForcedGame(*core, kind)) << kind;
        app::MosaicDePicoSlotTitle().startGame();
    }
    // The game's win handed to the double-up, before any try.
    void enterDoubleUp()
    {
        const app::SlotLogic& e = core->mainEngine();
        const std::uint32_t win = 8 * (e.totalLineWin(1) + e.totalScatterWin(1));
        ASSERT_GT(win, 0u);
        setField(mc::MainWin, win);
        setField(mc::DupStake, win);
        setField(mc::DupFirstStake, win);
        setField(mc::DupRounds, 0);
        setField(mc::DupKept, 0);
        common->data()[mc::DupPick] = 0;
    }
    std::uint32_t field(std::uint32_t offset) const { return app::le::get32(common->data() + offset); }
    void setField(std::uint32_t offset, std::uint32_t v) { app::le::put32(common->data() + offset, v); }
    template <class M> void frames(M& mode, int n)
    {
        for (int f = 0; f < n && mode.lastRequest() == app::SlotMode::Count; ++f) {
            mode.update();
            rig.panel.triggered.clear();
        }
    }
    std::set<std::uint32_t> wonGroups() const
    {
        std::set<std::uint32_t> groups;
        const app::SlotLogic& e = core->mainEngine();
        for (std::int32_t g = 0; g < e.scatterGroupCount() && g < std::int32_t(app::ObjectMSC_HitList::kGroups); ++g)
            if (e.scatterWin(g, 1) != 0)
                groups.insert(std::uint32_t(g));
        return groups;
    }
    std::set<std::uint32_t> listedGroups() const
    {
        std::set<std::uint32_t> groups;
        for (std::uint32_t k = 0; k < list->listedCount(); ++k)
            groups.insert(list->listedRow(k));
        return groups;
    }
    // Every line drawn is one the game won (stopped lines hide).
    void expectOnlyWonLinesShown(const char* where) const
    {
        const app::SlotLogic& e = core->mainEngine();
        for (std::int32_t l = 0; l < app::ObjectMSC_ReelFrame::kLines; ++l)
            if (frame->isWinLineShown(l)) {
                EXPECT_NE(e.lineWin(l, 1), 0u) << where << ": line " << l << " drawn without a win";
            }
    }
    void expectNoLineShown(const char* where) const
    {
        for (std::int32_t l = 0; l < app::ObjectMSC_ReelFrame::kLines; ++l)
            EXPECT_FALSE(frame->isWinLineShown(l)) << where << ": line " << l;
    }
    void expectDoubleUpScreen(const char* where) const
    {
        EXPECT_TRUE(top->isTitleVisible()) << where;
        const std::uint32_t stake = field(mc::DupStake);
        const std::uint32_t values[4] = {stake, field(mc::DupFirstStake), 2 * stake, field(mc::DupKept)};
        for (std::uint32_t k = 0; k < 4; ++k) {
            EXPECT_TRUE(top->isPanelVisible(k)) << where << ": panel " << k;
            EXPECT_EQ(top->panelNumber(k)->targetValue(), values[k]) << where << ": panel " << k;
        }
        EXPECT_TRUE(odds->isOddsVisible()) << where;
        EXPECT_EQ(odds->oddsNumber(0)->targetValue(),
                  app::doubleUpRowPay(core->doubleUpEngine(), 0, stake)) << where;
    }

    zephyr_test::TitleRig rig{"msc-resume-", app::kGameMosaicDePico, app::mosaicDePicoLogicHooks()};
    app::GameLogicMSC* core = nullptr;
    app::BackupMemory* common = nullptr;
    app::ObjectMSC_Background* back = nullptr;
    app::ObjectMSC_FreeSpinFrame* spinFrame = nullptr;
    app::ObjectMSC_SlotSymbol* symbols = nullptr;
    app::ObjectMSC_ReelFrame* frame = nullptr;
    app::ObjectMSC_DupTopFrame* top = nullptr;
    app::ObjectMSC_DupPayTable* odds = nullptr;
    app::ObjectMSC_HitList* list = nullptr;
};

// A cut at the double-up's first choice: the main game's win comes back as the spin left it, the
// hit list's groups, the backdrop's ANY WIN and LINE WIN and the cells that pay lit over the
// darkened rest, and the choice goes on presenting it; no line the game did not win is drawn.
TEST_F(MosaicDePicoResumeTest, TheFirstChoiceShowsTheGamesWinAgain)
{
    ASSERT_NO_FATAL_FAILURE(playStoredGame("any 20"));
    const app::SlotLogic& e = core->mainEngine();
    ASSERT_FALSE(wonGroups().empty());
    ASSERT_NO_FATAL_FAILURE(enterDoubleUp());
    ASSERT_NO_FATAL_FAILURE(cut());

    app::ModeMSC_DupSelect choice;
    ASSERT_TRUE(choice.load());
    choice.onStart();
    frames(choice, 2);
    EXPECT_EQ(listedGroups(), wonGroups()) << "the hit list lists the game's groups";
    EXPECT_EQ(back->meterNumber(0)->targetValue(), 8 * e.totalScatterWin(1)) << "ANY WIN";
    EXPECT_EQ(back->meterNumber(1)->targetValue(), 8 * e.totalLineWin(1)) << "LINE WIN";
    EXPECT_TRUE(back->isMeterVisible());
    EXPECT_TRUE(frame->isDarkening()) << "the cells that do not pay are dimmed";
    expectOnlyWonLinesShown("the choice");
    // The presentation goes on: every group shown in turn (and the lines, if any), 90 frames each.
    std::set<std::uint32_t> focused;
    for (int f = 0; f < 90 * 8; ++f) {
        frames(choice, 1);
        for (std::uint32_t g : wonGroups()) {
            bool othersDimmed = true;
            for (std::uint32_t o : wonGroups())
                othersDimmed = othersDimmed && (o == g || list->labelBank(o) == kRowDimmed);
            if (list->labelBank(g) == kRowHighlighted && othersDimmed)
                focused.insert(g);
        }
        expectOnlyWonLinesShown("the presentation");
        if (HasFailure())
            break;
    }
    EXPECT_EQ(focused, wonGroups());
    EXPECT_EQ(choice.lastRequest(), app::SlotMode::Count) << "the choice still waits";
}

// A cut in the pick (the first try started): the double-up screen comes back standing, its title,
// the four credit panels with the stake, the game's win, twice the stake and the kept half, and
// the odds table for the stake; the main game's lines are gone and stay gone into the result.
TEST_F(MosaicDePicoResumeTest, ThePickShowsTheDoubleUpScreenAgain)
{
    ASSERT_NO_FATAL_FAILURE(playStoredGame("line 20"));
    ASSERT_NO_FATAL_FAILURE(enterDoubleUp());
    app::MosaicDePicoSlotTitle().startDoubleUpRound(false);
    ASSERT_EQ(field(mc::DupRounds), 1u);
    ASSERT_NO_FATAL_FAILURE(cut());

    app::ModeMSC_DupPlayerSelect pick;
    ASSERT_TRUE(pick.load());
    pick.onStart();
    frames(pick, 2);
    expectDoubleUpScreen("the pick");
    expectNoLineShown("the pick");
    for (int f = 0; f < 300 && pick.lastRequest() == app::SlotMode::Count; ++f) {
        if (symbols->isReelIdle(4))
            rig.panel.triggered.insert(app::slot_input::Select2); // LEFT, once the dealer stands
        pick.update();
        rig.panel.triggered.clear();
    }
    ASSERT_EQ(pick.lastRequest(), app::SlotMode::DupStopSpin);
    expectDoubleUpScreen("the pick made");

    app::ModeMSC_DupStopSpin reveal;
    ASSERT_TRUE(reveal.load());
    reveal.onStart();
    frames(reveal, 3000);
    ASSERT_NE(reveal.lastRequest(), app::SlotMode::Count);
    expectNoLineShown("after the reveal");
}

// A cut in the free spins (two played): the feature comes back on its window, the spins left,
// the ANY and line parts and the feature's total so far, over the free-spin backdrop with the
// linked cells' rainbows, and plays on to the total an uncut feature gives.
TEST_F(MosaicDePicoResumeTest, TheFreeSpinsComeBackOnTheirWindowAndEndAtTheUncutTotal)
{
    ASSERT_NO_FATAL_FAILURE(playStoredGame("feature"));
    ASSERT_TRUE(core->isFeatureTriggered());
    const app::SlotLogic& e = core->mainEngine();
    setField(mc::MainWin, 8 * (e.totalLineWin(1) + e.totalScatterWin(1)));
    const auto play = [&](app::ModeMSC_FreeSpinFeature& mode) {
        for (int f = 0; f < 20000 && mode.lastRequest() == app::SlotMode::Count; ++f) {
            rig.panel.triggered.insert(app::slot_input::Start); // every wait and count hurried
            mode.update();
            rig.panel.triggered.clear();
        }
    };
    std::uint32_t uncut = 0;
    {
        app::ModeMSC_FreeSpinFeature feature;
        ASSERT_TRUE(feature.load());
        feature.onStart();
        play(feature);
        ASSERT_NE(feature.lastRequest(), app::SlotMode::Count);
        uncut = feature.featureTotal();
    }
    ASSERT_GT(common->data()[mc::FreeSpins], 2u);
    common->data()[mc::FreeSpins] = 2; // the cut: two spins played and stored
    ASSERT_NO_FATAL_FAILURE(cut());
    std::uint8_t linked[9] = {};
    core->getLinkedFlags(linked);
    const std::uint32_t left = core->freeSpinsLeft(), won = core->freeSpinWin();
    ASSERT_GT(left, 0u);

    app::ModeMSC_FreeSpinFeature feature;
    ASSERT_TRUE(feature.load());
    feature.onStart();
    frames(feature, 1);
    EXPECT_TRUE(spinFrame->isWindowVisible()) << "the free-spin window";
    for (std::int32_t k = 0; k < app::ObjectMSC_FreeSpinFrame::kCounters; ++k)
        EXPECT_TRUE(spinFrame->counter(k)->isVisible()) << "counter " << k;
    EXPECT_EQ(spinFrame->counter(0)->targetValue(), left) << "the spins left";
    EXPECT_EQ(spinFrame->counter(3)->targetValue(), won) << "TOTAL WIN";
    EXPECT_TRUE(back->isLayerVisible(1)) << "the free-spin backdrop";
    EXPECT_FALSE(back->isMeterVisible()) << "the win meter gives way to the window";
    int linkedCells = 0;
    for (std::int32_t c = 0; c < 9; ++c) {
        linkedCells += linked[c] == 1;
        EXPECT_EQ(frame->isCellRainbowShown(c), linked[c] == 1) << "cell " << c;
    }
    EXPECT_GE(linkedCells, 3) << "the maracas that opened the feature stay linked";
    play(feature);
    ASSERT_NE(feature.lastRequest(), app::SlotMode::Count);
    EXPECT_EQ(feature.featureTotal(), uncut);
}

} // namespace
