// Keyboard and mouse maps, the panel manager's bindings and lamps, the touch panel manager on a simulated controller.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "cabinet/InputDevices.h"
#include "cabinet/PanelManager.h"
#include "cabinet/TouchPanelManager.h"
#include "touchpanel/TouchPanelSim.h"
#include "win32/Serial.h"

namespace {

struct FakeKeys final : app::KeyboardSource {
    std::set<int> down, pressed;
    bool isKeyDown(int code) const override { return down.count(code) != 0; }
    bool isKeyPressed(int code) const override { return pressed.count(code) != 0; }
};

struct FakeMouse final : app::MouseSource {
    bool held = false, pressed = false, released = false;
    int x = 0, y = 0;
    bool isButtonDown(int b) const override { return b == 0 && held; }
    bool isButtonPressed(int b) const override { return b == 0 && pressed; }
    bool isButtonReleased(int b) const override { return b == 0 && released; }
    int pointerX() const override { return x; }
    int pointerY() const override { return y; }
};

struct Errors final : app::BoardErrorSink {
    std::vector<std::uint32_t> raised;
    void raiseError(std::uint32_t index) override { raised.push_back(index); }
};

TEST(IOKeyboard, KeyIndexesMapOntoTheInputLibrary)
{
    FakeKeys keys;
    app::IOKeyboardImpl keyboard(&keys);
    EXPECT_EQ(app::IOKeyboard::keyCodeOf(0), '0');
    EXPECT_EQ(app::IOKeyboard::keyCodeOf(25), 'P');
    EXPECT_EQ(app::IOKeyboard::keyCodeOf(36), 0x80); // F1
    EXPECT_EQ(app::IOKeyboard::keyCodeOf(48), 0x8C); // Shift
    EXPECT_EQ(app::IOKeyboard::keyCodeOf(75), 0xA7); // numeric pad 9
    keys.down = {0x8C};
    keys.pressed = {0x8C};
    EXPECT_TRUE(keyboard.isOn(48));
    EXPECT_TRUE(keyboard.isTriggered(48));
    EXPECT_FALSE(keyboard.isTriggered(76));
    EXPECT_FALSE(keyboard.isOn(-1));
    app::IOKeyboardImpl none(nullptr);
    EXPECT_FALSE(none.isOn(48));
}

TEST(IOMouse, AreaAndUpsideDownScreen)
{
    FakeMouse pointer;
    app::IOMouseImpl flipped(&pointer, 0, 0, 1279, 1023, true);
    app::IOMouseImpl upright(&pointer, 0, 0, 1279, 1023, false);
    pointer.x = 0;
    EXPECT_EQ(flipped.getX(), 1279);
    EXPECT_EQ(upright.getX(), 0);
    pointer.x = 1279;
    pointer.y = 24;
    EXPECT_EQ(flipped.getX(), 0);
    EXPECT_EQ(flipped.getY(), 999);
    pointer.x = 1280;
    EXPECT_EQ(flipped.getX(), -1);
    EXPECT_EQ(flipped.getY(), -1);
    pointer.held = true;
    EXPECT_FALSE(flipped.isButtonOn(0)); // outside the area
    pointer.x = 10;
    EXPECT_TRUE(flipped.isButtonOn(5)); // any other button counts as 0
    app::IOMouseImpl none(nullptr, 0, 0, 1279, 1023, false);
    EXPECT_EQ(none.getX(), -1);
    EXPECT_FALSE(none.isButtonOn(0));
}

class Panel : public ::testing::Test {
protected:
    Panel() : keyboard(&keys), mouse(&pointer, 0, 0, 1279, 1023, false) {}
    app::PanelManager make(std::uint32_t title = 0)
    {
        app::PanelDevices d;
        d.keyboard = &keyboard;
        d.mouse = &mouse;
        d.platformSwitches = [this] { return switches; };
        return app::PanelManager(d, title);
    }
    FakeKeys keys;
    FakeMouse pointer;
    app::IOKeyboardImpl keyboard;
    app::IOMouseImpl mouse;
    std::uint8_t switches = 0;
};

TEST_F(Panel, KeyboardBindingsForPlay)
{
    app::PanelManager panel = make();
    const std::pair<int, int> keysToIds[] = {{'P', 0}, {'D', 1}, {'1', 1}, {'H', 2}, {'2', 2}, {'3', 3},
                                             {'4', 4}, {'5', 5}, {'S', 6}, {0x95, 153}, {0x97, 161}, {0x98, 162},
                                             {0x99, 164}, {0x9C, 167}, {0x9E, 168}, {0xA7, 177}};
    for (auto [code, id] : keysToIds) {
        keys.down = {code};
        keys.pressed = {code};
        EXPECT_TRUE(panel.isOn(id)) << id;
        EXPECT_TRUE(panel.isTriggered(id)) << id;
    }
    keys.down = {0x96}; // End: the main door, opening and closing ids alike
    EXPECT_TRUE(panel.isOn(154));
    EXPECT_TRUE(panel.isOn(155));
    keys.down.clear();
    keys.pressed.clear();
    EXPECT_FALSE(panel.isOn(6));
}

TEST_F(Panel, MouseRectanglesExcludeTheirRightEdge)
{
    app::PanelManager panel = make();
    pointer.pressed = pointer.held = true;
    pointer.y = 900;
    pointer.x = 637; // right edge of id 31
    EXPECT_FALSE(panel.isTriggered(31));
    pointer.x = 509; // left edge
    EXPECT_TRUE(panel.isTriggered(31));
    EXPECT_TRUE(panel.isOn(31));
    std::int32_t l, t, w, h;
    ASSERT_TRUE(panel.getMouseBindingRect(0, l, t, w, h));
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 80);
    EXPECT_FALSE(panel.getMouseBindingRect(panel.getMouseBindingCount(), l, t, w, h));
    // Title zones: Deca poker's first card.
    app::PanelManager deca = make(4);
    pointer.x = 100;
    pointer.y = 600;
    EXPECT_TRUE(deca.isTriggered(181));
    EXPECT_TRUE(deca.removeMouseBinding(181));
    EXPECT_FALSE(deca.isTriggered(181));
    EXPECT_FALSE(deca.removeMouseBinding(181));
    const app::MouseBinding extra[] = {{20, 0, 1, 90, 590, 110, 610}, {-1, 0, 0, 0, 0, 0, 0}};
    deca.addMouseBindings(extra);
    EXPECT_TRUE(deca.isTriggered(20));
}

