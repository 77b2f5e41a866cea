// The screen building blocks that need no animation: count-up, keypad number, easing, motion values, reel motion.
#include <gtest/gtest.h>

#include <vector>

#include "framework/screen/ControlCountUp.h"
#include "framework/screen/ControlInputNumber.h"
#include "framework/screen/Easing.h"
#include "framework/screen/MoveCalc.h"
#include "framework/screen/ObjTimeMicaHandle.h"
#include "framework/screen/SlotReelObj.h"

namespace {

// The four cases fit a step of target / 50 with a floor of 1: 49 gives 1, 50 gives 1 and 500 gives
// 10. Without the floor a small target would not count up at all.
TEST(ScreenControls, CountUpStepsFromTheTargetAndStepsOnTheFirstUpdate)
{
    struct Case {
        std::uint32_t target, step;
    } cases[] = {{49, 1}, {50, 1}, {500, 10}, {0, 1}};
    for (const Case& c : cases) {
        app::ControlCountUp count;
        count.start(c.target);
        EXPECT_EQ(count.step(), c.step) << c.target;
        count.update();
        EXPECT_TRUE(count.steppedThisFrame());
        // The shown value is capped at the target. For target 0 the step is still 1, yet 0 must be
        // shown.
        EXPECT_EQ(count.shown(), std::min(c.step, c.target)) << c.target;
        // Interval 3 at construction: the next steps two frames apart.
        count.update();
        EXPECT_FALSE(count.steppedThisFrame());
        count.update();
        count.update();
        // Four updates have made exactly two steps, so target 500 shows 20 and target 49 shows 2.
        EXPECT_EQ(count.shown(), std::min(2 * c.step, c.target)) << c.target;
    }
}

TEST(ScreenControls, CountUpEndsOnTheTargetAndFinishJumpsThere)
{
    app::ControlCountUp count;
    count.start(7);
    count.setStep(3);
    // With interval 1 each update makes a step: 3, 6, then 7. The last step is cut from 3 to 1,
    // and lastIncrement reports the amount really added.
    count.setInterval(1);
    std::vector<std::uint32_t> shown;
    while (count.isActive()) {
        count.update();
        shown.push_back(count.shown());
    }
    EXPECT_EQ(shown, (std::vector<std::uint32_t>{3, 6, 7}));
    EXPECT_EQ(count.lastIncrement(), 1u);
    // An update after the end must not report a step, or a caller reacting to steps would go on
    // doing so.
    count.update();
    EXPECT_FALSE(count.steppedThisFrame());

    // A new start works out the step afresh, replacing the 3 set above: 100 gives 2. The first
    // update shows 2, so finish() has 98 left to add.
    count.start(100);
    count.update();
    count.finish();
    EXPECT_TRUE(count.isFinished());
    EXPECT_EQ(count.lastIncrement(), 98u);
    count.setInterval(0); // ignored
    // A step of 0 is raised to 1, since with no progress per step the count would not reach its
    // target.
    count.setStep(0);
    EXPECT_EQ(count.step(), 1u);
}

TEST(ScreenControls, KeypadNumberRefusesWhatLeavesItsLimits)
{
    app::ControlInputNumber n;
    n.maximum = 999;
    EXPECT_TRUE(n.appendDigit(1));
    EXPECT_TRUE(n.appendDigit(2));
    EXPECT_TRUE(n.appendDigit(3));
    EXPECT_FALSE(n.appendDigit(4)); // a fourth digit
    EXPECT_EQ(n.value, 123u);
    EXPECT_FALSE(n.appendDigit(10));
    n.value = 9;
    // Appending two zeros multiplies by 100, so 9 becomes 900. A second time would give 90000,
    // above 999, and the value is left as it was.
    EXPECT_TRUE(n.appendDoubleZero(0));
    EXPECT_EQ(n.value, 900u);
    EXPECT_FALSE(n.appendDoubleZero(0));
    EXPECT_FALSE(n.appendDoubleZero(100));
    n.minimum = 10;
    n.value = 123;
    // Deleting divides by 10: 123 becomes 12, which is within the minimum of 10. The next delete
    // would give 1, so it is refused and 12 stays.
    EXPECT_TRUE(n.deleteDigit());
    EXPECT_FALSE(n.deleteDigit()); // 12 / 10 falls below 10
    EXPECT_EQ(n.value, 12u);
    // A long entry is refused, never wrapped under the maximum.
    n.maximum = 0xFFFFFFFFu;
    // This is 429496730. Ten times that is 4294967300, which in 32 bits would wrap to 4 and pass a
    // plain comparison with the maximum.
    n.value = 4294967295u / 10 + 1;
    EXPECT_FALSE(n.appendDigit(0));
}

TEST(ScreenControls, EasingCurves)
{
    // The arguments are the curve, the total frames and the current frame. Halfway through, curve
    // 2 gives 0.5 squared, 0.25, and curve 3 its mirror, 0.75. Zero total frames gives 0 instead
    // of a division by zero, and the unknown curve 4 gives 0 as well.
    EXPECT_NEAR(app::easeRatio(1, 60, 30), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(app::easeRatio(3, 60, 0), 0.0f);
    EXPECT_FLOAT_EQ(app::easeRatio(2, 0, 5), 0.0f);
    EXPECT_FLOAT_EQ(app::easeRatio(0, 60, 15), 0.25f);
    EXPECT_FLOAT_EQ(app::easeRatio(2, 60, 30), 0.25f);
    EXPECT_FLOAT_EQ(app::easeRatio(3, 60, 30), 0.75f);
    EXPECT_FLOAT_EQ(app::easeRatio(4, 60, 30), 0.0f);
    EXPECT_NEAR(app::easeRatio(1, 60, 0), 0.0f, 1e-5f);
    EXPECT_NEAR(app::easeRatio(1, 60, 60), 1.0f, 1e-5f);
}

TEST(ScreenControls, MoveCalcModes)
{
    app::MoveCalc m;
    float v = 7.0f;
    m.startLinear(10.0f, 20.0f, 0);
    EXPECT_EQ(m.getValue(v), 1); // frames 0: ends at once, value kept
    EXPECT_FLOAT_EQ(v, 7.0f);
    // The second number is the distance, not the end value: after one of four frames the result is
    // 10 + 20 * 1 / 4 = 15, and the end is 30.
    m.startLinear(10.0f, 20.0f, 4);
    m.step();
    EXPECT_EQ(m.getValue(v), 0);
    EXPECT_FLOAT_EQ(v, 15.0f);
    // Six steps in all for a motion of four frames. The frame counter stops at 4, so the value
    // rests at 30 and does not run past it.
    for (int i = 0; i < 5; ++i)
        m.step();
    EXPECT_EQ(m.getValue(v), 1);
    EXPECT_FLOAT_EQ(v, 30.0f);
    EXPECT_EQ(m.frame, 4);

    m.mode = app::MoveCalc::kAccelerated;
    m.a.f = 2.0f;
    m.b.f = 1.0f;
    m.frames = 10;
    // At frame 4 a start speed of 2 contributes 2 * 4 = 8 and an acceleration of 1 contributes 4 *
    // 4 / 2 = 8, together 16.
    m.frame = 4;
    EXPECT_EQ(m.getValue(v), 0);
    EXPECT_FLOAT_EQ(v, (16.0f + 16.0f) / 2.0f);

    m.mode = app::MoveCalc::kBlink;
    m.a.i = 30;
    m.b.i = 15;
    m.looping = 1;
    m.frame = 14;
    m.getValue(v);
    EXPECT_FLOAT_EQ(v, 1.0f);
    // While looping, the frame wraps at the period of 30: 45 becomes 15, the first frame of the
    // hidden half. Frame 14 above was the last of the shown half.
    m.frame = 45;
    m.getValue(v);
    EXPECT_FLOAT_EQ(v, 0.0f);

    std::int32_t chunk = 0;
    std::vector<std::int32_t> chunks;
    // Splits 10 over 3 frames. The chunk is rounded up to 4, so the last frame gets the remaining
    // 2 and the sum stays 10. Only that frame reports the end.
    m.startChunked(10, 3);
    EXPECT_EQ(m.b.i, 4);
    for (int i = 0; i < 3; ++i) {
        m.step();
        const std::int32_t end = m.getValue(chunk);
        chunks.push_back(chunk);
        EXPECT_EQ(end, i == 2 ? 1 : 0);
    }
    EXPECT_EQ(chunks, (std::vector<std::int32_t>{4, 4, 2}));

    // An unknown mode reports no end and leaves the caller's value alone.
    m.mode = 9;
    v = 3.0f;
    EXPECT_EQ(m.getValue(v), 0);
    EXPECT_FLOAT_EQ(v, 3.0f);
}

TEST(ScreenControls, TimeDisplayValue)
{
    app::ObjTimeMicaHandle t;
    // The value packs hours, minutes and seconds as decimal pairs: 3661 seconds is 1:01:01, hence
    // 10101. 359999 seconds is 99:59:59, the largest time six digits can show, and longer times
    // stay there.
    struct Case {
        std::uint32_t seconds, value;
    } cases[] = {{0, 0}, {3661, 10101}, {359999, 995959}, {360000, 995959}, {4000000, 995959}, {3599, 5959}};
    for (const Case& c : cases) {
        t.setSeconds(c.seconds);
        EXPECT_EQ(t.value(), c.value) << c.seconds;
    }
}

// Each symbol is 100 plus its index, so a symbol read back from the reel tells which stop it came
// from.
std::vector<std::uint32_t> strip(std::int32_t n)
{
    std::vector<std::uint32_t> s;
    for (std::int32_t i = 0; i < n; ++i)
        s.push_back(std::uint32_t(100 + i));
    return s;
}

TEST(ScreenControls, ReelPositionWrapsBothWays)
{
    app::SlotReelObj reel;
    const auto s = strip(10);
    reel.setStrip(s.data(), 10);
    reel.setPitch(60);
    // Ten stops of 60 pixels make a loop of 600. Position -1 becomes 599, 1805 becomes 5, and
    // -1201 needs three loops added to reach 599. That last one is 59 pixels into stop 9.
    reel.setPosition(-1);
    EXPECT_EQ(reel.position(), 599);
    reel.setPosition(600 * 3 + 5);
    EXPECT_EQ(reel.position(), 5);
    reel.setPosition(-1201);
    EXPECT_EQ(reel.position(), 599);
    EXPECT_EQ(reel.topIndex(), 9);
    EXPECT_EQ(reel.cellOffset(), 59);
    EXPECT_EQ(reel.getSymbolAt(1), 100u); // wraps past the end
}

TEST(ScreenControls, ReelBrakesOntoItsTargetAndBounces)
{
    app::SlotReelObj reel;
    const auto s = strip(20);
    reel.setStrip(s.data(), 20);
    reel.setPitch(60);
    reel.setSpinSpeed(-20);
    reel.startSpin();
    // The start kick: 4 frames at +2, then the spin speed.
    for (int i = 0; i < 4; ++i)
        reel.update();
    EXPECT_EQ(reel.position(), 8);
    EXPECT_EQ(reel.state(), app::SlotReelObj::kSpinning);
    EXPECT_TRUE(reel.isAtSpinSpeed());
    for (int i = 0; i < 30; ++i)
        reel.update();

    // Stopping moves the reel to the braking start, so the position reached while spinning does
    // not matter. The speeds -19, -18 and so on down to 0 take 20 frames and add up to -190,
    // ending exactly on 300.
    reel.stopAt(5, 1.0f);
    // Braking from -20 at 1.0 covers -190 pixels, so it starts 190 past the target.
    EXPECT_EQ(reel.position(), 5 * 60 + 190);
    int frames = 0;
    while (reel.state() == app::SlotReelObj::kBraking && frames < 100) {
        reel.update();
        ++frames;
    }
    EXPECT_EQ(frames, 20);
    EXPECT_EQ(reel.position(), 300);
    // Stopped and idle differ: the reel has reached its target here but still has its bounce to
    // play. Code that needs a reel at rest must wait for idle.
    EXPECT_TRUE(reel.isStopped());
    EXPECT_FALSE(reel.isIdle());
    std::vector<std::int32_t> bounce;
    while (!reel.isIdle()) {
        reel.update();
        bounce.push_back(reel.position());
    }
    EXPECT_EQ(bounce, (std::vector<std::int32_t>{297, 300, 297, 300, 297, 300}));
    EXPECT_EQ(reel.topIndex(), 5);
}

TEST(ScreenControls, ReelWithoutAPositiveBrakeRateLandsAtOnce)
{
    app::SlotReelObj reel;
    const auto s = strip(8);
    reel.setStrip(s.data(), 8);
    reel.setPitch(60);
    reel.setSpinSpeed(-20);
    reel.startSpin();
    for (int i = 0; i < 10; ++i)
        reel.update();
    for (float rate : {0.0f, -1.0f}) {
        // Stop 3 lies at 3 * 60 = 180. The braking phase is left out, but the six bounce frames
        // still run before the reel is idle. The second rate is tried on a reel that is already at
        // rest.
        reel.stopAt(3, rate); // would never come to rest
        EXPECT_EQ(reel.position(), 180);
        for (int i = 0; i < 6; ++i)
            reel.update();
        EXPECT_TRUE(reel.isIdle());
        EXPECT_EQ(reel.position(), 180);
    }
}

TEST(ScreenControls, ReelGradualStartAndPendingSymbols)
{
    app::SlotReelObj reel;
    const auto s = strip(10);
    reel.setStrip(s.data(), 10);
    reel.setPitch(60);
    reel.setSpinSpeed(-4);
    reel.setGradualStart();
    reel.startSpin();
    // The start kick takes these four frames before the gradual start begins, so the first speed
    // seen in the accelerating state is -1.
    for (int i = 0; i < 4; ++i)
        reel.update();
    EXPECT_EQ(reel.state(), app::SlotReelObj::kAccelerating);
    EXPECT_EQ(reel.speed(), -1);
    std::vector<std::int32_t> speeds;
    while (reel.state() == app::SlotReelObj::kAccelerating) {
        reel.update();
        // Read after the update, so the list includes the -4 on which the reel reaches its spin
        // speed and leaves the accelerating state.
        speeds.push_back(reel.speed());
    }
    EXPECT_EQ(speeds, (std::vector<std::int32_t>{-2, -3, -4}));

    reel.setStopIndex(0);
    reel.setPendingSymbol(1, 7);  // in the band around the top (index 0)
    reel.setPendingSymbol(9, 8);  // in the band across the wrap
    reel.setPendingSymbol(5, 9);  // outside
    // A pending symbol is applied only outside the band near the top, where the change is not
    // seen. With the top at 0, index 5 changes at once, while 1 and 9 have to wait.
    reel.applyPendingSymbols();
    EXPECT_TRUE(reel.hasPendingSymbols());
    EXPECT_EQ(reel.getSymbolAt(5), 9u);
    EXPECT_EQ(reel.getSymbolAt(1), 101u);
    reel.setStopIndex(5);
    reel.applyPendingSymbols(); // the base symbols came back, the rest now left the band
    // With the top at 5, row -4 is index 1 and row 4 is index 9. Both have left the band, so their
    // symbols 7 and 8 go in and nothing remains pending.
    EXPECT_EQ(reel.getSymbolAt(-4), 7u);
    EXPECT_EQ(reel.getSymbolAt(4), 8u);
    EXPECT_FALSE(reel.hasPendingSymbols());
}

TEST(ScreenControls, NocturneReelStaysStillUntilItsOwnStart)
{
    app::ObjectNCT_SlotReelObj reel;
    EXPECT_EQ(reel.spinSpeed(), 0);
    EXPECT_EQ(reel.speed(), 1);
    // This reel sets its own spin speed when it starts. Before that the spin speed is 0, so it has
    // to be read after startSpin.
    reel.startSpin();
    EXPECT_EQ(reel.spinSpeed(), -102);
    EXPECT_EQ(reel.state(), app::SlotReelObj::kStartKick);
}

} // namespace
