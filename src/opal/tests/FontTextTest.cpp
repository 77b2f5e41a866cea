// Text objects: attributes, layout on lines, grouping by texture, mesh building and the per-frame pools.
#include <gtest/gtest.h>

#include "FakeFont.h"
#include "opal/FontManager.h"
#include "opal/FontStringParser.h"
#include "opal/DebugLiner.h"
#include "opal/FontText.h"
#include "opal/TextMesh.h"
#include "opal/TextVertex.h"

#include <string>
#include <vector>

using namespace opal;

namespace {

// Runs text objects against a fake driver and a fake font resource, so the expected positions are
// small exact numbers. A test turns a string into codes, lays it out through the shared parser
// into records, and may then build a mesh from those records into vertex pools. Pool contents
// follow a strict order: build, commit, read the entry, reset the counts. The font manager is a
// singleton made before a test body and destroyed after it, so the texts local to a body are gone
// before it goes.
class FontTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion here makes gtest skip the test body, so no test runs without a
        // manager.
        ASSERT_TRUE(FontManager::create(1, 5));
        // The pointer is kept to read the driver's counters; the fixture itself never deletes it.
        driver = new opal_test::FakeDriver;
        FontManager::getInstance()->registerDriver(driver);
        FontManager::getInstance()->openSlot(1, &resource);
    }
    // TearDown runs before the fixture's members are destroyed, so the resource opened in slot 1
    // outlives the manager.
    void TearDown() override { FontManager::destroy(); }
    opal_test::FakeResource resource;
    opal_test::FakeDriver* driver = nullptr;
    FontStringParser parser;
};

// Widens char by char and appends the terminating zero, so the vector is one longer than the text.
// It suits ASCII only, as no decoding takes place.
std::vector<std::uint16_t> codes(const std::string& s)
{
    std::vector<std::uint16_t> u(s.begin(), s.end());
    u.push_back(0);
    return u;
}

} // namespace

TEST_F(FontTextTest, NewObjectDefaultsAndSetAttr)
{
    FontText t(1, 0, 64, false);
    const GlyphAttr& a = t.getAttr();
    EXPECT_EQ(a.nWidth, 32);
    EXPECT_EQ(a.nFlags, 1u);
    EXPECT_EQ(a.nBoldLevel, -1);
    EXPECT_EQ(a.nEdgeWidth, 2);
    EXPECT_EQ(t._colors[0], ore::Color32(255, 255, 255, 255));
    EXPECT_EQ(t._shadowColors[3], ore::Color32(0, 0, 0, 255));
    EXPECT_FLOAT_EQ(t._shadowOffsetX, 2.0f);
    GlyphAttr e;
    e.nWidth = 300;
    e.nHeight = 20;
    e.nBoldLevel = 17;
    e.nItalicLevel = 5;
    t.setAttr(e);
    // The width is kept modulo 256: 300 - 256 = 44. The height of 20 fits and comes back
    // unchanged.
    EXPECT_EQ(t.getAttr().nWidth, 44);
    EXPECT_EQ(t.getAttr().nHeight, 20);
    // Positive levels come back as 1, whether 17 or 5 was given, while -1 below survives as it is.
    EXPECT_EQ(t.getAttr().nBoldLevel, 1);
    EXPECT_EQ(t.getAttr().nItalicLevel, 1);
    e.nBoldLevel = -1;
    t.setAttr(e);
    EXPECT_EQ(t.getAttr().nBoldLevel, -1);
}

TEST_F(FontTextTest, LayoutAdvancesSpacesAndLines)
{
    FontText t(1, 0, 64, false);
    auto ab = codes("AB");
    EXPECT_EQ(t.setTextByCodes(ab.data(), parser), 2);
    EXPECT_FLOAT_EQ(t.records()[0].x, 0.0f);
    EXPECT_FLOAT_EQ(t.records()[1].x, 10.0f);
    EXPECT_FLOAT_EQ(t.records()[0].width, 6 + 4);
    t.setCharSpacing(2);
    t.setTextByCodes(ab.data(), parser);
    // Character spacing is added to the advance: 10 + 2 = 12.
    EXPECT_FLOAT_EQ(t.records()[1].x, 12.0f);
    t.setCharSpacing(0);
    auto spaced = codes("A B");
    EXPECT_EQ(t.setTextByCodes(spaced.data(), parser), 3); // the space counts
    // A advances 10 and the space 8, which puts B at 18. The space takes record 1 but is left out
    // of the index, hence two used entries below for three records.
    EXPECT_FLOAT_EQ(t.records()[2].x, 18.0f);
    EXPECT_EQ(t._pRecordIndex.used(), 2);
    auto lines = codes("A\nB\nC");
    t.setTextByCodes(lines.data(), parser);
    ASSERT_EQ(t.lineOrigins().size(), 3u);
    for (const auto& o : t.lineOrigins())
        EXPECT_FLOAT_EQ(o.second, 0.0f);
    // Record 1 is B, the first character after a break, so its pen is back at 0.
    EXPECT_FLOAT_EQ(t.records()[1].x, 0.0f);
    // A character no font has and no placeholder: skipped with a warning.
    auto missing = codes("A#B");
    // The skipped character takes neither a record nor an advance: B becomes record 1 at x 10,
    // straight after A.
    EXPECT_EQ(t.setTextByCodes(missing.data(), parser), 2);
    EXPECT_FLOAT_EQ(t.records()[1].x, 10.0f);
}

