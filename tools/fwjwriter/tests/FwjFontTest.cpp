// FWJM and FWJ1 fonts written by fwjwriter open and render through the bridge: page index, FreeType
// comparison of the converted outlines, hinting invariants, saved hinted/unhinted pictures, bad headers.
#include "FwjWriter.h"
#include "TrueTypeImport.h"

#include "glyphs/Font.h"
#include "glyphs/Rasterizer.h"
#include "glyphs/fit/ContourList.h"
#include "glyphs/fit/FitFace.h"
#include "glyphs/fit/FitStream.h"
#include "glyphs/fit/FitTypes.h"
#include "glyphs/fit/FwjFace.h"
#include "glyphs/fit/GlyphScaler.h"
#include "glyphs/fit/HintData.h"
#include "glyphs/fit/StemHinter.h"
#include "testing/Scratch.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

using namespace garnet::fit;
namespace fwj = tools::fwj;

namespace {

// Tests that need this font go through REQUIRE_DEJAVU first.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Opens at the end of the file so that tellg gives the size, then goes back to read. A file that
// cannot be opened gives an empty vector.
std::vector<std::uint8_t> readFile(const char* path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    return bytes;
}

// A macro because FAIL and GTEST_SKIP return from the function they stand in; inside a helper they
// would leave the helper and let the test run on. With CI set in the environment a missing font is
// a failure, elsewhere a skip.
#define REQUIRE_DEJAVU()                                                                                       \
    do {                                                                                                       \
        if (!std::ifstream(kDejaVu)) {                                                                         \
            if (std::getenv("CI"))                                                                             \
                FAIL() << "missing " << kDejaVu << " (see .ci/packages)";                                      \
            GTEST_SKIP() << "missing " << kDejaVu;                                                             \
        }                                                                                                      \
    } while (0)

// 26 capitals and 17 small letters, 43 codes in all.
std::vector<std::uint16_t> letters()
{
    std::vector<std::uint16_t> codes;
    for (std::uint16_t c = 'A'; c <= 'Z'; ++c)
        codes.push_back(c);
    for (const char* s = "abcdehkmnorsuvwxz"; *s; ++s)
        codes.push_back(std::uint16_t(*s));
    // writeFont needs its glyphs in ascending code order, so the list stays usable if letters are
    // added out of order.
    std::sort(codes.begin(), codes.end());
    return codes;
}

// A glyph with one square contour and one horizontal stem.
fwj::Glyph squareGlyph(std::uint16_t code)
{
    fwj::Glyph g;
    g.code = code;
    g.advance = 120;
    fwj::Contour c;
    c.start = {10, 0};
    // Ends with a line back to (10, 0), so the contour is closed explicitly. The outline covers x
    // 10 to 90 and y 0 to 100.
    c.segments = {{false, {}, {}, {10, 100}}, {false, {}, {}, {90, 100}}, {false, {}, {}, {90, 0}}, {false, {}, {}, {10, 0}}};
    g.contours.push_back(c);
    // Joins the bottom edge at y = 0 to the top edge at y = 100.
    g.horizontal.push_back({0, 100});
    return g;
}

using Cells = std::map<std::pair<int, int>, int>;

// Lists the inked pixels by their place relative to the glyph origin, so that bitmaps of different
// size and origin can be compared. Row key 0 is the pixel row just above the baseline: with height
// 64 and originY 20 that is bitmap row 44.
Cells cells(const Rasterizer& r)
{
    Cells out;
    for (int row = 0; row < r.bitmapHeight(); ++row)
        for (int col = 0; col < r.bitmapWidth(); ++col)
            if (const int v = r.bitmap()[row * r.bitmapWidth() + col])
                out[{col - r.originX(), r.bitmapHeight() - r.originY() - row}] = v;
    return out;
}

// Puts the bitmaps side by side in one binary PGM, as dark ink on white. The pictures are for
// looking at; no test reads them back.
void savePgm(const std::string& path, const std::vector<const Rasterizer*>& images)
{
    int width = 0, height = 0;
    for (const Rasterizer* r : images) {
        width += r->bitmapWidth() + 2;
        height = std::max(height, r->bitmapHeight());
    }
    // The mid-grey fill stays visible in the two columns after each image and below shorter ones,
    // which shows where each bitmap ends.
    std::vector<std::uint8_t> pixels(std::size_t(width * height), 128);
    int x0 = 0;
    for (const Rasterizer* r : images) {
        for (int y = 0; y < r->bitmapHeight(); ++y)
            for (int x = 0; x < r->bitmapWidth(); ++x)
                pixels[std::size_t(y * width + x0 + x)] = std::uint8_t(255 - r->bitmap()[y * r->bitmapWidth() + x]);
        x0 += r->bitmapWidth() + 2;
    }
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << width << " " << height << "\n255\n";
    out.write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size()));
}

