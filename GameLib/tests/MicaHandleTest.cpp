// The 2D animation handle: its set loaded in every arrival order, playback and per-cast control, the local matrix.
#include "GameLib/MicaHandle.h"

#include <gtest/gtest.h>

#include "FakeFileSource.h"
#include "GameLib/MicaPlayer.h"
#include "GameLib/MicaSprite.h"
#include "GameLib/ResourceLoader.h"
#include "GameLib/SceneHandle.h"
#include "GameLib/TextureContainer.h"
#include "HandleTestSupport.h"
#include "ReportCollector.h"
#include "anim2d/Scene.h"
#include "jasper/resource/Image.h"
#include "jasper/resource/State.h"
#include "jasper/resource/Texture.h"
#include "jasper/scene/element/Shape.h"
#include "zircon/cjasper/FrameworkScenes.h"

#include <algorithm>
#include <array>
#include <cstring>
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

namespace {

// A DDS file of width x height A8R8G8B8 pixels of one value, from the format's documented layout;
// the columns from seeThroughFrom on at alpha 0x80.
std::vector<std::uint8_t> oneColourDds(std::uint32_t width, std::uint32_t height, std::uint32_t argb,
                                       std::uint32_t seeThroughFrom = ~0u)
{
    std::vector<std::uint8_t> b(128, 0);
    auto put = [&b](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    };
    b[0] = 'D', b[1] = 'D', b[2] = 'S', b[3] = ' ';
    put(4, 124);
    put(8, 0x1007);
    put(12, height);
    put(16, width);
    put(28, 1);
    put(76, 32);
    put(80, 0x41);
    put(88, 32);
    put(92, 0x00FF0000);
    put(96, 0x0000FF00);
    put(100, 0x000000FF);
    put(104, 0xFF000000);
    put(108, 0x1000);
    for (std::uint32_t i = 0; i < width * height; ++i) {
        const std::uint32_t v = i % width >= seeThroughFrom ? (argb & 0x00FFFFFFu) | 0x80000000u : argb;
        for (int k = 0; k < 4; ++k)
            b.push_back(std::uint8_t(v >> (8 * k)));
    }
    return b;
}

} // namespace

