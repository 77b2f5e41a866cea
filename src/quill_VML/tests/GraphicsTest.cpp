// Render state, dynamic and debug primitives and the primitive register over one graphics context.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "ScriptTestSupport.h"
#include "basalt/LogCapture.h"
#include "quill_VML/graphics/PrimitiveRegister.h"
#include "quill_VML/graphics/QlkDebugPrimitive.h"
#include "quill_VML/graphics/QlkDynamicPrimitive.h"
#include "quill_VML/graphics/QlkRenderState.h"

using namespace quill;

namespace {

// Runs the primitive path against an in-memory graphics context: begin reserves a pool slot and
// vertex space in the register, vertices or particles are added, and end returns a mesh record and
// puts it on the context's draw list. Each shader pair k holds 1000 + k and 2000 + k, so a handle
// in a mesh tells which table entry was chosen. The fixture installs its context in the global
// services, so the one built last receives the draws. The constructor arguments set the buffer
// size and the per-frame pools, which lets a test run into a limit quickly.
struct Graphics {
    explicit Graphics(std::uint32_t bufferSize = 4096, std::uint32_t max2D = 4, std::uint32_t max3D = 4,
                      std::uint32_t maxBillBoard = 4)
        : primitives(bufferSize, max2D, max3D, maxBillBoard)
    {
        for (int k = 0; k < PrimitiveRegister::kShaderPairs; ++k)
            primitives.shaders[k] = {std::uint32_t(1000 + k), std::uint32_t(2000 + k)};
        context.primitives = &primitives;
        QlkServices::instance().graphicsContext = &context;
    }
    quilltest::HeapScope heaps;
    PrimitiveRegister primitives;
    QlkGraphicsContext context;
};

// Copies the bytes instead of casting the pointer, because the buffer is plain bytes and a float
// access through it would break aliasing and alignment rules.
float vertexFloat(const std::uint8_t* v, std::size_t offset)
{
    float f;
    std::memcpy(&f, v + offset, 4);
    return f;
}

} // namespace

TEST(RenderStateTest, ApplyWritesTheContext)
{
    Graphics g;
    QlkRenderState state;
    // Applying an untouched state pins the defaults: blend mode 3, with blending, depth test and
    // depth write on.
    state.apply();
    EXPECT_EQ(g.context.blendMode, 3u);
    EXPECT_EQ(g.context.blending, 1);
    EXPECT_EQ(g.context.depthTest, 1);
    EXPECT_EQ(g.context.depthWrite, 1);
    EXPECT_EQ(g.context.cullMode, 2u);
    EXPECT_EQ(g.context.textureHandles[0], 0u);
    state.setBlendMode(1);
    state.apply();
    EXPECT_EQ(g.context.blending, 0);
    // Blend mode 1 switches blending off, and bit 2 of the state word has to follow.
    EXPECT_EQ(g.context.stateWord & 2, 0u);
    // A source whose id is not in the texture table gets no handle.
    QlkTextureTable table(4, 3);
    table.add(7, 70);
    g.context.textures = &table;
    // The second number is the id looked up in the table: 9 is absent, while 7 maps to handle 70.
    QlkTextureSource missing{2, 9}, found{3, 7};
    state.setTextureSource(0, &missing);
    state.setTextureSource(1, &found);
    // A null texture set after the source does not displace it: stage 1 still gets handle 70, and
    // 0.5 arrives as its stage value.
    state.setTexture(1, nullptr, 0.5f, 0.25f);
    state.apply();
    EXPECT_EQ(g.context.textureHandles[0], 0u);
    EXPECT_FLOAT_EQ(g.context.stageValue[0], 0.0f);
    EXPECT_EQ(g.context.textureHandles[1], 70u);
    EXPECT_FLOAT_EQ(g.context.stageValue[1], 0.5f);
}

TEST(RenderStateTest, BlendModesGiveFactors)
{
    Graphics g;
    struct Case {
        std::uint32_t mode, src, dst, op;
    };
    // Columns are mode, source factor, destination factor and operation. Modes 4 and 5 differ only
    // in the operation, and mode 9 gives the same result as mode 1.
    const Case cases[] = {{3, 4, 5, 0}, {4, 4, 1, 0}, {5, 4, 1, 2}, {6, 0, 2, 0}, {7, 7, 0, 0}, {1, 1, 0, 0}, {9, 1, 0, 0}};
    for (const Case& c : cases) {
        // The mode is written straight into the context, so this checks the translation to the
        // material without a render state in between.
        g.context.blendMode = c.mode;
        QlkMaterialState m;
        applyContextToMaterial(g.context, m);
        EXPECT_EQ(m.blendSrc, c.src) << c.mode;
        EXPECT_EQ(m.blendDst, c.dst) << c.mode;
        EXPECT_EQ(m.blendOp, c.op) << c.mode;
    }
}

