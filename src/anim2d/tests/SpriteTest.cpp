// The sprite adapter on the null device: batches by texture and blending, the dropping rules, the vertex bytes.
#include "anim2d/Sprite.h"

#include "d3d9/Backend.h"
#include "jasper/System.h"
#include "jasper/resource/State.h"
#include "jasper/resource/Texture.h"
#include "zircon/cjasper/FrameworkElements.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using zirconMica::Sprite;

namespace {

// Checks how Sprite groups quads into batches, where it stops accepting them and which bytes it
// writes, on a backend that draws nothing. The fixture starts the system and creates two textures
// without images, since the tests only need them to be different objects. Tests that count batches
// add quads through the helpers, call closeBatch so that the last batch counts, and then read
// counts and offsets. The expected numbers follow from six vertices per quad: 144 bytes at 24 per
// textured vertex, 96 at 16 per coloured one.
class SpriteTest : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        d3d9::setBackend(d3d9::Backend::Null);
        jasper::SystemParameters parameters(1);
        parameters.setCreateWindow(true);
        parameters.setTitle("SpriteTest");
        parameters.setSize(0, 64, 48);
        parameters.setPresentInterval(0);
        ASSERT_TRUE(system.start(parameters));
        a = jasper::resource::Texture::create();
        b = jasper::resource::Texture::create();
    }
    void TearDown() override
    {
        a->release();
        b->release();
        system.frame();
    }
    // Corners run left to right, then top to bottom. Moving x changes the position but no state,
    // so such quads still share a batch.
    void quad(Sprite& s, float x = 0.0f)
    {
        const float corners[8] = {x, 0, x + 10, 0, x, 20, x + 10, 20};
        const std::uint8_t colours[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        const float uv[4] = {0.25f, 0.5f, 0.75f, 1.0f};
        s.addTexturedQuad(corners, colours, uv, nullptr, nullptr);
    }
    // Colours stay zero because the tests using this helper look only at counts and offsets.
    void colouredQuad(Sprite& s)
    {
        const float corners[8] = {0, 0, 1, 0, 0, 1, 1, 1};
        const std::uint8_t colours[16] = {};
        s.addColouredQuad(corners, colours, nullptr, nullptr);
    }

    jasper::System system;
    jasper::resource::Texture* a = nullptr;
    jasper::resource::Texture* b = nullptr;
    zirconMica::SpriteShaders shaders;
};

TEST_F(SpriteTest, OneStateMakesOneBatchAndATextureChangeAnother)
{
    Sprite s(8, shaders);
    s.setTexture(a);
    quad(s);
    // Texture and blending are unchanged, so this quad joins the first: 2 x 6 = 12 vertices in one
    // batch.
    quad(s, 20);
    s.closeBatch();
    ASSERT_EQ(s.getBatchCount(), 1u);
    EXPECT_EQ(s.getBatchVertices(0), 12u);
    EXPECT_EQ(s.getBatchStart(0), 0u);
    EXPECT_TRUE(s.isBatchTextured(0));
    s.resetFrame();

    s.setTexture(a);
    quad(s);
    s.setTexture(b);
    quad(s);
    // The texture stays b, so the blending alone forces the new batch here.
    s.setBlend(4, 1);
    quad(s);
    s.setTexture(nullptr);
    colouredQuad(s);
    s.closeBatch();
    ASSERT_EQ(s.getBatchCount(), 4u);
    // A start is counted in vertices, not bytes: one textured quad before it gives 144 / 24 = 6.
    EXPECT_EQ(s.getBatchStart(1), 6u);
    EXPECT_EQ(s.getBatchStart(2), 12u);
    // Both layouts share one buffer, so the start is the byte offset divided by this batch's own
    // vertex size: 432 / 16 = 27.
    EXPECT_EQ(s.getBatchStart(3), 3u * 144u / 16u); // coloured vertices are 16 bytes
    EXPECT_FALSE(s.isBatchTextured(3));
    EXPECT_EQ(s.getBatchState(1)->getTexture(0), b);
    EXPECT_EQ(s.getWriteOffset(), 3u * 144u + 96u);
}

TEST_F(SpriteTest, CapacityBoundsQuadsAndBatches)
{
    {
        Sprite s(2, shaders);
        s.setTexture(a);
        for (int i = 0; i < 3; ++i)
            quad(s);
        s.closeBatch();
        EXPECT_EQ(s.getBatchVertices(0), 12u); // 288 bytes hold two
    }
    {
        // The capacity is a byte budget sized for textured quads. The same 288 bytes take 288 / 96
        // = 3 coloured quads, and the fourth is dropped.
        Sprite s(2, shaders);
        for (int i = 0; i < 4; ++i)
            colouredQuad(s);
        s.closeBatch();
        EXPECT_EQ(s.getBatchVertices(0), 18u); // and three coloured ones
    }
    {
        // The capacity also limits the number of batches. Going back to texture a doesn't reopen
        // the first batch, so the third quad would need a third one and is dropped.
        Sprite s(2, shaders);
        s.setTexture(a);
        quad(s);
        s.setTexture(b);
        quad(s);
        s.setTexture(a);
        quad(s); // closing the second batch leaves none for it
        s.closeBatch();
        EXPECT_EQ(s.getBatchCount(), 2u);
        EXPECT_EQ(s.getWriteOffset(), 288u);
    }
}

