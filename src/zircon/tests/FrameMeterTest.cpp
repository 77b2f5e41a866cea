// The frame meter's samples: hundredths of a 60 Hz frame, 128 of them, oldest first; its text and switches.
#include <gtest/gtest.h>

#include "zircon/debug/FrameMeter.h"

#include <cstdlib>

#include "d3d9/Backend.h"
#include "zircon/Manager.h"

namespace {

// The meter's drawers are made at its construction, on a running graphics system.
class FrameMeter : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        d3d9::setBackend(d3d9::Backend::Null);
        zircon::Manager::InitParam param;
        param.setSize(64, 48);
        param.setCreateWindow(true);
        param.setPresentInterval(0);
        zircon::Manager::create(param);
        ASSERT_NE(zircon::Manager::getInstance(), nullptr);
    }
    void TearDown() override { zircon::Manager::destroy(); }
};

} // namespace

TEST_F(FrameMeter, SamplesReadInHundredthsOfASixtiethAndTheRingKeeps128)
{
    zircon::debug::FrameMeter meter;
    EXPECT_FALSE(meter.isEnabled());
    EXPECT_EQ(meter.getTarget(), nullptr);
    meter.step(); // disabled and without a target: nothing happens
    EXPECT_EQ(meter.getPosition(), 0u);

    struct Case {
        std::uint32_t microseconds, reads;
    };
    const Case cases[] = {{16666, 100}, {33333, 200}, {165, 0}, {166, 1}, {0, 0}};
    for (const Case& c : cases) {
        meter.record(c.microseconds, c.microseconds, c.microseconds);
        EXPECT_EQ(meter.getTotal(127), c.reads) << c.microseconds;
        EXPECT_EQ(meter.getCpu(127), c.reads);
        EXPECT_EQ(meter.getGpu(127), c.reads);
    }
    meter.record(166 * 7, 166 * 3, 166 * 12); // draw side 7, update side 3, total 12
    EXPECT_EQ(meter.getText(), "Total : 12%\nCPU   : 3%\nGPU   : 7%\n");

    // After 128 more frames the first ones are gone; the oldest stands at the left.
    for (std::uint32_t i = 0; i < 128; ++i)
        meter.record(0, 0, 166 * (i + 1000));
    EXPECT_EQ(meter.getTotal(0), 1000u);
    EXPECT_EQ(meter.getTotal(127), 1127u);
    EXPECT_EQ(meter.getPosition(), (6u + 128u) % 128u);
}