TEST(PrimitiveTest, TwoDPlacementColourAndEntryModes)
{
    Graphics g;
    oreUtil::LogCapture log;
    // The translation sits in elements 12 to 14, here 100, 50 and 0.
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 100, 50, 0, 1};
    QlkDynamicPrimitive p;
    p.setColor(0x11223344);
    ASSERT_TRUE(p.begin(0, 3, 0, 2, 2, m, 0));  // entry mode 2 is reported and keeps type 3
    EXPECT_TRUE(log.logger.saw("invalid primitive entry mode"));
    EXPECT_EQ(p.info.primitiveType, 3u);
    EXPECT_EQ(p.info.state.shader, 8u);
    p.addVertex(1, 2, 7);
    p.addVertex(3, 4, 5);
    p.addVertex(5, 6, 7);
    p.addVertex(9, 9, 9);  // past the capacity: reported and dropped
    EXPECT_TRUE(log.logger.saw("overflowed"));
    const std::uint8_t* v = p.info.vertices;
    QlkMeshRecord* mesh = p.end();
    ASSERT_NE(mesh, nullptr);
    // The matrix moves (1, 2) to (101, 52), and the z of 7 is written as 0 for a 2D primitive.
    EXPECT_FLOAT_EQ(vertexFloat(v, 0), 101);
    EXPECT_FLOAT_EQ(vertexFloat(v, 4), 52);
    EXPECT_FLOAT_EQ(vertexFloat(v, 8), 0);
    std::uint32_t colour;
    // A vertex of declaration 0 takes 16 bytes, three floats and a colour, so the third vertex has
    // its colour at byte 2 * 16 + 12 = 44. It is the one given to setColor before begin.
    std::memcpy(&colour, v + 2 * 16 + 12, 4);
    EXPECT_EQ(colour, 0x11223344u);
    // The dropped fourth vertex is not counted either.
    EXPECT_EQ(mesh->vertexCount, 3u);
    // 2D, declaration 0: group 0, entry 8.
    EXPECT_EQ(mesh->material.vertexShader, 1008u);
    ASSERT_EQ(g.context.drawList.size(), 1u);
    EXPECT_EQ(g.context.layerLists[0][0], 0);
}

TEST(PrimitiveTest, RegisterReservesWithoutOverlap)
{
    Graphics g(200);
    oreUtil::LogCapture log;
    // Two primitives are open at the same time, so the space has to be claimed in begin and not
    // when a primitive ends.
    QlkDynamicPrimitive a, b, c;
    ASSERT_TRUE(a.begin(0, 6, 0, 0, 0, nullptr, 0));  // 96 bytes at 0
    ASSERT_TRUE(b.begin(1, 1, 0, 0, 0, nullptr, 0));  // 96 rounds up to vertex 4 of 24 bytes
    // Vertices are addressed by index, so a start must be a multiple of the stride: 96 / 24 = 4,
    // and one more vertex moves the offset to 120.
    EXPECT_EQ(b.info.firstVertex, 4u);
    EXPECT_EQ(g.primitives.vertexOffset(), 120u);
    a.end();
    b.end();
    // The ends do not advance the offset again: the next reservation follows the last one.
    EXPECT_EQ(g.primitives.vertexOffset(), 120u);
    EXPECT_FALSE(c.begin(0, 6, 0, 0, 0, nullptr, 0));  // 120 + 96 > 200
    EXPECT_TRUE(log.logger.saw("_vertexOffset + size <= _vertexBufferSize"));
}

