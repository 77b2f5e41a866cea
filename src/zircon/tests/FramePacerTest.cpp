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

namespace {
// A clock that moves only when the pacer sleeps: each sleep wakes `late` microseconds after its
// deadline, and a frame's own work is added by hand.
struct FakeClock {
    std::uint64_t now = 1000000;
    std::uint64_t late = 0;
    zircon::option::FramePacer::Clock clock()
    {
        return {[](void* c) { return static_cast<FakeClock*>(c)->now; },
                [](void* c, std::uint64_t deadline) {
                    auto* self = static_cast<FakeClock*>(c);
                    self->now = deadline + self->late;
                },
                this};
    }
};
} // namespace

// Wake-ups that come late do not push the frames back: after many frames the pacer is as late as
// one wake-up, not as the sum of them.
TEST(FramePacer, LateWakeUpsDoNotAddUp)
{
    FakeClock fake;
    fake.late = 40;
    zircon::option::FramePacer pacer(33444, fake.clock());
    pacer.wait();
    const std::uint64_t start = fake.now;
    for (int i = 0; i < 300; ++i) {
        fake.now += 5000; // the frame's work
        EXPECT_GE(pacer.wait(), 33444u);
    }
    EXPECT_EQ(fake.now, start + 300u * 33444u + 40u);
}

// A frame that ran past a whole period restarts the deadlines from its end, so no run of short
// frames follows; one late by less keeps the grid.
TEST(FramePacer, AStallPastAPeriodRestartsTheDeadlines)
{
    struct Case {
        std::uint64_t work;      // the frame's work after a deadline D
        std::uint64_t ends;      // when its wait ends, after D
        std::uint64_t nextEnds;  // when the next (idle) frame's wait ends, after D
    };
    const Case cases[] = {
        {2000, 10000, 20000},  // within the period
        {15000, 15000, 20000}, // late by half a period: the grid holds
        {25000, 25000, 35000}, // late by more than a period: a whole period from its end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.work);
        FakeClock fake;
        zircon::option::FramePacer pacer(10000, fake.clock());
        pacer.wait();
        pacer.wait();
        const std::uint64_t d = fake.now;
        fake.now += c.work;
        pacer.wait();
        EXPECT_EQ(fake.now, d + c.ends);
        pacer.wait();
        EXPECT_EQ(fake.now, d + c.nextEnds);
    }
}
