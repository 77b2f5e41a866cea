// The frame pacer: the periods of the "Fps" setting, a wait that never ends before its period and sleeps all of it.
#include <gtest/gtest.h>

#include <time.h> // clock_gettime

#include "basalt/Platform.h"
#include "zircon/option/FramePacer.h"

TEST(FramePacer, PeriodsOfTheFpsSetting)
{
    EXPECT_EQ(zircon::option::FramePacer::periodForFps(1), 33444u);
    for (int fps : {0, 2, 30, 60, -1})
        EXPECT_EQ(zircon::option::FramePacer::periodForFps(fps), 16666u) << fps;
    EXPECT_EQ(zircon::option::FramePacer().getPeriod(), 16666u);
}

TEST(FramePacer, AWaitLastsAtLeastThePeriodFromTheEndOfTheLastOne)
{
    // Only the lower bound is checked: how much later a wait ends depends on the machine (see the benchmark).
    zircon::option::FramePacer pacer(3000);
    EXPECT_EQ(pacer.wait(), 0u); // the first call starts the clock
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(pacer.wait(), 3000u);
    pacer.reset();
    EXPECT_EQ(pacer.wait(), 0u);
}

namespace {
std::uint64_t clockMicroseconds(clockid_t id)
{
    timespec t{};
    clock_gettime(id, &t);
    return std::uint64_t(t.tv_sec) * 1000000u + std::uint64_t(t.tv_nsec) / 1000u;
}
} // namespace

// The pacer sleeps to deadlines of the platform's microsecond clock on CLOCK_MONOTONIC: the
// two must be one clock, or every deadline lands somewhere else.
TEST(FramePacer, ThePlatformClockIsTheMonotonicClockItSleepsOn)
{
    const std::uint64_t before = clockMicroseconds(CLOCK_MONOTONIC);
    const std::uint64_t platform = ore::Platform::getMicroseconds();
    const std::uint64_t after = clockMicroseconds(CLOCK_MONOTONIC);
    EXPECT_LE(before, platform);
    EXPECT_LE(platform, after);
}

// A wait is asleep to its deadline: the waiting thread's own CPU time stays a small part of
// one period however many periods pass (a pacer that yields out the end of each period spends
// about a millisecond and a half of it per frame).
TEST(FramePacer, AWaitCostsTheThreadNoProcessorTime)
{
    constexpr int kWaits = 10;
    zircon::option::FramePacer pacer(10000);
    pacer.wait();
    const std::uint64_t cpu = clockMicroseconds(CLOCK_THREAD_CPUTIME_ID);
    for (int i = 0; i < kWaits; ++i)
        EXPECT_GE(pacer.wait(), 10000u);
    EXPECT_LT(clockMicroseconds(CLOCK_THREAD_CPUTIME_ID) - cpu, 2000u);
}