TEST_F(FontTextTest, TextLengthAndRecordCapacityAreBounded)
{
    FontText t(1, 0, 8, false);
    // A text made for 8 takes seven characters from a string; the eighth is refused as a whole,
    // not cut off.
    EXPECT_EQ(t.setTextByString("AAAAAAA", parser), 7);
    EXPECT_EQ(t.setTextByString("AAAAAAAA", parser), 0); // refused; the old layout stays
    EXPECT_EQ(t.recordCount(), 7);
    // Codes given directly may be longer than the record area: the layout stops at its end.
    auto many = codes(std::string(40, 'B'));
    EXPECT_EQ(t.setTextByCodes(many.data(), parser), 8);
    // Shift-JIS input: 0x82A0 is one character.
    const char sjis[] = {char(0x82), char(0xA0), 'A', 0};
    EXPECT_EQ(t.setTextByString(sjis, parser), 2);
    EXPECT_EQ(driver->glyphs.count(0x3042), 1u);
}

TEST_F(FontTextTest, CacheByCodesStopsAtTheFirstMissingGlyph)
{
    FontText t(1, 0, 64, false);
    auto text = codes("A#BCD");
    // Zeroed here so that the count below covers this one call.
    driver->requests = 0;
    EXPECT_FALSE(t.cacheByCodes(text.data(), 5, parser));
    // One request for A and one for the missing character; B, C and D are never asked for.
    EXPECT_EQ(driver->requests, 2);
    auto gaiji = codes("A$G[heart]B");
    // The length leaves out the terminator: 12 codes in the vector, 11 passed. The tag does not
    // count as a missing glyph.
    EXPECT_TRUE(t.cacheByCodes(gaiji.data(), std::uint32_t(gaiji.size() - 1), parser));
    // Takes a Shift-JIS code and leaves its Unicode value in the attributes, as the next check
    // shows.
    EXPECT_TRUE(t.cacheChar(0x82A0));
    EXPECT_EQ(t.getAttr().nCode, 0x3042);
}

