// The 2D animation handle: its set loaded in every arrival order, playback and per-cast control, the local matrix.
#include "GameLib/MicaHandle.h"

#include <gtest/gtest.h>

#include "FakeFileSource.h"
#include "GameLib/MicaPlayer.h"
#include "GameLib/MicaSprite.h"
#include "GameLib/ResourceLoader.h"
#include "GameLib/TextureContainer.h"
#include "HandleTestSupport.h"
#include "ReportCollector.h"
#include "anim2d/Scene.h"
#include "jasper/resource/Image.h"
#include "jasper/resource/State.h"
#include "jasper/resource/Texture.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <set>

namespace {

std::vector<std::uint8_t> fixture(const std::string& file)
{
    std::ifstream in(std::string(MS_BINARY_DIR) + "/fixtures/anim2d/" + file, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class MicaHandleTest : public glb_test::RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        ASSERT_TRUE(loader.init({5, 64}));
        glb::setResourceLoader(&loader);
    }
    void TearDown() override
    {
        loader.shutdown();
        glb::setResourceLoader(nullptr);
        RendererTest::TearDown();
    }
    // Loads the set with its files arriving in the given order; the player
    // must appear exactly when the last one is in.
    void loadInOrder(glb::MicaHandle& handle, const std::string& set, std::array<int, 3> order)
    {
        const std::string names[3] = {set + ".mcn", set + ".mcr", set + ".tpo"};
        EXPECT_FALSE(handle.isReady());
        EXPECT_FALSE(handle.load(names[0].c_str(), names[1].c_str(), names[2].c_str(), false));
        loader.update();
        for (int k = 0; k < 3; ++k) {
            EXPECT_FALSE(handle.isReady());
            EXPECT_EQ(handle.getPlayer(), nullptr);
            const std::string& n = names[order[std::size_t(k)]];
            ASSERT_TRUE(files.complete(n, fixture(n)));
            loader.update();
        }
        EXPECT_TRUE(handle.isReady());
        EXPECT_NE(handle.getPlayer(), nullptr);
    }
    glb_test::ReportCollector reports;
    glb_test::FakeFileSource files;
    glb::ResourceLoader loader{&files};
};

TEST_F(MicaHandleTest, ThePlayerAppearsWhenTheLastFileArrivesInEveryOrder)
{
    std::array<int, 3> order = {0, 1, 2};
    std::size_t reads = 0;
    do {
        {
            glb::MicaHandle handle;
            loadInOrder(handle, "drawn", order);
            ASSERT_NE(handle.getPlayer(), nullptr);
            EXPECT_EQ(handle.getPlayer()->getTextureContainerCount(), 1u);
            EXPECT_EQ(handle.getPlayer()->getImageFaceCount(), 4);
            EXPECT_EQ(handle.getPlayer()->getSprite()->getCapacity(), 5u);
        }
        // The resources go at the update after their last handle, so the
        // next order reads every file again.
        for (int i = 0; i < 4 && loader.findResource("drawn.tpo") != nullptr; ++i) {
            frame();
            loader.update();
        }
        EXPECT_EQ(loader.findResource("drawn.mcn"), nullptr);
        EXPECT_EQ(loader.findResource("drawn.tpo"), nullptr);
        EXPECT_EQ(files.started.size(), reads + 3);
        reads = files.started.size();
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(MicaHandleTest, ASecondHandleOfALoadedSetIsReadyAtOnce)
{
    glb::MicaHandle first;
    loadInOrder(first, "drawn", {2, 1, 0});
    glb::MicaHandle second;
    EXPECT_TRUE(second.load("drawn.mcn", "drawn.mcr", "drawn.tpo", false));
    EXPECT_TRUE(second.isReady());
    EXPECT_EQ(files.started.size(), 3u);
}

TEST_F(MicaHandleTest, PlaybackControlsForwardToThePlayer)
{
    glb::MicaHandle idle;
    idle.setFrame(3.0f);
    idle.play();
    EXPECT_EQ(idle.getFrame(), 0.0f);
    EXPECT_FALSE(idle.isVisible());

    glb::MicaHandle handle;
    loadInOrder(handle, "banks", {0, 1, 2});
    glb::MicaPlayer* p = handle.getPlayer();
    ASSERT_NE(p, nullptr);
    const std::int32_t banks = p->getScene()->getAnimBankCount();
    ASSERT_GE(banks, 2);
    handle.setAnime(1);
    EXPECT_EQ(handle.getAnime(), 1);
    handle.setAnime(banks); // one past the last: nothing
    EXPECT_EQ(handle.getAnime(), 1);
    handle.setAnime(-1);
    EXPECT_EQ(handle.getAnime(), 1);

    const struct {
        std::uint32_t count;
        bool loopFlag;
        std::int32_t loopCount;
    } loops[] = {{0, false, 0}, {1, false, 1}, {2, true, 2}, {0xFFFFFFFFu, true, -1}};
    for (const auto& l : loops) {
        handle.setLoopCount(l.count);
        EXPECT_EQ(p->getLoopFlag(), l.loopFlag) << l.count;
        EXPECT_EQ(p->getLoopCount(), l.loopCount) << l.count;
    }
    handle.setLoop(true);
    EXPECT_EQ(p->getLoopCount(), -1);
    handle.setLoop(false);
    EXPECT_EQ(p->getLoopCount(), 1);

    handle.setSpeed(2.0f);
    handle.setFrame(4.0f);
    handle.play();
    EXPECT_EQ(handle.getFrame(), 0.0f);
    handle.update();
    EXPECT_EQ(handle.getFrame(), 2.0f);
    handle.pause();
    handle.update();
    EXPECT_EQ(handle.getFrame(), 2.0f);
    handle.resume();
    handle.update();
    EXPECT_EQ(handle.getFrame(), 4.0f);
    handle.stop();
    EXPECT_EQ(handle.getFrame(), 0.0f);
    EXPECT_EQ(p->getState(), 0);
    handle.setVisible(false);
    EXPECT_FALSE(handle.isVisible());
}

TEST_F(MicaHandleTest, TheLocalMatrixComposesTranslateRotateAndScale)
{
    glb::MicaHandle handle;
    loadInOrder(handle, "drawn", {0, 1, 2});
    glb::MicaPlayer* p = handle.getPlayer();
    EXPECT_FALSE(p->isMatrixUsed());
    handle.translate(10.0f, 20.0f);
    handle.scale(2.0f, 3.0f);
    handle.translate(1.0f, 1.0f); // in the scaled frame: adds 2, 3
    EXPECT_TRUE(p->isMatrixUsed());
    const float* m = p->getMatrix();
    EXPECT_FLOAT_EQ(m[0], 2.0f);
    EXPECT_FLOAT_EQ(m[5], 3.0f);
    EXPECT_FLOAT_EQ(m[3], 12.0f);
    EXPECT_FLOAT_EQ(m[7], 23.0f);
    handle.rotate(1.5707963f); // a quarter turn: (m0, m1) := (m1, -m0)
    EXPECT_NEAR(m[0], 0.0f, 1e-4);
    EXPECT_NEAR(m[1], -2.0f, 1e-4);
    EXPECT_NEAR(m[4], 3.0f, 1e-4);
    EXPECT_NEAR(m[5], 0.0f, 1e-4);
    handle.resetMatrix();
    EXPECT_FALSE(p->isMatrixUsed());
    EXPECT_FLOAT_EQ(m[0], 1.0f);
    EXPECT_FLOAT_EQ(m[3], 0.0f);
    const float set[12] = {1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 0};
    handle.setMatrix(set);
    EXPECT_TRUE(p->isMatrixUsed());
    EXPECT_FLOAT_EQ(m[7], 6.0f);
}

TEST_F(MicaHandleTest, StencilSettersReachEveryBatchState)
{
    glb::MicaHandle handle;
    loadInOrder(handle, "drawn", {0, 1, 2});
    handle.setStencilEnable(true);
    handle.setStencilFunc(jasper::CmpFunc_Equal);
    handle.setStencilMask(0x0F);
    const glb::MicaSprite* sprite = handle.getPlayer()->getSprite();
    for (std::uint32_t i = 0; i < sprite->getCapacity(); ++i) {
        const jasper::resource::State* s = sprite->getBatchState(i);
        EXPECT_TRUE(s->isStencilEnable()) << i;
        EXPECT_EQ(s->getStencilFunc(), jasper::CmpFunc_Equal) << i;
        EXPECT_EQ(s->getStencilMask(), 0x0Fu) << i;
    }
}

TEST_F(MicaHandleTest, AMissingFileLeavesTheHandleNotReady)
{
    glb::MicaHandle handle;
    handle.load("drawn.mcn", "drawn.mcr", "absent.tpo", false);
    loader.update();
    files.complete("drawn.mcn", fixture("drawn.mcn"));
    files.complete("drawn.mcr", fixture("drawn.mcr"));
    files.fail("absent.tpo");
    loader.update();
    loader.update();
    EXPECT_FALSE(handle.isReady());
    EXPECT_EQ(handle.getPlayer(), nullptr);
    handle.update(); // nothing to play: nothing happens
    handle.draw(nullptr);
    EXPECT_TRUE(reports.saw("\"absent.tpo\" could not be read"));
}

TEST_F(MicaHandleTest, SharedContainersHandOutOneTextureSeparateOnesOnePerKey)
{
    jasper::resource::Image* image = jasper::resource::Image::create();
    ASSERT_TRUE(image->createDynamic(4, 4, 1, 1, false));
    {
        glb::TextureContainer shared(image, true), separate(image, false);
        std::set<jasper::resource::Texture*> seenShared, seenSeparate;
        for (int key = 0; key < 8; ++key) {
            const bool f = key & 4, u = key & 2, v = key & 1;
            jasper::resource::Texture* t = shared.getTexture(f, u, v);
            seenShared.insert(t);
            EXPECT_EQ(t->getMinFilter(), f ? 1u : 0u);
            EXPECT_EQ(t->getAddressU(), u ? 2u : 0u);
            seenSeparate.insert(separate.getTexture(f, u, v));
            EXPECT_EQ(separate.getTexture(f, u, v), separate.getTexture(f, u, v));
        }
        EXPECT_EQ(seenShared.size(), 1u);
        EXPECT_EQ(seenSeparate.size(), 8u);
        EXPECT_EQ(separate.getVariantCount(), 8u);
    }
    image->release();
}

} // namespace
