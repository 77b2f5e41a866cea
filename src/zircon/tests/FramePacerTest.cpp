// The frame pacer: the periods of the "Fps" setting and a wait that never ends before its period.
#include <gtest/gtest.h>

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