TEST_F(Panel, TheGameScreenPointerDropsTheSettingIdsAndRestoresTheCommonRectanglesOnce)
{
    app::PanelManager panel = make();
    const std::size_t mice = panel.getMouseBindingCount(), touches = panel.getTouchBindingCount();
    // A settings screen bound id 25 twice and took the first on-screen button away.
    const app::MouseBinding mouseRows[] = {{25, 0, 1, 0, 0, 10, 10}, {25, 0, 1, 20, 0, 30, 10}, {-1, 0, 0, 0, 0, 0, 0}};
    const app::TouchBinding touchRows[] = {{30, 1, 0, 0, 10, 10}, {-1, 0, 0, 0, 0, 0}};
    panel.addMouseBindings(mouseRows);
    panel.addTouchBindings(touchRows);
    ASSERT_TRUE(panel.removeMouseBinding(31));
    ASSERT_TRUE(panel.removeTouchBinding(31));
    for (int start = 0; start < 3; ++start) {
        panel.bindGameScreenPointer();
        EXPECT_EQ(panel.getMouseBindingCount(), mice);
        EXPECT_EQ(panel.getTouchBindingCount(), touches);
    }
    pointer.pressed = pointer.held = true;
    pointer.x = 5;
    pointer.y = 5;
    EXPECT_FALSE(panel.isTriggered(25));
    pointer.x = 509;
    pointer.y = 900;
    EXPECT_TRUE(panel.isTriggered(31));
}