// Batches of an opaque picture (or none) in opaque colours with the plain "over" blend are
// drawn by one and zero without the alpha test; every other batch keeps its blend and the test,
// and a batch drawn opaque once is blended again when it no longer is.
TEST_F(MicaHandleTest, OpaqueBatchesBlendByOneAndZeroTheOthersAsSet)
{
    auto image = [](std::uint32_t argb, std::uint32_t seeThroughFrom = ~0u) {
        jasper::resource::Image* i = jasper::resource::Image::create();
        const std::vector<std::uint8_t> dds = oneColourDds(32, 8, argb, seeThroughFrom);
        EXPECT_TRUE(i->createFromMemory(dds.data(), std::uint32_t(dds.size())));
        return i;
    };
    jasper::resource::Image* solid = image(0xFF336699u);
    jasper::resource::Image* seeThrough = image(0xFE336699u);
    ASSERT_TRUE(solid->isOpaque());
    ASSERT_FALSE(seeThrough->isOpaque());
    // Opaque in its left half: a quad sampling only there is opaque.
    jasper::resource::Image* half = image(0xFF336699u, 16);
    ASSERT_FALSE(half->isOpaque());
    ASSERT_TRUE(half->isOpaqueRegion(0, 0, 15, 7));
    ASSERT_FALSE(half->isOpaqueRegion(0, 0, 16, 7));
    jasper::resource::Texture* halfTexture = jasper::resource::Texture::create();
    halfTexture->setImage(half);
    halfTexture->setAddressU(2); // clamped: the left edge reads only its own texels
    jasper::resource::Texture* solidTexture = jasper::resource::Texture::create();
    jasper::resource::Texture* seeThroughTexture = jasper::resource::Texture::create();
    solidTexture->setImage(solid);
    seeThroughTexture->setImage(seeThrough);

    glb::MicaSprite sprite(12, {});
    const float corners[8] = {0, 0, 10, 0, 0, 10, 10, 10};
    const float whole[4] = {0, 0, 1, 1}, left[4] = {0, 0, 0.25f, 1}, across[4] = {0, 0, 0.55f, 1};
    std::uint8_t opaque[16], faded[16];
    std::memset(opaque, 0xFF, sizeof opaque);
    std::memset(faded, 0xFF, sizeof faded);
    faded[11] = 0xFE; // the third corner's alpha
    struct Quad {
        jasper::resource::Texture* texture; // null: a coloured quad
        const float* uv;
        const std::uint8_t* colours;
        std::uint32_t src, dst;
        bool opaque;
    };
    const Quad quads[] = {
        {solidTexture, whole, opaque, 4, 5, true},
        {seeThroughTexture, whole, opaque, 4, 5, false},
        {solidTexture, whole, faded, 4, 5, false},
        {solidTexture, whole, opaque, 4, 1, false}, // adding
        {nullptr, whole, opaque, 4, 5, true},
        {nullptr, whole, faded, 4, 5, false},
        {halfTexture, left, opaque, 4, 5, true},
        {halfTexture, across, opaque, 4, 5, false}, // reaches the see-through half
        {halfTexture, whole, opaque, 4, 5, false},
    };
    auto drawFrame = [&](bool allSeeThrough) {
        for (const Quad& q : quads) {
            sprite.setBlend(q.src, q.dst);
            sprite.setTexture(allSeeThrough && q.texture != nullptr ? seeThroughTexture : q.texture);
            if (q.texture != nullptr)
                sprite.addTexturedQuad(corners, q.colours, q.uv, nullptr, nullptr);
            else
                sprite.addColouredQuad(corners, q.colours, nullptr, nullptr);
            sprite.setTexture(nullptr);
            sprite.setBlend(0, 0); // a break between the batches
        }
        sprite.closeBatch();
        ASSERT_EQ(sprite.getBatchCount(), std::size(quads));
        for (std::uint32_t i = 0; i < sprite.getBatchCount(); ++i)
            EXPECT_EQ(sprite.isBatchOpaque(i), quads[i].opaque && !(allSeeThrough && quads[i].texture)) << i;
        sprite.flush(nullptr);
    };
    for (bool allSeeThrough : {false, true}) {
        SCOPED_TRACE(allSeeThrough ? "every picture see-through" : "as listed");
        drawFrame(allSeeThrough);
        for (std::uint32_t i = 0; i < std::size(quads); ++i) {
            const bool opaque = quads[i].opaque && !(allSeeThrough && quads[i].texture);
            const jasper::resource::State* s = sprite.getBatchState(i);
            const std::uint32_t blend = s->getStateParam().blend;
            EXPECT_EQ(blend & 31u, opaque ? 1u : quads[i].src) << i;
            EXPECT_EQ(blend >> 5 & 31u, opaque ? 0u : quads[i].dst) << i;
            EXPECT_EQ(blend >> 14 & 31u, 0u) << i;                  // alpha by zero
            EXPECT_EQ(blend >> 19 & 31u, opaque ? 0u : 5u) << i;    // the target's alpha by zero or 1 - alpha
            EXPECT_EQ(s->alphaTestFlag(), !opaque) << i;
        }
    }
    solidTexture->release();
    seeThroughTexture->release();
    halfTexture->release();
    half->release();
    solid->release();
    seeThrough->release();
}

