// The common modes over a scripted cabinet: start-up error check, error overlay, test-only start and the system menu.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "framework/ErrorManager.h"
#include "framework/GameModeManager.h"
#include "framework/GameObjectManager.h"
#include "framework/GameSceneManager.h"
#include "framework/ModeCabinet.h"
#include "framework/ErrorTable.h"
#include "framework/ModeError.h"
#include "framework/ModeInitialize.h"
#include "framework/ModeSystemMenu.h"
#include "framework/SystemFlags.h"
#include "framework/screen/ObjectWarning.h"

namespace {

// Drives the mode manager frame by frame over a scripted cabinet and checks which mode or overlay
// results and which cabinet calls were made, in order. A test sets the inputs in FakeCabinet, runs
// frame() or framesUntil(), then compares the calls log, usually emptied just before the step of
// interest. The error manager works on arrays of the fixture, so tests raise and clear errors
// directly.
constexpr std::int32_t kResetKey = 153, kMainDoor = 154, kTest = 161, kService = 162;

struct FakeCabinet final : app::ModeCabinet {
    // Inputs held down and inputs pressed in this frame. Nothing empties triggered between frames,
    // so a test that wants a single press clears it after one frame.
    std::set<std::int32_t> on, triggered;
    app::ErrorManager* errorManager = nullptr;
    std::vector<std::string> calls;
    bool attendantPending = false;

    bool isInputOn(std::int32_t i) override { return on.count(i) != 0; }
    bool isInputTriggered(std::int32_t i) override { return triggered.count(i) != 0; }
    void allLampsOn() override { calls.push_back("lamps on"); }
    void allLampsOff() override {}
    void setButtonTextBytes(std::uint32_t d, std::size_t n, const std::uint8_t* b) override
    {
        // Logs the display, the byte count and the first byte as a decimal number: "text 3 8 66"
        // is display 3, eight bytes, beginning with the letter B.
        calls.push_back("text " + std::to_string(d) + " " + std::to_string(n) + " " + std::to_string(b[0]));
    }
    app::ErrorManager* errors() override { return errorManager; }
    void setBackupWriteEnabled(bool on) override { calls.push_back(on ? "write-back on" : "write-back off"); }
    void inhibitSelectors() override {}
    void stopPayout() override { calls.push_back("stop payout"); }
    void playErrorCueRepeating() override {}
    void stopErrorCue() override { calls.push_back("stop ERROR"); }
    bool isAttendantPayPending() override { return attendantPending; }
    void completeAttendantPay() override { calls.push_back("attendant pay"); }
    void updateSelectorLockouts() override { calls.push_back("lockouts"); }
    void recordTroubleReset() override { calls.push_back("trouble reset"); }
    void resendButtonTexts() override {}
    void setExitAfterTestMenu() override { calls.push_back("exit after test"); }
    void getButtonTextBytes(std::uint32_t d, std::size_t capacity, std::uint8_t* out) override
    {
        std::memset(out, 0, capacity);
        // With a capacity of 8, snprintf writes seven characters and the closing null. The first
        // byte is G, 71, by which the menu test recognises the game's own texts when they return.
        std::snprintf(reinterpret_cast<char*>(out), capacity, "GAME %u  ", d); // the title's own texts
    }
    void stopAllSounds() override { calls.push_back("stop sounds"); }
    void applyTitleSettings() override { calls.push_back("apply settings"); }
    std::string mainBoardId() override { return "AAVE-01A12345678"; }
};

class CommonModes : public fwtest::Framework {
protected:
    void SetUp() override
    {
        fwtest::Framework::SetUp();
        // The modes wait for their scenes' objects, which need the data set.
        objects = std::make_unique<fwtest::RecordingSharedObjects>();
        // Cleared before init hands them to the error manager, so a test starts with no active
        // error and zero counts.
        std::memset(activeSet, 0, sizeof activeSet);
        std::memset(counts, 0, sizeof counts);
        errors.init(app::ErrorBackupView{activeSet, counts, nullptr}, nullptr);
        cabinet.errorManager = &errors;
        app::setModeCabinet(&cabinet);
        ASSERT_NE(app::sceneManager()->getOrCreate("SceneNowLoading"), nullptr);
    }
    void TearDown() override
    {
        // The screen managers go while the cabinet and the error manager are still there for their
        // modes to use.
        app::destroyScreenManagers(0);
        app::setModeCabinet(nullptr);
        errors.release();
        fwtest::Framework::TearDown();
    }
    std::string frame()
    {
        // One turn of the game loop: update may change the mode, and the active mode runs and
        // draws only once the manager is ready. The name is read last, so it is the mode after
        // this frame.
        app::GameModeManager* mm = app::modeManager();
        mm->update();
        if (mm->isReady()) {
            mm->updateActive();
            mm->drawActive();
        }
        return mm->currentModeName();
    }
    // Frames until the current mode is name; -1 when it is not reached in limit frames.
    int framesUntil(const std::string& name, int limit = 200)
    {
        // The name is tested after a frame has run, so the count starts at 1, even for a mode that
        // was current already.
        for (int i = 1; i <= limit; ++i)
            if (frame() == name)
                return i;
        return -1;
    }
    app::ModeInitialize* initialize() const
    {
        // Null once another type of mode is on top, so it is for use only while start-up is still
        // in ModeInitialize.
        return dynamic_cast<app::ModeInitialize*>(app::modeManager()->top());
    }