// A word set from one rasterizer's glyphs, one row per rasterizer, at their advances.
void saveWordPgm(const std::string& path, const std::vector<Rasterizer*>& rows, const char* word)
{
    constexpr int kWidth = 400;
    int height = 0;
    // Heights are taken before anything is rendered, so each rasterizer must have been set up by
    // the caller.
    for (const Rasterizer* r : rows)
        height += r->bitmapHeight() + 2;
    std::vector<std::uint8_t> pixels(std::size_t(kWidth * height), 255);
    int y0 = 0;
    for (Rasterizer* r : rows) {
        int pen = 2;
        for (const char* c = word; *c; ++c) {
            // A character the font lacks is skipped without moving the pen. The fonts made from
            // letters() have no space, so words in the text close up.
            if (!r->renderChar(std::uint16_t(*c), false, -1))
                continue;
            for (int y = 0; y < r->bitmapHeight(); ++y)
                for (int x = 0; x < r->bitmapWidth(); ++x) {
                    // Lines the glyph's origin up with the pen, so ink left of the origin may
                    // reach back under the previous letter.
                    const int px = pen + x - r->originX();
                    const int v = r->bitmap()[y * r->bitmapWidth() + x];
                    // Blank pixels are not copied, since they would wipe out ink of the
                    // neighbouring letter. Ink beyond the picture's sides is cut off.
                    if (v && px >= 0 && px < kWidth)
                        pixels[std::size_t((y0 + y) * kWidth + px)] = std::uint8_t(255 - v);
                }
            pen += r->advance();
        }
        y0 += r->bitmapHeight() + 2;
        // Draws a grey line in the second of the two spare rows, between this rasterizer's word
        // and the next.
        for (int x = 0; x < kWidth; ++x)
            pixels[std::size_t((y0 - 1) * kWidth + x)] = 128;
    }
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << kWidth << " " << height << "\n255\n";
    out.write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size()));
}

} // namespace

// Glyph numbers run on across pages: 0x20 to 0x7E give numbers 0 to 94 and 0x3000 to 0x3009 give
// 95 to 104. The two blocks lie on different pages with empty ones between them, which exercises
// the shared empty page too.
TEST(FwjFont, PageIndexNumbersGlyphsInFileOrder)
{
    fwj::FontData data;
    data.name = "Pages";
    data.unitsPerEm = 256;
    data.ascent = 200;
    for (std::uint16_t c = 0x20; c <= 0x7E; ++c)
        data.glyphs.push_back(squareGlyph(c));
    for (std::uint16_t c = 0x3000; c < 0x300A; ++c)
        data.glyphs.push_back(squareGlyph(c));
    for (fwj::Flavour flavour : {fwj::Flavour::Fwjm, fwj::Flavour::Fwj1}) {
        const auto bytes = fwj::writeFont(data, flavour);
        ASSERT_FALSE(bytes.empty());
        Font font;
        ASSERT_TRUE(font.loadMemory(bytes.data(), std::uint32_t(bytes.size()), 0));
        EXPECT_EQ(font.kind(), flavour == fwj::Flavour::Fwjm ? kFontFwjm : kFontFwj1);
        EXPECT_EQ(font.encoding(), flavour == fwj::Flavour::Fwjm ? 1 : 3);
        EXPECT_STREQ(font.name(), "Pages");
        EXPECT_EQ(font.glyphCount(), 105);
        EXPECT_EQ(font.ascent(), 200);
        // 95 glyphs on page 0 and five before it on page 0x30 give 100.
        EXPECT_EQ(font.glyphForUnicode(0x3005), 100);
        // The first code after the block: its page exists, but the glyph does not.
        EXPECT_EQ(font.glyphForUnicode(0x300A), kNoGlyph);
        // The Shift-JIS lookup is expected to work for FWJ1 alone; there 'A' is glyph 0x41 - 0x20
        // = 33.
        EXPECT_EQ(font.glyphForShiftJis(0x41), flavour == fwj::Flavour::Fwjm ? kNoGlyph : 0x41 - 0x20);
        GlyphCodes codes;
        const int encoding = font.encoding();
        // The way back from glyph to code must also cross the page boundary and find exactly one
        // code.
        ASSERT_EQ(font.face()->codesForGlyph(100, encoding, codes), 0);
        ASSERT_EQ(codes.count, 1);
        EXPECT_EQ(codes.codes[0], 0x3005);
        // 105 is one past the last glyph; what counts is that no code is reported for it.
        font.face()->codesForGlyph(105, encoding, codes);
        EXPECT_EQ(codes.count, 0);
        ContourList outline;
        EXPECT_FALSE(font.loadGlyph(105, nullptr, outline));
        EXPECT_TRUE(font.loadGlyph(100, nullptr, outline));
        // Outlines are in 1/64 units, so the advance of 120 comes back as 7680.
        EXPECT_EQ(outline.advance, 120 * 64);
        EXPECT_FALSE(font.face()->hasEncoding(2));
        // The code map is filled only when asked for, from the page tables.
        EXPECT_EQ(font.face()->mapFor(encoding)->rangeLookup(0x3005), 100);
    }
}

