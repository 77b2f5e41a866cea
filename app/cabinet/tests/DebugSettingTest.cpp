// The one debug setting: on only with the configuration's key and in PC mode.
#include "cabinet/DebugSetting.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(DebugSetting, OnlyWithTheSettingInPcMode)
{
    struct Case {
        bool setting, pcMode, on;
    };
    const Case cases[] = {{false, true, false}, {true, false, false}, {false, false, false}, {true, true, true}};
    for (const Case& c : cases)
        EXPECT_EQ(app::debugDriversAllowed(c.setting, c.pcMode), c.on) << c.setting << c.pcMode;
    EXPECT_STREQ(app::kDebugDriverSetting, "DebugDriverEnable");
}

// Without a system context (no PC mode known) nothing is enabled.
TEST(DebugSetting, OffWithoutTheProgram) { EXPECT_FALSE(app::debugDriversEnabled()); }

} // namespace