    // Declared before errors, which works on both arrays, so they are destroyed after it.
    std::uint8_t activeSet[5];
    std::uint8_t counts[128 * 4];
    app::ErrorManager errors;
    FakeCabinet cabinet;
    std::unique_ptr<fwtest::RecordingSharedObjects> objects;
};

TEST_F(CommonModes, InitializeShowsThePresetAndLightsTheLamps)
{
    app::modeManager()->ensureBootMode();
    ASSERT_EQ(framesUntil("ModeInitialize"), 2);
    // The lamps come first, then one eight-byte text for displays 0 to 4 in turn.
    EXPECT_EQ(cabinet.calls, (std::vector<std::string>{"lamps on", "text 0 8 148", "text 1 8 148", "text 2 8 148",
                                                        "text 3 8 148", "text 4 8 148"}));
    EXPECT_EQ(app::SystemFlags::getInstance()->_serviceCoins, 9u);
}

TEST_F(CommonModes, ALevelTwoErrorWaitsForTheResetKeyOrService)
{
    errors.raise(3);  // level 2: "Backup RAM Data Bad."
    errors.raise(8);  // level 1 stays
    app::modeManager()->ensureBootMode();
    // Not reaching the loading mode in 120 frames is the expected result: start-up waits at step 3
    // for as long as the level 2 error stands.
    EXPECT_EQ(framesUntil("ModeZPR_Loading", 120), -1);
    EXPECT_EQ(initialize()->step(), 3);
    // SERVICE alone is enough. It clears error 3 and start-up goes on, although error 8 is still
    // active: a level 1 error does not hold it back.
    cabinet.triggered = {kService};
    EXPECT_EQ(framesUntil("ModeZPR_Loading", 5), 3);
    EXPECT_FALSE(errors.isActive(3));
    EXPECT_TRUE(errors.isActive(8));
}

TEST_F(CommonModes, AHeldResetKeyKeepsInitializeShowingItsWarning)
{
    // The key is held, not triggered. With no error raised, the held key by itself keeps start-up
    // at step 4.
    cabinet.on = {kResetKey};
    app::modeManager()->ensureBootMode();
    EXPECT_EQ(framesUntil("ModeZPR_Loading", 120), -1);
    EXPECT_EQ(initialize()->step(), 4);
    EXPECT_TRUE(initialize()->resetKeyWarning());
    // Letting go is all it takes; no further press is needed.
    cabinet.on.clear();
    EXPECT_EQ(framesUntil("ModeZPR_Loading", 5), 3);
}

TEST_F(CommonModes, AnOpenDoorOverlayClosesItselfOnceTheDoorIsShut)
{
    app::modeManager()->ensureBootMode();
    ASSERT_GT(framesUntil("ModeZPR_Loading"), 0);
    cabinet.on = {kMainDoor};
    // No request is pending from here, so the one found below comes from the open door.
    app::modeManager()->setErrorRequested(false);
    for (int i = 0; i < 5; ++i)
        frame();
    ASSERT_NE(app::modeManager()->errorOverlay(), nullptr);
    EXPECT_TRUE(app::modeManager()->isErrorRequested());
    cabinet.on.clear();
    // Closing takes two frames: the first withdraws the request while the overlay still exists,
    // the second removes it.
    frame();
    EXPECT_FALSE(app::modeManager()->isErrorRequested());
    frame();
    EXPECT_EQ(app::modeManager()->errorOverlay(), nullptr);
}

TEST_F(CommonModes, ALatchedErrorNeedsTheResetKeyAndCountsATroubleReset)
{
    app::modeManager()->ensureBootMode();
    ASSERT_GT(framesUntil("ModeZPR_Loading"), 0);
    errors.raise(8);
    // Drops the start-up calls, so the count below covers the overlay alone.
    cabinet.calls.clear();
    app::modeManager()->setErrorRequested(false);
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_TRUE(app::modeManager()->isErrorRequested());
    // Ten frames have run, yet the call appears once: the pay-out is stopped as the overlay takes
    // over, not again in later frames.
    EXPECT_EQ(std::count(cabinet.calls.begin(), cabinet.calls.end(), "stop payout"), 1); // it ends the pay-out
    cabinet.calls.clear();
    // One frame with the key does all of it: the errors are cleared, the trouble reset is booked
    // before the lockouts are updated, the cue stops and the request is withdrawn.
    cabinet.triggered = {kResetKey};
    frame();
    EXPECT_FALSE(errors.anyActive());
    EXPECT_EQ(cabinet.calls, (std::vector<std::string>{"trouble reset", "lockouts", "stop ERROR"}));
    EXPECT_FALSE(app::modeManager()->isErrorRequested());
}

// An error its cause clears (the backup stored again) closes the overlay without the key,
// counting no trouble reset; the selectors get the game's lockouts back. The overlay only holds
// a pay-out meanwhile (the hopper halts by itself with its count on the board): it never ends it.
TEST_F(CommonModes, AnErrorThatClearsItselfClosesTheOverlayWithoutTheKey)
{
    app::modeManager()->ensureBootMode();
    ASSERT_GT(framesUntil("ModeZPR_Loading"), 0);
    errors.raise(app::ErrorBackupNotStored);
    cabinet.calls.clear();
    app::modeManager()->setErrorRequested(false);
    for (int i = 0; i < 10; ++i)
        frame();
    ASSERT_TRUE(app::modeManager()->isErrorRequested());
    EXPECT_EQ(std::count(cabinet.calls.begin(), cabinet.calls.end(), "stop payout"), 0);
    // The overlay must be fetched while the error is still active, as it goes once the error has
    // cleared.
    auto* page = dynamic_cast<app::ModeError*>(app::modeManager()->errorOverlay());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->stoppedPayout());
    cabinet.calls.clear();
    errors.clear(app::ErrorBackupNotStored);
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_FALSE(app::modeManager()->isErrorRequested());
    // The same closing calls as after the reset key, less the trouble reset.
    EXPECT_EQ(cabinet.calls, (std::vector<std::string>{"lockouts", "stop ERROR"}));
}