// Checks lookup and loading with the face held to one page at a time. The five glyphs lie on three
// pages, 0x00, 0x30 and 0x4E.
TEST(FwjFont, OnePageModeRendersTheSameGlyphs)
{
    fwj::FontData data;
    data.unitsPerEm = 256;
    data.ascent = 200;
    for (std::uint16_t c : {0x41, 0x42, 0x3001, 0x3002, 0x4E00})
        data.glyphs.push_back(squareGlyph(c));
    const auto bytes = fwj::writeFont(data, fwj::Flavour::Fwjm);
    MemoryStream stream;
    initMemoryStream(stream, bytes.data(), std::int32_t(bytes.size()));
    FwjFace face(FwjFace::kFwjm);
    ASSERT_EQ(face.construct(stream), 0);
    // Set between construct and open, so that the mode is already chosen when the font is opened.
    face.fwjSource()->forceOnePageMode(true);
    ASSERT_EQ(face.open(), 0);
    EXPECT_TRUE(face.fwjSource()->onePageMode());
    // Jumps back and forth between pages, so that an answer left over from the previously used
    // page would show.
    for (std::uint16_t code : {0x4E00, 0x41, 0x3002, 0x42})
        EXPECT_NE(face.glyphForCode(code, 1), kNoGlyph) << std::hex << code;
    ContourList outline;
    // Glyph numbers 4, 0 and 3 stand for 0x4E00, 0x41 and 0x3002, one from each page.
    for (std::uint16_t glyph : {4, 0, 3}) {
        outline.reset();
        EXPECT_EQ(face.loadGlyph(glyph, nullptr, outline), 0);
        EXPECT_EQ(outline.contourCount(), 1);
    }
}

