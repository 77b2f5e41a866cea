// Render-target tables: empty slots, the image formats each kind asks for, texture handles, quad drawers, the composition scene.
#include "GameLib/RenderTargetManager.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "GameLib/SceneHandle.h"
#include "d3d9/Backend.h"
#include "GameLib/TextureHandle.h"
#include "HandleTestSupport.h"
#include "zircon/resource/ShaderFlagSet.h"
#include "zircon/resource/ShaderManager.h"
#include "jasper/resource/FrameBuffer.h"
#include "jasper/resource/Image.h"
#include "jasper/resource/State.h"
#include "jasper/resource/Texture.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Mesh.h"
#include "jasper/scene/element/Shape.h"
#include "jasper/util/FillBoard.h"
#include "zircon/cjasper/FrameworkScenes.h"

namespace {

using glb::RenderTargetManager;
using glb_test::RendererTest;

// Each test builds its own manager numbered 0 and releases it at the end. Checks on scene lists,
// materials and reference counts come after a frame(), because those changes take effect at a sync
// point and not at the call.
class RenderTargetManagerTest : public glb_test::FrameworkShaderTest {};

// Folds a null texture and a texture without an image into one value, the same as kNone below, so
// a table row can expect "no texture" through the same comparison as a format.
std::uint32_t formatOf(const jasper::resource::Texture* texture)
{
    return texture != nullptr && texture->getImage() != nullptr ? texture->getImage()->getFormat() : 0xFFFFFFFFu;
}

TEST_F(RenderTargetManagerTest, EmptySlotsAnswerNullAndTheCompositionSceneIsRegistered)
{
    RenderTargetManager targets(0);
    // The first number is the composition scene's priority, found again as 142 in the scene list
    // below; the second is the number of slots.
    ASSERT_TRUE(targets.initialize({142, 20}));
    EXPECT_EQ(targets.getEntryCount(), 20u);
    // 0 and 19 are the ends of the table, 20 is the first index past it and 1000 is far past: an
    // empty slot and an index out of range both answer null.
    for (std::uint32_t i : {0u, 19u, 20u, 1000u}) {
        EXPECT_EQ(targets.getTexture(i), nullptr) << i;
        EXPECT_EQ(targets.getFrameBuffers(i), nullptr) << i;
    }
    glb::SceneHandle* composition = targets.getCompositionScene();
    ASSERT_NE(composition, nullptr);
    const jasper::ClearState clear = composition->getScene()->getClearState();
    // A clear colour is set although nothing is cleared, so the switches and the colour are
    // checked apart.
    EXPECT_FALSE(clear.clearColor || clear.clearDepth || clear.clearStencil);
    EXPECT_EQ(clear.color, ore::Color32(0, 128, 128, 255));
    EXPECT_EQ(composition->getScene()->getModelModule().getMeshMax(), 1000u);
    EXPECT_EQ(composition->getScene()->getModelModule().getShapeMax(), 3000u);
    frame();
    EXPECT_EQ(listedPriority(composition->getScene()), 142);

    // A slot past the table is refused, and nothing is stored.
    EXPECT_FALSE(targets.createTarget(20, 0, 2, 64, 64, 0, false, 0));
    EXPECT_EQ(targets.getTexture(20), nullptr);

    // Taken before release, after which the manager answers null for its composition scene; the
    // pointer is still needed to look the scene up in the list.
    jasper::scene::Scene* scene = composition->getScene();
    EXPECT_TRUE(targets.release());
    EXPECT_EQ(targets.getCompositionScene(), nullptr);
    EXPECT_EQ(targets.getTexture(0), nullptr);
    frame();
    // -1 stands for a scene that is not listed; the same lookup gave 142 before the release.
    EXPECT_EQ(listedPriority(scene), -1);
}

TEST_F(RenderTargetManagerTest, TexturesTargetsUseTheFormatsOfTheirKinds)
{
    constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    // The first three numbers go to createTarget, the last three are the image formats expected
    // from them.
    struct Case {
        std::uint32_t colorKind, depthKind, secondColor;
        std::uint32_t color0, color1, depth;
    };
    // In the second row colour kind 1 gives format 2, the second colour adds an image of format
    // 80, and depth kind 1 gives 96. Depth kind 0 in the third row makes no depth texture at all.
    const Case cases[] = {
        {0, 2, 0, 1, kNone, 98},   // what the game builds
        {1, 1, 1, 2, 80, 96},
        {2, 0, 0, 0, kNone, kNone},
        {3, 2, 0, 66, kNone, 98},
        {100, 1, 0, kNone, kNone, 96}, // no colour texture
        {7, 9, 1, 1, 80, 1},           // outside the table: the second-colour value
    };
    RenderTargetManager targets(0);
    ASSERT_TRUE(targets.initialize({142, 4}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colorKind);
        // All rows build into slot 2, so from the second row on each target also replaces the one
        // before it.
        ASSERT_TRUE(targets.createTarget(2, c.colorKind, c.depthKind, 256, 128, c.secondColor, false, 0));
        const RenderTargetManager::FrameBufferPair* pair = targets.getFrameBuffers(2);
        ASSERT_NE(pair, nullptr);
        ASSERT_NE(pair->textures, nullptr);
        // A pair holds either textures or a multisample buffer, and getFrameBuffer answers the one
        // that is set. The multisampled test below checks the reverse.
        EXPECT_EQ(pair->multisample, nullptr);
        EXPECT_EQ(pair->getFrameBuffer(), pair->textures);
        EXPECT_EQ(pair->getWidth(), 256u);
        EXPECT_EQ(pair->getHeight(), 128u);
        EXPECT_EQ(formatOf(pair->getColorTexture(0)), c.color0);
        EXPECT_EQ(formatOf(pair->getColorTexture(1)), c.color1);
        EXPECT_EQ(pair->getColorTexture(4), nullptr);
        const jasper::resource::Texture* depth = pair->textures->getParameters().depthTexture;
        EXPECT_EQ(formatOf(depth), c.depth);
        // The row with depth kind 0 has no depth texture to ask.
        if (depth != nullptr) {
            EXPECT_EQ(depth->getAddressU(), 3u);
            EXPECT_EQ(depth->getAddressV(), 3u);
        }

        // Handle 0 holds colour texture 0; handle 1 only with the second colour.
        const RenderTargetManager::Entry* entry = targets.getEntry(2);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(targets.getTexture(2), entry->texture0);
        EXPECT_EQ(entry->texture0->getTexture(), pair->getColorTexture(0));
        // With colour kind 100 the handle still exists, but it holds no texture and does not count
        // as loaded.
        EXPECT_EQ(entry->texture0->isLoaded(), pair->getColorTexture(0) != nullptr);
        EXPECT_FALSE(entry->texture0->isRequested());
        EXPECT_EQ(entry->texture1 != nullptr, c.secondColor != 0);
        if (entry->texture1 != nullptr) {
            EXPECT_EQ(entry->texture1->getTexture(), pair->getColorTexture(1));
        }

        // The quad drawer covers the target and draws colour texture 0.
        ASSERT_NE(entry->quad, nullptr);
        EXPECT_EQ(entry->quad->getScreenWidth(), 256u);
        EXPECT_EQ(entry->quad->getScreenHeight(), 128u);
        EXPECT_EQ(entry->quad->getCount(), 1u);
        // For colour kind 100 both sides are null: the drawer is made even when there is nothing
        // to draw from.
        EXPECT_EQ(entry->quad->getState()->getTexture(0), pair->getColorTexture(0));
        frame(); // the material takes its shaders at the sync point
        // The framework's own copy, not one of the target's making.
        jasper::resource::Shader* copy = zircon::resource::ShaderManager::getInstance()->getPostEffectShader(2, {});
        // Without this check two null shaders would compare equal below and the test would pass
        // for nothing.
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(entry->quad->getMesh()->getShape(0)->getMaterial()->getPixelShader(), copy);
    }
    targets.release();
}

TEST_F(RenderTargetManagerTest, MultisampledTargetsTakeTheirOwnFormatRules)
{
    // As in the table above, but the expected values are read from the frame buffer's parameters,
    // not from its images.
    struct Case {
        std::uint32_t colorKind, depthKind, multisampleKind;
        std::uint32_t colorFormat, depthFormat, multiSample;
    };
    // The same kinds can give other results than for texture targets: colour kind 1 gives format 1
    // here and 2 there, and depth kind 0 gives the colour kind (5 in the last row) where a texture
    // target has no depth. Multisample kind 3 gives 0, like kind 0.
    const Case cases[] = {
        {0, 2, 1, 1, 98, 1},
        {2, 1, 2, 0, 96, 2},
        {3, 2, 3, 66, 98, 0},
        {1, 7, 0, 1, 1, 0}, // kinds outside the table: the colour kind is the format
        {5, 0, 2, 5, 5, 2},
    };
    RenderTargetManager targets(0);
    ASSERT_TRUE(targets.initialize({142, 2}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colorKind);
        ASSERT_TRUE(targets.createTarget(1, c.colorKind, c.depthKind, 320, 200, 0, true, c.multisampleKind));
        const RenderTargetManager::FrameBufferPair* pair = targets.getFrameBuffers(1);
        ASSERT_NE(pair, nullptr);
        ASSERT_NE(pair->multisample, nullptr);
        EXPECT_EQ(pair->textures, nullptr);
        EXPECT_EQ(pair->getFrameBuffer(), pair->multisample);
        EXPECT_EQ(pair->getWidth(), 320u);
        EXPECT_EQ(pair->getHeight(), 200u);
        const auto& params = pair->multisample->getParameters();
        EXPECT_EQ(params.colorFormat, c.colorFormat);
        EXPECT_EQ(params.depthFormat, c.depthFormat);
        EXPECT_EQ(params.multiSample, c.multiSample);
        EXPECT_EQ(pair->getColorTexture(0), pair->multisample->getColorTexture());
        // A multisampled pair has a single colour texture, so index 1 answers null.
        EXPECT_EQ(pair->getColorTexture(1), nullptr);
        EXPECT_EQ(targets.getTexture(1)->getTexture(), pair->multisample->getColorTexture());
    }
    targets.release();
}

TEST_F(RenderTargetManagerTest, ANewTargetReplacesTheSlotAndTheHandlesHoldTheirOwnReference)
{
    RenderTargetManager targets(0);
    ASSERT_TRUE(targets.initialize({142, 3}));
    ASSERT_TRUE(targets.createTarget(0, 0, 2, 64, 64, 0, false, 0));
    jasper::resource::Texture* first = targets.getFrameBuffers(0)->getColorTexture(0);
    // The reference also keeps the address from being reused, so the pointer comparison below
    // really tells the old texture from the new one.
    first->addRef(); // kept alive to watch its count
    ASSERT_TRUE(targets.createTarget(0, 0, 2, 128, 32, 0, false, 0));
    EXPECT_EQ(targets.getFrameBuffers(0)->getWidth(), 128u);
    EXPECT_EQ(targets.getFrameBuffers(0)->getHeight(), 32u);
    EXPECT_NE(targets.getFrameBuffers(0)->getColorTexture(0), first);
    // Once the deferred deletions have run, the old frame buffer, handle and
    // quad drawer have given up all their references: only ours is left.
    frame();
    EXPECT_EQ(first->getRefCount(), 1);
    // Must come after the count is read, since this gives up the last reference.
    first->release();
    targets.release();
}

} // namespace