TEST_F(CommonModes, LeavingTheTestOnlyMenuQuitsTheProgram)
{
    // Set before the boot mode is made. The menu then opens without a call to
    // setSystemMenuRequested.
    app::SystemFlags::getInstance()->setTestStart(true);
    app::modeManager()->ensureBootMode();
    for (int i = 0; i < 5; ++i)
        frame();
    ASSERT_NE(app::modeManager()->systemMenuOverlay(), nullptr);
    EXPECT_FALSE(app::SystemFlags::getInstance()->isQuitRequested());
    // There is no game to return to here, so a single TEST press asks the program to quit.
    cabinet.triggered = {kTest};
    frame();
    EXPECT_TRUE(app::SystemFlags::getInstance()->isQuitRequested());
}

// Leaving the test menu over a game: the guide texts while it is open, the game's own texts
// and its settings afterwards; the reset key still on keeps the overlay open.
TEST_F(CommonModes, LeavingTheMenuOverAGameAppliesItsSettingsAndGivesBackItsButtonTexts)
{
    app::modeManager()->ensureBootMode();
    ASSERT_EQ(framesUntil("ModeInitialize"), 2);
    cabinet.calls.clear();
    app::modeManager()->setSystemMenuRequested(true);
    frame();
    auto* menu = dynamic_cast<app::ModeSystemMenu*>(app::modeManager()->systemMenuOverlay());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->mainBoardLine(), "MAIN ID    AAVE-01A12345678");
    // First bytes in the log: 32 is a space, so displays 0 to 2 begin blank, while 66 and 78 are
    // the letters B and N on displays 3 and 4.
    EXPECT_EQ(cabinet.calls, (std::vector<std::string>{"write-back on", "text 0 8 32", "text 1 8 32", "text 2 8 32",
                                                        "text 3 8 66", "text 4 8 78", "stop sounds"}));
    cabinet.calls.clear();
    // TEST is pressed while the reset key is held: the menu shows its warning, stays open and
    // makes no cabinet call, so neither the settings nor the texts are touched yet.
    cabinet.on = {kResetKey};
    cabinet.triggered = {kTest};
    frame();
    cabinet.triggered = {};
    frame();
    EXPECT_TRUE(menu->resetKeyWarning());
    EXPECT_EQ(app::modeManager()->systemMenuOverlay(), menu) << "the reset key keeps the overlay";
    EXPECT_TRUE(cabinet.calls.empty());
    cabinet.on = {};
    // The refused press is not remembered; with the key released, TEST has to be pressed again.
    cabinet.triggered = {kTest};
    frame();
    cabinet.triggered = {};
    frame();
    frame();
    EXPECT_EQ(app::modeManager()->systemMenuOverlay(), nullptr);
    // The settings are applied before the texts return. Byte 71 is the G of the texts that
    // getButtonTextBytes supplied.
    EXPECT_EQ(cabinet.calls, (std::vector<std::string>{"apply settings", "text 0 8 71", "text 1 8 71", "text 2 8 71",
                                                        "text 3 8 71", "text 4 8 71"}));
    // Unlike after a test-only start, leaving the menu over a game keeps the program running.
    EXPECT_FALSE(app::SystemFlags::getInstance()->isQuitRequested());
}

