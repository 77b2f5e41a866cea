// Nocturne's screen after a power cut: the double-up's choice and pick and the bonus games rebuilt from the stored game on freshly loaded objects.
#include "../../zephyr/tests/ZephyrScreenFixture.h"
#include "../../zephyr/tests/ZephyrGameRig.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/GameObjectManager.h"
#include "framework/GameScene.h"
#include "framework/GameSceneManager.h"
#include "framework/SlotLogic.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "nocturne/GameLogicNCT.h"
#include "nocturne/NocturneModes.h"
#include "nocturne/NocturneOperations.h"
#include "nocturne/NocturneSlotTitle.h"
#include "nocturne/ObjectNCT_Bonus12Balette.h"
#include "nocturne/ObjectNCT_BonusMachinegun.h"
#include "nocturne/ObjectNCT_BonusResult.h"
#include "nocturne/ObjectNCT_DupBackground.h"
#include "nocturne/ObjectNCT_DupPayTable.h"
#include "nocturne/ObjectNCT_SlotSymbol.h"
#include "nocturne/SlotDataNocturne.h"

namespace {

namespace nc = app::nct_common;

// Each test writes a game's state straight into the title's common backup block, calls cut() to
// rebuild the screen objects and the core from it, then builds a mode, loads it, starts it and
// steps it. The checks read the screen objects rather than the mode, so they show what the resumed
// mode put back. The order matters: state stored after cut() would miss the restore, and object
// pointers taken before it belong to the released scene. The core, the block and the object
// pointers are shared through the fixture.
class NocturneResumeTest : public zephyr_test::DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        // A skip inside the base SetUp returns from that function alone, so it has to be tested
        // again here before the rig is started.
        if (IsSkipped())
            return;
        for (const char* set : {"Main", "double_up", "Bonus_in", "Bonus_01", "Bonus_02", "Bonus_03", "Bonus_Intro",
                                "Result_Screen"})
            useTitleSet("nocturne", set);
        // A fatal assertion leaves just the helper it stands in; the wrapper makes a failure in
        // start() end SetUp too, before the pointers below are read.
        ASSERT_NO_FATAL_FAILURE(rig.start());
        // The cast is unchecked. It holds because the rig is constructed with Nocturne's own logic
        // hooks.
        core = static_cast<app::GameLogicNCT*>(rig.titleCore);
        app::BackupUserAppli* b = rig.backup.context->backup();
        // This points into the backup block itself, so a test's write through common is at once
        // part of the stored game.
        common = b->getBlock(app::titleBlockIndex(app::TitleNCT, app::TitleBlockCommon))->data();
        // The 1 and the 25 come back as the arguments of waysWin(1, 25) in storeWinningGame;
        // change them together.
        b->common()->setBetMode(1);
        b->common()->setLines(1);
        b->common()->setBet(25);
        ASSERT_NO_FATAL_FAILURE(loadMainScene(true));
    }
    void TearDown() override
    {
        // gtest runs TearDown even when SetUp skipped or failed, so stop() can be reached without
        // a completed start(). The rig goes down before the base fixture it was started on.
        rig.stop();
        DisplayTest::TearDown();
    }
    // The main scene with the objects read here loaded and, with `started`, started as the root
    // mode leaves them; else loaded only, as a restart leaves them under the warning page.
    void loadMainScene(bool started)
    {
        // Every call points the six members at the objects of this load, so a pointer copied out
        // before a second call is stale.
        loadScene("SceneNCT_Main", started, found("ObjectNCT_SlotSymbol", symbols),
                  found("ObjectNCT_DupBackground", board), found("ObjectNCT_DupPayTable", table),
                  found("ObjectNCT_BonusMachinegun", machinegun), found("ObjectNCT_Bonus12Balette", balette),
                  found("ObjectNCT_BonusResult", result));
    }
    // The power cut: the screen's objects built again and loaded (the resumed mode is the first
    // to run the scene), the core recomputed from the stored game.
    void cut()
    {
        // The release must succeed first, or the load that follows would not be building the
        // objects anew.
        ASSERT_TRUE(app::sceneManager()->release("SceneNCT_Main"));
        ASSERT_NO_FATAL_FAILURE(loadMainScene(false));
        // The title object is a temporary and dies with this statement, so what it restores has to
        // live in the core and the shared objects. core and common themselves are not fetched
        // again.
        app::NocturneSlotTitle().restoreLastGame();
    }
    // A stored main game that wins without the bonus, or (bonus) one with the bonus symbol on
    // every reel.
    void storeWinningGame(bool bonus = false)
    {
        app::SlotLogic& main = core->mainSlot();
        std::uint8_t stops[5] = {};
        if (bonus) {
            // Cells count row by row, five to a row, so reel 0 uses cell 0 (top row) and reels 1
            // to 4 use cells 6 to 9 (middle row). max() turns a negative "not found" into stop 0
            // instead of letting the byte cast wrap it; the trigger assertion below then reports
            // the miss.
            for (std::int32_t r = 0; r < 5; ++r)
                stops[r] = std::uint8_t(std::max(0, main.findStopForSymbol((r == 0 ? 0 : 5) + r, app::nocturne::kBonus, 0)));
            core->restoreMainSpin(stops);
            ASSERT_TRUE(core->isBonusTriggered(1));
        } else {
            bool found = false;
            // Each reel steps at its own rate, so the reels do not move in lockstep: t = 2 gives
            // 2, 74, 146, 218 and 290, each modulo its reel's length. The byte cast keeps the stop
            // intact for reels of up to 256 stops.
            for (std::uint32_t t = 0; t < 100000 && !found; ++t) {
                for (std::int32_t r = 0; r < 5; ++r)
                    stops[r] = std::uint8_t((t * (1u + 36u * std::uint32_t(r))) % std::uint32_t(main.reelLength(r)));
                core->restoreMainSpin(stops);
                // A win that also triggers the bonus is passed over. Leaving the loop on the first
                // match keeps the matching stops in the array.
                found = core->waysWin(1, 25) != 0 && !core->isBonusTriggered(1);
            }
            ASSERT_TRUE(found) << "no winning stops";
        }
        // Up to here the stops are just in the core; the resume needs them in the backup, one byte
        // per reel.
        std::memcpy(common + nc::MainStops, stops, 5);
    }
    // Writes the state before any try: stake and first stake equal, no turns, nothing kept and no
    // pick.
    void enterDoubleUp(std::uint32_t stake)
    {
        app::le::put32(common + nc::DupStake, stake);
        app::le::put32(common + nc::DupFirstStake, stake);
        app::le::put32(common + nc::DupTurns, 0);
        app::le::put32(common + nc::DupKept, 0);
        common[nc::DupPick] = 0;
    }
    // Clearing the triggers after each update makes a key press last for a single update.
    template <class M> void frames(M& mode, int n)
    {
        for (int f = 0; f < n; ++f) {
            mode.update();
            rig.panel.triggered.clear();
        }
    }
    // A null handle counts as not shown, so a missing object fails an EXPECT_TRUE instead of
    // crashing. A false result therefore does not tell hidden from absent.
    static bool shown(const glb::MicaHandle* h) { return h != nullptr && h->isVisible(); }

    zephyr_test::TitleRig rig{"nct-resume-", app::kGameNocturne, app::nocturneLogicHooks()};
    // core and common are borrowed from the rig and set once in SetUp; the six object pointers
    // below change with every scene load.
    app::GameLogicNCT* core = nullptr;
    std::uint8_t* common = nullptr;
    app::ObjectNCT_SlotSymbol* symbols = nullptr;
    app::ObjectNCT_DupBackground* board = nullptr;
    app::ObjectNCT_DupPayTable* table = nullptr;
    app::ObjectNCT_BonusMachinegun* machinegun = nullptr;
    app::ObjectNCT_Bonus12Balette* balette = nullptr;
    app::ObjectNCT_BonusResult* result = nullptr;
};