// A quad that a later opaque rectangle of the same frame covers whole draws nothing: its batch is
// not given to the scene when no quad of it is left, its corners collapse onto its first; a quad
// only partly covered, one under a see-through rectangle, and any quad under a stencil stay.
TEST_F(MicaHandleTest, QuadsCoveredByALaterOpaqueRectangleAreNotDrawn)
{
    std::uint8_t opaque[16], faded[16];
    std::memset(opaque, 0xFF, sizeof opaque);
    std::memset(faded, 0x80, sizeof faded);
    auto corners = [](float x0, float y0, float x1, float y1) {
        return std::array<float, 8>{x0, y0, x1, y0, x0, y1, x1, y1};
    };
    const struct {
        std::array<float, 8> corners;
        const std::uint8_t* colours;
        bool drawn;
    } quads[] = {
        {corners(2, 2, 5, 5), faded, false},          // inside the last
        {corners(8, 8, 12, 12), opaque, true},        // partly outside it
        {corners(20, 20, 22, 22), faded, true},       // under the see-through one only
        {corners(19, 19, 25, 25), faded, true},       // see-through: covers nothing
        {corners(0, 0, 10, 10), opaque, true},
    };
    glb::MicaSprite sprite(8, {});
    for (bool stencil : {false, true}) {
        SCOPED_TRACE(stencil ? "stencil" : "no stencil");
        sprite.setStencilEnable(stencil);
        for (const auto& q : quads) {
            sprite.setBlend(4, 1); // a batch each
            sprite.setBlend(4, 5);
            sprite.addColouredQuad(q.corners.data(), q.colours, nullptr, nullptr);
        }
        sprite.closeBatch();
        ASSERT_EQ(sprite.getBatchCount(), std::size(quads));
        std::vector<std::uint8_t> before(sprite.getVertexData(), sprite.getVertexData() + sprite.getWriteOffset());
        EXPECT_EQ(sprite.flush(nullptr), stencil ? 5u : 4u);
        const std::uint8_t* after = sprite.getVertexData();
        for (std::size_t i = 0; i < std::size(quads); ++i) {
            const std::uint8_t* quad = after + i * glb::MicaSprite::kColouredQuadBytes;
            const bool same = std::equal(quad, quad + glb::MicaSprite::kColouredQuadBytes,
                                         before.data() + i * glb::MicaSprite::kColouredQuadBytes);
            EXPECT_EQ(same, stencil || quads[i].drawn) << i;
            for (int k = 1; k < 6 && !same; ++k)
                EXPECT_EQ(std::memcmp(quad + 16 * k, quad, 12), 0) << i << " vertex " << k;
        }
    }
}

namespace {

// A DDS file of width x height A8R8G8B8 pixels, each argb(x, y), from the format's documented layout.
template <class Pixel>
std::vector<std::uint8_t> pictureDds(std::uint32_t width, std::uint32_t height, Pixel argb)
{
    std::vector<std::uint8_t> b = oneColourDds(width, height, 0);
    b.resize(128);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            for (int k = 0; k < 4; ++k)
                b.push_back(std::uint8_t(argb(x, y) >> (8 * k)));
    return b;
}

std::array<float, 8> cornersOf(float x0, float y0, float x1, float y1) { return {x0, y0, x1, y0, x0, y1, x1, y1}; }

// Whether the quad at byte offset `at` of the sprite's vertices still has an area.
bool hasArea(const glb::MicaSprite& sprite, std::size_t at, std::uint32_t quadBytes)
{
    const std::uint8_t* quad = sprite.getVertexData() + at;
    const std::uint32_t stride = quadBytes / 6;
    for (int k = 1; k < 6; ++k)
        if (std::memcmp(quad + std::size_t(k) * stride, quad, 12) != 0)
            return true;
    return false;
}

} // namespace

