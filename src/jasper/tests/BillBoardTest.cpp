// Billboards: counts and clone groups, the quads written (only whole groups), rotation, index width, formats, pools.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RendererTestSupport.h"
#include "TestSupport.h"
#include "jasper/resource/Buffer.h"
#include "jasper/resource/VertexDeclaration.h"
#include "jasper/scene/element/BillBoardShape.h"

using jasper::scene::element::BBSharedBuffers;
using jasper::scene::element::BBVertexFormat_PCT;
using jasper::scene::element::BBVertexFormat_PT;
using jasper::scene::element::BillBoardShape;
using jasper::scene::element::BillBoardState;
using jasper_test::LogCapture;
using jasper_test::RendererLists;

namespace {

struct PTVertex {
    float x, y, z, u, v;
};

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
    auto* buffers = new BBSharedBuffers(10, false);
    BillBoardShape shape;
    shape.initializeOwned(10, buffers, BBVertexFormat_PT);
    shape.beginUpdate();
    for (std::uint32_t i = 0; i < 7; ++i)
        shape.setBillBoard(i, agate::Vector3(float(10 * i), 0, 0), 2, 4, 0, 0, 1, 1, 0, 0);
    shape.setCount(7, 2);
    EXPECT_TRUE(log.logger.saw("number is not a multiple of ( clone + 1 )."));
    EXPECT_EQ(shape.getState(0).ViewNum, 7u);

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
    EXPECT_NEAR(v[0].y, -1, 1e-5);
    record.angle = 0;
    BillBoardShape::writeQuads(state, BBVertexFormat_PT, unitAxes(), reinterpret_cast<std::uint8_t*>(v));
    EXPECT_FLOAT_EQ(v[0].x, -1);
    EXPECT_FLOAT_EQ(v[0].y, 2);
}

TEST(BillBoard, IndexWidthFormatsAndPools)
{
    jasper_test::StartedDevice device;
    RendererLists lists;
    LogCapture log;
    {
        BBSharedBuffers small(10922, false), large(10923, false);
        EXPECT_TRUE(small.getIndexBuffer()->is16Bit());
        EXPECT_FALSE(large.getIndexBuffer()->is16Bit());
    }
    auto* pool = new BBSharedBuffers(3, true);
    EXPECT_EQ(pool->getDeclaration(BBVertexFormat_PCT)->getVertexSize(), 24u);
    EXPECT_EQ(pool->getDeclaration(BBVertexFormat_PT)->getVertexSize(), 20u);
    auto* shape = new BillBoardShape;
    shape->initializePooled(pool);
    shape->setFormat(BBVertexFormat_PCT);
    EXPECT_TRUE(shape->isQueued());
    lists.frame();
    EXPECT_FALSE(shape->isQueued());
    shape->setFormat(BBVertexFormat_PCT); // the same format queues nothing
    EXPECT_FALSE(shape->isQueued());

    shape->beginUpdate();
    EXPECT_EQ(shape->getMaxNum(), 3u);
    shape->setCount(2, 0);
    EXPECT_EQ(pool->getRemaining(), 1u);
    EXPECT_NE(pool->allocate(), nullptr);
    EXPECT_EQ(pool->allocate(), nullptr);
    EXPECT_TRUE(log.logger.saw("_NextIndex < _MaxNum"));
    pool->resetUsed();
    EXPECT_EQ(pool->getRemaining(), 3u);
    shape->deleteLater();
    pool->deleteLater();
    lists.frame();
}
