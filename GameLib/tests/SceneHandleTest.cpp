// Scene handles: the fresh state, the render-target and viewport rule, the screen mask, registration and the handles given to the scene.
#include "GameLib/SceneHandle.h"

#include <gtest/gtest.h>

#include "GameLib/CameraHandle.h"
#include "GameLib/LightHandle.h"
#include "GameLib/PostEffectManager.h"
#include "GameLib/RenderTargetManager.h"
#include "GameLib/ScreenContext.h"
#include "HandleTestSupport.h"
#include "jasper/resource/FrameBuffer.h"
#include "jasper/scene/SceneModules.h"
#include "zircon/cjasper/FrameworkScenes.h"
#include "zircon/cjasper/SceneModelModule.h"
#include "zircon/scene/element/LightEnv.h"
#include "zircon/scene/element/LightMapProjector.h"

namespace {

using glb_test::RendererTest;

// jasper::Rect holds edges rather than a size, so the far edges are computed here: rect(8, 8, 16,
// 16) becomes {8, 8, 24, 24}.
jasper::Rect rect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    return jasper::Rect{x, y, x + width, y + height};
}

class SceneHandleTest : public RendererTest {};

TEST_F(SceneHandleTest, AFreshSceneClearsNothingAndCoversTheScreen)
{
    glb::SceneHandle handle(2, 2, 0, 0);
    // This is a copy, so it does not follow later changes; after configureClear the state is
    // fetched from the scene again.
    const jasper::ClearState clear = handle.getScene()->getClearState();
    EXPECT_FALSE(clear.clearColor);
    EXPECT_FALSE(clear.clearDepth);
    EXPECT_FALSE(clear.clearStencil);
    // The clear values are set even while all three flags are off, so turning on a flag alone
    // would clear to these.
    EXPECT_EQ(clear.color, ore::Color32(0, 128, 128, 255));
    EXPECT_FLOAT_EQ(clear.depth, 1.0f);
    EXPECT_EQ(clear.stencil, 0u);
    EXPECT_EQ(handle.getScene()->getViewport(), rect(0, 0, kScreenWidth, kScreenHeight));
    EXPECT_FALSE(handle.getScene()->getSortFlag());
    EXPECT_EQ(handle.getScene()->getModelModule().getMeshMax(), 2u);
    EXPECT_TRUE(handle.isFollowScreen());
    EXPECT_EQ(handle.getBaseMask(), 0u);
    EXPECT_EQ(handle.getMask(), 0u);
    EXPECT_EQ(handle.getCamera(), nullptr);
    EXPECT_EQ(handle.getLight(), nullptr);
    EXPECT_EQ(handle.getExtension(), 0u);

    // The flags come first, then the values they govern. The stencil value is stored even though
    // one of the flags is false.
    handle.configureClear(true, true, false, ore::Color32(1, 2, 3, 4), 0.5f, 7);
    EXPECT_TRUE(handle.getScene()->getClearState().clearColor);
    EXPECT_EQ(handle.getScene()->getClearState().color, ore::Color32(1, 2, 3, 4));
    EXPECT_EQ(handle.getScene()->getClearState().stencil, 7u);
}

TEST_F(SceneHandleTest, ATargetOfTheCurrentScreenGivesItsFrameBufferAndSize)
{
    // Target 1 differs between the screens: the current screen's is taken.
    glb::RenderTargetManager main(0), upper(1);
    ASSERT_TRUE(main.initialize({142, 4}));
    ASSERT_TRUE(upper.initialize({142, 4}));
    // Both screens get a target at index 1 but with different sizes, so a viewport of 320 by 240
    // can only have come from screen 1.
    ASSERT_TRUE(main.createTarget(1, 0, 2, 64, 32, 0, false, 0));
    ASSERT_TRUE(upper.createTarget(1, 0, 2, 320, 240, 0, false, 0));
    glb::setRenderTargetManager(0, &main);
    glb::setRenderTargetManager(1, &upper);
    // The current screen is chosen before the handle asks for a target, because setRenderTarget
    // takes an index and no screen.
    glb::setCurrentScreen(1);

    glb::SceneHandle handle(0, 0, 0, 0);
    handle.setRenderTarget(1);
    jasper::resource::FrameBuffer* target = upper.getFrameBuffers(1)->getFrameBuffer();
    // Without this check the comparison below would also pass if both pointers were null.
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(handle.getScene()->getFrameBuffer(), target);
    EXPECT_EQ(handle.getScene()->getViewport(), rect(0, 0, 320, 240));

    // Back to the screen size; the target's frame buffer stays.
    handle.setRenderTarget(-1);
    // Index -1 resets the viewport only, so a scene that once had a target goes on drawing into
    // its frame buffer.
    EXPECT_EQ(handle.getScene()->getFrameBuffer(), target);
    EXPECT_EQ(handle.getScene()->getViewport(), rect(0, 0, kScreenWidth, kScreenHeight));

    // Slots without a target, and a slot past the table, change nothing.
    handle.setViewport(8, 8, 16, 16);
    for (std::int32_t index : {0, 3, 4, 1000}) {
        handle.setRenderTarget(index);
        EXPECT_EQ(handle.getScene()->getFrameBuffer(), target) << index;
        EXPECT_EQ(handle.getScene()->getViewport(), rect(8, 8, 16, 16)) << index;
    }
    // A screen without a render-target set.
    glb::setRenderTargetManager(1, nullptr);
    // Index 1 was valid a moment ago; with no manager set for the current screen the call has to
    // leave the viewport alone.
    handle.setRenderTarget(1);
    EXPECT_EQ(handle.getScene()->getViewport(), rect(8, 8, 16, 16));

    main.release();
    upper.release();
}