TEST_F(FontTextTest, MeshBuildShadowFirstAndBounds)
{
    FontText t(1, 0, 64, false);
    TextMesh* mesh = t.createTextMesh(0);
    ASSERT_NE(mesh, nullptr);
    EXPECT_FLOAT_EQ(t._debugColor[1], 0.3f);
    auto empty = codes("");
    t.setTextByCodes(empty.data(), parser);
    EXPECT_FLOAT_EQ(t.buildMesh(mesh, 0), 0.0f);
    // With no glyph to narrow them the bounds stay inverted, the first value above the second, and
    // the extent is 0.
    EXPECT_FLOAT_EQ(mesh->bounds()[0], 10001.0f);
    EXPECT_FLOAT_EQ(mesh->bounds()[1], -1.0f);
    TextMesh::resetCounts(&t);

    auto text = codes("$SA");
    ASSERT_EQ(t.setTextByCodes(text.data(), parser), 1);
    t.setPosition(100, 50, 0);
    const float extent = t.buildMesh(mesh, 0);
    ASSERT_EQ(TextMesh::getMeshCount(mesh), 1u);
    TextMesh::commit(mesh);
    const TextMeshEntry* e = TextMesh::getMesh(mesh, 0);
    ASSERT_NE(e, nullptr);
    // One character with a shadow makes two quads of six vertices.
    EXPECT_EQ(e->vertexNumber, 12u);
    EXPECT_EQ(e->primitiveType, 3u);
    const TextVertex* v = e->pool->vertices + e->startVertex;
    // main quad: x = pen 0 + (offset 0 - margin 2); y = (3 - 0 - 20 + 3) - 2 = -16
    // shadow quad first, displaced by (2, 2), black.
    EXPECT_FLOAT_EQ(v[1].x, 100 - 2 + 2);      // shadow top-left
    EXPECT_FLOAT_EQ(v[1].y, 50 - 16 + 2);
    EXPECT_EQ(v[1].color, 0xFF000000u);
    EXPECT_FLOAT_EQ(v[7].x, 100 - 2);          // main top-left
    EXPECT_FLOAT_EQ(v[7].y, 50 - 16);
    EXPECT_EQ(v[7].color, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(v[6].x, 100 - 2 + 10);     // main top-right
    // The shadow's right edge is 98 + 10 + 2 = 110; less the text position of 100 that leaves 10.
    EXPECT_FLOAT_EQ(extent, 10 - 2 + 2);       // relative to the text, shadow included
    TextMesh::resetCounts(&t);
    EXPECT_EQ(TextMesh::getMesh(mesh, 0), nullptr);
}

TEST_F(FontTextTest, WriteGlyphCornersAndBounds)
{
    FontText t(1, 0, 4, false);
    GlyphRecord r;
    r.width = 10;
    r.height = 12;
    TextVertex v[6];
    // Order is min x, max x, min y, max y. The minimums start high and the maximums at 0, so the
    // first glyph replaces them.
    float bounds[4] = {10000, 0, 10000, 0};
    const float scale[2] = {2, 1};
    t.writeGlyph(r, v, 5, 7, 0, scale, bounds);
    EXPECT_FLOAT_EQ(v[1].x, 5);  // top-left
    // The scale stretches the size, not the position: 5 + 10 * 2 = 25 across and 7 + 12 * 1 = 19
    // down.
    EXPECT_FLOAT_EQ(v[0].x, 25); // top-right
    EXPECT_FLOAT_EQ(v[2].y, 19); // bottom-left
    EXPECT_FLOAT_EQ(bounds[0], 5);
    EXPECT_FLOAT_EQ(bounds[1], 25);
    EXPECT_FLOAT_EQ(bounds[2], 7);
    EXPECT_FLOAT_EQ(bounds[3], 19);
}

TEST_F(FontTextTest, PoolsAcceptCapacityMinusOneGlyphsAFrame)
{
    FontText t(1, 0, 16, false);
    TextMesh* a = t.createTextMesh(0);
    TextMesh* b = t.createTextMesh(0);
    const std::uint32_t key = a->_vecMeshes[0].textureKey;
    EXPECT_NE(TextMesh::getVertexPool(a, key, 100), nullptr);
    EXPECT_NE(TextMesh::getVertexPool(b, key, 50), nullptr);
    TextMesh::commit(a);
    TextMesh::commit(b);
    EXPECT_EQ(TextMesh::getMesh(a, 0)->startVertex, 0u);
    // Both meshes share one pool for this key, so b starts behind a's 100 glyphs: 100 * 6 = 600.
    EXPECT_EQ(TextMesh::getMesh(b, 0)->startVertex, 600u);
    // Without this reset the 150 glyphs already taken would still count and the request for 2047
    // would not fit.
    TextMesh::resetCounts(&t);
    EXPECT_NE(TextMesh::getVertexPool(a, key, 2047), nullptr);
    EXPECT_EQ(TextMesh::getVertexPool(a, key, 1), nullptr);
    EXPECT_EQ(TextMesh::getVertexPool(a, 0, 1), nullptr);
    EXPECT_EQ(TextMesh::getVertexPool(nullptr, key, 1), nullptr);
    FontText other(1, 0, 4, false);
    t.releaseTextMesh(other.createTextMesh(0)); // not ours: nothing changes
    EXPECT_EQ(t._mapTextMeshes.size(), 2u);
    t.releaseTextMesh(a);
    EXPECT_EQ(t._mapTextMeshes.size(), 1u);
}

TEST_F(FontTextTest, DebugLinesMarkEachLine)
{
    FontText t(1, 0, 16, true);
    TextMesh* mesh = t.createTextMesh(8);
    auto text = codes("A\nB");
    t.setTextByCodes(text.data(), parser);
    t.buildMesh(mesh, 0);
    ASSERT_NE(TextMesh::getDebugMesh(mesh), nullptr);
    // Two debug lines for each of the two text lines.
    EXPECT_EQ(TextMesh::getDebugMesh(mesh)->lineCount(), 4u);
    TextMesh::clearDebugLines(mesh);
    EXPECT_EQ(TextMesh::getDebugMesh(mesh), nullptr);
}