TEST(PrimitiveTest, PoolsAndShaderTableLimits)
{
    // One 2D slot, one 3D slot and two billboards per frame.
    Graphics g(4096, 1, 1, 2);
    oreUtil::LogCapture log;
    QlkDynamicPrimitive p;
    ASSERT_TRUE(p.begin(0, 1, 0, 2, 0, nullptr, 0));
    p.end();
    // Ending the first primitive did not give its slot back; only resetFrame does, as the next
    // begin shows.
    EXPECT_FALSE(p.begin(0, 1, 0, 2, 0, nullptr, 0));  // the 2D pool is used up
    EXPECT_TRUE(log.logger.saw("_draw2DNumber < _max2DPrimitive"));
    // A 2D primitive of declaration 3 names entry 11 of a group: no pair is taken for it.
    g.primitives.resetFrame();
    g.context.shaderVariant = 3;
    // Declaration 0 used entry 8, so declaration 3 gives 8 + 3 = 11, one past the last valid entry
    // 10.
    ASSERT_TRUE(p.begin(3, 1, 0, 2, 0, nullptr, 0));
    QlkMeshRecord* mesh = p.end();
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(log.logger.saw("entry < 11"));
    // The mesh is still returned, with shader 0 in place of a handle from the table.
    EXPECT_EQ(mesh->material.vertexShader, 0u);
    // Billboards: two per frame, the third fails with the particle message.
    QlkDynamicPrimitive bb;
    EXPECT_TRUE(bb.begin(0, 1, 0, 0x20000, 0, nullptr, 0));
    EXPECT_TRUE(bb.begin(0, 1, 0, 0x20000, 0, nullptr, 0));
    // The same object is begun three times without an end, so a billboard slot is used up by begin
    // alone.
    EXPECT_FALSE(bb.begin(0, 1, 0, 0x20000, 0, nullptr, 0));
    EXPECT_TRUE(log.logger.saw("registParticleMax"));
}

TEST(PrimitiveTest, BillboardBoundsSpanItsOwnDrawnParticlesWidenedByHalfTheirSize)
{
    Graphics g;
    // Bounds are computed on request of the layer; the second half of this test turns the request
    // off.
    g.context.layerWantsBounds = true;
    struct Particle {
        float x, y, z, width, height;
    };
    // The first case spans x from 0 - 1 to 2 + 1 and y from -2 to 2, while z is not widened and
    // stays 0 to 1. In the second, the clone lands at (10, 5) with the leader's size 2, so y ends
    // at 5 + 1 = 6 and its own size 8 plays no part. With one clone, three particles make 3 / 2 =
    // 1 full group, so the particle at 100 is left out.
    const struct {
        std::uint32_t declKind;
        std::vector<Particle> particles;
        std::uint32_t count, clones, format;
        float lo[3], hi[3];
    } cases[] = {
        {1, {{0, 0, 0, 2, 4}, {2, 0, 1, 2, 4}}, 2, 0, 14, {-1, -2, 0}, {3, 2, 1}},
        // A clone sits at its leader's position plus its own, with the leader's size.
        {3, {{10, 0, 0, 2, 2}, {0, 5, 0, 8, 8}}, 2, 1, 15, {9, -1, 0}, {11, 6, 0}},
        // The third particle has no clone: its group is not drawn, nor bounded.
        {1, {{10, 0, 0, 2, 2}, {0, 5, 0, 8, 8}, {100, 100, 0, 2, 2}}, 3, 1, 14, {9, -1, 0}, {11, 6, 0}},
        // Counted but never written: only the written one is bounded.
        {0, {{-4, 4, 2, 1, 1}}, 5, 0, 14, {-4.5f, 3.5f, 2}, {-3.5f, 4.5f, 2}},
    };
    // All four billboards in one frame: each is bounded by its own particles.
    for (const auto& c : cases) {
        QlkDynamicPrimitive bb;
        ASSERT_TRUE(bb.begin(c.declKind, 0, 0, 0x20000, 0, nullptr, 0));
        // The list belongs to the register and is found through the primitive's info, so it can
        // only be asked for after begin.
        std::vector<QlkParticle>* particles = g.primitives.billboardParticles(bb.info);
        ASSERT_NE(particles, nullptr);
        EXPECT_TRUE(particles->empty()) << "a billboard starts without particles";
        for (const Particle& p : c.particles) {
            QlkParticle q;
            q.position[0] = p.x, q.position[1] = p.y, q.position[2] = p.z, q.width = p.width, q.height = p.height;
            particles->push_back(q);
        }
        // The drawn count and the clones per leader are stated separately from the list and must
        // be set before end, which builds the bounds from them.
        bb.info.billboard[1] = c.count, bb.info.billboard[2] = c.clones;
        QlkMeshRecord* mesh = bb.end();
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->particleFormat, c.format);
        EXPECT_EQ(mesh->counts[0], c.count);
        EXPECT_EQ(mesh->counts[1], c.clones);
        // The radius is half the box diagonal. For the first case the extents 4, 4 and 1 give
        // sqrt(33 / 4), about 2.87.
        float r2 = 0;
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(mesh->boxExtent[k], c.hi[k] - c.lo[k]) << k;
            EXPECT_FLOAT_EQ(mesh->boxCentre[k], (c.lo[k] + c.hi[k]) / 2) << k;
            EXPECT_FLOAT_EQ(mesh->sphereCentre[k], (c.lo[k] + c.hi[k]) / 2) << k;
            r2 += (c.hi[k] - c.lo[k]) * (c.hi[k] - c.lo[k]) / 4;
        }
        EXPECT_NEAR(mesh->radius, std::sqrt(r2), 1e-5);
    }
    EXPECT_EQ(g.context.drawList.size(), 4u);
    // A layer that does not ask for bounds gets all zero ones; a new frame's billboard is empty again.
    g.primitives.resetFrame();
    g.context.layerWantsBounds = false;
    QlkDynamicPrimitive bb;
    ASSERT_TRUE(bb.begin(1, 0, 0, 0x20000, 0, nullptr, 0));
    ASSERT_TRUE(g.primitives.billboardParticles(bb.info)->empty());
    g.primitives.billboardParticles(bb.info)->push_back({{5, 5, 5}, 2, 2});
    bb.info.billboard[1] = 1;
    QlkMeshRecord* mesh = bb.end();
    ASSERT_NE(mesh, nullptr);
    // The particle at (5, 5, 5) would give a radius above zero, so these zeros show that the
    // bounds were skipped.
    EXPECT_EQ(mesh->radius, 0.0f);
    EXPECT_EQ(mesh->boxExtent[0], 0.0f);
    EXPECT_EQ(mesh->boxCentre[0], 0.0f);
    // Only billboards handed out this frame have particles.
    QlkPrimitiveInfo unused;
    // After the reset one billboard was handed out, with number 0, so number 1 has no list and the
    // lookup answers null.
    unused.billboard[3] = 1;
    EXPECT_EQ(g.primitives.billboardParticles(unused), nullptr);
}

