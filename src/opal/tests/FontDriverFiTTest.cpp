// The outline-font back-end: shelf packing on the shared page, the glyph cache key, edges, the size setting.
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "TextTestSupport.h"
#include "glyphs/Rasterizer.h"
#include "opal/FontGlyph.h"
#include "opal/GlyphAttr.h"
#include "opal/addins/FontDriverFiT.h"
#include "opal/addins/FontResourceFiT.h"

#include <filesystem>
#include <set>
#include <vector>
#include <unistd.h>

using namespace opal;

namespace {

class FontDriverFiTTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!opal_test::haveFonts())
            GTEST_SKIP() << "Debian fonts missing";
        ASSERT_TRUE(latin.loadPrimary(opal_test::kLatinFont));
        ASSERT_TRUE(japanese.loadPrimary(opal_test::kJapaneseFont));
    }
    static GlyphAttr attr(std::uint16_t code, std::uint16_t size = 24)
    {
        GlyphAttr a;
        a.nCode = code;
        a.nWidth = a.nHeight = size;
        return a;
    }
    FontResourceFiT latin, japanese;
};

} // namespace

TEST_F(FontDriverFiTTest, ShelfPacking)
{
    FontDriverFiT driver(1, 256);
    const FontGlyph* a = driver.getGlyph(&latin, attr('W'));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->nTexX, 2);
    EXPECT_EQ(a->nTexY, 2);
    EXPECT_EQ(a->nMargin, 2);
    const FontGlyph* b = driver.getGlyph(&latin, attr('M'));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->nTexX, 2 + a->nWidth + 5);
    EXPECT_EQ(b->nTexY, 2);
    // Fill the shelf: the glyph that would come within 3 texels of the right edge opens a new shelf.
    std::int32_t shelfBottom = 2 + std::max(a->nHeight, b->nHeight) + 3;
    std::int32_t penX = b->nTexX + b->nWidth + 5;
    for (std::uint16_t c = 0x4E00; c < 0x4E40; ++c) {
        const FontGlyph* g = driver.getGlyph(&japanese, attr(c));
        if (g == nullptr || g->nWidth == 0)
            continue;
        if (penX + g->nWidth + 3 >= 256) {
            EXPECT_EQ(g->nTexX, 2);
            EXPECT_EQ(g->nTexY, shelfBottom);
            break;
        }
        EXPECT_EQ(g->nTexX, penX);
        EXPECT_EQ(g->nTexY, 2);
        penX += g->nWidth + 5;
        shelfBottom = std::max(shelfBottom, 2 + g->nHeight + 3);
    }
    // Texture coordinates take one texel more on the top-left and three on the bottom-right.
    const float t = 1.0f / 256;
    EXPECT_FLOAT_EQ(a->uv[0].u, 1 * t);
    EXPECT_FLOAT_EQ(a->uv[0].v, 1 * t);
    EXPECT_FLOAT_EQ(a->uv[3].u, float(2 + a->nWidth + 3) * t);
    EXPECT_FLOAT_EQ(a->uv[3].v, float(2 + a->nHeight + 3) * t);
}

TEST_F(FontDriverFiTTest, CacheKey)
{
    FontDriverFiT driver(1, 512);
    GlyphAttr a = attr('A');
    const FontGlyph* first = driver.getGlyph(&latin, a);
    a.nFlags |= 0x100000; // bits 18 and up are not part of the key
    EXPECT_EQ(driver.getGlyph(&latin, a), first);
    GlyphAttr wide = attr('A', 300), low = attr('A', 44);
    wide.nHeight = low.nHeight = 24;
    EXPECT_EQ(driver.getGlyph(&latin, wide), driver.getGlyph(&latin, low));
    GlyphAttr zero = attr('A');
    zero.nHeight = 0;
    const FontGlyph* z = driver.getGlyph(&latin, zero);
    ASSERT_NE(z, nullptr);
    EXPECT_NE(z, first); // two entries, one image size
    EXPECT_EQ(z->nWidth, first->nWidth);
    EXPECT_EQ(z->nHeight, first->nHeight);
    // Another resource is another key.
    EXPECT_NE(driver.getGlyph(&japanese, attr('A')), first);
    // A space is cached without texture and takes no page space.
    const FontGlyph* space = driver.getGlyph(&latin, attr(' '));
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->pTexture, nullptr);
    EXPECT_GT(space->nAdvanceX, 0);
    const FontGlyph* after = driver.getGlyph(&latin, attr('B'));
    ASSERT_NE(after, nullptr);
    // Italic level 0 renders upright.
    GlyphAttr it = attr('l');
    const FontGlyph* upright = driver.getGlyph(&latin, it);
    it.nFlags |= kGlyphItalic;
    const FontGlyph* slanted0 = driver.getGlyph(&latin, it);
    ASSERT_NE(upright, nullptr);
    ASSERT_NE(slanted0, nullptr);
    EXPECT_EQ(slanted0->nWidth, upright->nWidth);
    // No face has the code: null and nothing cached.
    const std::uint32_t cached = driver.cachedGlyphs();
    EXPECT_EQ(driver.getGlyph(&latin, attr(0x4E00)), nullptr);
    EXPECT_EQ(driver.cachedGlyphs(), cached);
}

