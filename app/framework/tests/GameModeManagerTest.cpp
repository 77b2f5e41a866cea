// The mode manager over the path table: changes, notices, prepared modes, overlays, readiness and the resume id.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "framework/GameEvent.h"
#include "framework/GameEventManager.h"
#include "framework/GameModeManager.h"
#include "framework/ModePathTable.h"

namespace {

using fwtest::modeLog;
using fwtest::RecordingConstructor;
using Lines = std::vector<std::string>;

// Writes into the same log as the recording modes, so the order of event and mode calls can be
// checked in one list.
class LogEvent final : public app::GameEvent {
public:
    const char* getName() const override { return "TestEvent"; }
    bool onStart() override
    {
        modeLog().add("TestEvent.start");
        return true;
    }
    bool onStop() override
    {
        modeLog().add("TestEvent.stop");
        return true;
    }
};

// Ten modes are replaced by recording ones; the others, ModeBoot among them, remain the real
// classes and leave no lines in the log.
class Modes : public fwtest::Framework {
protected:
    void SetUp() override
    {
        // Runs first because it creates the factory maps and the mode manager that the lines below
        // use.
        Framework::SetUp();
        // The log is a static shared by all tests, so lines and the ready answer left by an
        // earlier one are cleared here.
        modeLog().take();
        modeLog().readyAnswer = true;
        for (const char* name :
             {"ModeError", "ModeSystemMenu", "ModeInitialize", "ModeZPR_GameRoot", "ModeZPR_Loading", "ModeZPR_Logo",
              "ModeZPR_BetStartRecept", "ModeZPR_SlotSpin", "ModeDCP_GameRoot", "ModeDCP_GamePlaying"}) {
            // The map takes a bare pointer, so the fixture owns the constructors. They are members
            // and therefore outlive TearDown, which destroys the maps.
            _constructors.push_back(std::make_unique<RecordingConstructor>(name));
            app::ModeFactoryMap::getInstance()->add(name, _constructors.back().get());
        }
        app::EventFactoryMap::getInstance()->add("TestEvent", &_event);
        mm = app::modeManager();
    }

    void TearDown() override
    {
        // Destroying the managers may still delete recorded modes, which write their lines; the
        // log is emptied only after that.
        Framework::TearDown();
        modeLog().take();
    }

    // The stack's names, root first.
    Lines stack() const
    {
        Lines names;
        for (std::size_t d = 0; d < mm->stackSize(); ++d)
            names.emplace_back(mm->modeAt(d)->getName());
        return names;
    }

    // Brings the stack to a leaf at once through changeTo, without a request or an update, and
    // throws away the lines this wrote. What a test reads afterwards comes from its own steps
    // alone.
    void stackUp(std::string_view leaf)
    {
        mm->changeTo(leaf);
        modeLog().take();
    }

