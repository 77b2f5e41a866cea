// The state holder, the timer and the loop pacer's grid.
#include "com/Mode.h"
#include "com/Sleep.h"
#include "com/Tick.h"

#include <gtest/gtest.h>

TEST(ModeTest, StatesSubStatesAndRetries)
{
    mb::Mode mode;
    EXPECT_EQ(mode.getState(), 0u);
    mode.setSubState(3);
    EXPECT_EQ(mode.setState(5), 5u);
    EXPECT_EQ(mode.getSubState(), 0u);
    EXPECT_EQ(mode.nextSubState(), 1u);
    EXPECT_EQ(mode.nextState(), 6u);
    EXPECT_EQ(mode.getSubState(), 0u);
    EXPECT_EQ(mode.countRetry(0), 1u);
    EXPECT_EQ(mode.countRetry(0), 2u);
    EXPECT_EQ(mode.countRetry(4), 0u);  // out of range: nothing
    mode.clearRetry(0);
    EXPECT_EQ(mode.countRetry(0), 1u);
    mode.setTimeout(1000);
    EXPECT_GT(mode.remaining(), 900u);
    EXPECT_LE(mode.remaining(), 1000u);
    mode.resetTimer();
    EXPECT_EQ(mode.remaining(), 0u);  // passes at the next look
    mode.reset();
    EXPECT_EQ(mode.getState(), 0u);
    EXPECT_EQ(mode.getRetry(0), 0u);
}

TEST(TickTest, MicrosecondsDoNotOverflowOnLongRuns)
{
    const uint64_t f = 3579545;
    EXPECT_EQ(mb::Tick::toMicroseconds(f, f), 1000000u);
    EXPECT_EQ(mb::Tick::toMicroseconds(f / 2, f), 499999u);
    // Thirty years of ticks at 1 GHz: a plain product would overflow 64 bits.
    const uint64_t ticks = 30ull * 365 * 86400 * 1000000000ull;
    EXPECT_EQ(mb::Tick::toMicroseconds(ticks, 1000000000ull), ticks / 1000);
}

TEST(SleepGridTest, ConstantsOfThePeriod)
{
    const mb::Sleep::Grid g(16, 3579545, 0);
    EXPECT_EQ(g.perMs, 3579u);
    EXPECT_EQ(g.perPeriod, 57272u);
    EXPECT_EQ(g.correction, 1265u);
    EXPECT_EQ(mb::Sleep::Grid(0, 1000000000, 0).period, 1u);
}

TEST(SleepGridTest, TruncatedSleepsDoNotDrift)
{
    const uint64_t f = 3579545;
    const uint64_t start = 1000;
    mb::Sleep::Grid g(16, f, start);
    uint64_t now = start;
    for (int i = 0; i < 1000; ++i) {
        const int64_t ms = g.step(now);
        // Each wake comes a little after the millisecond sleep and some work.
        now += (ms > 0 ? uint64_t(ms) * f / 1000 : 0) + 700;
    }
    // After 1000 periods the loop is still within one period of the grid.
    const uint64_t grid = start + 1000 * g.perPeriod;
    EXPECT_LT(now > grid ? now - grid : grid - now, g.perPeriod);
    EXPECT_EQ((g.base - start) % g.perPeriod, 0u);
}

TEST(SleepGridTest, LateWaitDoesNotSleepAndRejoinsTheGrid)
{
    mb::Sleep::Grid g(16, 1000000000, 0);
    EXPECT_EQ(g.step(0), 16);  // base is now T
    const uint64_t t = g.perPeriod;
    const uint64_t late = t + 3 * t + t / 2;  // three and a half periods after the base
    EXPECT_EQ(g.step(late), -1);
    EXPECT_EQ(g.base, 5 * t);  // the end of the period in which now lies
    // Called again before that base, the wait starts a whole period from now.
    EXPECT_EQ(g.step(late + 1000), 16);
    EXPECT_EQ(g.base, late + 1000 + t);
}

TEST(SleepTest, WaitPacesTheLoop)
{
    mb::Sleep pacer(5);
    mb::Tick tick;
    const uint32_t start = tick.milliseconds();
    for (int i = 0; i < 10; ++i)
        pacer.wait();
    EXPECT_GE(tick.milliseconds() - start, 40u);
}
