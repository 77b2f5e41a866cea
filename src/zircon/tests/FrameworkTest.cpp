// The application framework: set-up results, the frame loop's counts, quit paths, the timer period and the window procedure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "basalt/LogCapture.h"
#include "beryl/option/WindowCreateHelper.h"
#include "d3d9/Backend.h"
#include "win32/Time.h"
#include "win32/Window.h"
#include "zircon/Manager.h"
#include "zircon/option/Framework.h"

namespace {

// Counts the loop's calls; quits from initialize or after a number of updates.
class CountingFramework : public zircon::option::Framework {
public:
    bool initialize() override
    {
        ++initializes;
        if (quitInInitialize)
            requestQuit();
        return true;
    }
    // Counting starts at 1, so the default quitAfter of -1 never matches and such a run has to be
    // ended by something else.
    bool update() override
    {
        ++updates;
        if (updates == quitAfter)
            requestQuit();
        return true;
    }
    // Looks at the manager and the window from inside terminate(), because both may be gone by the
    // time run() returns. The test reads the two flags afterwards.
    bool terminate() override
    {
        ++terminates;
        managerAtTerminate = zircon::Manager::getInstance() != nullptr;
        windowAtTerminate = IsWindow(getWindowHandle());
        return true;
    }
    int initializes = 0, updates = 0, terminates = 0;
    int quitAfter = -1;
    bool quitInInitialize = false;
    bool managerAtTerminate = false;
    bool windowAtTerminate = false;
};

// Leaves window creation and the window procedure unset: setup() fills these in itself, which the
// run test checks.
zircon::Manager::InitParam smallWindow()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    zircon::Manager::InitParam param;
    param.setSize(64, 48);
    param.setTitle("ZirconFrameworkTest");
    param.setPresentInterval(0);
    return param;
}

// Declared first in each test so that it is destroyed last. Its destructor puts back the default
// adapter setup, so a device failure asked for in one test does not reach the next.
struct NullBackend {
    NullBackend() { d3d9::setBackend(d3d9::Backend::Null); }
    ~NullBackend() { d3d9::setAdapterSetup(d3d9::AdapterSetup{}); }
};

// A plain function pointer carries no state, so the messages are collected in a global that the
// test clears. The result 77 cannot be confused with the default procedure's 0.
std::vector<std::uint32_t> g_userMessages;
std::intptr_t userProcedure(void*, std::uint32_t message, std::uintptr_t, std::intptr_t)
{
    g_userMessages.push_back(message);
    return 77;
}

} // namespace

// Creation of the window is off by default even though a size and a frame are set; title and
// window procedure start as null.
TEST(Framework, DefaultInitParamIsOneFramedWindowOf800x600)
{
    zircon::Manager::InitParam param;
    std::uint32_t w = 0, h = 0;
    param.getSize(&w, &h);
    EXPECT_EQ(w, 800u);
    EXPECT_EQ(h, 600u);
    EXPECT_FALSE(param.getFullScreen());
    EXPECT_TRUE(param.getWindowFrame());
    EXPECT_EQ(param.getGraphicsOption(), 1u);
    EXPECT_EQ(param.getScreenCount(), 1u);
    EXPECT_EQ(param.getAnimationCapacity(), 1024u);
    EXPECT_TRUE(param.getMeterEnabled());
    EXPECT_TRUE(param.getShowCursor());
    EXPECT_FALSE(param.getCreateWindow());
    EXPECT_EQ(param.getTitle(), nullptr);
    EXPECT_EQ(param.getWindowProcedure(), nullptr);
}

TEST(Framework, RunsFramesUntilQuitAndTearsDownInOrder)
{
    NullBackend backend;
    // Depths are compared with the value at the start and not with 0, so the test holds whatever
    // timer periods are already in force.
    const int depth = win32TimerPeriodDepth();
    {
        CountingFramework framework;
        oreUtil::LogCapture log; // inside the framework's engine start, so it leaves the list before the engine ends
        zircon::Manager::InitParam param = smallWindow();
        // setup() writes into the caller's parameters: window creation is switched on and the
        // framework's own procedure is installed.
        ASSERT_TRUE(framework.setup(param));
        EXPECT_TRUE(param.getCreateWindow());
        EXPECT_EQ(param.getWindowProcedure(), &zircon::option::Framework::windowProcedure);
        EXPECT_NE(framework.getWindowHandle(), nullptr);
        // A successful setup holds one timer period. It is given back by the time the run is over,
        // which the check after the block confirms.
        EXPECT_EQ(win32TimerPeriodDepth(), depth + 1);
        framework.quitAfter = 5;
        framework.run();
        EXPECT_EQ(framework.initializes, 1);
        EXPECT_EQ(framework.updates, 5); // the quit raised in update 5 stops the graphics system in that frame
        EXPECT_EQ(framework.terminates, 1);
        EXPECT_TRUE(framework.managerAtTerminate);
        // The framework object is still alive here, so it is run() that has destroyed the manager,
        // after calling terminate().
        EXPECT_EQ(zircon::Manager::getInstance(), nullptr);
        EXPECT_TRUE(log.logger.saw("[oreGfxUtil] start to initialize..."));
        EXPECT_TRUE(log.logger.saw("[oreGfxUtil] initializing done."));
    }
    EXPECT_EQ(win32TimerPeriodDepth(), depth);
}

