// Screens and their tables, the viewport rule, the step counter, the run flags and the numeric routines.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/GameModeManager.h"
#include "framework/Numeric.h"
#include "framework/Screen.h"
#include "framework/StepCounter.h"
#include "framework/SystemFlags.h"

namespace {

// Checks framework parts that need no loaded data: per-screen tables and viewports, the step
// counter, the run flags and the number routines. The screen functions and SystemFlags work on
// process-wide state, so those tests switch screens off, select screen 0 and destroy what they
// created before they end. The remaining tests use local objects and plain calls.
TEST(Screens, TablesExistOncePerScreenAndFollowTheCurrentScreen)
{
    // Screen 2 is refused, and so is a second creation for screen 1 below.
    EXPECT_FALSE(app::createScreenManagers(2, nullptr));
    ASSERT_TRUE(app::createScreenManagers(1, nullptr));
    EXPECT_FALSE(app::createScreenManagers(1, nullptr));
    app::setCurrentScreen(0);
    // The accessors look up the current screen, and screen 0 has no tables because they were made
    // for screen 1 alone.
    EXPECT_EQ(app::modeManager(), nullptr);
    EXPECT_EQ(app::sceneManager(), nullptr);
    app::setCurrentScreen(1);
    ASSERT_NE(app::modeManager(), nullptr);
    EXPECT_EQ(app::modeManager()->screen(), 1u);
    EXPECT_EQ(app::modeManagerOf(1), app::modeManager());
    EXPECT_NE(app::objectManager(), nullptr);
    EXPECT_NE(app::eventManager(), nullptr);
    app::setCurrentScreen(0);
    app::destroyScreenManagers(1);
    // modeManagerOf() takes its screen as an argument, so it can show that the tables are gone
    // while screen 0 is current.
    EXPECT_EQ(app::modeManagerOf(1), nullptr);
    app::setCurrentScreen(7);
    EXPECT_EQ(app::modeManager(), nullptr); // out of range: no tables
    app::setCurrentScreen(0);

    EXPECT_FALSE(app::isScreenEnabled(1));
    app::setScreenEnabled(1, true);
    EXPECT_TRUE(app::isScreenEnabled(1));
    app::setScreenEnabled(1, false);
    EXPECT_FALSE(app::isScreenEnabled(5));
}

TEST(Screens, ViewportOfABoundScene)
{
    const app::Extent target{1280, 1024};
    const app::Extent screen{1280, 1024};
    app::setScreenEnabled(0, true);
    app::setCurrentScreen(0);
    // A target other than -1 is covered in full, whatever the screen size.
    EXPECT_EQ(app::sceneViewport(1, {640, 512}, screen, 0), (app::Viewport{0, 0, 640, 512}));
    EXPECT_EQ(app::sceneViewport(-1, target, screen, 0), std::nullopt); // the back buffer's own

    // Upper screen on the back buffer, with both screens on.
    app::setScreenEnabled(1, true);
    app::setCurrentScreen(1);
    // The last argument picks the arrangement: 0 puts screen 1 to the right, at x = 1280, and 1
    // puts it below, at y = 1024. With target 0 neither offset applies.
    EXPECT_EQ(app::sceneViewport(-1, target, screen, 0), (app::Viewport{1280, 0, 1280, 1024}));
    EXPECT_EQ(app::sceneViewport(-1, target, screen, 1), (app::Viewport{0, 1024, 1280, 1024}));
    EXPECT_EQ(app::sceneViewport(0, {1280, 1024}, screen, 1), (app::Viewport{0, 0, 1280, 1024}));
    app::setCurrentScreen(0);
    EXPECT_EQ(app::sceneViewport(-1, target, screen, 0), std::nullopt);
    app::setScreenEnabled(1, false);
    app::setScreenEnabled(0, false);
}

TEST(StepCounter, RequestsTakeEffectAtTheNextAdvance)
{
    app::StepCounter steps;
    // Starts at step 1 of four, so 0 to 3 are valid and -1 means no request.
    steps.init(1, 4);
    EXPECT_EQ(steps.current(), 1);
    EXPECT_EQ(steps.requested(), -1);
    EXPECT_EQ(steps.setNext(3), 3);
    EXPECT_EQ(steps.current(), 1);
    steps.advance();
    EXPECT_EQ(steps.current(), 3);
    // The advance that changes the step resets the count to 0; the next one, with no request,
    // makes it 1.
    EXPECT_EQ(steps.frames(), 0u);
    steps.advance();
    EXPECT_EQ(steps.frames(), 1u);

    // Out of range is ignored and keeps an earlier request.
    steps.setNext(2);
    EXPECT_EQ(steps.setNext(-1), -1);
    EXPECT_EQ(steps.requested(), 2);
    steps.setNext(4); // the count itself
    EXPECT_EQ(steps.requested(), 2);
    // A valid request replaces the waiting one, so 2 never becomes current.
    steps.setNext(3);
    EXPECT_EQ(steps.requested(), 3);
    steps.advance();
    EXPECT_EQ(steps.current(), 3);
    EXPECT_EQ(steps.requested(), -1);
}

TEST(SystemFlags, InitSetsTheStartUpValues)
{
    // A plain object starts with 0 service coins; the 9 comes from init().
    app::SystemFlags fresh;
    EXPECT_TRUE(fresh.isOperationMode());
    EXPECT_EQ(fresh._serviceCoins, 0u);

    app::SystemFlags* flags = app::SystemFlags::create();
    ASSERT_EQ(app::SystemFlags::getInstance(), flags);
    EXPECT_EQ(app::SystemFlags::create(), flags);
    flags->setTestStart(true);
    flags->setDebugTestMode(true);
    flags->requestQuit();
    flags->setOperationMode(false);
    flags->_stopRequest = 3;
    flags->_stopShown = 1;
    // Confirms that the flags were really set, or the checks after init() would prove nothing.
    EXPECT_TRUE(flags->isTestStart() && flags->isDebugTestMode() && flags->isQuitRequested());
    flags->init();
    EXPECT_FALSE(flags->isTestStart() || flags->isDebugTestMode() || flags->isQuitRequested());
    EXPECT_TRUE(flags->isOperationMode());
    EXPECT_EQ(flags->_stopRequest, 0u);
    EXPECT_EQ(flags->_stopShown, 0u);
    EXPECT_EQ(flags->_serviceCoins, 9u);
    app::SystemFlags::destroy();
    EXPECT_EQ(app::SystemFlags::getInstance(), nullptr);
}

TEST(Numeric, TruncateDecimalsRoundsTowardsMinusInfinity)
{
    EXPECT_DOUBLE_EQ(app::truncateDecimals(12.3456, 2), 12.34);
    // -1.25 scales to -12.5, and rounding down gives -13, so -1.3; cutting towards zero would give
    // -1.2.
    EXPECT_DOUBLE_EQ(app::truncateDecimals(-1.25, 1), -1.3);
    EXPECT_DOUBLE_EQ(app::truncateDecimals(99.999, 0), 99.0);
}

TEST(Numeric, MatrixProductAddsInItsFixedOrder)
{
    const float a[4][4] = {{1, 2, 3, 4}, {0, 1, 0, 0}, {0, 0, 1, 0}, {5, 6, 7, 8}};
    const float b[4][4] = {{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0}, {1, 1, 1, 1}};
    float r[4][4];
    app::multiplyMatrix(r, a, b);
    // For example r[0][0] = 1*2 + 2*0 + 3*0 + 4*1 = 6.
    const float expected[4][4] = {{6, 10, 16, 4}, {0, 3, 0, 0}, {0, 0, 4, 0}, {18, 26, 36, 8}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(r[i][j], expected[i][j]) << i << "," << j;

    // Terms whose sum depends on the grouping: (1e8 + -1e8) + (1 + 0) = 1, while
    // adding left to right from the first term gives 0.
    const float c[4][4] = {{0, 1, -1e8f, 1e8f}, {}, {}, {}};
    // The first column is all ones, so r[0][0] is the plain sum of c's first row: 0, 1, -1e8, 1e8.
    // From the left, the 1 is lost in -1e8, since floats of that size lie several units apart.
    const float d[4][4] = {{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
    app::multiplyMatrix(r, c, d);
    // Compared exactly, because the grouping is what is being tested.
    EXPECT_EQ(r[0][0], 1.0f);
}

} // namespace
