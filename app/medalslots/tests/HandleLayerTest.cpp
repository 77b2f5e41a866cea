// The handle layer's services: its user-shader table, and one voice per enabled screen, its channel the sound driver's.
#include <gtest/gtest.h>

#include "GameLib/UserShaderTable.h"
#include "GameLib/VoicePool.h"
#include "HandleLayer.h"
#include "media/XactDriver.h"

namespace {

// Checks that the handle layer's services appear on start and are gone after stop. The first test
// starts voice pools for different sets of enabled screens and compares the driver's reserved
// voice channels with the number of enabled screens. The second follows the global user-shader
// table from absent to empty to absent again.
TEST(HandleLayer, EachEnabledScreenHasOneVoiceFromTheSoundDriversBudget)
{
    struct Case {
        bool enabled[glb::kScreenCount];
        std::uint32_t channels;
    };
    // The last case enables only screen 1, so a pool placed by count instead of by screen index
    // would fail.
    const Case cases[] = {{{true, false}, 1}, {{true, true}, 2}, {{false, true}, 1}};
    for (const Case& c : cases) {
        glb::XactDriver driver;
        {
            // Declared inside the driver's scope, so the layer is destroyed while the driver still
            // exists.
            app::HandleLayer handles;
            handles.startVoicePools(&driver, c.enabled);
            EXPECT_EQ(driver.reservedVoiceChannels(), c.channels);
            EXPECT_EQ(driver.reservedChannels(), 0u); // the sound players' budget is another
            for (std::uint32_t screen = 0; screen < glb::kScreenCount; ++screen) {
                const glb::VoicePool* pool = handles.voicePool(screen);
                ASSERT_EQ(pool != nullptr, c.enabled[screen]) << screen;
                if (pool != nullptr) {
                    EXPECT_EQ(pool->getVoiceCount(), 1u);
                    EXPECT_EQ(pool->screen, screen);
                }
            }
            handles.stop();
            // Checked before the layer's destructor runs, so stop itself must have given the
            // channels back.
            EXPECT_EQ(driver.reservedVoiceChannels(), 0u);
            EXPECT_EQ(handles.voicePool(0), nullptr);
        }
    }
}

TEST(HandleLayer, StartMakesAnEmptyUserShaderTableAndStopTakesItAway)
{
    EXPECT_EQ(glb::userShaderTable(), nullptr);
    {
        app::HandleLayer handles;
        handles.start();
        const glb::UserShaderTable* table = glb::userShaderTable();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->size(), 0u);
        EXPECT_GE(table->capacity(), glb::UserShaderTable::kReserved);
        EXPECT_TRUE(table->getMarkerName().empty());
        handles.stop();
        EXPECT_EQ(glb::userShaderTable(), nullptr);
    }
}

} // namespace
