// Debug primitives: the 16-byte vertex layout read back field by field, the capacity bound and the flush.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "basalt/LogCapture.h"
#include "d3d9/Backend.h"
#include "jasper/resource/Batch.h"
#include "zircon/Manager.h"
#include "zircon/cjasper/FrameworkElements.h"
#include "zircon/debug/Primitive.h"

namespace {

// Checks a Primitive's vertex bytes, what a flush hands over and leaves behind, and how a full
// buffer refuses more. The fixture keeps a manager running on the null backend, and each test
// creates its primitives, fills them and releases them by hand before TearDown destroys the
// manager.
class DebugPrimitive : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        d3d9::setBackend(d3d9::Backend::Null);
        zircon::Manager::InitParam param;
        param.setSize(64, 48);
        param.setCreateWindow(true);
        param.setPresentInterval(0);
        zircon::Manager::create(param);
        ASSERT_NE(zircon::Manager::getInstance(), nullptr);
    }
    void TearDown() override { zircon::Manager::destroy(); }
};

// Little-endian reads independent of the writer.
std::uint32_t u32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
float f32(const std::uint8_t* p)
{
    // The bits are copied with memcpy because reading an integer through a float pointer is
    // undefined.
    const std::uint32_t bits = u32(p);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

} // namespace

TEST_F(DebugPrimitive, VerticesAreSixteenBytesWithThePackedColour)
{
    // The second flag picks triangles over lines. The capacity counts primitives, so one line
    // takes one of 4 places but two vertices.
    zircon::debug::Primitive* lines = zircon::debug::Primitive::create(false, false, 4);
    ASSERT_TRUE(lines->addLine({1, 2, 3}, {-4, 5.5f, 6}, ore::Color32(0x11, 0x22, 0x33, 0x44)));
    EXPECT_EQ(lines->getVertexCount(), 2u);
    // Vertex n starts at byte 16 * n, with x, y and z at 0, 4 and 8 and the colour at 12. The
    // second vertex thus has its y at 20 and its colour at 28.
    const std::uint8_t* v = lines->getVertexData();
    EXPECT_EQ(f32(v + 0), 1.0f);
    EXPECT_EQ(f32(v + 8), 3.0f);
    // The colour bytes lie in argument order, 11 22 33 44, which a little-endian read turns into
    // 0x44332211.
    EXPECT_EQ(u32(v + 12), 0x44332211u);
    EXPECT_EQ(f32(v + 16), -4.0f);
    EXPECT_EQ(f32(v + 20), 5.5f);
    EXPECT_EQ(u32(v + 28), 0x44332211u);
    zircon::cjasper::Mesh* mesh = lines->flush();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh, lines->getMesh());
    EXPECT_EQ(lines->getBatch()->getVertexNumber(), 2u);
    EXPECT_EQ(lines->getCount(), 0u);
    EXPECT_EQ(lines->flush(), nullptr); // a frame without primitives hands nothing over
    lines->release();
}

TEST_F(DebugPrimitive, AFullBufferReportsAndDropsWithoutWritingPast)
{
    struct Row {
        bool triangles;
        std::uint32_t capacity;
    };
    // With capacity 0 the filling loop does not run, and the very first add must be refused.
    for (const Row row : {Row{false, 2}, Row{true, 3}, Row{true, 0}}) {
        zircon::debug::Primitive* p = zircon::debug::Primitive::create(true, row.triangles, row.capacity);
        for (std::uint32_t i = 0; i < row.capacity; ++i)
            ASSERT_TRUE(row.triangles ? p->addTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {})
                                      : p->addLine({0, 0, 0}, {1, 1, 1}, {}));
        // Capturing starts after the filling, so the message can only come from the refused add.
        oreUtil::LogCapture log;
        EXPECT_FALSE(row.triangles ? p->addTriangle({9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {})
                                   : p->addLine({9, 9, 9}, {9, 9, 9}, {}));
        EXPECT_TRUE(log.logger.saw("[oreGfxUtil] exceeded max number.\n      >   EXP  : _DrawingPrimitiveNum < "
                                   "_PrimitiveMax\n      >   FILE : src/zircon/debug/Primitive"));
        EXPECT_EQ(p->getCount(), row.capacity);
        p->release();
    }
    // A triangle does not fit a line buffer's vertex slots: it is refused as well.
    zircon::debug::Primitive* lines = zircon::debug::Primitive::create(false, false, 1);
    // Room for one line is two vertices and a triangle needs three, so it is refused although the
    // count is still 0.
    oreUtil::LogCapture log;
    EXPECT_FALSE(lines->addTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {}));
    EXPECT_EQ(lines->getCount(), 0u);
    lines->release();
}
