// The debug line drawer's room for lines and boxes.
#include <gtest/gtest.h>

#include "opal/DebugLiner.h"

using opal::DebugLiner;

TEST(DebugLiner, RoomForLinesAndBoxes)
{
    DebugLiner four(4);
    // A box takes four lines and fills the room exactly.
    four.addRect(0, 0, 10, 10, 1, 0, 0, 1);
    EXPECT_EQ(four.lineCount(), 4u);
    // No room is left, so the line is dropped and the count stays.
    four.addLine(0, 0, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(four.lineCount(), 4u);

    DebugLiner five(5);
    five.addLine(0, 0, 1, 1, 1, 1, 1, 1);
    five.addLine(0, 0, 1, 1, 1, 1, 1, 1);
    // Refused whole: no part of the box is added.
    five.addRect(0, 0, 1, 1, 1, 1, 1, 1); // 2 x 2 + 8 > 10
    EXPECT_EQ(five.lineCount(), 2u);
    for (int i = 0; i < 3; ++i)
        five.addLine(float(i), 0, 1, 1, 1, 1, 1, 0); // alpha 0 is not kept
    // 2 + 3 lines: an alpha of 0 does not keep a line from being counted.
    EXPECT_EQ(five.lineCount(), 5u);
    std::uint32_t n = 0;
    EXPECT_NE(five.prepare(n), nullptr);
    // Two vertices per line.
    EXPECT_EQ(n, 10u);
    five.clear();
    EXPECT_EQ(five.prepare(n), nullptr);
    // After a clear, lines start again at vertex 0.
    five.addLine(7, 8, 9, 10, 0.5f, 0.25f, 0.125f, 1);
    const DebugLiner::Vertex* v = five.prepare(n);
    EXPECT_FLOAT_EQ(v[0].x, 7);
    EXPECT_FLOAT_EQ(v[1].y, 10);
    EXPECT_FLOAT_EQ(v[1].b, 0.125f);
}