// Two players' sprites in two scenes of the main screen: a quad of the first that an opaque rectangle of
// the second, drawn after it into the same target and viewport, covers whole is given no area in the
// frame and its batch, left without a quad, drops out of its scene's list. A blended or see-through
// cover, one drawn first, one on the other screen's viewport and a covered sprite under a stencil leave
// it drawn. The frame's own walk runs it (the program's path).
TEST_F(MicaHandleTest, QuadsCoveredByALaterOpaqueRectangleOfAnotherPlayerAreNotDrawn)
{
    std::uint8_t opaque[16], faded[16];
    std::memset(opaque, 0xFF, sizeof opaque);
    std::memset(faded, 0xFF, sizeof faded);
    faded[7] = 0x80; // the second corner's alpha
    const struct {
        const char* what;
        std::array<float, 8> cover;
        const std::uint8_t* colours;
        std::uint32_t blendDst;
        int coverPriority;
        bool otherViewport, stencil;
        bool drawn;
    } cases[] = {
        {"covered", cornersOf(0, 0, 100, 100), opaque, 5, 20, false, false, false},
        {"partly covered", cornersOf(0, 0, 15, 100), opaque, 5, 20, false, false, true},
        {"under a see-through cover", cornersOf(0, 0, 100, 100), faded, 5, 20, false, false, true},
        {"under an adding cover", cornersOf(0, 0, 100, 100), opaque, 1, 20, false, false, true},
        {"the cover drawn first", cornersOf(0, 0, 100, 100), opaque, 5, 5, false, false, true},
        {"the cover on the upper screen", cornersOf(0, 0, 100, 100), opaque, 5, 20, true, false, true},
        {"under a stencil", cornersOf(0, 0, 100, 100), opaque, 5, 20, false, true, true},
    };
    const std::array<float, 8> covered = cornersOf(10, 10, 20, 20), aside = cornersOf(200, 10, 220, 20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        glb::SceneHandle under(4, 8, 4, 4), over(4, 8, 4, 4);
        under.registerScene(10);
        over.registerScene(c.coverPriority);
        if (c.otherViewport)
            over.setViewport(0, kScreenHeight, kScreenWidth, kScreenHeight);
        glb::MicaSprite lower(4, {}), upper(4, {});
        lower.setStencilEnable(c.stencil);
        lower.addColouredQuad(covered.data(), opaque, nullptr, nullptr);
        lower.setBlend(4, 1); // a batch of its own
        lower.addColouredQuad(aside.data(), opaque, nullptr, nullptr);
        upper.setBlend(4, c.blendDst);
        upper.addColouredQuad(c.cover.data(), c.colours, nullptr, nullptr);
        EXPECT_EQ(lower.flush(&under), 2u);
        EXPECT_EQ(upper.flush(&over), 1u);
        manager->dropCoveredDraws();
        const auto& listed = under.getScene()->getModelModule().getUpdateBuffer().opaque;
        auto inList = [&listed](const jasper::scene::element::Shape* s) {
            return std::any_of(listed.begin(), listed.end(), [s](const auto& e) { return e.shape == s; });
        };
        EXPECT_EQ(inList(lower.getShape(0)), c.drawn);
        EXPECT_TRUE(inList(lower.getShape(1)));
        frame();
        EXPECT_EQ(hasArea(lower, 0, glb::MicaSprite::kColouredQuadBytes), c.drawn);
        EXPECT_TRUE(hasArea(lower, glb::MicaSprite::kColouredQuadBytes, glb::MicaSprite::kColouredQuadBytes));
        EXPECT_TRUE(hasArea(upper, 0, glb::MicaSprite::kColouredQuadBytes));

        // The frame's own walk, before its sync point, does the same.
        lower.addColouredQuad(covered.data(), opaque, nullptr, nullptr);
        upper.addColouredQuad(c.cover.data(), c.colours, nullptr, nullptr);
        lower.flush(&under);
        upper.flush(&over);
        frame();
        EXPECT_EQ(hasArea(lower, 0, glb::MicaSprite::kColouredQuadBytes), c.drawn);
    }
    frame();
}