// A cut at the first double-up choice: the main game's win frames come back on its cells and the
// presentation goes on.
TEST_F(NocturneResumeTest, TheFirstChoiceShowsTheWinFramesAgain)
{
    ASSERT_NO_FATAL_FAILURE(storeWinningGame());
    ASSERT_NO_FATAL_FAILURE(enterDoubleUp(25));
    ASSERT_NO_FATAL_FAILURE(cut());
    app::ModeNCT_DupSelect choice;
    ASSERT_TRUE(choice.load());
    choice.onStart();
    frames(choice, 3);
    int framed = 0;
    // A cell counts when it is flagged as framed and its frame in the current colour is really
    // visible; the flag alone would not prove that anything is on screen.
    for (std::int32_t cell = 0; cell < 15; ++cell)
        framed += symbols->cellFrame(cell, symbols->frameColour()) && shown(symbols->frameHandle(cell, symbols->frameColour()));
    EXPECT_GT(framed, 0) << "the winning cells framed in the shown colour (" << symbols->frameColour() << ")";
    EXPECT_FALSE(board->isShown()) << "no double-up board before the first try";
    // Count stands for "no request yet": after three updates the choice is still open.
    EXPECT_EQ(choice.lastRequest(), app::SlotMode::Count);
}

// A cut in the pick: the BEAT THE DEALER board stands with its four numbers and the pay table
// for the stake, and the pick goes on to the reveal.
TEST_F(NocturneResumeTest, ThePickShowsTheDealersBoardAgain)
{
    ASSERT_NO_FATAL_FAILURE(storeWinningGame());
    ASSERT_NO_FATAL_FAILURE(enterDoubleUp(25));
    // The round is started before the cut, so the backup holds a double-up already under way.
    app::NocturneSlotTitle().startDoubleUpRound(false);
    ASSERT_NO_FATAL_FAILURE(cut());
    app::ModeNCT_DupPlayerSelect pick;
    ASSERT_TRUE(pick.load());
    pick.onStart();
    frames(pick, 3);
    EXPECT_TRUE(board->isShown());
    // The fields are read back rather than assumed, since the round start and the mode have run
    // since enterDoubleUp. Were they unchanged, the board would read 25, 25, 50 and 0.
    const std::uint32_t stake = app::le::get32(common + nc::DupStake);
    const std::uint32_t values[4] = {stake, app::le::get32(common + nc::DupFirstStake), 2 * stake,
                                     app::le::get32(common + nc::DupKept)};
    for (std::int32_t k = 0; k < 4; ++k)
        EXPECT_EQ(board->number(k)->targetValue(), values[k]) << "board number " << k;
    EXPECT_TRUE(table->isShown());
    // The press is put in again for each update that finds reel 0 idle, because the triggers are
    // cleared every time. The 400 updates bound the wait if no request comes.
    for (int f = 0; f < 400 && pick.lastRequest() == app::SlotMode::Count; ++f) {
        if (symbols->isReelIdle(0))
            rig.panel.triggered.insert(app::slot_input::Select2); // LEFT, once the dealer stands
        pick.update();
        rig.panel.triggered.clear();
    }
    EXPECT_EQ(pick.lastRequest(), app::SlotMode::DupStopSpin);
    EXPECT_TRUE(board->isShown());
}