TEST_F(FontDriverFiTTest, EdgeWidthOneStampsTheDiamond)
{
    FontDriverFiT driver(1, 128);
    GlyphAttr a = attr('.', 12);
    const FontGlyph* plain = driver.getGlyph(&latin, a);
    a.nFlags |= kGlyphEdge;
    a.nEdgeWidth = 1;
    a.nEdgeColor = 0xF00F; // blue
    const FontGlyph* edged = driver.getGlyph(&latin, a);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(edged, nullptr);
    EXPECT_EQ(edged->nWidth, plain->nWidth + 2);
    EXPECT_EQ(edged->nHeight, plain->nHeight + 2);
    const std::uint16_t* t = driver.pageTexels(0);
    const int n = 128;
    // The cell's corners lie off the diamond: they keep the edge colour with alpha 0.
    EXPECT_EQ(t[edged->nTexY * n + edged->nTexX], 0x000F);
    // The inner texels are the white glyph over the edge.
    const std::uint16_t centre = t[(edged->nTexY + 1 + plain->nHeight / 2) * n + edged->nTexX + 1 + plain->nWidth / 2];
    EXPECT_EQ(centre >> 12, 15);
    EXPECT_EQ(centre & 0x0F00, 0x0F00);
}

// A failed set-up at a new size must not leave the old size recorded: the
// next request at the old size has to set up again instead of rendering at
// the failed size's state, and a failed rasterizer refuses renders.
TEST_F(FontDriverFiTTest, SizeSettingFollowsAFailedSetUp)
{
    FontDriverFiT driver(1, 512);
    const FontGlyph* at24 = driver.getGlyph(&latin, attr('H', 24));
    ASSERT_NE(at24, nullptr);
    GlyphAttr bad = attr('I', 0); // width 0 cannot be set up
    bad.nHeight = 0;
    EXPECT_EQ(driver.getGlyph(&latin, bad), nullptr);
    EXPECT_EQ(latin.setting(FontResourceFiT::kPrimary).width, 0);
    EXPECT_FALSE(latin.setting(FontResourceFiT::kPrimary).ready);
    EXPECT_FALSE(latin.rasterizer(FontResourceFiT::kPrimary)->renderGlyph(1, false, -1));
    const FontGlyph* i24 = driver.getGlyph(&latin, attr('I', 24));
    ASSERT_NE(i24, nullptr);
    EXPECT_EQ(i24->nPixelSizeY, at24->nPixelSizeY);
    EXPECT_EQ(i24->nHeight, at24->nHeight); // same cap height as H at 24 points
}

TEST_F(FontDriverFiTTest, FullPageRefusesNewGlyphsAndKeepsCachedOnes)
{
    FontDriverFiT driver(1, 64);
    const FontGlyph* first = driver.getGlyph(&japanese, attr(0x4E00, 20));
    ASSERT_NE(first, nullptr);
    // 64 texels hold two shelves of two 20-point kanji.
    int drawn = 1;
    const std::uint16_t kanji[] = {0x4E01, 0x4E03, 0x4E07, 0x4E08, 0x4E09, 0x4E0A};
    for (std::uint16_t c : kanji) {
        if (driver.getGlyph(&japanese, attr(c, 20)) == nullptr)
            break;
        ++drawn;
    }
    EXPECT_LT(drawn, 7);
    EXPECT_TRUE(driver.pagesFull());
    EXPECT_EQ(driver.getGlyph(&japanese, attr(0x4E00, 20)), first);
    driver.clearCache();
    EXPECT_FALSE(driver.pagesFull());
    const FontGlyph* again = driver.getGlyph(&japanese, attr(0x4E3F, 20));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->nTexX, 2);
    EXPECT_EQ(again->nTexY, 2);
}