// The export warning a title shows at its start runs its 300 frames again once the menu is left.
TEST_F(CommonModes, LeavingTheMenuRestartsTheWarningPagesTimer)
{
    // Static because the factory map is given its address, which has to stay valid beyond this
    // test's body.
    static const app::ObjectFactoryMap::Constructor<app::ObjectWarning> realWarning;
    app::ObjectFactoryMap::getInstance()->add("ObjectWarning", &realWarning);
    auto* warning = dynamic_cast<app::ObjectWarning*>(app::objectManager()->getOrCreate("ObjectWarning"));
    ASSERT_NE(warning, nullptr);
    warning->show();
    // One update short of the 300, so a timer that merely went on would run out at the first
    // update after the menu.
    for (int i = 0; i < 299; ++i)
        warning->update();
    ASSERT_FALSE(warning->isTimeUp());
    app::modeManager()->ensureBootMode();
    app::modeManager()->setSystemMenuRequested(true);
    frame();
    cabinet.triggered = {kTest};
    frame();
    cabinet.triggered = {};
    frame();
    ASSERT_EQ(app::modeManager()->systemMenuOverlay(), nullptr);
    warning->update();
    EXPECT_FALSE(warning->isTimeUp()) << "300 frames again from the menu's end";
    // With the single update above, these 299 make the full 300 counted from the menu's end.
    for (int i = 0; i < 299; ++i)
        warning->update();
    EXPECT_TRUE(warning->isTimeUp());
}

TEST_F(CommonModes, HoldingTestAndServiceNinetyFramesTurnsOnDebugTestMode)
{
    app::SystemFlags* flags = app::SystemFlags::getInstance();
    // The first round lets go of TEST midway and must leave the mode off; the second holds both
    // inputs throughout and must turn it on. That round comes last, as the test does not reset the
    // flag between them.
    for (bool releaseTest : {true, false}) {
        // New managers bring a new menu, so no held frames carry over from the round before.
        app::destroyScreenManagers(0);
        ASSERT_TRUE(app::createScreenManagers(0, &backup));
        cabinet.on = {kTest};
        app::modeManager()->ensureBootMode();
        app::modeManager()->setSystemMenuRequested(true);
        frame();
        cabinet.on = {kTest, kService};
        // 60 and 40 frames make 100, past the 90 needed. With TEST released in between the count
        // starts again and reaches only 40, which also shows that held frames are not simply added
        // up.
        for (int i = 0; i < 60; ++i)
            frame();
        if (releaseTest) {
            cabinet.on = {kService};
            frame();
            cabinet.on = {kTest, kService};
        }
        for (int i = 0; i < 40; ++i)
            frame();
        EXPECT_EQ(flags->isDebugTestMode(), !releaseTest);
    }
}

} // namespace