// The double-up choice's faces as the game frame draws them (DOUBLE UP, HALF DOUBLE, COLLECT on soft buttons 2 to
// 4): a click on a face is its input wherever on the face, and the fixed areas of inputs 31 to 35, which the faces
// overlap by a strip, give way there; elsewhere they stay, and so does a touch anywhere (46).
TEST_F(Panel, ShownFacesTakeTheirWholeAreaFromTheFixedSoftButtonAreas)
{
    app::PanelManager panel = make();
    const app::TouchBinding faces[] = {{33, 1, 460, 932, 620, 996},
                                       {34, 1, 660, 932, 820, 996},
                                       {35, 1, 860, 932, 1020, 996},
                                       {-1, 0, 0, 0, 0, 0}};
    panel.setFaceAreas(faces);
    struct Case {
        std::int32_t x, y, input;
        bool triggered;
    };
    const Case cases[] = {
        {1016, 992, 35, true},  // the COLLECT face's lower right corner
        {900, 935, 35, true},   // on the COLLECT face where DOUBLE UP's fixed area reaches in
        {900, 935, 33, false},  // ... which gives way
        {900, 900, 33, true},   // DOUBLE UP's fixed area above the faces
        {540, 935, 31, false},  // the DOUBLE UP face over bet-down's fixed area
        {540, 935, 33, true},
        {700, 990, 34, true},   // HALF DOUBLE
        {700, 990, 32, false},
        {1200, 900, 35, true},  // COLLECT's fixed area right of the faces
        {240, 960, 31, false},  // between two faces: nothing
        {240, 960, 32, false},
        {900, 935, 46, true},   // a touch anywhere stays
    };
    pointer.pressed = pointer.held = true;
    for (const Case& c : cases) {
        pointer.x = c.x;
        pointer.y = c.y;
        EXPECT_EQ(panel.isTriggered(c.input), c.triggered) << c.x << "," << c.y << " input " << c.input;
        EXPECT_EQ(panel.isOn(c.input), c.triggered) << c.x << "," << c.y << " input " << c.input;
    }
    // Faces gone (hidden, or the test menu over them): the fixed areas alone, as before.
    panel.setFaceAreas(nullptr);
    EXPECT_EQ(panel.getFaceAreaCount(), 0u);
    pointer.x = 900;
    pointer.y = 935;
    EXPECT_TRUE(panel.isTriggered(33));
    EXPECT_FALSE(panel.isTriggered(35));
    pointer.y = 990;
    EXPECT_FALSE(panel.isTriggered(35));
    // A face that names a panel key (the pick's SELECT 2) is that key; released, it is no longer held.
    const app::TouchBinding pick[] = {{2, 1, 460, 932, 620, 996}, {-1, 0, 0, 0, 0, 0}};
    panel.setFaceAreas(pick);
    pointer.x = 500;
    EXPECT_TRUE(panel.isTriggered(2));
    pointer.pressed = pointer.held = false;
    EXPECT_FALSE(panel.isOn(2));
    EXPECT_FALSE(panel.isTriggered(2));
}

TEST_F(Panel, InjectionAndPlatformSwitches)
{
    app::PanelManager panel = make();
    panel.injectTrigger(6);
    panel.injectTrigger(6);
    EXPECT_TRUE(panel.isTriggered(6));
    EXPECT_FALSE(panel.isTriggered(6)); // both consumed
    panel.injectTrigger(6);
    keys.pressed = {'S'};
    EXPECT_TRUE(panel.isTriggered(6)); // the key, the injection stays
    keys.pressed.clear();
    EXPECT_TRUE(panel.isTriggered(6));
    switches = 1;
    panel.update();
    EXPECT_TRUE(panel.isOn(161));
    EXPECT_TRUE(panel.isTriggered(161));
    panel.update();
    EXPECT_TRUE(panel.isOn(161));
    EXPECT_FALSE(panel.isTriggered(161));
    EXPECT_FALSE(panel.isOn(162));
}

// A mode that restarts the blink phases sees its blinking lamps light at once and keep the
// whole lit part (8 of 15 frames), wherever the blink was.
TEST_F(Panel, RestartedBlinkPhasesLightAtOnce)
{
    app::PanelManager panel = make();
    panel.setPanelLampMode(3, app::PanelLampBlink);
    for (int i = 0; i < 10; ++i)
        panel.update();
    ASSERT_FALSE(panel.isPanelLampLit(3));
    panel.restartBlinkPhases();
    EXPECT_TRUE(panel.isPanelLampLit(3));
    int lit = 1;
    for (int i = 0; i < 14; ++i) {
        panel.update();
        lit += panel.isPanelLampLit(3) ? 1 : 0;
        EXPECT_EQ(panel.isPanelLampLit(3), i < 7) << "frame " << i + 1;
    }
    EXPECT_EQ(lit, 8);
}

