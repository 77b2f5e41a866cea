// Billboards: counts and clone groups, the quads written (only whole groups), rotation, index width, formats, pools.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "RendererTestSupport.h"
#include "TestSupport.h"
#include "jasper/resource/Buffer.h"
#include "jasper/resource/VertexDeclaration.h"
#include "beryl/Device.h"
#include "d3d9/D3D9.h"
#include "jasper/Renderer.h"
#include "jasper/System.h"
#include "jasper/resource/ShaderFormat.h"
#include "jasper/resource/ShaderLoder.h"
#include "jasper/resource/State.h"
#include "jasper/scene/element/BillBoardShape.h"
#include "jasper/scene/element/Material.h"

using jasper::scene::element::BBSharedBuffers;
using jasper::scene::element::BBVertexFormat_PCT;
using jasper::scene::element::BBVertexFormat_PT;
using jasper::scene::element::BillBoardShape;
using jasper::scene::element::BillBoardState;
using jasper_test::LogCapture;
using jasper_test::RendererLists;

namespace {

// Checks billboards in memory and on the screen. Two tests call writeQuads on plain arrays and
// compare corners with values worked out by hand, a third follows the shared buffers, formats and
// pool counters, and the last starts a whole System on the GL backend, draws through two tiny
// shaders and reads the pixels back. Objects given up with deleteLater wait for a frame, so the
// tests that use it run one more before they end. The vertex struct has to match the 20-byte
// layout that writeQuads emits for the PT format.
struct PTVertex {
    float x, y, z, u, v;
};

// With these axes a size of 2 by 4 reaches 1 unit to the left and right and 2 units up and down,
// which the expected corners rely on.
BillBoardShape::Axes unitAxes()
{
    // Halved, as a draw hands them over.
    return {{0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0.5f, 0}, {0, 0, 1}};
}

} // namespace

TEST(BillBoard, CloneGroupsShareTheLeaderAndOnlyWholeGroupsAreWritten)
{
    jasper_test::StartedDevice device;
    RendererLists lists;
    LogCapture log;
    // Allocated with new because deleteLater ends in a delete; the shape, which is not given up
    // that way, can live on the stack.
    auto* buffers = new BBSharedBuffers(10, false);
    BillBoardShape shape;
    shape.initializeOwned(10, buffers, BBVertexFormat_PT);
    shape.beginUpdate();
    // Positions 0, 10, up to 60 differ for each index, so a quad's x shows which billboards it was
    // made from.
    for (std::uint32_t i = 0; i < 7; ++i)
        shape.setBillBoard(i, agate::Vector3(float(10 * i), 0, 0), 2, 4, 0, 0, 1, 1, 0, 0);
    // A clone count of 2 makes groups of three, and 7 = 2 * 3 + 1 leaves one over. That is
    // reported but not refused: the count stays 7, and the cut to whole groups is left to
    // writeQuads.
    shape.setCount(7, 2);
    EXPECT_TRUE(log.logger.saw("number is not a multiple of ( clone + 1 )."));
    EXPECT_EQ(shape.getState(0).ViewNum, 7u);

    // Room for ten quads of four vertices. Six quads fill vertices 0 to 23, so vertex 24 must keep
    // its filler of -1; a seventh quad would put an x near 60 there.
    std::vector<PTVertex> vertices(40, PTVertex{-1, -1, -1, -1, -1});
    const std::uint32_t quads =
        BillBoardShape::writeQuads(shape.getState(0), BBVertexFormat_PT, unitAxes(),
                                   reinterpret_cast<std::uint8_t*>(vertices.data()));
    EXPECT_EQ(quads, 6u); // two groups of three; the seventh billboard is not drawn
    EXPECT_FLOAT_EQ(vertices[24].x, -1); // nothing written past the last whole group
    // Leader 0 at x 0: corner 0 at (-1, +2), corner 3 at (+1, -2) with texture (1, 1).
    EXPECT_FLOAT_EQ(vertices[0].x, -1);
    EXPECT_FLOAT_EQ(vertices[0].y, 2);
    EXPECT_FLOAT_EQ(vertices[3].x, 1);
    EXPECT_FLOAT_EQ(vertices[3].y, -2);
    EXPECT_FLOAT_EQ(vertices[3].u, 1);
    EXPECT_FLOAT_EQ(vertices[3].v, 1);
    // A clone is the leader's quad moved by its own position (10 for billboard 1).
    EXPECT_FLOAT_EQ(vertices[4].x, 0 + 10 - 1);
    // The second group's leader is billboard 3 at x 30; its clone 4 adds 40.
    EXPECT_FLOAT_EQ(vertices[12].x, 30 - 1);
    EXPECT_FLOAT_EQ(vertices[16].x, 30 + 40 - 1);
    float w = 0, h = 0;
    shape.getSize(5, &w, &h);
    EXPECT_FLOAT_EQ(w, 2);
    // A clone's position is reported as the sum of the leader's 30 and its own 40, not as the 40
    // that was stored.
    EXPECT_FLOAT_EQ(shape.getPosition(4).x, 70);

    // Above the maximum: refused, the count stays.
    shape.setCount(11, 0);
    EXPECT_TRUE(log.logger.saw("overed max."));
    EXPECT_EQ(shape.getState(0).ViewNum, 7u);
    // An owned shape is filled once.
    shape.beginUpdate();
    EXPECT_TRUE(log.logger.saw("You can't rewrite Static Buffer."));
    buffers->deleteLater();
    lists.frame();
}

