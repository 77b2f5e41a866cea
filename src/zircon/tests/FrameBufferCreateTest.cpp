// The frame-buffer registry's creation: colour targets, shared depth, the multisampled path's references.
#include <gtest/gtest.h>

#include <cstdlib>

#include "basalt/LogCapture.h"
#include "d3d9/Backend.h"
#include "jasper/resource/FrameBuffer.h"
#include "jasper/resource/Image.h"
#include "jasper/resource/Texture.h"
#include "zircon/Manager.h"
#include "zircon/resource/FrameBufferManager.h"
#include "zircon/resource/MSAAFrameBuffer.h"
#include "zircon/resource/TexturesFrameBuffer.h"

namespace {

using jasper::resource::TexturesFrameBuffer;
using zircon::resource::FrameBufferManager;

// Creates frame buffers through the manager's registry and checks which textures they got and who
// holds references to them. The fixture starts a manager for its device and borrows the registry
// from it, so the pointer is good only until TearDown. Reference counts are mostly read after a
// call to the manager's frame, because pending updates hold references until then.
class FrameBufferCreate : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registry's render textures need a device; the null backend gives one without drawing.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        d3d9::setBackend(d3d9::Backend::Null);
        zircon::Manager::InitParam param;
        param.setSize(64, 48);
        param.setCreateWindow(true);
        param.setPresentInterval(0);
        zircon::Manager::create(param);
        ASSERT_NE(zircon::Manager::getInstance(), nullptr);
        registry = zircon::Manager::getInstance()->getFrameBufferManager();
    }
    void TearDown() override { zircon::Manager::destroy(); }
    const TexturesFrameBuffer::InitParam& texturesOf(jasper::resource::FrameBuffer* fb)
    {
        // The parameters come back by reference, so they may be read only while the registry still
        // keeps this frame buffer.
        auto* textures = dynamic_cast<TexturesFrameBuffer*>(fb);
        EXPECT_NE(textures, nullptr);
        return textures->getParameters();
    }
    FrameBufferManager* registry = nullptr;
};

// Gives 0 for a missing texture, matching the 0 that the rows use for no texture.
std::uint32_t formatOf(jasper::resource::Texture* t) { return t != nullptr ? t->getImage()->getFormat() : 0; }

} // namespace

TEST_F(FrameBufferCreate, ColourTargetsFollowTheFormatAndSecondTargetFlag)
{
    struct Row {
        std::uint32_t colorFormat;
        bool withDepth, second;
        std::uint32_t first, secondFormat; // 0: no texture
    };
    // The second target's format depends on the first: 66 brings 81 and 1 brings 80. Format 100
    // leaves out both colour targets even though the second is asked for.
    const Row rows[] = {
        {1, true, false, 1, 0},   {66, false, true, 66, 81}, {1, true, true, 1, 80},
        {100, true, true, 0, 0}, // depth only
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.colorFormat);
        // Each row reuses the name, so from the second row on the create also replaces the
        // previous entry.
        jasper::resource::FrameBuffer* fb =
            registry->create("fb", 32, 16, row.colorFormat, row.withDepth, nullptr, false, row.second, 0, nullptr);
        const auto& p = texturesOf(fb);
        EXPECT_EQ(formatOf(p.colorTextures[0].texture), row.first);
        EXPECT_EQ(formatOf(p.colorTextures[1].texture), row.secondFormat);
        // Fatal on a mismatch, because the block below reads through the depth texture.
        ASSERT_EQ(p.depthTexture != nullptr, row.withDepth);
        if (row.withDepth) {
            EXPECT_EQ(formatOf(p.depthTexture), 98u);
            EXPECT_EQ(p.depthTexture->getAddressU(), 3u);
        }
        EXPECT_EQ(registry->find("fb"), fb);
        zircon::Manager::getInstance()->frame(); // the sync point lets go of the pending updates' references
        EXPECT_EQ(fb->getRefCount(), 1);         // the registry's
        if (row.withDepth) {
            EXPECT_EQ(p.depthTexture->getRefCount(), 1); // the frame buffer's
        }
    }
}

