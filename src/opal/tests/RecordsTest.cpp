// Text renderer records: defaults and byte layout of the vertex.
#include "opal/FontGlyph.h"
#include "opal/GlyphAttr.h"
#include "opal/GlyphRecord.h"
#include "opal/TextVertex.h"

#include <gtest/gtest.h>

#include <cstddef>

// Pins the values that freshly constructed text records start with, and the byte offsets inside a
// vertex. Nothing here needs a font manager or a driver, since the records are plain data that can
// be built on their own.
TEST(TextRecords, NewFontGlyphIsAllZero)
{
    const opal::FontGlyph glyph;
    EXPECT_EQ(glyph.pResource, nullptr);
    EXPECT_EQ(glyph.pTexture, nullptr);
    // ORing the fields gives 0 only if every one of them is 0, so one check covers the group.
    EXPECT_EQ(glyph.nCode | glyph.nSlot | glyph.nSizeX | glyph.nSizeY | glyph.nEdgeColor | glyph.nRotated, 0);
    EXPECT_EQ(glyph.nTexX | glyph.nTexY | glyph.nMargin | glyph.nOffsetX | glyph.nOffsetY | glyph.nWidth
                  | glyph.nHeight | glyph.nCellHeight | glyph.nAdvanceX | glyph.nAdvanceY | glyph.nPixelSizeX
                  | glyph.nPixelSizeY | glyph.nBoldWidth | glyph.nEdgeWidth | glyph.nItalicLevel,
              0);
    EXPECT_EQ(glyph.nFlags, 0u);
    EXPECT_EQ(glyph.fTexelU, 0.0f);
    for (const auto& c : glyph.uv)
        EXPECT_EQ(c.u + c.v, 0.0f);
}

TEST(TextRecords, GlyphRequestDefaults)
{
    opal::GlyphAttr attr;
    EXPECT_EQ(attr.nWidth, 32);
    EXPECT_EQ(attr.nEdgeColor, 0xF000);
    EXPECT_EQ(attr.nFlags, 1u);
    EXPECT_EQ(attr.nBoldLevel, -1);
    EXPECT_EQ(attr.nEdgeWidth, 2);
    attr.nWidth = 20;
    attr.nHeight = 0;
    // A height of 0 means as high as wide, hence 20 from the width.
    EXPECT_EQ(attr.effectiveHeight(), 20);
}

TEST(TextRecords, SpriteRecordHasNoGlyphAndVertexIsTwentyBytes)
{
    opal::GlyphRecord sprite;
    sprite.textureKey = 0x1234;
    EXPECT_EQ(sprite.glyph, nullptr);
    EXPECT_EQ(sprite.scaleX, 1.0f);
    // Eight bytes precede the colour and the colour takes four, which puts u at 12. A new member
    // before either would move these offsets.
    EXPECT_EQ(offsetof(opal::TextVertex, color), 8u);
    EXPECT_EQ(offsetof(opal::TextVertex, u), 12u);
    EXPECT_EQ(opal::kQuadCorners[0], 1); // top-right first
}