TEST(BillBoard, AQuarterTurnSwapsWidthAndHeightDirections)
{
    // writeQuads is static and takes all it needs from the state, so no shape, buffers or device
    // are required. The state points at the record, so the later change of angle is seen by the
    // next call.
    BillBoardState state;
    jasper::scene::element::BillBoardData record{};
    record.size[0] = 2, record.size[1] = 4;
    record.angle = 1.5707964f;
    state.records = &record;
    state.ViewNum = 1;
    PTVertex v[4];
    ASSERT_EQ(BillBoardShape::writeQuads(state, BBVertexFormat_PT, unitAxes(), reinterpret_cast<std::uint8_t*>(v)),
              1u);
    // R' = U, U' = -R: corner 0 = -A + B = -(U * 2 / 2) + (-R * 4 / 2) = (-2, -1).
    EXPECT_NEAR(v[0].x, -2, 1e-5);
    // Compared with a tolerance, since the angle is a rounded quarter turn in radians and its
    // cosine is not exactly zero.
    EXPECT_NEAR(v[0].y, -1, 1e-5);
    record.angle = 0;
    BillBoardShape::writeQuads(state, BBVertexFormat_PT, unitAxes(), reinterpret_cast<std::uint8_t*>(v));
    // Without rotation the width of 2 and height of 4 go back to their own axes: half of each
    // gives (-1, 2).
    EXPECT_FLOAT_EQ(v[0].x, -1);
    EXPECT_FLOAT_EQ(v[0].y, 2);
}

TEST(BillBoard, IndexWidthFormatsAndPools)
{
    jasper_test::StartedDevice device;
    RendererLists lists;
    LogCapture log;
    {
        // One billboard more is enough to change the index width, so these two sizes pin down the
        // exact limit.
        BBSharedBuffers small(10922, false), large(10923, false);
        EXPECT_TRUE(small.getIndexBuffer()->is16Bit());
        EXPECT_FALSE(large.getIndexBuffer()->is16Bit());
    }
    auto* pool = new BBSharedBuffers(3, true);
    EXPECT_EQ(pool->getDeclaration(BBVertexFormat_PCT)->getVertexSize(), 24u);
    // These 20 bytes are the five floats of PTVertex; the other format needs four bytes more.
    EXPECT_EQ(pool->getDeclaration(BBVertexFormat_PT)->getVertexSize(), 20u);
    auto* shape = new BillBoardShape;
    shape->initializePooled(pool);
    shape->setFormat(BBVertexFormat_PCT);
    EXPECT_TRUE(shape->isQueued());
    lists.frame();
    // The frame's sync point has to clear the flag first, or the repeated setFormat below could
    // not show that it queues nothing.
    EXPECT_FALSE(shape->isQueued());
    shape->setFormat(BBVertexFormat_PCT); // the same format queues nothing
    EXPECT_FALSE(shape->isQueued());

    shape->beginUpdate();
    EXPECT_EQ(shape->getMaxNum(), 3u);
    // The count takes its records from the pool: 3 - 2 leaves 1. The next allocate gets that last
    // one, and the one after it returns null and is reported.
    shape->setCount(2, 0);
    EXPECT_EQ(pool->getRemaining(), 1u);
    EXPECT_NE(pool->allocate(), nullptr);
    EXPECT_EQ(pool->allocate(), nullptr);
    EXPECT_TRUE(log.logger.saw("_NextIndex < _MaxNum"));
    pool->resetUsed();
    EXPECT_EQ(pool->getRemaining(), 3u);
    // The delete list destroys objects in the order they were added, so the shape goes before the
    // pool it was set up with.
    shape->deleteLater();
    pool->deleteLater();
    lists.frame();
}