TEST(PrimitiveTest, TexturedDeclarationZeroIsReportedButDrawn)
{
    Graphics g;
    oreUtil::LogCapture log;
    // The texture is bound in the context before begin; declaration 0 with a texture is logged,
    // yet the mesh is returned and keeps handle 5.
    g.context.textureHandles[0] = 5;
    QlkDynamicPrimitive p;
    ASSERT_TRUE(p.begin(0, 1, 0, 0, 0, nullptr, 0));
    p.addVertexColor(0, 0, 0, 1);
    QlkMeshRecord* mesh = p.end();
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(log.logger.saw("illegal vertex decl"));
    EXPECT_EQ(mesh->material.texture, 5u);
}

TEST(DebugPrimitiveTest, RectangleIsAFilledStrip)
{
    Graphics g;
    // The arguments are left, top, width and height: x runs from 10 to 10 + 30 = 40 and y from 20
    // to 20 + 40 = 60.
    EXPECT_EQ(drawDebugRect(10, 20, 30, 40, 0xFF0000FF, nullptr), 1);
    ASSERT_EQ(g.context.drawList.size(), 1u);
    QlkMeshRecord* mesh = g.context.drawList[0];
    EXPECT_EQ(mesh->primitiveType, 4u);
    EXPECT_EQ(mesh->vertexCount, 4u);
    // The rectangle is the first reservation of a fresh register, so its vertices start at byte 0.
    const std::uint8_t* v = g.primitives.vertexData().data();
    // A strip shares the edge between its two triangles, so the corners go left top, left bottom,
    // right top, right bottom.
    const float expected[4][2] = {{10, 20}, {10, 60}, {40, 20}, {40, 60}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(vertexFloat(v, 16 * k), expected[k][0]);
        EXPECT_FLOAT_EQ(vertexFloat(v, 16 * k + 4), expected[k][1]);
        EXPECT_FLOAT_EQ(vertexFloat(v, 16 * k + 8), 0.0f);
        std::uint32_t colour;
        std::memcpy(&colour, v + 16 * k + 12, 4);
        EXPECT_EQ(colour, 0xFF0000FFu);
    }
    // This fixture's context replaces the earlier one. Four vertices of 16 bytes need 64, so 16
    // bytes cannot hold them; the result of 1 therefore does not tell whether anything was drawn.
    Graphics full(16);  // no room: nothing drawn, still 1
    EXPECT_EQ(drawDebugRect(0, 0, 1, 1, 0, nullptr), 1);
    EXPECT_TRUE(full.context.drawList.empty());
}