// Damages one header field at a time in a font that is otherwise good, and expects the load to be
// refused.
TEST(FwjFont, MalformedHeadersFailCleanly)
{
    fwj::FontData data;
    data.unitsPerEm = 256;
    data.ascent = 200;
    data.glyphs.push_back(squareGlyph(0x41));
    const auto good = fwj::writeFont(data, fwj::Flavour::Fwjm);
    // Big-endian like the writer's own 32-bit fields.
    auto set32 = [](std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x) {
        for (int i = 0; i < 4; ++i)
            v[at + i] = std::uint8_t(x >> (24 - 8 * i));
    };
    // Repeats writeFont's layout for FWJM: the second header at 1556, then 84 bytes of fields and
    // 16 pairs of 8 bytes, which puts the page directory at 1768. A change of layout in the writer
    // has to be made here as well.
    const std::size_t G = 1556, directory = G + 84 + 16 * 8;
    struct Case { const char* what; std::size_t at; std::uint32_t value; };
    // Directory entries are eight bytes, offset first and glyph count at + 4. The font has a
    // single glyph on page 0, so a count of 1 for page 0x30 makes two against a header that says
    // one.
    const Case cases[] = {
        {"code type 2", 12, 2},
        {"page of 257 glyphs", directory + 4, 257},
        {"pages not adding up", directory + 8 * 0x30 + 4, 1},
        {"glyph header past the end", 8, 0x7FFFFFF0},
        {"glyph count beyond the pages", G + 76, 2},
        {"largest program longer than the file", G + 80, 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that damage from one does not hide the next.
        auto bytes = good;
        set32(bytes, c.at, c.value);
        Font font;
        EXPECT_FALSE(font.loadMemory(bytes.data(), std::uint32_t(bytes.size()), 0)) << c.what;
        // A refused load must leave the font without a kind, not half opened.
        EXPECT_EQ(font.kind(), kFontNone) << c.what;
    }
    // A program longer than the header's largest size is refused at load.
    auto bytes = good;
    // The font opens, since a largest size of 2 is not checked against the programs until one of
    // them is loaded.
    set32(bytes, G + 80, 2);
    Font font;
    ASSERT_TRUE(font.loadMemory(bytes.data(), std::uint32_t(bytes.size()), 0));
    ContourList outline;
    EXPECT_FALSE(font.loadGlyph(0, nullptr, outline));
    // The tag is right, but the file ends long before the header does.
    const std::vector<std::uint8_t> shortFile = {'F', 'W', 'J', 'M', 0, 0};
    EXPECT_FALSE(font.loadMemory(shortFile.data(), 6, 0));
}

// The converted outlines, drawn unhinted, match FreeType's rendering of the TrueType source.
TEST(FwjFont, ConvertedDejaVuRendersLikeFreeType)
{
    REQUIRE_DEJAVU();
    const auto ttfBytes = readFile(kDejaVu);
    Font ttf;
    ASSERT_TRUE(ttf.loadMemory(ttfBytes.data(), std::uint32_t(ttfBytes.size()), 0));
    FT_Library lib;
    FT_Init_FreeType(&lib);
    FT_Face face;
    // FreeType reads straight from this buffer without copying it, so ttfBytes must live until the
    // face is done.
    ASSERT_EQ(FT_New_Memory_Face(lib, ttfBytes.data(), FT_Long(ttfBytes.size()), 0, &face), 0);
    // `limit` is the largest mean grey difference allowed per glyph, out of 255. It is higher for
    // FWJM because rounding to 256 units per em moves points further than rounding to 1000.
    struct Variant { fwj::Flavour flavour; int upem; int ascent; double limit; };
    for (const Variant v : {Variant{fwj::Flavour::Fwj1, 1000, 880, 10}, Variant{fwj::Flavour::Fwjm, 256, 194, 20}}) {
        fwj::FontData data = fwj::importTrueType(ttf, letters(), v.upem, v.ascent, "DejaVu FWJ");
        // FWJM coordinates are bytes: letters reaching left of x = 0 or below the descent stay out.
        const std::uint32_t anyWidths[15] = {};
        std::erase_if(data.glyphs, [&](const fwj::Glyph& g) {
            return fwj::writeProgram(g, v.flavour, v.upem - v.ascent, anyWidths).empty();
        });
        std::vector<std::uint16_t> codes;
        for (const fwj::Glyph& g : data.glyphs)
            codes.push_back(g.code);
        // At least 30 of the 43 letters must survive the filter; otherwise the comparison could
        // pass with hardly anything left to compare.
        EXPECT_GE(codes.size(), 30u);
        const auto bytes = fwj::writeFont(data, v.flavour);
        ASSERT_FALSE(bytes.empty());
        Font font;
        ASSERT_TRUE(font.loadMemory(bytes.data(), std::uint32_t(bytes.size()), 0));
        Rasterizer r;
        double worst = 0;
        for (int points : {12, 18, 36}) {
            ASSERT_TRUE(r.setup(&font, points, 0, kRasterAntiAlias, -1));
            // Takes the size the rasterizer arrived at, so both sides draw at the same pixels per
            // em.
            FT_Set_Pixel_Sizes(face, 0, FT_UInt(r.ppemX()));
            for (std::uint16_t code : codes) {
                ASSERT_TRUE(r.renderChar(code, false, -1)) << char(code);
                // Hinting is off because the outlines on our side are drawn unhinted; FreeType's
                // grid fitting would count as a difference.
                FT_Load_Char(face, code, FT_LOAD_NO_HINTING | FT_LOAD_RENDER);
                Cells theirs;
                const FT_Bitmap& b = face->glyph->bitmap;
                // Uses the same keys as cells(): bitmap_top counts rows from the baseline up, so
                // the row just above the baseline becomes 0.
                for (unsigned y = 0; y < b.rows; ++y)
                    for (unsigned x = 0; x < b.width; ++x)
                        if (const int p = b.buffer[y * b.pitch + x])
                            theirs[{face->glyph->bitmap_left + int(x), face->glyph->bitmap_top - 1 - int(y)}] = p;
                Cells ours = cells(r), all = ours;
                // Only the keys of `all` matter: together they are the pixels inked on either
                // side. insert keeps the value already there for a shared key.
                all.insert(theirs.begin(), theirs.end());
                double sum = 0;
                // A pixel inked on one side only counts as 0 on the other, so missing and surplus
                // ink both add their full value.
                for (const auto& [cell, unused] : all)
                    sum += std::abs((ours.count(cell) ? ours[cell] : 0) - (theirs.count(cell) ? theirs[cell] : 0));
                // Divides by the inked pixels and not the whole bitmap, whose blank part would
                // hide errors. Two pixels differing by 5 and 30 give 17.5, which passes the FWJM
                // limit and fails the FWJ1 one.
                const double mean = sum / double(all.size());
                EXPECT_LE(mean, v.limit) << char(code) << " at " << r.ppemX() << " px";
                worst = std::max(worst, mean);
                // linearHoriAdvance is the unhinted advance in 16.16 pixels; it is rounded to
                // whole pixels here and may differ by one.
                const double expectedAdvance = std::floor(face->glyph->linearHoriAdvance / 65536.0 + 0.5);
                EXPECT_LE(std::abs(r.advance() - expectedAdvance), 1) << char(code);
            }
        }
        std::printf("%s: worst mean |difference| from FreeType %.2f\n", v.flavour == fwj::Flavour::Fwjm ? "FWJM" : "FWJ1", worst);
    }
    // The face goes before the library that owns it.
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
}

// Bilevel hinting snaps stems: the two stems of 'H' and the three of 'm' come out equally wide at
// every size, and the pictures of hinted against unhinted glyphs are saved for a look.
TEST(FwjFont, HintedStemsAreEvenAndPicturesAreSaved)
{
    REQUIRE_DEJAVU();
    const auto ttfBytes = readFile(kDejaVu);
    Font ttf;
    ASSERT_TRUE(ttf.loadMemory(ttfBytes.data(), std::uint32_t(ttfBytes.size()), 0));
    const fwj::FontData data = fwj::importTrueType(ttf, letters(), 1000, 880, "DejaVu FWJ1");
    ASSERT_FALSE(data.glyphs.empty());
    const auto bytes = fwj::writeFont(data, fwj::Flavour::Fwj1);
    Font font;
    ASSERT_TRUE(font.loadMemory(bytes.data(), std::uint32_t(bytes.size()), 0));
    // Added up over all sizes and checked once at the end, so the pictures are saved even when
    // stems come out uneven.
    int uneven = 0;
    for (int ppem = 12; ppem <= 24; ++ppem) {
        // Setup takes points, counted at 96 dots per inch: 16 pixels are 12 points. The division
        // rounds down, so 13 pixels give 9 points just as 12 do.
        const int points = ppem * 72 / 96;
        Rasterizer hinted, plain;
        ASSERT_TRUE(hinted.setup(&font, points, 0, kRasterHint, -1));
        ASSERT_TRUE(plain.setup(&font, points, 0, 0, -1));
        std::vector<Rasterizer*> pictures;
        for (std::uint16_t code : {std::uint16_t('H'), std::uint16_t('m')}) {
            ASSERT_TRUE(hinted.renderChar(code, false, -1));
            // Run lengths along the row through the middle of the x height.
            const int row = hinted.bitmapHeight() - hinted.originY() - hinted.ppemY() / 4;
            std::vector<int> runs;
            int run = 0;
            for (int x = 0; x < hinted.bitmapWidth(); ++x) {
                // The row lies a quarter of the em above the baseline, where it crosses the
                // upright stems of both letters.
                const bool on = hinted.bitmap()[row * hinted.bitmapWidth() + x] != 0;
                if (on)
                    ++run;
                // A run ends at a blank pixel or at the last column; without the second condition
                // a stem touching the right border would be lost.
                if ((!on || x + 1 == hinted.bitmapWidth()) && run) {
                    runs.push_back(run);
                    run = 0;
                }
            }
            // 'H' and 'm' both have at least two uprights. The check also guards runs[0] below.
            ASSERT_GE(runs.size(), 2u) << char(code) << " at " << ppem;
            for (int w : runs)
                uneven += w != runs[0];
        }
        // Separate rasterizers for the pictures, because a rasterizer holds one bitmap and
        // `hinted` has just drawn the 'm'.
        Rasterizer picturePlain, pictureHinted, aaPlain, aaHinted;
        picturePlain.setup(&font, points, 0, 0, -1);
        pictureHinted.setup(&font, points, 0, kRasterHint, -1);
        aaPlain.setup(&font, points, 0, kRasterAntiAlias, -1);
        aaHinted.setup(&font, points, 0, kRasterAntiAlias | kRasterHint, -1);
        for (Rasterizer* r : {&picturePlain, &pictureHinted, &aaPlain, &aaHinted})
            ASSERT_TRUE(r->renderChar('H', false, -1));
        // Three of the sizes are enough to look at; the others are measured without being saved.
        if (ppem == 12 || ppem == 16 || ppem == 24)
            savePgm(ms_test::scratchFolder().string() + "/fwj_hinting_" + std::to_string(ppem) + "px.pgm",
                    {&picturePlain, &pictureHinted, &aaPlain, &aaHinted});
    }
    EXPECT_EQ(uneven, 0);
}

// The hinter's invariants over every converted letter at 12 to 24 px (bilevel): stem edges on
// whole pixels from 16 px up (half pixels below, where the width grid is finer), every point held
// by an edge written on it, and control points that lay between their end points still between the fitted end points.
// Hinted against unhinted words are saved as pictures.
TEST(FwjFont, HinterInvariantsOnConvertedLetters)
{
    REQUIRE_DEJAVU();
    const auto ttfBytes = readFile(kDejaVu);
    Font ttf;
    ASSERT_TRUE(ttf.loadMemory(ttfBytes.data(), std::uint32_t(ttfBytes.size()), 0));
    const fwj::FontData data = fwj::importTrueType(ttf, letters(), 1000, 880, "DejaVu FWJ1");
    const auto bytes = fwj::writeFont(data, fwj::Flavour::Fwj1);
    Font font;
    ASSERT_TRUE(font.loadMemory(bytes.data(), std::uint32_t(bytes.size()), 0));
    GlyphScaler* scaler = font.createScaler(16, 16, 0);
    // Only a StemHinter exposes lastStem and lastPointType; the cast gives null if the font made
    // some other scaler.
    auto* hinter = dynamic_cast<StemHinter*>(scaler);
    ASSERT_NE(hinter, nullptr);
    // Count how many checks really ran, so that the test cannot pass because its conditions
    // skipped everything.
    int stems = 0, heldPoints = 0, clampedHandles = 0;
    for (std::uint16_t ppem = 12; ppem <= 24; ++ppem) {
        // One scaler is reused and given a new size, so nothing from the previous size may linger.
        hinter->setSize(ppem, ppem);
        // In 1/64 pixel units: 64 is a whole pixel, 32 a half.
        const std::int32_t grid = ppem >= 16 ? 64 : 32;
        for (std::uint16_t code : letters()) {
            const std::uint16_t glyph = font.glyphForUnicode(code);
            HintData hints;
            ContourList design, outline;
            ASSERT_TRUE(font.loadGlyph(glyph, &hints, design));
            // lastStem and lastPointType describe the latest transform, so each glyph's results
            // are checked before the next one is transformed.
            ASSERT_EQ(hinter->transform(design, &outline, &hints), 0);
            for (int dim = 0; dim < 2; ++dim) {
                for (std::int32_t i = 0; i < hints.stemCount(dim); ++i) {
                    const FittedStem f = hinter->lastStem(dim, i);
                    // The lower edge must be on a whole pixel at each size; the half-pixel grid
                    // applies to the upper edge. 160 passes as an upper edge at 12 pixels, since
                    // 160 % 32 is 0, but not at 16, where 160 % 64 is 32.
                    EXPECT_EQ(f.fittedLow % 64, 0) << char(code) << " " << ppem;
                    EXPECT_EQ(f.fittedHigh % grid, 0) << char(code) << " " << ppem;
                    ++stems;
                }
            }
            for (std::int32_t c = 0; c < outline.contourCount(); ++c) {
                const OutlineElement* e = outline.contourElements(c);
                const OutlineElement* d = design.contourElements(c);
                const std::int32_t n = outline.contourLength(c);
                for (std::int32_t k = 0; k < n; ++k) {
                    for (int dim = 0; dim < 2; ++dim) {
                        // The last element of a contour returns to its first point, so it takes
                        // the type of point 0. With five elements, k = 4 looks up 0.
                        const std::int32_t type = hinter->lastPointType(dim, c, k < n - 1 ? k : 0);
                        if (type >= kOnEdge && type <= kSoftNearEdge) {
                            // Dimension 0 is y and dimension 1 is x, here as in the stem lists.
                            EXPECT_EQ((dim == 0 ? e[k].y : e[k].x) % grid, 0) << char(code) << " " << ppem;
                            ++heldPoints;
                        }
                    }
                    // Element 0 is the start point and has no element before it to serve as the
                    // curve's beginning.
                    if (e[k].type != kCubic || k == 0)
                        continue;
                    auto between = [](std::int32_t v, std::int32_t a, std::int32_t b) {
                        return v >= std::min(a, b) && v <= std::max(a, b);
                    };
                    // Each row holds one axis as start, end, first control, second control: dd
                    // from the design outline, ee from the fitted one.
                    const std::int32_t dd[2][4] = {{d[k - 1].x, d[k].x, d[k].c1x, d[k].c2x}, {d[k - 1].y, d[k].y, d[k].c1y, d[k].c2y}};
                    const std::int32_t ee[2][4] = {{e[k - 1].x, e[k].x, e[k].c1x, e[k].c2x}, {e[k - 1].y, e[k].y, e[k].c1y, e[k].c2y}};
                    for (int axis = 0; axis < 2; ++axis) {
                        const auto& a = dd[axis];
                        const auto& b = ee[axis];
                        // The rule covers curves whose controls lay between the end points in the
                        // design. Controls that were outside, and curves with no extent on this
                        // axis, promise nothing after fitting.
                        if (a[0] == a[1] || !between(a[2], a[0], a[1]) || !between(a[3], a[0], a[1]))
                            continue;
                        EXPECT_TRUE(between(b[2], b[0], b[1]) && between(b[3], b[0], b[1])) << char(code) << " " << ppem;
                        ++clampedHandles;
                    }
                }
            }
        }
    }
    // The scaler came from the font and is handed back through Font, not deleted here.
    Font::releaseScaler(scaler);
    // Lower bounds for 13 sizes of 43 letters; a drop below them means stems or points have
    // stopped reaching the checks, even if none has failed.
    EXPECT_GT(stems, 700);
    EXPECT_GT(heldPoints, 4000);
    EXPECT_GT(clampedHandles, 4000);
    std::printf("%d stems, %d held points, %d handles checked\n", stems, heldPoints, clampedHandles);
    for (int ppem : {12, 14, 16, 18, 20, 24}) {
        const int points = ppem * 72 / 96;
        Rasterizer plain, hinted, aaPlain, aaHinted;
        ASSERT_TRUE(plain.setup(&font, points, 0, 0, -1));
        ASSERT_TRUE(hinted.setup(&font, points, 0, kRasterHint, -1));
        ASSERT_TRUE(aaPlain.setup(&font, points, 0, kRasterAntiAlias, -1));
        ASSERT_TRUE(aaHinted.setup(&font, points, 0, kRasterAntiAlias | kRasterHint, -1));
        // The rows run from top to bottom as unhinted, hinted, then the same pair with
        // anti-aliasing.
        saveWordPgm(std::string(MS_BINARY_DIR) + "/fwj_hinting_words_" + std::to_string(ppem) + "px.pgm",
                    {&plain, &hinted, &aaPlain, &aaHinted}, "Hanoverschmuz BECKWORTHS");
    }
}

// The bridge's geometry and edge cases on a written font of 1000 units per em, ascent 880.
TEST(FwjFont, RasterizerGeometryAndEdgeCases)
{
    fwj::FontData data;
    data.name = "Geometry";
    data.unitsPerEm = 1000;
    data.ascent = 880;
    // No contours and no stems, as for a space; it must still code, load and advance.
    fwj::Glyph empty;
    empty.code = 0x20;
    empty.advance = 250;
    data.glyphs.push_back(empty);
    fwj::Glyph tall = squareGlyph(0x41);
    // Both ends of the top edge are raised together to keep it level.
    tall.contours[0].segments[0].end.y = 1400; // 44.8 px: reaches the bitmap's first row at 24 points
    tall.contours[0].segments[1].end.y = 1400;
    data.glyphs.push_back(tall);
    const auto bytes = fwj::writeFont(data, fwj::Flavour::Fwj1);
    const std::string path = ms_test::scratchPath("geometry.ttf").string(); // the name does not decide the kind
    {
        // The stream lives in its own block, so the file is flushed and closed before the font
        // opens it.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    Font font;
    ASSERT_TRUE(font.loadFile(path.c_str(), 0));
    EXPECT_EQ(font.kind(), kFontFwj1);
    EXPECT_EQ(font.flags(), 1u);
    Rasterizer r;
    ASSERT_TRUE(r.setup(&font, 24, 0, kRasterAntiAlias, -1));
    EXPECT_EQ(r.ppemX(), 32);
    EXPECT_EQ(r.ppemY(), 32); // size y 0 is size x
    EXPECT_EQ(r.bitmapWidth(), 64);
    EXPECT_EQ(r.bitmapHeight(), 64);
    // 880 * 32 / 1000 is 28.16, rounded to 28.
    EXPECT_EQ(r.ascentPixels(), 28);
    // Leaves 64 - 20 = 44 rows above the baseline, so the 44.8 pixels of the tall glyph run into
    // row 0.
    EXPECT_EQ(r.originY(), 20);
    EXPECT_EQ(r.originX(), 16);
    EXPECT_EQ(r.lineHeight(), 32);
    ASSERT_TRUE(r.renderChar(0x20, false, -1));
    // 250 * 32 / 1000 is exactly 8.
    EXPECT_EQ(r.advance(), 8);
    // The bitwise or is 0 only if all four values are 0, so a glyph without ink reports an empty
    // box.
    EXPECT_EQ(r.inkWidth() | r.inkHeight() | r.inkLeft() | r.inkRow(), 0);
    for (int i = 0; i < 64 * 64; ++i)
        ASSERT_EQ(r.bitmap()[i], 0);
    // Ink in the first row still gives the glyph its box.
    ASSERT_TRUE(r.renderChar(0x41, false, -1));
    // Row 0 is a valid ink row here and must not be taken for "no ink"; the height check below
    // tells the two apart.
    EXPECT_EQ(r.inkRow(), 0);
    EXPECT_GT(r.inkHeight(), 30);
    // The left edge at 10 units is 0.32 pixels, which falls into the first column right of the
    // origin.
    EXPECT_EQ(r.inkLeftRelative(), 0);
    // A code the font does not have must fail and not draw some other glyph.
    EXPECT_FALSE(r.renderChar(0x42, false, -1));
    r.inputEncoding = 2; // Shift-JIS codes reach a Unicode FWJ1 font through conversion
    EXPECT_TRUE(r.renderChar(0x41, false, -1));
    // Encoding 1 cannot be turned into this font's codes, so even an existing letter is refused.
    r.inputEncoding = 1;
    EXPECT_FALSE(r.renderChar(0x41, false, -1));
    // Put back to the font's own encoding for the checks that follow.
    r.inputEncoding = 3;
    // Bottom-up rows report the visually highest row too; 4-bit values top at 15.
    ASSERT_TRUE(r.setup(&font, 24, 0, kRasterAntiAlias | kRasterBottomUp | kRasterFourBit, -1));
    ASSERT_TRUE(r.renderChar(0x41, false, -1));
    // The same visual row as row 0 above: with 64 rows stored bottom-up it is 63.
    EXPECT_EQ(r.inkRow(), 63);
    EXPECT_EQ(*std::max_element(r.bitmap(), r.bitmap() + 64 * 64), 15);
    // Slant and embolden change the picture but not the advance.
    ASSERT_TRUE(r.setup(&font, 24, 0, kRasterAntiAlias, -1));
    ASSERT_TRUE(r.renderChar(0x41, false, -1));
    // Kept for comparison, because the next render replaces the rasterizer's values.
    const int width = r.inkWidth();
    ASSERT_TRUE(r.renderChar(0x41, false, 2));
    EXPECT_GT(r.inkWidth(), width);
    // 120 * 0.032 is 3.84, rounded to 4, the width of the glyph without the change.
    EXPECT_EQ(r.advance(), 4);
    // Size 0 is refused, and the render that follows must fail too instead of using the earlier
    // setup.
    EXPECT_FALSE(r.setup(&font, 0, 0, 0, -1));
    EXPECT_FALSE(r.renderGlyph(0, false, -1));
    // Four bytes that match no font tag. The failed load also drops the font opened before, so
    // lookups find nothing and unitsPerEm gives -1.
    const std::uint8_t random[4] = {0xDE, 0xAD, 0xBE, 0xEF};
    EXPECT_FALSE(font.loadMemory(random, 4, 0));
    EXPECT_EQ(font.kind(), kFontNone);
    EXPECT_EQ(font.glyphForUnicode(0x41), kNoGlyph);
    EXPECT_EQ(font.unitsPerEm(), -1);
}