TEST(Framework, QuitDuringInitializeGivesZeroFrames)
{
    NullBackend backend;
    const int depth = win32TimerPeriodDepth();
    CountingFramework framework;
    // The quit is raised before the first update, so the loop must test for it before its first
    // frame. terminate() is still called once, as after a normal run.
    framework.quitInInitialize = true;
    zircon::Manager::InitParam param = smallWindow();
    ASSERT_TRUE(framework.setup(param));
    framework.run();
    EXPECT_EQ(framework.updates, 0);
    EXPECT_EQ(framework.terminates, 1);
    EXPECT_EQ(win32TimerPeriodDepth(), depth);
}

TEST(Framework, AFailedGraphicsStartFailsSetupWithTheStartMessage)
{
    NullBackend backend;
    d3d9::AdapterSetup setup;
    // Makes device creation fail, which happens after the window step, so this covers a start that
    // fails halfway and has to undo what it had set up.
    setup.failCreateDevice = true;
    d3d9::setAdapterSetup(setup);
    const int depth = win32TimerPeriodDepth();
    CountingFramework framework;
    zircon::Manager::InitParam param = smallWindow();
    EXPECT_FALSE(framework.setup(param));
    EXPECT_STREQ(framework.getStartMessage(), "failed to init graphics.");
    EXPECT_EQ(zircon::Manager::getInstance(), nullptr);
    EXPECT_EQ(win32TimerPeriodDepth(), depth); // set and restored in a pair
    // run() after a failed setup returns without calling any of the three overrides, so a caller
    // that ignores the result of setup() starts no loop.
    framework.run();                          // nothing to run
    EXPECT_EQ(framework.initializes, 0);
    EXPECT_EQ(framework.terminates, 0);
}

TEST(Framework, AWindowThatCannotBeMadeFailsSetupWithItsMessage)
{
    NullBackend backend;
    // The helper makes one set of windows at a time: with one standing, the manager's window fails.
    ASSERT_TRUE(beryl::option::WindowCreateHelper::createWindow("ZirconFrameworkTestOther", 32, 32, false, nullptr,
                                                                &userProcedure, true));
    const int depth = win32TimerPeriodDepth();
    {
        CountingFramework framework;
        zircon::Manager::InitParam param = smallWindow();
        EXPECT_FALSE(framework.setup(param));
        // The message tells this failure from the device failure in the test above, which reports
        // that graphics could not be started.
        EXPECT_STREQ(framework.getStartMessage(), "createWindow failed.");
        EXPECT_EQ(zircon::Manager::getInstance(), nullptr);
        EXPECT_EQ(win32TimerPeriodDepth(), depth);
    }
    // The helper's windows and the registered class outlive the framework, so both are removed
    // here. The window goes first, since a class cannot be unregistered while a window of it
    // exists.
    beryl::option::WindowCreateHelper::destroyWindows();
    UnregisterClassA("ZirconFrameworkTestOther", nullptr);
}

TEST(Framework, WindowProcedureHandlesFourMessagesAndForwardsTheRest)
{
    NullBackend backend;
    for (bool withUser : {false, true}) {
        SCOPED_TRACE(withUser ? "with a user procedure" : "without a user procedure");
        g_userMessages.clear();
        CountingFramework framework;
        zircon::Manager::InitParam param = smallWindow();
        // The user's procedure is given before setup(), which puts the framework's own in front of
        // it and forwards to it.
        param.setWindowProcedure(withUser ? &userProcedure : nullptr);
        ASSERT_TRUE(framework.setup(param));
        // Creating the window can already have sent messages to the user procedure. They are
        // dropped so that the list begins with the ones sent below.
        g_userMessages.clear();
        zircon::Manager* manager = zircon::Manager::getInstance();
        void* window = framework.getWindowHandle();
        // The result to expect from each direct call: the user's 77 also for the focus messages,
        // which shows that the framework forwards them after acting on them.
        const std::intptr_t handled = withUser ? 77 : 0;

        EXPECT_EQ(zircon::option::Framework::windowProcedure(window, WM_KILLFOCUS, 0, 0), handled);
        EXPECT_FALSE(manager->isActive());
        EXPECT_EQ(zircon::option::Framework::windowProcedure(window, WM_SETFOCUS, 0, 0), handled);
        EXPECT_TRUE(manager->isActive());
        // Any other message: the user's result, or DefWindowProcA's 0.
        EXPECT_EQ(zircon::option::Framework::windowProcedure(window, 0x0400, 0, 0), handled);
        // A close, pumped inside the first frame, only asks to quit: that
        // frame ends, the loop stops, and the window lives until the manager goes.
        PostMessageA(window, WM_CLOSE, 0, 0);
        framework.run();
        // One update, because the frame that pumps the close still runs to its end. The posted
        // message waits in the queue until then.
        EXPECT_EQ(framework.updates, 1);
        EXPECT_TRUE(framework.windowAtTerminate);
        if (withUser) {
            // Only the first four messages are compared, in order: the three direct calls and then
            // the close. Tearing the window down can add more after them.
            const std::vector<std::uint32_t> first(g_userMessages.begin(), g_userMessages.begin() + 4);
            EXPECT_EQ(first, (std::vector<std::uint32_t>{WM_KILLFOCUS, WM_SETFOCUS, 0x0400, WM_CLOSE}));
        }
    }
}
