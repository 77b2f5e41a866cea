// The handle layer's voice pools: one voice per enabled screen, its channel the sound driver's.
#include <gtest/gtest.h>

#include "GameLib/VoicePool.h"
#include "HandleLayer.h"
#include "media/XactDriver.h"

namespace {

TEST(HandleLayer, EachEnabledScreenHasOneVoiceFromTheSoundDriversBudget)
{
    struct Case {
        bool enabled[glb::kScreenCount];
        std::uint32_t channels;
    };
    const Case cases[] = {{{true, false}, 1}, {{true, true}, 2}, {{false, true}, 1}};
    for (const Case& c : cases) {
        glb::XactDriver driver;
        {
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
            EXPECT_EQ(driver.reservedVoiceChannels(), 0u);
            EXPECT_EQ(handles.voicePool(0), nullptr);
        }
    }
}

} // namespace