// A cut in a bonus game or on its result: the mode's own screen stands again with every stored
// hit (or the result's figures), not the plain reels, and the game goes on from there.
TEST_F(NocturneResumeTest, EachBonusScreenComesBackWithItsStoredHits)
{
    // store runs before the cut and check after it. The lambdas capture the fixture, not the
    // object pointers, so check sees the objects cut() has just loaded.
    struct Case {
        const char* name;
        std::function<void()> store;
        std::function<std::unique_ptr<app::NocturneBonusMode>()> make;
        std::function<void()> check;
        std::int32_t key; // the input that plays on (0: none needed)
        // The mode expected by name; null accepts whichever way the mode leaves.
        const char* next;
    };
    const Case cases[] = {
        {"12 Balette with two targets shot",
         [&] {
             for (int i = 0; i < 12; ++i)
                 common[nc::BaletteEntries + i] = 7; // 100 each
             // The key of this case, ZoneTarget0 + 9, shoots this very target to finish the game.
             common[nc::BaletteEntries + 9] = 9;     // END
             common[nc::BaletteExtraTarget] = 0;
             common[nc::BonusIndex] = 2;
             // One bit per target: bits 1 and 5 give 34, the same two targets that the check below
             // looks for. Twelve targets need the 16-bit field.
             app::le::put16(common + nc::BaletteMask, (1u << 1) | (1u << 5));
         },
         [] { return std::make_unique<app::ModeNCT_Bonus12Balette>(); },
         [&] {
             for (std::int32_t t = 0; t < 12; ++t)
                 EXPECT_TRUE(shown(balette->zombie(t))) << "target " << t;
             for (std::int32_t t : {1, 5}) {
                 EXPECT_TRUE(shown(balette->smallNumber(t))) << "the shot target " << t << "'s value";
                 EXPECT_EQ(balette->smallNumber(t)->targetValue(), 100u);
             }
             EXPECT_FALSE(shown(balette->smallNumber(0)));
         },
         app::nct_input::ZoneTarget0 + 9, "ModeNCT_BonusResult"},
        {"Machinegun with the ones shot",
         [&] {
             const std::uint8_t digits[3] = {2, 7, 5};
             std::memcpy(common + nc::MachinegunDigits, digits, 3);
             // Bit 0 marks the ones, although the ones are the last of the three digits and
             // monitor 2: mask and digits run in opposite directions.
             common[nc::MachinegunMask] = 1;
             common[nc::MachinegunUnlock] = 0;
             common[nc::BonusIndex] = 2;
         },
         [] { return std::make_unique<app::ModeNCT_BonusMachinegun>(); },
         [&] {
             EXPECT_TRUE(shown(machinegun->monitor(1))) << "the tens";
             EXPECT_TRUE(shown(machinegun->monitor(2))) << "the ones";
             // Track 0 is not a digit: digit d is on track 1 + d, so the stored 5 shows as track
             // 6.
             EXPECT_EQ(machinegun->monitor(2)->currentTrack(), 1u + 5u) << "the ones show their 5";
         },
         app::slot_input::Select3, "ModeNCT_BonusResult"},
        {"the result",
         [&] {
             // Three different totals, so that swapped numbers would be caught: the screen lists
             // them in another order than they are stored here, 75, 150, 80, then 75 + 150 + 80 =
             // 305.
             app::le::put16(common + nc::ShotgunTotal, 80);
             app::le::put16(common + nc::MachinegunTotal, 75);
             app::le::put16(common + nc::BaletteTotal, 150);
         },
         [] { return std::make_unique<app::ModeNCT_BonusResult>(); },
         [&] {
             EXPECT_TRUE(shown(result->background()));
             EXPECT_EQ(result->number(0)->targetValue(), 75u) << "Machinegun";
             EXPECT_EQ(result->number(1)->targetValue(), 150u) << "12 Balette";
             EXPECT_EQ(result->number(2)->targetValue(), 80u) << "Shotgun";
             EXPECT_EQ(result->number(3)->targetValue(), 305u) << "their sum";
             EXPECT_TRUE(shown(result->number(3)));
             // The test does not work out the award's amount, so it asks just for one above zero.
             EXPECT_GT(result->award()->targetValue(), 0u);
         },
         app::slot_input::Start, nullptr},
    };
    // Stored once for all the cases, which relies on the stops lying below ExtraCard, where the
    // wipe in the loop begins.
    ASSERT_NO_FATAL_FAILURE(storeWinningGame(true));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the block from ExtraCard to its end, so that one case's hits do not show up in
        // the next.
        std::memset(common + nc::ExtraCard, 0, nc::kSize - nc::ExtraCard);
        c.store();
        ASSERT_NO_FATAL_FAILURE(cut());
        std::unique_ptr<app::NocturneBonusMode> mode = c.make();
        ASSERT_TRUE(mode->load());
        mode->onStart();
        // No key has been pressed yet, so what check sees comes from the stored game and not from
        // play.
        frames(*mode, 2);
        c.check();
        // A mode can leave in two ways, by naming the next mode or by requesting a SlotMode;
        // either one counts.
        const auto left = [&] { return mode->requestedMode() != nullptr || mode->lastRequest() != app::SlotMode::Count; };
        // The key goes down on updates 0, 200, 400 and so on, at most 15 times, which leaves the
        // animations time to run between presses.
        for (int f = 0; f < 3000 && !left(); ++f) {
            if (f % 200 == 0)
                rig.panel.triggered.insert(c.key);
            mode->update();
            rig.panel.triggered.clear();
        }
        ASSERT_TRUE(left()) << "the game goes on";
        if (c.next != nullptr) {
            EXPECT_STREQ(mode->requestedMode(), c.next);
        }
    }
}

} // namespace