TEST_F(Panel, StopDisplayLocksLampsButNotSelectors)
{
    app::PanelManager panel = make();
    EXPECT_EQ(panel.boardLampMode(0), 1); // medal selector inhibited (active high)
    EXPECT_EQ(panel.boardLampMode(1), 0); // coin selector inhibited (active low)
    panel.setStopDisplay(true);
    EXPECT_EQ(panel.panelLampMode(3), app::PanelLampBlink);
    panel.setPanelLampMode(3, app::PanelLampOn);
    EXPECT_EQ(panel.panelLampMode(3), app::PanelLampBlink);
    EXPECT_EQ(panel.setButtonPresetText(0, 1), 1);
    panel.setSelectorInhibit(0, false);
    EXPECT_EQ(panel.boardLampMode(0), 0);
    panel.setStopDisplay(false);
    panel.setPanelLampMode(3, app::PanelLampOff); // unlocked again
    EXPECT_EQ(panel.panelLampMode(3), app::PanelLampOff);
    panel.setPanelLampMode(0, app::PanelLampOff);
    panel.setGuidePattern(2);
    EXPECT_EQ(panel.panelLampMode(4), app::PanelLampOn);
    EXPECT_EQ(panel.panelLampMode(5), app::PanelLampOn);
    EXPECT_EQ(panel.panelLampMode(6), app::PanelLampOn);
    EXPECT_EQ(panel.panelLampMode(0), app::PanelLampOff);
    panel.setGuidePattern(6); // nothing
    EXPECT_EQ(panel.panelLampMode(6), app::PanelLampOn);
}

// ---- touch panel ----

std::uint32_t s_now = 0;
std::uint32_t fakeClock() { return s_now; }

class TouchManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        win32SetComDevicePath(45, sim.devicePath().c_str());
        pfptExii7720scSetPortChangeWait(10);
        folder = std::filesystem::temp_directory_path() / ("touch-ini-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        win32ClearComDevicePaths();
        pfptExii7720scSetPortChangeWait(2500);
        std::filesystem::remove_all(folder);
    }
    // Frames of 16 ms on the manager's clock; a frame's time passes only once
    // the simulated panel has answered what the frame sent, however loaded the machine.
    void frames(app::TouchPanelManager& m, int n)
    {
        for (int i = 0; i < n; ++i) {
            m.update();
            sim.waitQuiet(5000);
            s_now += 16;
        }
    }
    bool runUntil(app::TouchPanelManager& m, app::TouchPanelManager::Step step, int limit = 2000)
    {
        for (int i = 0; i < limit && m.currentStep() != step; ++i)
            frames(m, 1);
        return m.currentStep() == step;
    }
    sim::TouchPanelSim sim;
    Errors errors;
    std::filesystem::path folder;
};

TEST_F(TouchManager, ConnectsAndReportsCalibratedTouches)
{
    app::TouchPanelManager manager(45, errors, nullptr, 1280, 1024, fakeClock);
    ASSERT_TRUE(runUntil(manager, app::TouchPanelManager::Running));
    const std::vector<std::string> seen = sim.commands();
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0], "Z");
    EXPECT_EQ(seen[1], "NM");
    frames(manager, 3);
    sim.touch(8172, 8326); // the first calibration point: the screen's centre
    bool started = false;
    for (int i = 0; i < 100 && !started; ++i) {
        frames(manager, 1);
        started = manager.isTouchStarted();
    }
    ASSERT_TRUE(started);
    EXPECT_TRUE(manager.isTouching());
    EXPECT_EQ(manager.getTouchX(), 634);
    EXPECT_EQ(manager.getTouchY(), 510);
    frames(manager, 1);
    EXPECT_FALSE(manager.isTouchStarted()); // once per touch
    // No more reports: two updates keep the touch, the third ends it.
    int updates = 0;
    while (manager.isTouching() && updates < 10) {
        frames(manager, 1);
        ++updates;
    }
    EXPECT_LE(updates, 3);
    EXPECT_TRUE(manager.isTouchEnded());
    EXPECT_TRUE(errors.raised.empty());
}