    // Borrowed from the screen's tables: valid from SetUp until TearDown destroys the screen
    // managers.
    app::GameModeManager* mm = nullptr;
    std::vector<std::unique_ptr<RecordingConstructor>> _constructors;
    app::EventFactoryMap::Constructor<LogEvent> _event;
};

TEST_F(Modes, PathTableQueries)
{
    // Id 89 still has a row while 90 is the first without one, which gives the invalid name
    // instead of reading past the table.
    EXPECT_STREQ(mm->leafModeName(90), "ModeInvalid");
    EXPECT_STREQ(mm->leafModeName(6), "ModeZPR_GameRoot");
    EXPECT_STREQ(mm->leafModeName(0), "ModeBoot");
    EXPECT_STREQ(mm->leafModeName(14), "ModeZPR_SlotSpin");
    EXPECT_STREQ(mm->leafModeName(89), "ModeDCP_Demo");

    EXPECT_EQ(mm->modeIdOf("ModeZPR_GameRoot"), 6u);
    EXPECT_EQ(mm->modeIdOf("ModeZPR_SlotSpin"), 14u);
    EXPECT_EQ(mm->modeIdOf("ModeDCP_RidePlaying"), 86u);
    // The answer for an unknown name is 0, which is also the row of ModeBoot, so a caller cannot
    // tell the two apart by the id.
    EXPECT_EQ(mm->modeIdOf("ModeTest"), 0u); // registered, but no row ends with it
    EXPECT_EQ(mm->modeIdOf("modezpr_slotspin"), 0u);

    // The path runs from the root down to the mode itself, and the remaining columns hold the
    // invalid name. A mode without a row gets that name from column 0 on.
    EXPECT_STREQ(mm->pathEntry("ModeZPR_SlotSpin", 0), "ModeZPR_GameRoot");
    EXPECT_STREQ(mm->pathEntry("ModeZPR_SlotSpin", 1), "ModeZPR_SlotSpin");
    EXPECT_STREQ(mm->pathEntry("ModeZPR_SlotSpin", 2), "ModeInvalid");
    EXPECT_STREQ(mm->pathEntry("ModeZPR_SlotSpin", 4), "ModeInvalid");
    EXPECT_STREQ(mm->pathEntry("ModeTest", 0), "ModeInvalid");
    // With an empty stack the manager answers with this fixed name rather than null.
    EXPECT_STREQ(mm->currentModeName(), "dummy");

    // Every title block's first row is its root alone, the others root plus one child.
    for (std::uint32_t first : {6u, 22u, 44u, 59u, 72u})
        EXPECT_STREQ(app::ModePathTable[first][1], "ModeInvalid") << first;
    // With column 2 empty in every row, a stack made from the table is at most two modes deep.
    for (std::uint32_t id = 0; id < app::kModePathRows; ++id)
        EXPECT_STREQ(app::ModePathTable[id][2], "ModeInvalid") << id;
}

TEST_F(Modes, InPlayModesAndResumeNamesByTitle)
{
    // Zephyr (title 0, taken at init).
    EXPECT_TRUE(mm->isInPlay(14));
    EXPECT_FALSE(mm->isInPlay(7)); // logo
    EXPECT_FALSE(mm->isInPlay(30)); // another title's spin
    // An id in play resumes at its own mode; any other id, including 200, which has no row,
    // resumes at the title's advertise wait.
    EXPECT_STREQ(mm->resumeModeName(14), "ModeZPR_SlotSpin");
    EXPECT_STREQ(mm->resumeModeName(7), "ModeZPR_AdvertiseWait");
    EXPECT_STREQ(mm->resumeModeName(0), "ModeZPR_AdvertiseWait");
    EXPECT_STREQ(mm->resumeModeName(200), "ModeZPR_AdvertiseWait");

    struct Case {
        std::uint32_t title, inPlay, notInPlay;
        const char* advertiseWait;
    };
    for (Case c : {Case{1, 35, 38, "ModeNCT_AdvertiseWait"}, Case{2, 54, 45, "ModeMSC_AdvertiseWait"},
                   Case{3, 66, 69, "ModeRGN_AdvertiseWait"}, Case{4, 76, 89, "ModeDCP_AdvertiseWait"}}) {
        // The manager takes the title at init, so changing the backup has no effect on the lists
        // until init runs again.
        backup.title = c.title;
        ASSERT_TRUE(mm->init());
        EXPECT_TRUE(mm->isInPlay(c.inPlay)) << c.title;
        EXPECT_FALSE(mm->isInPlay(c.notInPlay)) << c.title;
        EXPECT_STREQ(mm->resumeModeName(c.notInPlay), c.advertiseWait);
    }
    backup.title = 5; // no title: no lists
    ASSERT_TRUE(mm->init());
    EXPECT_FALSE(mm->isInPlay(14));
    EXPECT_STREQ(mm->resumeModeName(14), "ModeInvalid");
}

TEST_F(Modes, FromInitializeTheLoadingModeComesWithItsRoot)
{
    stackUp("ModeInitialize");
    mm->requestMode("ModeZPR_Loading");
    EXPECT_EQ(stack(), (Lines{"ModeInitialize"})); // applied at the next update
    mm->update();
    EXPECT_EQ(stack(), (Lines{"ModeZPR_GameRoot", "ModeZPR_Loading"}));
    // The old stack is unloaded and deleted before anything new is loaded. The new root is loaded
    // first and told of its child before the child loads; ModeInitialize had no parent, so no pop
    // is logged.
    EXPECT_EQ(modeLog().take(), (Lines{"ModeInitialize.unload", "ModeInitialize.delete", "ModeZPR_GameRoot.load",
                                       "ModeZPR_GameRoot.push(ModeZPR_Loading)", "ModeZPR_Loading.load"}));
    EXPECT_STREQ(mm->currentModeName(), "ModeZPR_Loading");
}

TEST_F(Modes, RequestingTheCurrentLeafRestartsIt)
{
    stackUp("ModeZPR_SlotSpin");
    // Kept to compare addresses afterwards: the names alone would not show a root that had been
    // deleted and made again.
    app::GameMode* root = mm->modeAt(0);
    mm->requestMode("ModeZPR_SlotSpin");
    mm->update();
    EXPECT_EQ(stack(), (Lines{"ModeZPR_GameRoot", "ModeZPR_SlotSpin"}));
    EXPECT_EQ(mm->modeAt(0), root);
    // Asking for the current leaf is not ignored: it is torn down and built again. The root hears
    // of the pop only after the child has been deleted, so onChildPop has just the name to go by.
    EXPECT_EQ(modeLog().take(),
              (Lines{"ModeZPR_SlotSpin.unload", "ModeZPR_SlotSpin.delete", "ModeZPR_GameRoot.pop(ModeZPR_SlotSpin)",
                     "ModeZPR_GameRoot.push(ModeZPR_SlotSpin)", "ModeZPR_SlotSpin.load"}));
}

TEST_F(Modes, ASiblingReplacesOnlyTheChildAndTheRootPopsIt)
{
    stackUp("ModeZPR_BetStartRecept");
    app::GameMode* root = mm->modeAt(0);
    mm->requestMode("ModeZPR_SlotSpin");
    mm->update();
    EXPECT_EQ(stack(), (Lines{"ModeZPR_GameRoot", "ModeZPR_SlotSpin"}));
    EXPECT_EQ(mm->modeAt(0), root);
    EXPECT_EQ(modeLog().take(), (Lines{"ModeZPR_BetStartRecept.unload", "ModeZPR_BetStartRecept.delete",
                                       "ModeZPR_GameRoot.pop(ModeZPR_BetStartRecept)",
                                       "ModeZPR_GameRoot.push(ModeZPR_SlotSpin)", "ModeZPR_SlotSpin.load"}));

    // A request for the root itself pops the child and stops there. Unlike a request for the
    // current leaf, it does not restart the mode, as the unchanged pointer shows.
    mm->requestMode("ModeZPR_GameRoot");
    mm->update();
    EXPECT_EQ(stack(), (Lines{"ModeZPR_GameRoot"}));
    EXPECT_EQ(mm->modeAt(0), root);
}

TEST_F(Modes, PoppedModesStopTheirEventsAndStartedModesStartThem)
{
    stackUp("ModeZPR_SlotSpin");
    mm->top()->addEvent(app::eventManager()->getOrCreate("TestEvent"));
    ASSERT_TRUE(mm->isReady());
    // isReady does the starting: modes from the root up, and the leaf's event after the leaf, so
    // the event begins on a started mode.
    EXPECT_EQ(modeLog().take(), (Lines{"ModeZPR_GameRoot.start", "ModeZPR_SlotSpin.start", "TestEvent.start"}));

    mm->requestMode("ModeZPR_BetStartRecept");
    mm->update();
    Lines log = modeLog().take();
    ASSERT_GE(log.size(), 2u);
    // The event stops before its mode is unloaded, so onStop still runs while what the mode loaded
    // is there. Only these first two lines matter; the rest of the change is checked elsewhere.
    EXPECT_EQ(log[0], "TestEvent.stop");
    EXPECT_EQ(log[1], "ModeZPR_SlotSpin.unload");
}

TEST_F(Modes, TheScreenStartsOnceWhenEveryModeIsReady)
{
    stackUp("ModeZPR_SlotSpin");
    // One flag answers for all recording modes, so here none is ready, and no mode may start until
    // all are.
    modeLog().readyAnswer = false;
    EXPECT_FALSE(mm->isReady());
    EXPECT_TRUE(modeLog().take().empty());
    modeLog().readyAnswer = true;
    EXPECT_TRUE(mm->isReady());
    EXPECT_EQ(modeLog().take(), (Lines{"ModeZPR_GameRoot.start", "ModeZPR_SlotSpin.start"}));
    EXPECT_TRUE(mm->isReady());
    // Asking again after the start answers true without starting anything twice, so isReady can be
    // called every frame.
    EXPECT_TRUE(modeLog().take().empty());

    // A change clears readiness; the root, started already, is not started again.
    mm->requestMode("ModeZPR_BetStartRecept");
    mm->update();
    modeLog().take();
    EXPECT_TRUE(mm->isReady());
    // Only the new child starts. The root kept its started state through the change, although the
    // stack as a whole had to become ready again.
    EXPECT_EQ(modeLog().take(), (Lines{"ModeZPR_BetStartRecept.start"}));
}

TEST_F(Modes, BootTakesThePreparedInitializeModeInsteadOfMakingAnother)
{
    // On an empty stack this puts ModeBoot up and prepares ModeInitialize in advance, which is the
    // one pending mode and the only load in the log.
    mm->ensureBootMode();
    EXPECT_EQ(stack(), (Lines{"ModeBoot"}));
    EXPECT_EQ(mm->pendingCount(), 1u);
    EXPECT_EQ(modeLog().take(), (Lines{"ModeInitialize.load"}));
    mm->ensureBootMode(); // not empty: nothing
    EXPECT_EQ(mm->stackSize(), 1u);

    EXPECT_TRUE(mm->isPreparedReady());
    mm->requestMode("ModeInitialize");
    // The change finds the pending mode by its name and moves it onto the stack, which takes
    // pendingCount from 1 to 0.
    mm->update();
    EXPECT_EQ(stack(), (Lines{"ModeInitialize"}));
    EXPECT_EQ(mm->pendingCount(), 0u);
    EXPECT_TRUE(modeLog().take().empty()); // no second load, nothing deleted
}

TEST_F(Modes, PreparingSkipsTheSharedPathAndAnUnusedPreparationIsFreed)
{
    stackUp("ModeZPR_BetStartRecept");
    mm->prepareMode("ModeZPR_SlotSpin");
    // The path to the spin has two modes, but its root is already on the stack, so only the spin
    // itself is made ahead.
    EXPECT_EQ(mm->pendingCount(), 1u);
    EXPECT_EQ(modeLog().take(), (Lines{"ModeZPR_SlotSpin.load"}));
    // The same flag now answers for the prepared spin: isPreparedReady asks the pending modes and
    // not just whether there are any.
    modeLog().readyAnswer = false;
    EXPECT_FALSE(mm->isPreparedReady());
    modeLog().readyAnswer = true;
    EXPECT_TRUE(mm->isPreparedReady());

    mm->requestMode("ModeZPR_Logo");
    mm->update();
    EXPECT_EQ(mm->pendingCount(), 0u);
    Lines log = modeLog().take();
    // The prepared spin is unloaded and deleted before the logo is made.
    auto at = [&](const char* line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
    // A line that is absent gets the index log.size(), so a missing unload or delete fails these
    // checks as well as a late one.
    EXPECT_LT(at("ModeZPR_SlotSpin.unload"), at("ModeZPR_Logo.load"));
    EXPECT_LT(at("ModeZPR_SlotSpin.delete"), at("ModeZPR_Logo.load"));
}

TEST_F(Modes, InPlayRequestsStoreTheResumeId)
{
    stackUp("ModeZPR_BetStartRecept");
    mm->requestMode("ModeZPR_SlotSpin");
    // The id is stored by the request itself; no update has run yet. ModeZPR_SlotSpin is row 14,
    // one of the rows in play.
    EXPECT_EQ(backup.resumeId, 14u);
    EXPECT_EQ(backup.writes, 1);
    mm->requestMode("ModeZPR_Logo");
    // The logo is not in play, so the id of the last mode in play stays as it was and nothing is
    // written.
    EXPECT_EQ(backup.resumeId, 14u);
    EXPECT_EQ(backup.writes, 1);
}

TEST_F(Modes, ARequestWhileAnOverlayIsOpenIsDropped)
{
    stackUp("ModeZPR_BetStartRecept");
    // The argument chooses the moment: false leaves the opening to the next update, true opens the
    // overlay within the call.
    mm->setErrorRequested(false);
    EXPECT_EQ(mm->errorOverlay(), nullptr); // opens at the next update
    mm->update();
    ASSERT_NE(mm->errorOverlay(), nullptr);
    // The top of the stack is told of the overlay as if it were a child, before the overlay loads.
    // The overlay itself never joins the stack, so stack() below does not list it.
    EXPECT_EQ(modeLog().take(), (Lines{"ModeZPR_BetStartRecept.push(ModeError)", "ModeError.load"}));

    mm->requestMode("ModeZPR_SlotSpin");
    mm->update();
    EXPECT_EQ(stack(), (Lines{"ModeZPR_GameRoot", "ModeZPR_BetStartRecept"}));

    mm->clearErrorRequested(false);
    mm->update();
    EXPECT_EQ(mm->errorOverlay(), nullptr);
    // For an overlay the pop notice comes before the unload and delete, the reverse of a change on
    // the stack, where the parent is told last.
    EXPECT_EQ(modeLog().take(), (Lines{"ModeZPR_BetStartRecept.pop(ModeError)", "ModeError.unload", "ModeError.delete"}));
    mm->update(); // the dropped request does not come back
    EXPECT_EQ(stack(), (Lines{"ModeZPR_GameRoot", "ModeZPR_BetStartRecept"}));

    // Opened at once in the same frame as the request: dropped too.
    mm->requestMode("ModeZPR_SlotSpin");
    mm->setSystemMenuRequested(true);
    // The menu is already open when this update looks at the request, so the request is discarded
    // although it was made first.
    mm->update();
    EXPECT_EQ(stack(), (Lines{"ModeZPR_GameRoot", "ModeZPR_BetStartRecept"}));
    EXPECT_TRUE(mm->isSystemMenuRequested());

    // The overlays' own names are never changes of the stack.
    mm->clearSystemMenuRequested(true);
    mm->requestMode("ModeError");
    mm->update();
    // Both the stack and the overlay slot are checked: the name neither pushes a mode nor opens
    // the overlay, which goes only through setErrorRequested.
    EXPECT_EQ(stack(), (Lines{"ModeZPR_GameRoot", "ModeZPR_BetStartRecept"}));
    EXPECT_EQ(mm->errorOverlay(), nullptr);
}

TEST_F(Modes, OnlyTheSystemMenuRunsOverTheErrorOverlay)
{
    stackUp("ModeZPR_SlotSpin");
    mm->setSystemMenuRequested(true);
    mm->setErrorRequested(true);
    // Only the first overlay is announced to the top. The error opens over the menu, so it loads
    // without a second push line.
    EXPECT_EQ(modeLog().take(), (Lines{"ModeZPR_SlotSpin.push(ModeSystemMenu)", "ModeSystemMenu.load", "ModeError.load"}));

    ASSERT_TRUE(mm->isReady());
    // Overlays start before the stack, the error first and then the menu; the stack follows from
    // its root to its leaf.
    EXPECT_EQ(modeLog().take(),
              (Lines{"ModeError.start", "ModeSystemMenu.start", "ModeZPR_GameRoot.start", "ModeZPR_SlotSpin.start"}));
    mm->updateActive();
    mm->drawActive();
    // With both open, the menu alone is updated and drawn, and neither the error nor the stack
    // gets a call.
    EXPECT_EQ(modeLog().take(), (Lines{"ModeSystemMenu.update", "ModeSystemMenu.draw"}));

    // Closing the menu under an open error tells the top nothing.
    mm->clearSystemMenuRequested(true);
    EXPECT_EQ(modeLog().take(), (Lines{"ModeSystemMenu.unload", "ModeSystemMenu.delete"}));
    mm->updateActive();
    mm->drawActive();
    // Under the error alone the top mode stands still but is still drawn, after the error's own
    // draw. The root gets neither call.
    EXPECT_EQ(modeLog().take(), (Lines{"ModeError.update", "ModeError.draw", "ModeZPR_SlotSpin.draw"}));
    mm->clearErrorRequested(true);
    // With this the last overlay closes, so now the top is told, and it is told of the error
    // although the push it saw named the menu.
    EXPECT_EQ(modeLog().take(), (Lines{"ModeZPR_SlotSpin.pop(ModeError)", "ModeError.unload", "ModeError.delete"}));
    mm->updateActive();
    // With no overlay left updateActive reaches the top of the stack again, and only the top.
    EXPECT_EQ(modeLog().take(), (Lines{"ModeZPR_SlotSpin.update"}));
}

TEST_F(Modes, ReleaseAllGoesOverlaysFirstThenTheStackTopDown)
{
    stackUp("ModeZPR_SlotSpin");
    mm->setErrorRequested(true);
    mm->setSystemMenuRequested(true);
    // Attached but never started, since isReady is not called in this test; accordingly the list
    // below has no stop line for it.
    mm->top()->addEvent(app::eventManager()->getOrCreate("TestEvent"));
    mm->prepareMode("ModeZPR_Logo");
    modeLog().take();
    mm->releaseAll();
    // The overlays go first, the error before the menu, then the stack from leaf to root, and last
    // the prepared logo. Here no mode is sent a pop notice, unlike in a change.
    EXPECT_EQ(modeLog().take(),
              (Lines{"ModeError.unload", "ModeError.delete", "ModeSystemMenu.unload", "ModeSystemMenu.delete",
                     "ModeZPR_SlotSpin.unload", "ModeZPR_SlotSpin.delete", "ModeZPR_GameRoot.unload",
                     "ModeZPR_GameRoot.delete", "ModeZPR_Logo.unload", "ModeZPR_Logo.delete"}));
    EXPECT_EQ(mm->stackSize(), 0u);
}

// Rows 85 and 86 name two Deca poker modes that no class creates.
TEST_F(Modes, ARowWhoseModeCannotBeCreatedIsRefusedWithAReport)
{
    backup.title = 4;
    // Needed for the new title to count: the fixture's manager was set up for title 0, whose lists
    // hold no Deca poker rows.
    ASSERT_TRUE(mm->init());
    stackUp("ModeDCP_GamePlaying");
    // Counts from zero here, so that only the refused requests below could raise it.
    backup.writes = 0;

    for (const char* name : {"ModeDCP_RideSelect", "ModeDCP_RidePlaying"}) {
        fwtest::reports().clear();
        mm->requestMode(name);
        mm->update();
        EXPECT_EQ(stack(), (Lines{"ModeDCP_GameRoot", "ModeDCP_GamePlaying"})) << name;
        EXPECT_EQ(backup.writes, 0) << name; // never becomes the resume point
        // Request and update together report once; a refused request must not be tried and
        // reported again by the update.
        ASSERT_EQ(fwtest::reports().size(), 1u) << name;
        EXPECT_NE(fwtest::reports()[0].find(name), std::string::npos);

        fwtest::reports().clear();
        mm->changeTo(name); // the change itself checks before it pops
        EXPECT_EQ(stack(), (Lines{"ModeDCP_GameRoot", "ModeDCP_GamePlaying"})) << name;
        mm->prepareMode(name);
        EXPECT_EQ(mm->pendingCount(), 0u);
        // One report from changeTo and one from prepareMode, each of which refuses the name for
        // itself.
        EXPECT_EQ(fwtest::reports().size(), 2u);
    }
    EXPECT_TRUE(modeLog().take().empty()); // nothing popped, nothing told

    // A stored resume id of either row resumes at the advertise wait.
    EXPECT_STREQ(mm->resumeModeName(85), "ModeDCP_AdvertiseWait");
    EXPECT_STREQ(mm->resumeModeName(86), "ModeDCP_AdvertiseWait");
    // Row 80 is in play and its mode can be created, so it still resumes at itself; the fallback
    // above applies to the two rows alone.
    EXPECT_STREQ(mm->resumeModeName(80), "ModeDCP_GamePlaying");
}

TEST_F(Modes, ANameWithoutARowLeavesTheStack)
{
    stackUp("ModeZPR_SlotSpin");
    mm->requestMode("ModeTest");
    mm->update();
    EXPECT_EQ(stack(), (Lines{"ModeZPR_GameRoot", "ModeZPR_SlotSpin"}));
    // ModeTest is registered, so creating it would work; it is refused because no row of the table
    // tells where it belongs.
    EXPECT_EQ(fwtest::reports().size(), 1u);
}

// A mode of the real constructor kind (built in a block the manager keeps), with state that a
// visit changes and a fresh one starts without.
template <int N> class KeptMode final : public app::GameMode {
public:
    static constexpr const char* kName = N == 0 ? "ModeZPR_BetStartRecept" : "ModeZPR_SlotSpin";
    // Marks the construction itself. This class counts its loads instead of logging them, so the
    // log shows only when objects come and go.
    KeptMode() { modeLog().add(std::string(kName) + ".new"); }
    ~KeptMode() override { modeLog().add(std::string(kName) + ".delete"); }
    const char* getName() const override { return kName; }
    bool isName(std::string_view name) const override { return name == kName; }
    bool load() override
    {
        // Tells a new object from a reused one: a fresh mode reads 1 after its load, one that was
        // loaded again without being rebuilt would read 2.
        ++loads;
        return true;
    }
    void update() override { step += 5; }

    int loads = 0, step = 1;
    char room[N == 0 ? 8 : 200] = {}; // two sizes: a block serves only its own size
};

TEST_F(Modes, AModeEnteredAgainIsBuiltFreshInTheBlockItLeft)
{
    app::ModeFactoryMap::Constructor<KeptMode<0>> bet;
    app::ModeFactoryMap::Constructor<KeptMode<1>> spin;
    // Takes the place of the recording constructor that SetUp registered under the same name, so
    // the manager now meets the map's own constructor kind.
    app::ModeFactoryMap::getInstance()->add(KeptMode<0>::kName, &bet);
    app::ModeFactoryMap::getInstance()->add(KeptMode<1>::kName, &spin);
    stackUp("ModeZPR_BetStartRecept");
    auto* first = dynamic_cast<KeptMode<0>*>(mm->top());
    ASSERT_NE(first, nullptr);
    mm->top()->update();
    ASSERT_TRUE(mm->isReady());
    // Starts at 1 and gains 5 from the one update, a value that would show if the mode's old state
    // survived until the next visit.
    EXPECT_EQ(first->step, 6);
    EXPECT_EQ(first->startState(), app::GameMode::kStarted);
    modeLog().take();

    mm->changeTo("ModeZPR_SlotSpin");
    // The old mode is deleted before the new one is constructed, so its block is already free when
    // the spin asks for one.
    EXPECT_EQ(modeLog().take(), (Lines{"ModeZPR_BetStartRecept.delete", "ModeZPR_GameRoot.pop(ModeZPR_BetStartRecept)",
                                       "ModeZPR_GameRoot.push(ModeZPR_SlotSpin)", "ModeZPR_SlotSpin.new"}));
    EXPECT_EQ(mm->spareBlockCount(), 1u); // the spin's size differs: it took a block of its own
    mm->changeTo("ModeZPR_BetStartRecept");
    auto* again = dynamic_cast<KeptMode<0>*>(mm->top());
    ASSERT_NE(again, nullptr);
    // Only the address is compared, as the first object has long been deleted. Equal addresses
    // show that the block was used again, and the checks below that the object in it is new.
    EXPECT_EQ(static_cast<void*>(again), static_cast<void*>(first));
    EXPECT_EQ(again->loads, 1);
    EXPECT_EQ(again->step, 1);
    // The start state is fresh too, so the mode will be started again the next time everything is
    // ready, although its predecessor had been started.
    EXPECT_EQ(again->startState(), app::GameMode::kNew);
    EXPECT_TRUE(again->scenes().empty());
    EXPECT_EQ(mm->spareBlockCount(), 1u); // the spin's, kept for its next visit
    // Empties the stack while the two local constructors still exist; the fixture's TearDown runs
    // only after they are gone.
    mm->releaseAll();
}

TEST_F(Modes, AReleasedEventIsBuiltFreshWhereItWas)
{
    app::GameEventManager& events = *app::eventManager();
    app::GameEvent* first = events.getOrCreate("TestEvent");
    ASSERT_NE(first, nullptr);
    // Any value other than 0 would do: it must not show up in the event built later.
    first->setState(4);
    EXPECT_EQ(events.getOrCreate("TestEvent"), nullptr); // live: not made twice
    EXPECT_TRUE(events.release("TestEvent"));
    // The second release finds no live event of that name and answers false instead of failing.
    EXPECT_FALSE(events.release("TestEvent"));
    EXPECT_EQ(events.find("TestEvent"), nullptr);
    // A missing event reads -1, which keeps it apart from a new event, whose state is 0.
    EXPECT_EQ(events.getState("TestEvent"), -1);
    EXPECT_EQ(events.size(), 0u);
    app::GameEvent* again = events.getOrCreate("TestEvent");
    // The same address as before, but with state 0 instead of 4: the place is kept while the event
    // in it is built anew.
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->state(), 0u);
    EXPECT_EQ(events.size(), 1u);
    events.releaseAll();
    EXPECT_EQ(events.size(), 0u);
}

} // namespace