// An "over" quad of alpha 255 whose picture is opaque only inside a see-through border covers with the
// part that samples only the opaque blocks (a texel and a half in from them), or out to its own edge on a
// side whose texels are opaque as far as the filter reaches, clamped or wrapped as the texture addresses
// them (a bordered texture's edge reads a colour not known here). Its batch is not opaque and still
// blends; a quad drawn before it under that part draws nothing once the frame's walk has run.
TEST_F(MicaHandleTest, AQuadCoversWithThePartOfItsPictureThatIsOpaque)
{
    // 32 x 32 texels drawn over 320 x 320 units: the opaque blocks are texels 8 .. 23 (units 80 .. 240),
    // less 1.5 texels: units 95 .. 225. The second picture is see-through only in its right border.
    auto framed = [](std::uint32_t x, std::uint32_t y) {
        return x >= 4 && x < 28 && y >= 4 && y < 28 ? 0xFF336699u : 0x00336699u;
    };
    auto rightBorder = [](std::uint32_t x, std::uint32_t) { return x < 28 ? 0xFF336699u : 0x00336699u; };
    constexpr std::uint32_t kWrap = 0, kClamp = 2, kBorder = 3;
    std::uint8_t opaque[16], faded[16];
    std::memset(opaque, 0xFF, sizeof opaque);
    std::memcpy(faded, opaque, sizeof faded);
    faded[15] = 0xFE;
    const struct {
        const char* what;
        bool framedPicture;
        std::uint32_t address;
        const std::uint8_t* colours;
        std::array<float, 8> under;
        bool drawn;
    } cases[] = {
        {"under the opaque part", true, kClamp, opaque, cornersOf(100, 100, 220, 220), false},
        {"to the opaque part's edges", true, kClamp, opaque, cornersOf(95, 95, 225, 225), false},
        {"into the filter's reach of the border", true, kClamp, opaque, cornersOf(85, 100, 220, 220), true},
        {"the cover not of alpha 255", true, kClamp, faded, cornersOf(100, 100, 220, 220), true},
        {"out to a clamped edge", false, kClamp, opaque, cornersOf(0, 0, 220, 320), false},
        {"out to a wrapped edge that reads the border", false, kWrap, opaque, cornersOf(0, 100, 220, 220), true},
        {"a wrapped picture's top and bottom", false, kWrap, opaque, cornersOf(100, 0, 220, 320), false},
        {"a bordered picture's top and bottom (the border's alpha)", false, kBorder, opaque,
         cornersOf(100, 0, 220, 320), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        jasper::resource::Image* image = jasper::resource::Image::create();
        const std::vector<std::uint8_t> dds =
            c.framedPicture ? pictureDds(32, 32, framed) : pictureDds(32, 32, rightBorder);
        ASSERT_TRUE(image->createFromMemory(dds.data(), std::uint32_t(dds.size())));
        ASSERT_FALSE(image->isOpaque());
        jasper::resource::Texture* texture = jasper::resource::Texture::create();
        texture->setImage(image);
        texture->setAddressU(c.address);
        texture->setAddressV(c.address);
        glb::SceneHandle scene(4, 8, 4, 4);
        scene.registerScene(10);
        glb::MicaSprite sprite(4, {});
        const float whole[4] = {0, 0, 1, 1};
        sprite.addColouredQuad(c.under.data(), opaque, nullptr, nullptr);
        sprite.setTexture(texture);
        const std::array<float, 8> cover = cornersOf(0, 0, 320, 320);
        sprite.addTexturedQuad(cover.data(), c.colours, whole, nullptr, nullptr);
        sprite.closeBatch();
        ASSERT_EQ(sprite.getBatchCount(), 2u);
        EXPECT_FALSE(sprite.isBatchOpaque(1));
        EXPECT_EQ(sprite.flush(&scene), 2u); // the flush's own walk takes only whole rectangles
        manager->dropCoveredDraws();
        const auto& listed = scene.getScene()->getModelModule().getUpdateBuffer().opaque;
        EXPECT_EQ(std::any_of(listed.begin(), listed.end(), [&](const auto& e) { return e.shape == sprite.getShape(0); }),
                  c.drawn);
        EXPECT_EQ(hasArea(sprite, 0, glb::MicaSprite::kColouredQuadBytes), c.drawn);
        EXPECT_EQ(sprite.getBatchState(1)->getStateParam().blend & 0x3FFu, 4u | 5u << 5); // still blended
        frame();
        texture->release();
        image->release();
    }
}