TEST_F(FrameBufferCreate, DepthIsSharedWithARegisteredSourceAndMadeWithoutOne)
{
    // The source must be registered before another frame buffer can name it for its depth.
    auto* source = registry->create("main", 32, 16, 1, true, nullptr, false, false, 0, nullptr);
    jasper::resource::Texture* depth = texturesOf(source).depthTexture;
    ASSERT_NE(depth, nullptr);
    auto* shared = registry->create("shared", 32, 16, 1, true, "main", false, false, 0, nullptr);
    EXPECT_EQ(texturesOf(shared).depthTexture, depth);
    zircon::Manager::getInstance()->frame();
    // One reference for each of the two frame buffers that use the texture.
    EXPECT_EQ(depth->getRefCount(), 2);

    oreUtil::LogCapture log;
    // An unknown source name is reported but does not fail the creation: the frame buffer gets a
    // depth texture of its own.
    auto* own = registry->create("own", 32, 16, 1, true, "absent", false, false, 0, nullptr);
    EXPECT_TRUE(log.logger.saw("not found framebuffer"));
    EXPECT_NE(texturesOf(own).depthTexture, nullptr);
    EXPECT_NE(texturesOf(own).depthTexture, depth);
}

TEST_F(FrameBufferCreate, MultisampledWithADepthSourceTakesNoReferenceOfIt)
{
    auto* source = registry->create("main", 32, 16, 1, true, nullptr, false, false, 0, nullptr);
    jasper::resource::Texture* depth = texturesOf(source).depthTexture;
    // Settles the pending references first, so the count taken next is a steady baseline and any
    // later difference comes from the multisampled create.
    zircon::Manager::getInstance()->frame();
    const std::int32_t before = depth->getRefCount();
    jasper::resource::FrameBuffer* msaa = registry->create("msaa", 32, 16, 1, true, "main", true, false, 0, nullptr);
    EXPECT_STREQ(msaa->getTypeName(), "jasper::resource::MSAAFrameBuffer");
    EXPECT_EQ(depth->getRefCount(), before);
    // Both kinds are the framework's named classes, named as registered.
    auto* named = dynamic_cast<zircon::resource::MSAAFrameBuffer*>(msaa);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->getName(), "msaa");
    auto* namedSource = dynamic_cast<zircon::resource::TexturesFrameBuffer*>(source);
    ASSERT_NE(namedSource, nullptr);
    EXPECT_EQ(namedSource->getName(), "main");
    const auto& record = static_cast<jasper::resource::MSAAFrameBuffer*>(msaa)->getParameters();
    EXPECT_EQ(record.width, 32u);
    // The same depth format as on the texture path, here kept as a number in the record.
    EXPECT_EQ(record.depthFormat, 98u);
    EXPECT_EQ(record.multiSample, 1u);
    EXPECT_EQ(record.quality, 0u);
}

TEST_F(FrameBufferCreate, AColourListTakesAtMostFourAndKeepsTheCallersReferences)
{
    // One more than the four targets a frame buffer takes, to reach the limit.
    FrameBufferManager::ColorTarget list[5];
    // Each texture starts with one reference that belongs to the test and is released at the end.
    for (auto& target : list)
        target.texture = FrameBufferManager::createRenderTexture(8, 8, 1);
    // Set on one target only, to show that the level is carried over with its own texture.
    list[2].mipLevel = 2;
    oreUtil::LogCapture log;
    // Five are passed: the excess is reported and the first four are used in their order.
    auto* fb = registry->create("list", 8, 8, 1, false, nullptr, false, false, 5, list);
    EXPECT_TRUE(log.logger.saw("numColor <= jasper::resource::TexturesFrameBuffer::_MultiTargetMax"));
    const auto& p = texturesOf(fb);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p.colorTextures[i].texture, list[i].texture);
    EXPECT_EQ(p.colorTextures[2].mipLevel, 2u);
    zircon::Manager::getInstance()->frame();
    // The test's reference and the frame buffer's make 2. The fifth texture was dropped, so it
    // keeps only the test's.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list[i].texture->getRefCount(), 2);
    EXPECT_EQ(list[4].texture->getRefCount(), 1);

    // A new frame buffer under the name replaces the entry and lets the old one go.
    auto* next = registry->create("list", 8, 8, 1, false, nullptr, false, false, 0, nullptr);
    EXPECT_EQ(registry->find("list"), next);
    // The replaced frame buffer's references may still be held by pending updates, so the counts
    // are back at 1 only after this step.
    zircon::Manager::getInstance()->frame();
    for (auto& target : list) {
        EXPECT_EQ(target.texture->getRefCount(), 1);
        target.texture->release();
    }
}
