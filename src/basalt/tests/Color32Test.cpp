// Tests of the four-byte colour: packing, the stored-value layout, clamping.
#include "basalt/Color32.h"

#include <gtest/gtest.h>

using ore::Color32;

TEST(Color32Test, PackingAndTheStoredValueLayoutDiffer)
{
    const Color32 c(1, 2, 3, 4);
    EXPECT_EQ(c.toPacked(), 0x04030201u);
    Color32 d;
    EXPECT_EQ(d, Color32(0, 0, 0, 0));
    // The low byte 0x01 is read as alpha and 0x02 as red, so each channel takes its neighbour's
    // value.
    d.setFromValue(c.toPacked());
    EXPECT_EQ(d, Color32(2, 3, 4, 1));
    EXPECT_NE(d, c);
}

TEST(Color32Test, ClampedSettersAndNamedColours)
{
    Color32 c;
    c.setRedClamped(-5);
    c.setGreenClamped(300);
    c.setBlueClamped(128);
    c.setAlphaClamped(255);
    EXPECT_EQ(c, Color32(0, 255, 128, 255));
    *c.redRef() = 9;
    EXPECT_EQ(c.r, 9);
    c.setBlack();
    EXPECT_EQ(c, Color32(0, 0, 0, 255));
    c.setWhite();
    EXPECT_EQ(c, Color32(255, 255, 255, 255));
    c.setAlpha(7);
    EXPECT_EQ(c.a, 7);
}

TEST(Color32Test, FromFloatTruncatesAndClamps)
{
    Color32 c;
    c.fromFloat4(0.5f, 1.0f, 0.0f, 0.999f);
    // 0.5 × 255 is 127.5 and 0.999 × 255 is about 254.7; both lose their fraction.
    EXPECT_EQ(c, Color32(127, 255, 0, 254));
    // NaN fails the "greater than 0" test and so becomes 0, while 0.1 gives 25.5, cut to 25.
    c.fromFloat4(-1.0f, 2.0f, __builtin_nanf(""), 0.1f);
    EXPECT_EQ(c, Color32(0, 255, 0, 25));
}