// Kana and kanji drawn onto the 2048 page, dumped as PNG and read back by
// ImageMagick: ink inside each glyph's box, nothing outside the used shelves.
TEST_F(FontDriverFiTTest, PageDumpedAsPng)
{
    FontDriverFiT driver(1, 2048);
    std::vector<const FontGlyph*> glyphs;
    const std::uint16_t codes[] = {0x3042, 0x3044, 0x30AB, 0x65E5, 0x672C, 0x8A9E, 'A', 'g'};
    for (std::uint16_t c : codes) {
        const FontGlyph* g = driver.getGlyph(c < 0x80 ? &latin : &japanese, attr(c, 24));
        ASSERT_NE(g, nullptr) << c;
        glyphs.push_back(g);
    }
    const std::uint32_t n = driver.pageSize();
    const std::uint16_t* t = driver.pageTexels(0);
    std::vector<std::uint8_t> rgba(std::size_t(n) * n * 4);
    for (std::size_t i = 0; i < std::size_t(n) * n; ++i) {
        const std::uint16_t v = t[i];
        rgba[4 * i + 0] = std::uint8_t(((v >> 8) & 0xF) * 17);
        rgba[4 * i + 1] = std::uint8_t(((v >> 4) & 0xF) * 17);
        rgba[4 * i + 2] = std::uint8_t((v & 0xF) * 17);
        rgba[4 * i + 3] = std::uint8_t((v >> 12) * 17);
    }
    // A name of this process's own: another run of the tests beside this one writes its own page.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("opal_fit_page_" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(opal_test::writePng(file, rgba, n, n));
    for (const FontGlyph* g : glyphs) {
        int maxAlpha = 0;
        for (int j = 0; j < g->nHeight; ++j)
            for (int i = 0; i < g->nWidth; ++i)
                maxAlpha = std::max(maxAlpha, int(t[(g->nTexY + j) * n + g->nTexX + i] >> 12));
        EXPECT_EQ(maxAlpha, 15) << "glyph " << g->nCode;
    }
    if (opal_test::alphaAt(file, 0, 0) < 0)
        GTEST_SKIP() << "ImageMagick cannot read the dump";
    // Independent reader: the brightest ink texel of the first glyph, and empty page elsewhere.
    const FontGlyph* g = glyphs[0];
    int bx = g->nTexX, by = g->nTexY;
    for (int j = 0; j < g->nHeight; ++j)
        for (int i = 0; i < g->nWidth; ++i)
            if ((t[(g->nTexY + j) * n + g->nTexX + i] >> 12) == 15)
                bx = g->nTexX + i, by = g->nTexY + j;
    EXPECT_EQ(opal_test::alphaAt(file, bx, by), 255);
    EXPECT_EQ(opal_test::alphaAt(file, 1000, 1000), 0);
    EXPECT_EQ(opal_test::alphaAt(file, 0, 0), 0);
    std::filesystem::remove(file);
}

// A glyph drawn for the first time takes its cache entry from the store the
// driver made up front: new characters at a size already set up, plain and
// edged, allocate nothing, and each stays where it was first put.
TEST_F(FontDriverFiTTest, FirstDrawsAtAKnownSizeAllocateNothing)
{
    if (!mica_test::allocationCountingAvailable())
        GTEST_SKIP() << "allocations are not counted in sanitizer builds";
    FontDriverFiT driver(1, 1024);
    GlyphAttr edged = attr('A');
    edged.nFlags |= kGlyphEdge;
    edged.nEdgeWidth = 3;
    edged.nEdgeColor = 0xF00F;
    ASSERT_NE(driver.getGlyph(&latin, attr('A')), nullptr); // the size's set-up may allocate
    ASSERT_NE(driver.getGlyph(&latin, edged), nullptr);
    ASSERT_NE(driver.getGlyph(&japanese, attr(0x3042)), nullptr);
    std::vector<const FontGlyph*> first;
    first.reserve(200);
    mica_test::startCountingAllocations();
    for (std::uint16_t c = 'B'; c <= 'z'; ++c) {
        first.push_back(driver.getGlyph(&latin, attr(c)));
        edged.nCode = c;
        first.push_back(driver.getGlyph(&latin, edged));
    }
    for (std::uint16_t c = 0x3043; c < 0x3093; ++c)
        first.push_back(driver.getGlyph(&japanese, attr(c)));
    EXPECT_EQ(mica_test::stopCountingAllocations(), 0u);
    std::size_t at = 0;
    for (std::uint16_t c = 'B'; c <= 'z'; ++c, at += 2) {
        ASSERT_NE(first[at], nullptr) << c;
        EXPECT_EQ(driver.getGlyph(&latin, attr(c)), first[at]) << c;
        edged.nCode = c;
        EXPECT_EQ(driver.getGlyph(&latin, edged), first[at + 1]) << c;
        EXPECT_EQ(first[at + 1]->nWidth, first[at]->nWidth + 6) << c;
    }
    for (std::uint16_t c = 0x3043; c < 0x3093; ++c, ++at)
        EXPECT_EQ(driver.getGlyph(&japanese, attr(c)), first[at]) << c;
    EXPECT_EQ(driver.cachedGlyphs(), 3u + std::uint32_t(first.size()));
}

// Past the store made up front the cache still grows, and every glyph keeps
// its place: a later one does not move an earlier one.
TEST_F(FontDriverFiTTest, CacheBeyondItsFirstStoreKeepsEveryGlyphInPlace)
{
    FontDriverFiT driver(1, 2048);
    struct Drawn {
        std::uint16_t code, size;
        const FontGlyph* glyph;
    };
    std::vector<Drawn> drawn;
    for (std::uint16_t size = 8; size < 24 && drawn.size() < 6000; ++size)
        for (std::uint16_t c = 0x4E00; c < 0x4E00 + 400; ++c)
            if (const FontGlyph* g = driver.getGlyph(&japanese, attr(c, size)))
                drawn.push_back({c, size, g});
    ASSERT_GT(drawn.size(), 3072u); // past the store made up front and a block after it
    for (const Drawn& d : drawn) {
        ASSERT_EQ(d.glyph->nCode, d.code);
        ASSERT_EQ(d.glyph->nSizeX, d.size);
        ASSERT_EQ(driver.getGlyph(&japanese, attr(d.code, d.size)), d.glyph);
    }
    EXPECT_EQ(driver.cachedGlyphs(), std::uint32_t(drawn.size()));
}
