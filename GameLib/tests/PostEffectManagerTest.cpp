// Post-effect set-ups and the frame-rate budget: switches off make nothing, a switch on makes a scene between two targets.
#include "GameLib/PostEffectManager.h"

#include <gtest/gtest.h>

#include "GameLib/FrameRateManager.h"
#include "GameLib/RenderTargetManager.h"
#include "GameLib/ScreenContext.h"
#include "HandleTestSupport.h"
#include "jasper/resource/FrameBuffer.h"
#include "jasper/resource/State.h"
#include "jasper/util/PostEffectHelper.h"
#include "zircon/cjasper/FrameworkScenes.h"

namespace {

using glb::PostEffectManager;
using glb_test::RendererTest;
using zircon::cjasper::PostEffectScene;

// Adds nothing to RendererTest; it only groups these tests under a suite name of their own.
class PostEffectManagerTest : public RendererTest {};

TEST_F(PostEffectManagerTest, EverySwitchOffCreatesNoSceneAndIgnoresTheGlareResolution)
{
    PostEffectManager effects(0);
    // The braces fill Config by position: the inner four are the colour filter switches and the
    // last value, 50, is the priority read back below. Reordering the fields would change what
    // this line sets up.
    ASSERT_TRUE(effects.initialize(PostEffectManager::Config{0, 0, 0, {0, 0, 0, 0}, 0, 50}));
    EXPECT_EQ(effects.getFlags(), 0u);
    EXPECT_EQ(effects.getPriority(), 50u);
    effects.create(0, 2);
    EXPECT_EQ(effects.getScene(), nullptr);
    // With no scene to act on, the call must neither fail nor make a scene as a side effect.
    effects.setGlareResolution(1);
    EXPECT_EQ(effects.getScene(), nullptr);
    // The scene list is read after a whole frame, so a scene that was still waiting to be listed
    // would show up too.
    frame();
    EXPECT_TRUE(manager->getSceneList().empty());
    EXPECT_TRUE(effects.release());
}

TEST_F(PostEffectManagerTest, ASwitchOnMakesASceneFromTheCurrentScreensTargets)
{
    glb::RenderTargetManager targets(1);
    ASSERT_TRUE(targets.initialize({142, 3}));
    // Targets 0 and 2 differ in size on purpose: a region of 320 by 180 below can only have come
    // from target 2, not from the 640 by 360 of target 0.
    ASSERT_TRUE(targets.createTarget(0, 0, 2, 640, 360, 0, false, 0));
    ASSERT_TRUE(targets.createTarget(2, 0, 2, 320, 180, 0, false, 0));
    // create() is given only target numbers, so the table for screen 1 has to be registered and
    // screen 1 made current before it is called.
    glb::setRenderTargetManager(1, &targets);
    glb::setCurrentScreen(1);

    PostEffectManager effects(1);
    PostEffectManager::Config config;
    // This one switch is enough to get a scene, and it starts the glare at kGlare2.
    // setGlareResolution(1) further down gives kGlare1, so the 1 here and the 1 there do not mean
    // the same thing.
    config.glareB = 1;
    config.priority = 50;
    ASSERT_TRUE(effects.initialize(config));
    EXPECT_EQ(effects.getFlags(), 0u); // only depth of field sets a flag
    effects.create(0, 2);
    PostEffectScene* scene = effects.getScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getGlareResolution().getUpdate(), PostEffectScene::kGlare2);
    EXPECT_EQ(scene->getDOFResolution().getUpdate(), PostEffectScene::kDOFOff);
    // The scene draws into target 2: its region is that target.
    EXPECT_EQ(scene->getRegion().right, 320u);
    EXPECT_EQ(scene->getRegion().bottom, 180u);
    frame();
    EXPECT_EQ(listedPriority(scene), 50);

    effects.setGlareResolution(1);
    EXPECT_EQ(scene->getGlareResolution().getUpdate(), PostEffectScene::kGlare1);

    // getScene() is null straight after release, while the scene list is checked only after
    // another frame; listedPriority gives -1 for a scene that is no longer listed.
    EXPECT_TRUE(effects.release());
    EXPECT_EQ(effects.getScene(), nullptr);
    frame();
    EXPECT_EQ(listedPriority(scene), -1);
    targets.release();
}