namespace {

// Sets no constants, because the vertex shader below works from the vertex data alone. The single
// instance is shared by shader and material and has to be destroyed by hand at the end of the
// test.
class BillBoardVertexFormat : public jasper::resource::FormatTemplate<BillBoardVertexFormat, 1> {
public:
    void setParameters(jasper::scene::element::Mesh*, std::uint32_t, jasper::scene::element::Material*,
                       void*) override
    {
    }
};

// Empty for the same reason: the pixel shader returns a literal colour.
class BillBoardPixelFormat : public jasper::resource::FormatTemplate<BillBoardPixelFormat, 0> {
public:
    void setParameters(jasper::scene::element::Mesh*, std::uint32_t, jasper::scene::element::Material*,
                       void*) override
    {
    }
};

// Positions are clip coordinates already.
const char kPassVertex[] = "float4 main(float3 pos : POSITION, float2 uv : TEXCOORD0) : POSITION\n"
                           "{ return float4(pos.xy, 0.0, 1.0); }\n";
// One constant colour lets the readback tell a quad from the black background with a single
// comparison.
const char kGreenPixel[] = "float4 main() : COLOR { return float4(0.0, 1.0, 0.0, 1.0); }\n";

} // namespace

// Seven billboards in groups of three on the GL device: the two whole groups
// are drawn, nothing of the seventh.
TEST(BillBoard, WholeGroupsDrawOnTheGlDevice)
{
    d3d9::setBackend(d3d9::Backend::GL);
    // Set before the system starts, as SDL reads it when its video part is initialised. The last
    // argument 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    {
        jasper::System system;
        jasper::SystemParameters parameters(1);
        parameters.setCreateWindow(true);
        parameters.setTitle("BillBoardTest");
        parameters.setSize(0, 64, 48);
        parameters.setPresentInterval(0);
        ASSERT_TRUE(system.start(parameters));
        jasper::resource::ShaderLoder vertex, pixel;
        // sizeof counts the closing zero of the array as part of the source length.
        vertex.createFromSource(kPassVertex, sizeof kPassVertex, "BillBoardTest_Vertex",
                                BillBoardVertexFormat::getInstance(), nullptr, 0);
        pixel.createFromSource(kGreenPixel, sizeof kGreenPixel, "BillBoardTest_Pixel",
                               BillBoardPixelFormat::getInstance(), nullptr, 0);
        auto* buffers = new BBSharedBuffers(8, false);
        auto* shape = new BillBoardShape;
        auto* material = new jasper::scene::element::Material;
        jasper::resource::State* state = jasper::resource::State::create();
        // With culling and the depth test off, neither the winding of a quad nor its depth can
        // hide it, so a dark pixel means that no quad was drawn there.
        state->setCullMode(jasper::CullMode_None);
        state->setDepthTestEnable(false);
        material->setState(state);
        material->setVertexShaderFormat(BillBoardVertexFormat::getInstance());
        material->setPixelShaderFormat(BillBoardPixelFormat::getInstance());
        material->setVertexShader(vertex.getShader(), 0);
        material->setPixelShader(pixel.getShader(), 0);
        shape->setMaterial(material);
        shape->initializeOwned(8, buffers, BBVertexFormat_PT);
        shape->beginUpdate();
        // Leaders at x -0.5 (left half) and +0.5 (right half), small quads; clones at y offsets.
        for (std::uint32_t i = 0; i < 7; ++i) {
            const float leaderX = i < 3 ? -0.5f : 0.5f;
            const bool leader = i % 3 == 0;
            // A leader stores a place, a clone an offset from it. Clones 1 and 2 hold y -0.5 and
            // -1, which under a leader at 0.5 gives clip y 0 and -0.5, pixel rows 24 and 36 of 48.
            shape->setBillBoard(i, agate::Vector3(leader ? leaderX : 0, leader ? 0.5f : -0.5f * float(i % 3), 0),
                                0.2f, 0.2f, 0, 0, 1, 1, 0, 0);
        }
        // Overwrites what the loop stored for index 6, which 6 % 3 == 0 had placed exactly on the
        // leader of group 1. There a wrongly drawn quad would go unnoticed; at y -0.9 it would
        // light pixels of its own.
        shape->setBillBoard(6, agate::Vector3(0, -0.9f, 0), 0.2f, 0.2f, 0, 0, 1, 1, 0, 0); // not drawn
        shape->setCount(7, 2);
        system.frame(); // buffers, declaration and shaders reach the device

        struct Draw {
            BillBoardShape* shape;
            std::vector<std::uint32_t> pixels;
        } draw{shape, {}};
        // The callback captures nothing, so the shape goes in and the pixels come out through the
        // context pointer.
        jasper::Renderer::getInstance()->setSceneDraw(
            [](void* context) {
                auto* d = static_cast<Draw*>(context);
                IDirect3DDevice9* device = beryl::Device::getInstance()->getDevice();
                device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
                d->shape->draw();
                IDirect3DSurface9* back = nullptr;
                device->GetRenderTarget(0, &back);
                IDirect3DTexture9* copyTexture = nullptr;
                IDirect3DSurface9* copy = nullptr;
                // GetRenderTargetData needs a system-memory surface of the target's size and
                // format, so the size here has to follow the one given to setSize.
                device->CreateTexture(64, 48, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copyTexture, nullptr);
                copyTexture->GetSurfaceLevel(0, &copy);
                D3DLOCKED_RECT locked{};
                // If either call fails, no pixels are stored, and the size check after the frame
                // stops the test before lit can index an empty vector.
                if (device->GetRenderTargetData(back, copy) == D3D_OK &&
                    copy->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
                    // Pitch counts bytes and may be larger than 64 * 4, so each row is found
                    // through it and not through the width.
                    for (int y = 0; y < 48; ++y)
                        for (int x = 0; x < 64; ++x)
                            d->pixels.push_back(static_cast<const std::uint32_t*>(locked.pBits)[y * (locked.Pitch / 4) + x]);
                    copy->UnlockRect();
                }
                // GetRenderTarget and GetSurfaceLevel each add a reference, so both surfaces have
                // to be released as well as the texture.
                copy->Release();
                copyTexture->Release();
                back->Release();
            },
            &draw);
        system.frame();
        // Taken out before the local context goes out of scope, because later frames would call
        // the hook with a dangling pointer.
        jasper::Renderer::getInstance()->setSceneDraw(nullptr, nullptr);
        ASSERT_EQ(draw.pixels.size(), 64u * 48u);
        // The mask drops the alpha byte, so only the colour is compared.
        auto lit = [&](int x, int y) { return (draw.pixels[std::size_t(y) * 64 + std::size_t(x)] & 0xFFFFFFu) == 0x00FF00u; };
        int count = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                count += lit(x, y) ? 1 : 0;
        EXPECT_GT(count, 0);
        // The leader of group 0 at clip (-0.5, 0.5): pixel (16, 12). The seventh billboard at (0, -0.9): pixel (32, 45).
        EXPECT_TRUE(lit(16, 12));
        // The leader of group 1 at clip (0.5, 0.5): x is (0.5 + 1) / 2 * 64 = 48, and y, counted
        // downwards, is (1 - 0.5) / 2 * 48 = 12.
        EXPECT_TRUE(lit(48, 12));
        EXPECT_TRUE(lit(16, 24)); // clone 1 of group 0, half a screen lower
        EXPECT_TRUE(lit(48, 36)); // clone 2 of group 1
        EXPECT_FALSE(lit(32, 45));
        shape->deleteLater();
        buffers->deleteLater();
        state->release();
        vertex.release();
        pixel.release();
        // Run while the system still exists, so that the objects given up above are destroyed by a
        // normal frame.
        system.frame();
    }
    // Destroyed only after the system and the shader objects have left their scope, since those
    // were set up with pointers to the formats.
    BillBoardVertexFormat::getInstance()->destroyInstance();
    BillBoardPixelFormat::getInstance()->destroyInstance();
}