namespace {

// The device records from its creation on.
class HiddenTargetTest : public glb_test::FrameworkShaderTest {
protected:
    void SetUp() override
    {
        // Drops calls left by earlier tests; recording then starts before the base SetUp so that
        // the device's creation is covered.
        d3d9::clearRecordedCalls();
        d3d9::setRecording(true);
        FrameworkShaderTest::SetUp();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the fixture is torn down while calls are still recorded, and
        // recording is then off for the tests that follow.
        FrameworkShaderTest::TearDown();
        d3d9::setRecording(false);
    }
};

// A target no one sees is neither cleared nor drawn into by the scenes bound to it; a shown one is.
TEST_F(HiddenTargetTest, ScenesOnATargetNoOneSeesAreNotDrawn)
{
    RenderTargetManager targets(0);
    ASSERT_TRUE(targets.initialize({142, 2}));
    ASSERT_TRUE(targets.createTarget(0, 0, 2, 32, 16, 0, false, 0));
    // Both targets are built alike, so the shown flag is the only thing that can make the two rows
    // differ.
    ASSERT_TRUE(targets.createTarget(1, 0, 2, 32, 16, 0, false, 0));
    targets.setShown(1, false);
    EXPECT_TRUE(targets.isShown(0));
    EXPECT_FALSE(targets.isShown(1));
    // Index 7 is also past the two slots: without an entry the answer is shown.
    EXPECT_TRUE(targets.isShown(7)); // an empty slot
    // The scenes below name their target only by number, so the manager has to be installed before
    // they are drawn.
    glb::setRenderTargetManager(0, &targets);
    struct Row {
        std::int32_t target;
        ore::Color32 colour; // told apart in the recorded clears
        int clears;
    };
    const Row rows[] = {{0, ore::Color32(1, 2, 3, 255), 1}, {1, ore::Color32(4, 5, 6, 255), 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.target);
        glb::SceneHandle scene(0, 0, 0, 0);
        scene.configureClear(true, true, false, row.colour, 1.0f, 0);
        scene.setRenderTarget(row.target);
        scene.registerScene(10);
        frame(); // the scene joins the list
        // Only the second frame is counted; calls from the frame in which the scene joined would
        // blur the exact count.
        d3d9::clearRecordedCalls();
        frame();
        char clear[64];
        // 3 is Direct3D's colour and depth clear bits, 1 | 2. Colour (1, 2, 3) becomes 0xFF010203,
        // recorded in decimal as 4278256131. The trailing space ends the number, so a longer one
        // with the same first digits does not match.
        std::snprintf(clear, sizeof clear, "Clear 0 3 %u ", unsigned(0xFF000000u | row.colour.r << 16 | row.colour.g << 8 | row.colour.b));
        EXPECT_EQ(d3d9::countRecordedCalls(clear), row.clears) << clear;
        // The hidden target's scene has its update switched off as well, beyond the missing clear.
        EXPECT_EQ(scene.getScene()->getEnabled().getUpdate(), row.clears != 0);
    }
    // The manager is a local object, so it is taken out of the global slot before it is released
    // and goes out of scope.
    glb::setRenderTargetManager(0, nullptr);
    targets.release();
    frame();
}

} // namespace
