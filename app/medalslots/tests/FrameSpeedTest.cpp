// The end-to-end tests' frame speed: only a plain factor in range changes the pace.
#include <gtest/gtest.h>

#include "Framework.h"

namespace {

TEST(FrameSpeed, OnlyAPlainFactorInRangeCounts)
{
    struct Case {
        const char* text;
        std::uint32_t speed;
    };
    const Case cases[] = {
        {nullptr, 1}, {"", 1}, {"1", 1}, {"4", 4}, {"8", 8},
        {"0", 1}, {"9", 1}, {"-2", 1}, {"4x", 1}, {"two", 1}, {" 4", 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::Framework::testFrameSpeed(c.text), c.speed) << (c.text ? c.text : "(unset)");
}

} // namespace