TEST_F(PostEffectManagerTest, DepthOfFieldSetsFlagBitOneAndItsResolution)
{
    PostEffectManager effects(0);
    PostEffectManager::Config config;
    config.depthOfField = 1;
    config.priority = 70;
    ASSERT_TRUE(effects.initialize(config));
    // Flag bit 1 is 1 << 1, which is 2.
    EXPECT_EQ(effects.getFlags(), 2u);
    effects.create(0, 2); // no targets here: the scene has no frame buffers
    ASSERT_NE(effects.getScene(), nullptr);
    EXPECT_EQ(effects.getScene()->getDOFResolution().getUpdate(), PostEffectScene::kDOF2);
    EXPECT_EQ(effects.getScene()->getGlareResolution().getUpdate(), PostEffectScene::kGlareOff);
    // A second create replaces the first scene rather than adding one.
    effects.create(0, 2);
    // Had the first scene stayed listed, the size after this frame would be 2.
    frame();
    EXPECT_EQ(manager->getSceneList().size(), 1u);
    effects.release();
}

TEST(FrameRateManager, TheBudgetOfThirtyTwoUnitsIsNeverPassed)
{
    // One call and what must hold after it: reserve picks reserve(n) or giveBack(n), ok is the
    // expected result, and used is the running total afterwards.
    struct Step {
        bool reserve;
        std::uint32_t n;
        bool ok;
        std::uint32_t used;
    };
    // The rows run in order on one object, so each starts from the total the last one left. From
    // 20, reserving 13 would make 33 and is refused, while 12 makes exactly 32 and fits. With 5 in
    // use, adding 0xFFFFFFFF wraps to 4 in 32 bits, so a plain test of the sum against 32 would
    // let it through.
    const Step steps[] = {
        {true, 33, false, 0},  {false, 1, false, 0}, {true, 20, true, 20},          {true, 13, false, 20},
        {true, 12, true, 32},  {true, 0, true, 32},  {true, 1, false, 32},          {false, 33, false, 32},
        {false, 32, true, 0},  {true, 5, true, 5},   {true, 0xFFFFFFFFu, false, 5}, {false, 6, false, 5},
    };
    glb::FrameRateManager rates;
    EXPECT_EQ(rates.getRefreshRate(), 60u);
    EXPECT_EQ(rates.getFrameRate(), 30u);
    EXPECT_EQ(rates.getStep(), 1u);
    EXPECT_TRUE(rates.initialize(glb::FrameRateManager::Config{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(rates.getRefreshRate(), 60u); // initialisation keeps nothing
    EXPECT_EQ(rates.getUsed(), 0u);
    int i = 0;
    for (const Step& s : steps) {
        // A refused call must also leave the total alone, hence the check of getUsed() in every
        // row; i names the failing row.
        EXPECT_EQ(s.reserve ? rates.reserve(s.n) : rates.giveBack(s.n), s.ok) << i;
        EXPECT_EQ(rates.getUsed(), s.used) << i;
        ++i;
    }
    EXPECT_TRUE(rates.release());
}

} // namespace

namespace {

class PostEffectFilterTest : public glb_test::FrameworkShaderTest {};

TEST_F(PostEffectFilterTest, AConfiguredColourFilterReachesTheScenesFilterPass)
{
    struct Row {
        std::uint8_t switches[4];
        std::uint32_t flags; // the filter shader's flag set: 1 colour, 2 contrast, 3 gamma, 4 and 6 sharpness 2
    };
    // Switches 0, 1 and 2 map to one flag each, and switch 3 to two: 0x10 | 0x40 = 0x50. The
    // middle row turns on two switches at once to show that their flags add up, 0x04 | 0x08 =
    // 0x0C.
    const Row rows[] = {
        {{1, 0, 0, 0}, 1u << 1},
        {{0, 1, 1, 0}, 1u << 2 | 1u << 3},
        {{0, 0, 0, 1}, 1u << 4 | 1u << 6},
    };
    for (const Row& row : rows) {
        PostEffectManager effects(0);
        PostEffectManager::Config config;
        for (int i = 0; i < 4; ++i)
            config.colorFilter[i] = row.switches[i];
        config.priority = 50;
        ASSERT_TRUE(effects.initialize(config));
        effects.create(0, 2);
        PostEffectScene* scene = effects.getScene();
        ASSERT_NE(scene, nullptr);
        // The mask keeps bits 1 to 7, so bit 0 and anything from bit 8 up can differ without
        // failing the row.
        EXPECT_EQ(scene->filterFlags() & 0xFEu, row.flags);
        ASSERT_NE(scene->getHelper(), nullptr);
        jasper::resource::State* quad = scene->getHelper()->getFillBoard().getState();
        ASSERT_NE(quad->getUserParameter("ColorFilter"), nullptr);
        EXPECT_EQ(quad->getUserParameter("ColorFilter")->getVector4(), agate::Vector4(0, 0, 0, 0)); // black
        EXPECT_EQ(quad->getUserParameter("FilterParam")->getVector4().x, 1.0f);
        EXPECT_EQ(quad->getUserParameter("FilterParam")->getVector4().y, 1.0f);
        // Each row drops its scene and runs a frame before the next row builds another at the same
        // priority.
        effects.release();
        frame();
    }
}

} // namespace