// Taps that reach the cabinet between two updates of a slow frame, or while the keep-alive
// acknowledgement is on the line: every tap gives its own touch start, in order, at its own point.
TEST_F(TouchManager, EveryTapStartsOnceHoweverFewUpdatesSeeIt)
{
    struct Report {
        bool touched;
        int x;
    };
    struct Case {
        const char* name;
        bool duringAck;
        std::vector<std::vector<Report>> batches; // one update between batches
        std::vector<int> starts;                  // the x of each touch start, in order
    };
    const Case cases[] = {
        {"two taps between two updates", false, {{{true, 1000}, {false, 1000}, {true, 2000}, {false, 2000}}}, {1000, 2000}},
        {"a tap an update", false,
         {{{true, 1000}, {false, 1000}}, {{true, 2000}, {false, 2000}}, {{true, 3000}, {false, 3000}}},
         {1000, 2000, 3000}},
        {"a release and the next press together", false,
         {{{true, 1000}}, {{false, 1000}, {true, 2000}}, {{false, 2000}}}, {1000, 2000}},
        {"a held touch, then a tap", false,
         {{{true, 1000}, {true, 1000}}, {{true, 1000}}, {{false, 1000}, {true, 2000}, {false, 2000}}}, {1000, 2000}},
        {"two taps during the acknowledgement", true,
         {{{true, 1000}, {false, 1000}, {true, 2000}, {false, 2000}}}, {1000, 2000}},
    };
    app::TouchPanelManager manager(45, errors, nullptr, 1280, 1024, fakeClock);
    ASSERT_TRUE(runUntil(manager, app::TouchPanelManager::Running));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.duringAck) {
            ASSERT_TRUE(runUntil(manager, app::TouchPanelManager::WaitAck));
        }
        std::vector<int> starts;
        int ends = 0;
        auto update = [&] {
            manager.update();
            if (manager.isTouchStarted())
                starts.push_back(manager.getRawTouch().x);
            ends += manager.isTouchEnded() ? 1 : 0;
            sim.waitQuiet(5000);
            s_now += 16;
        };
        for (const std::vector<Report>& batch : c.batches) {
            std::vector<std::uint8_t> bytes;
            for (const Report& r : batch) {
                const std::vector<std::uint8_t> one = sim::touchReport(r.touched, r.x, 5000);
                bytes.insert(bytes.end(), one.begin(), one.end());
            }
            sim.sendRaw(bytes);
            update();
        }
        // Until the last report is in and the touch is over: then nothing more may start.
        for (int i = 0; i < 500 && (starts.size() < c.starts.size() || manager.isTouching()); ++i)
            update();
        for (int i = 0; i < 5; ++i)
            update();
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(ends, int(c.starts.size()));
        EXPECT_FALSE(manager.isTouching());
    }
    EXPECT_TRUE(errors.raised.empty());
}

// Frames of two seconds (a loaded machine): the keep-alive's answer is read in a later update, and the
// panel that answered is not taken for dead.
TEST_F(TouchManager, SlowFramesDoNotTimeTheKeepAliveOut)
{
    app::TouchPanelManager manager(45, errors, nullptr, 1280, 1024, fakeClock);
    ASSERT_TRUE(runUntil(manager, app::TouchPanelManager::Running));
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(runUntil(manager, app::TouchPanelManager::WaitAck));
        for (int i = 0; i < 10 && manager.currentStep() == app::TouchPanelManager::WaitAck; ++i) {
            s_now += 2000;
            manager.update();
            sim.waitQuiet(5000);
        }
        EXPECT_EQ(manager.currentStep(), app::TouchPanelManager::Running);
        frames(manager, 2);
    }
    EXPECT_TRUE(errors.raised.empty());
}

TEST_F(TouchManager, PortIsFreedWithTheManager)
{
    { app::TouchPanelManager first(45, errors, nullptr, 1280, 1024, fakeClock); }
    app::TouchPanelManager second(45, errors, nullptr, 1280, 1024, fakeClock);
    ASSERT_TRUE(second.getDevice()->isInitialised()); // the exclusive port could be opened again
    EXPECT_TRUE(runUntil(second, app::TouchPanelManager::Running));
}

TEST_F(TouchManager, DeadPanelRaisesTheTimeOutAfterTheBaudFallback)
{
    sim.setMute(true);
    app::TouchPanelManager manager(45, errors, nullptr, 1280, 1024, fakeClock);
    bool switched = false;
    for (int i = 0; i < 2000 && errors.raised.empty(); ++i) {
        frames(manager, 1);
        switched = switched || manager.currentBaudRate() == 19200;
    }
    ASSERT_FALSE(errors.raised.empty());
    EXPECT_EQ(errors.raised[0], app::TouchPanelManager::kRowTimeout);
    EXPECT_TRUE(switched);
    EXPECT_EQ(manager.currentStep(), app::TouchPanelManager::Start);
}

TEST_F(TouchManager, IniFileReplacesPortAndCalibration)
{
    app::TouchpanelObject device(45);
    device.setIniFolder(folder.string());
    EXPECT_EQ(device.setConfig(), -1); // no file: the defaults stay
    {
        std::ofstream ini(folder / app::TouchpanelObject::kIniFile);
        ini << "[PORT_CONFIG]\nport=COM7\n[CALIBRATION]\nhorizon=1280\nvertical=1024\n"
               "sampling_coord_0_x=8000\nsampling_coord_0_y=8000\n";
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(device.setConfig(), -1); // sampling_coord_1_x is missing
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "ERROR: Get config sampling_coord_1_x.\n");
    EXPECT_EQ(device.portName(), "COM7");
}

} // namespace