TEST_F(SceneHandleTest, TheScreenMaskFollowsThePostEffectFlagsOnlyWhenAskedTo)
{
    glb::PostEffectManager effects(0);
    glb::PostEffectManager::Config config;
    config.depthOfField = 1; // sets flag bit 1
    config.priority = 50;
    ASSERT_TRUE(effects.initialize(config));
    // Pins the flags to this single bit, since the expected masks below are built from it.
    ASSERT_EQ(effects.getFlags(), glb::PostEffectManager::kFlagDepthOfField);

    struct Case {
        bool follow;
        bool screenHasEffects;
        std::uint32_t mask;
    };
    // The effect flags are added to the base mask when the handle follows the screen and the
    // screen has effects. If either is missing, the mask is the base mask alone.
    const Case cases[] = {
        {true, true, 0x10u | glb::PostEffectManager::kFlagDepthOfField},
        {false, true, 0x10u},
        {true, false, 0x10u},
        {false, false, 0x10u},
    };
    for (const Case& c : cases) {
        glb::setPostEffectManager(0, c.screenHasEffects ? &effects : nullptr);
        // A new handle for each case starts with mask 0, so a result cannot be left over from the
        // case before.
        glb::SceneHandle handle(0, 0, 0, 0);
        handle.setBaseMask(0x10);
        handle.setFollowScreen(c.follow);
        handle.updateScreenMask();
        EXPECT_EQ(handle.getMask(), c.mask) << c.follow << c.screenHasEffects;
    }

    // The flags of the current screen, not of screen 0.
    glb::setPostEffectManager(0, &effects);
    glb::setCurrentScreen(1);
    glb::SceneHandle other(0, 0, 0, 0);
    other.setBaseMask(4);
    // A fresh handle follows the screen by default. Screen 0 has effect flags and screen 1 has no
    // manager set here, so a mask of just 4 shows that the current screen was asked.
    other.updateScreenMask();
    EXPECT_EQ(other.getMask(), 4u);
}

TEST_F(SceneHandleTest, ARegisteredSceneIsDrawnAtItsPriorityUntilItsHandleIsDeleted)
{
    // Made with new so that the test can end the handle's life between two frames.
    auto* handle = new glb::SceneHandle(0, 0, 0, 0);
    // Fetched now because the handle cannot be asked for it after the delete; from then on the
    // pointer only serves to look the scene up.
    jasper::scene::Scene* scene = handle->getScene();
    handle->registerScene(90);
    frame();
    EXPECT_EQ(listedPriority(scene), 90);
    delete handle;
    frame();
    // The lookup gives -1 for a scene that is not in the list, so deleting the handle is enough to
    // unregister its scene.
    EXPECT_EQ(listedPriority(scene), -1);
    EXPECT_TRUE(manager->getSceneList().empty());
}

TEST_F(SceneHandleTest, CameraAndLightHandlesReachTheScene)
{
    // Camera and light are declared before the scene handle, so they are destroyed after it and
    // its pointers to them stay valid for its whole life.
    glb::CameraHandle camera;
    glb::LightHandle light;
    glb::SceneHandle handle(0, 0, 0, 0);
    handle.setCamera(&camera);
    handle.setLight(&light);
    EXPECT_EQ(handle.getCamera(), &camera);
    EXPECT_EQ(handle.getLight(), &light);
    EXPECT_EQ(handle.getScene()->getCamera(), camera.getCamera());
    // The scene takes the parts of the light environment one by one: lights, scatter and shadow
    // are the same pointers, not copies.
    EXPECT_EQ(handle.getScene()->getLights(), light.getLightEnv()->lights);
    EXPECT_EQ(handle.getScene()->scatter, light.getLightEnv()->scatter);
    EXPECT_EQ(handle.getScene()->shadow, light.getLightEnv()->shadow);
    // The environment's shadow and light-map cameras project the scene's framework meshes.
    zircon::cjasper::SceneModelModule& module = handle.getScene()->getFrameworkModule();
    EXPECT_EQ(module.getShadowCamera(), light.getLightEnv()->shadow->camera->camera);
    EXPECT_EQ(module.getLightMapCamera(), light.getLightEnv()->lightMap->camera->camera);

    // Null is a valid argument and detaches. For the light it must also clear the two projection
    // cameras in the framework module, or they would still point into the old environment.
    handle.setCamera(nullptr);
    handle.setLight(nullptr);
    EXPECT_EQ(handle.getScene()->getCamera(), nullptr);
    EXPECT_EQ(handle.getScene()->getLights(), nullptr);
    EXPECT_EQ(handle.getScene()->shadow, nullptr);
    EXPECT_EQ(module.getShadowCamera(), nullptr);
    EXPECT_EQ(module.getLightMapCamera(), nullptr);
}

// A plain TEST without the renderer fixture, so nothing sets up a screen size behind its back.
TEST(SceneHandleWithoutSettings, ReadsTheScreenSizeAsZero)
{
    // With no settings object to ask, width and height read as 0 and the handle is still built,
    // with an empty viewport.
    glb::setSettingsObject(nullptr);
    glb::SceneHandle handle(0, 0, 0, 0);
    EXPECT_EQ(handle.getScene()->getViewport(), rect(0, 0, 0, 0));
}

} // namespace