TEST_F(SpriteTest, VerticesAreTwoTrianglesWithColourAndCoordinatesPerCorner)
{
    Sprite s(4, shaders);
    s.setTexture(a);
    const float corners[8] = {0, 0, 10, 0, 0, 20, 10, 20};
    const std::uint8_t colours[16] = {0x10, 0x20, 0x30, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const float uv[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    // Three rows of four, with the translation in the last column: x becomes 2x + 100, y becomes
    // 3y + 50 and z becomes 7. Corner (10, 20) ends at (120, 110, 7).
    const float matrix[12] = {2, 0, 0, 100, 0, 3, 0, 50, 0, 0, 1, 7};
    // Each channel becomes the product divided by 255, rounded down: 0x30 gives 48 x 128 / 255 =
    // 24, or 0x18, and 1 gives 0. An alpha factor of 255 leaves alpha as it was.
    const std::uint8_t modulate[4] = {128, 128, 128, 255};
    s.addTexturedQuad(corners, colours, uv, matrix, modulate);
    const std::uint8_t* v = s.getVertexData();
    ASSERT_NE(v, nullptr);
    // Expected vertices in corner order 0, 1, 2 and 1, 3, 2. Colours come in blue first and are
    // stored red first, so the first corner's 0x10, 0x20, 0x30 is written as 0x18, 0x10, 0x08
    // after modulation.
    struct Expected {
        float x, y, z;
        std::uint8_t rgba[4];
        float u, vv;
    } expected[6] = {
        {100, 50, 7, {0x18, 0x10, 0x08, 0xFF}, 0.25f, 0.5f}, {120, 50, 7, {1, 1, 0, 4}, 0.75f, 0.5f},
        {100, 110, 7, {3, 3, 2, 8}, 0.25f, 1.0f},          {120, 50, 7, {1, 1, 0, 4}, 0.75f, 0.5f},
        {120, 110, 7, {5, 5, 4, 12}, 0.75f, 1.0f},         {100, 110, 7, {3, 3, 2, 8}, 0.25f, 1.0f},
    };
    for (int i = 0; i < 6; ++i) {
        // Each 24-byte vertex holds the position in bytes 0 to 11, the colour in 12 to 15 and the
        // texture coordinates in 16 to 23.
        const std::uint8_t* p = v + 24 * i;
        float f[3], t[2];
        std::memcpy(f, p, 12);
        std::memcpy(t, p + 16, 8);
        EXPECT_EQ(f[0], expected[i].x) << i;
        EXPECT_EQ(f[1], expected[i].y) << i;
        EXPECT_EQ(f[2], expected[i].z) << i;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(p[12 + k], expected[i].rgba[k]) << i << " " << k;
        EXPECT_EQ(t[0], expected[i].u) << i;
        EXPECT_EQ(t[1], expected[i].vv) << i;
    }
    std::uint8_t c[4] = {0x10, 0x20, 0x30, 0xFF};
    const std::uint8_t by[4] = {128, 128, 128, 255};
    // Called directly, modulation keeps the channel order; the swap of red and blue belongs to
    // writing the vertex.
    Sprite::modulateColour(c, by);
    EXPECT_EQ(c[0], 0x08);
    EXPECT_EQ(c[1], 0x10);
    EXPECT_EQ(c[2], 0x18);
    EXPECT_EQ(c[3], 0xFF);
}

} // namespace

// The shapes exist from construction, one per possible batch, so a capacity of 3 gives three
// before any quad is added. The mesh and the sprite must return the same shape objects.
TEST_F(SpriteTest, TheBatchesShapesSitInOneFrameworkMeshOnThe2DShaderSet)
{
    Sprite s(3, shaders);
    zircon::cjasper::Mesh* mesh = s.getMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(zircon::cjasper::isFrameworkMesh(mesh));
    EXPECT_TRUE(mesh->usesAlternateShaderSet());
    EXPECT_EQ(mesh->getRenderFlagMask(), 1u); // a scene unit may change bit 0 only
    ASSERT_EQ(mesh->getShapeNumber(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(mesh->getShape(i), s.getShape(i)) << i;
}
