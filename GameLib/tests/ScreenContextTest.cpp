// The handle layer's screen context: the current screen and the per-screen sets.
#include "GameLib/ScreenContext.h"

#include <gtest/gtest.h>

#include "GameLib/PostEffectManager.h"
#include "GameLib/RenderTargetManager.h"

// Fills the slots of screen 1 and reads the others back, to show that screen 0 stays empty and
// that an index past the last screen is ignored when set and gives null when read.
TEST(ScreenContext, EachScreenKeepsItsOwnSetsAndOthersHaveNone)
{
    glb::RenderTargetManager targets(1);
    glb::PostEffectManager effects(1);
    glb::setRenderTargetManager(1, &targets);
    glb::setPostEffectManager(1, &effects);
    glb::setRenderTargetManager(2, &targets); // no such screen: ignored
    EXPECT_EQ(glb::getRenderTargetManager(0), nullptr);
    EXPECT_EQ(glb::getPostEffectManager(0), nullptr);
    EXPECT_EQ(glb::getRenderTargetManager(1), &targets);
    EXPECT_EQ(glb::getPostEffectManager(1), &effects);
    EXPECT_EQ(glb::getRenderTargetManager(2), nullptr);
    EXPECT_EQ(glb::getPostEffectManager(2), nullptr);

    glb::setCurrentScreen(1);
    EXPECT_EQ(glb::currentScreen(), 1u);
    glb::setCurrentScreen(0);
    EXPECT_EQ(glb::currentScreen(), 0u);

    // The slots outlive this test while both managers are locals, so they are emptied before the
    // managers are destroyed.
    glb::setRenderTargetManager(1, nullptr);
    glb::setPostEffectManager(1, nullptr);
    EXPECT_EQ(glb::getRenderTargetManager(1), nullptr);
}
