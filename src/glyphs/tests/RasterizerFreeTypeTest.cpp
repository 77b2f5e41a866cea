// Rendered glyphs against FreeType's unhinted rendering of the same fonts: coverage, bilevel, advance and ink box.
#include "PlainWriter.h"
#include "TestFonts.h"

#include "glyphs/BitmapWriter.h"
#include "glyphs/Font.h"
#include "glyphs/Rasterizer.h"
#include "glyphs/fit/ContourList.h"
#include "glyphs/fit/FitArray.h"
#include "glyphs/fit/FitTypes.h"
#include "glyphs/fit/GlyphScaler.h"
#include "glyphs/fit/RenderOutline.h"
#include "glyphs/fit/StyleObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

using namespace garnet::fit;

namespace {

// Pixel values by cell (x, y), y up, baseline at y = 0.
using Cells = std::map<std::pair<int, int>, int>;

// Rows count down from the top while cell y counts up, so the row is subtracted: with height 20
// and originY 5, row 0 is y = 15 and row 15 is the baseline y = 0. Zero pixels are left out, so a
// missing key means no ink and an empty map means a blank glyph.
Cells ourCells(const Rasterizer& r)
{
    Cells cells;
    for (int row = 0; row < r.bitmapHeight(); ++row)
        for (int col = 0; col < r.bitmapWidth(); ++col)
            if (const int v = r.bitmap()[row * r.bitmapWidth() + col])
                cells[{col - r.originX(), r.bitmapHeight() - r.originY() - row}] = v;
    return cells;
}

// Puts FreeType's bitmap into the same cells as ourCells. bitmap_top is the height of the top
// row's upper edge above the baseline, hence the extra -1: with bitmap_top = 16, row 0 is y = 15.
Cells freeTypeCells(FT_GlyphSlot slot, bool mono)
{
    Cells cells;
    const FT_Bitmap& b = slot->bitmap;
    for (unsigned row = 0; row < b.rows; ++row)
        for (unsigned col = 0; col < b.width; ++col) {
            // Rows are stepped by pitch, not width, because a row may be padded and a mono row
            // packs eight pixels to a byte.
            const unsigned char* line = b.buffer + row * b.pitch;
            // Mono bits run from the high bit down: column 10 is byte 1, shifted right by 5. The
            // result is widened to 0 or 255 so that it compares with coverage values.
            const int v = mono ? ((line[col >> 3] >> (7 - (col & 7))) & 1) * 255 : line[col];
            if (v)
                cells[{slot->bitmap_left + int(col), slot->bitmap_top - 1 - int(row)}] = v;
        }
    return cells;
}

// Bilevel pixels are on when their centre lies inside the outline, so a pixel
// FreeType covers to 7/8 or more must be on and one it covers to 1/8 or less off.
int centreViolations(const Cells& mono, const Cells& coverage)
{
    int bad = 0;
    // Only the keys of this union are read below, so it does not matter that insert keeps the mono
    // value where both maps hold a cell. Walking the union catches pixels present on one side
    // only.
    Cells all = mono;
    all.insert(coverage.begin(), coverage.end());
    for (const auto& [cell, unused] : all) {
        const auto im = mono.find(cell), ic = coverage.find(cell);
        const bool on = im != mono.end();
        const int c = ic == coverage.end() ? 0 : ic->second;
        // Coverage from 33 to 223 is accepted either way, since coverage alone does not tell which
        // side of the edge the centre falls on. A lit pixel with no FreeType ink counts as c = 0
        // and is a violation.
        bad += (c >= 224 && !on) || (c <= 32 && on);
    }
    return bad;
}

struct Difference {
    double meanAbs = 0; // per pixel of the union of both inks
    int differing = 0;  // pixels differing by more than half the range
    int ink = 0;
};

// Absent cells count as 0. If a holds 200 in one cell and b holds 100 there and 50 in another, the
// sum is 150 over 2 cells: the mean is 75 and differing stays 0, as neither gap exceeds 127.
Difference compare(const Cells& a, const Cells& b)
{
    Cells all = a;
    all.insert(b.begin(), b.end());
    Difference d;
    double sum = 0;
    for (const auto& [cell, unused] : all) {
        const auto ia = a.find(cell), ib = b.find(cell);
        const int va = ia == a.end() ? 0 : ia->second, vb = ib == b.end() ? 0 : ib->second;
        sum += std::abs(va - vb);
        d.differing += std::abs(va - vb) > 127;
    }
    d.ink = int(all.size());
    // Two blank glyphs give an empty union, which must not be divided by.
    d.meanAbs = all.empty() ? 0 : sum / double(all.size());
    return d;
}

struct Sample {
    const char* path;
    std::vector<std::uint16_t> codes;
};

std::vector<std::uint16_t> latin()
{
    std::vector<std::uint16_t> codes;
    for (std::uint16_t c = 0x21; c < 0x7F; ++c)
        codes.push_back(c);
    for (std::uint16_t c : {0xC5, 0xE9, 0xF1, 0x1EA0, 0x01FA, 0x0416, 0x03A9})
        codes.push_back(c); // composite accents, Cyrillic, Greek
    return codes;
}

std::vector<std::uint16_t> kanji()
{
    // The last code, the ideographic space, is normally blank and so takes the comparison through
    // its empty-map cases.
    return {0x6F22, 0x5B57, 0x6771, 0x4EAC, 0x6C38, 0x3042, 0x30A2, 0x9F8D, 0x9B31, 0xFF21, 0x3000};
}

// The ASSERT macros need a void function and leave only this one on failure; the calling test
// carries on after it. EXPECT failures let the remaining glyphs be checked.
void renderAgainstFreeType(const char* path, const std::vector<std::uint16_t>& codes, bool mono, double meanLimit,
                           double differingLimit)
// meanLimit: mean |ours - FreeType| per inked pixel (0..255); differingLimit: share of
// pixels off by more than half the range (coverage) or misplaced (bilevel)
{
    // Declared ahead of the font and the face made from it, so the bytes are destroyed after both.
    // In the same way the FreeType library below outlives its face.
    const auto bytes = testfonts::readFile(path);
    Font font;
    ASSERT_TRUE(font.loadMemory(bytes.data(), std::uint32_t(bytes.size()), 0));
    testfonts::FtLibrary ft;
    testfonts::FtFace face(ft.lib, bytes);
    Rasterizer r;
    double worstMean = 0, worstDiffering = 0;
    for (int points : {12, 18, 36}) { // 16, 24 and 48 pixels per em
        ASSERT_TRUE(r.setup(&font, points, 0, mono ? 0u : std::uint32_t(kRasterAntiAlias), -1));
        // The size is read back from the rasterizer instead of being computed again, so FreeType
        // is set to the size really used. A width of 0 in the next call means the same as the
        // height.
        const int ppem = r.ppemX();
        ASSERT_EQ(FT_Set_Pixel_Sizes(face.face, 0, FT_UInt(ppem)), 0);
        for (std::uint16_t code : codes) {
            ASSERT_TRUE(r.renderChar(code, false, -1)) << std::hex << code;
            // FreeType returns 0 for a character the font lacks; without the check the
            // missing-glyph shape would be compared instead.
            const FT_UInt glyph = FT_Get_Char_Index(face.face, code);
            ASSERT_NE(glyph, 0u);
            // The advance is the unscaled advance rounded at this size.
            ASSERT_EQ(FT_Load_Glyph(face.face, glyph, FT_LOAD_NO_SCALE), 0);
            // Copied out now because the next FT_Load_Glyph overwrites the slot. For example, 1000
            // units at 16 px with 2048 units per em is 7.81, which must round to an advance of 8.
            const long units = face.face->glyph->advance.x;
            EXPECT_EQ(r.advance(), int(float(units) * float(ppem) / float(face.face->units_per_EM) + 0.5f));
            ASSERT_EQ(FT_Load_Glyph(face.face, glyph, FT_LOAD_NO_HINTING), 0);
            // Rendered as coverage even when ours is bilevel, since centreViolations judges each
            // bilevel pixel by how far FreeType covers it.
            ASSERT_EQ(FT_Render_Glyph(face.face->glyph, FT_RENDER_MODE_NORMAL), 0);
            const Cells theirs = freeTypeCells(face.face->glyph, false);
            const Cells ours = ourCells(r);
            Difference d = compare(ours, theirs);
            if (!mono && !theirs.empty()) {
                // The reported ink box is the bitmap's, and lies within a pixel of FreeType's.
                int minX = 9999, maxX = -9999, minY = 9999, maxY = -9999, tMinX = 9999, tMaxY = -9999;
                // If we drew nothing where FreeType has ink, the 9999 start values survive and the
                // one-pixel limits below fail.
                for (const auto& [cell, v] : ours) {
                    minX = std::min(minX, cell.first);
                    maxX = std::max(maxX, cell.first);
                    minY = std::min(minY, cell.second);
                    maxY = std::max(maxY, cell.second);
                }
                for (const auto& [cell, v] : theirs) {
                    tMinX = std::min(tMinX, cell.first);
                    tMaxY = std::max(tMaxY, cell.second);
                }
                EXPECT_EQ(r.inkLeftRelative(), minX);
                EXPECT_EQ(r.inkWidth(), maxX - minX + 1);
                EXPECT_EQ(r.inkHeight(), maxY - minY + 1);
                // The same row-to-y conversion as in ourCells: with height 20, originY 5 and
                // inkRow 3, the top ink row is y = 12.
                EXPECT_EQ(r.bitmapHeight() - r.originY() - r.inkRow(), maxY);
                // One pixel of slack is needed because a faint edge pixel may round to 0, and so
                // vanish from the map, in one renderer and not in the other.
                EXPECT_LE(std::abs(minX - tMinX), 1);
                EXPECT_LE(std::abs(maxY - tMaxY), 1);
            }
            if (mono)
                d.differing = centreViolations(ours, theirs);
            EXPECT_LE(d.meanAbs, meanLimit) << path << " " << ppem << "px U+" << std::hex << code;
            // The share is strict for small glyphs: at a limit of 0.005, one flipped pixel fails
            // any glyph with fewer than 200 inked pixels, and at 0.02 one with fewer than 50.
            const double differing = d.ink ? double(d.differing) / d.ink : 0;
            EXPECT_LE(differing, differingLimit) << path << " " << ppem << "px U+" << std::hex << code;
            worstMean = std::max(worstMean, d.meanAbs);
            worstDiffering = std::max(worstDiffering, differing);
        }
    }
    std::printf("%s %s: worst mean |difference| %.2f, worst share of %s pixels %.3f\n", path,
                mono ? "mono" : "coverage", worstMean, mono ? "misplaced" : "flipped", worstDiffering);
}

// Every glyph of a set, plain, slanted and emboldened, through the row-run
// grid and through the crossing records; the two bitmaps must be equal.
void monoPathsAgree(const char* path, const std::vector<std::uint16_t>& codes)
{
    const auto bytes = testfonts::readFile(path);
    Font font;
    ASSERT_TRUE(font.loadMemory(bytes.data(), std::uint32_t(bytes.size()), 0));
    GlyphScaler* scaler = font.createScaler(16, 16, 0);
    ASSERT_NE(scaler, nullptr);
    FitArray elements, records;
    ASSERT_EQ(elements.init(sizeof(OutlineElement), 256, 16, true), 0);
    ASSERT_EQ(records.init(8, 4096, 4096, true), 0);
    ContourList outline;
    // The list is given the address of elements, which is declared first and therefore outlives
    // it.
    outline.initContourList(&elements);
    constexpr int kSide = 160;
    std::vector<std::uint8_t> grid(kSide * kSide), full(kSide * kSide);
    int inked = 0;
    for (int ppem : {16, 24, 48}) {
        scaler->setSize(std::uint16_t(ppem), std::uint16_t(ppem));
        for (std::uint16_t code : codes) {
            // One list serves all glyphs, so it is emptied before each load. The outline is then
            // scaled once, in place, and rendered six times: three styles, two paths each.
            outline.reset();
            ASSERT_TRUE(font.loadGlyph(font.glyphForUnicode(code), nullptr, outline));
            scaler->transform(outline, nullptr, nullptr);
            // Style 0 is plain, 1 slanted and 2 emboldened; the two effects are never combined
            // here.
            for (int style = 0; style < 3; ++style) {
                SlantShift slant;
                initSlant(slant, 2);
                EmboldenRecord bold;
                initEmbolden(bold, ppem);
                const SlantShift* s = style == 1 ? &slant : nullptr;
                const EmboldenRecord* e = style == 2 ? &bold : nullptr;
                std::fill(grid.begin(), grid.end(), 0);
                std::fill(full.begin(), full.end(), 0);
                BitmapWriter a(grid.data(), kSide, kSide, 40, 40, 255, true);
                BitmapWriter b(full.data(), kSide, kSide, 40, 40, 255, true);
                // The wrapper hides the BitmapWriter type, which is what steers the second render
                // to the crossing records. Its pixels still go to b, so b's ink box can be
                // compared with a's.
                testwriters::PlainWriter reading(b);
                ASSERT_EQ(renderOutline(outline, records, a, 1, s, e), 0);
                ASSERT_EQ(renderOutline(outline, records, reading, 1, s, e), 0);
                ASSERT_EQ(grid, full) << path << " " << ppem << "px U+" << std::hex << code << " style " << style;
                EXPECT_EQ(a.inkTop(), b.inkTop());
                EXPECT_EQ(a.inkLeft(), b.inkLeft());
                EXPECT_EQ(a.inkRight(), b.inkRight());
                EXPECT_EQ(a.inkBottom(), b.inkBottom());
                // A blank bitmap has its ink bottom above its top and is not counted.
                inked += a.inkBottom() >= a.inkTop();
            }
        }
    }
    // Two blank bitmaps are equal too, so agreement alone proves little. Each code is rendered in
    // 9 combinations of size and style, and the number of inked results must exceed the number of
    // codes.
    EXPECT_GT(inked, int(codes.size()));
    Font::releaseScaler(scaler);
}

// Every glyph of a set, plain, slanted and emboldened, summed into the grid
// of its box and, with a far square that no grid holds, cut into cell
// records and sorted; the square lands outside the bitmap, so the two
// bitmaps must be equal.
void coveragePathsAgree(const char* path, const std::vector<std::uint16_t>& codes)
{
    const auto bytes = testfonts::readFile(path);
    Font font;
    ASSERT_TRUE(font.loadMemory(bytes.data(), std::uint32_t(bytes.size()), 0));
    GlyphScaler* scaler = font.createScaler(64, 32, 16);
    ASSERT_NE(scaler, nullptr);
    FitArray elements, records;
    ASSERT_EQ(elements.init(sizeof(OutlineElement), 256, 16, true), 0);
    ASSERT_EQ(records.init(8, 4096, 4096, true), 0);
    ContourList outline;
    outline.initContourList(&elements);
    constexpr int kSide = 160;
    std::vector<std::uint8_t> grid(kSide * kSide), cells(kSide * kSide);
    int inked = 0;
    for (int ppem : {13, 24, 48}) {
        scaler->setSize(std::uint16_t(ppem), std::uint16_t(ppem));
        for (std::uint16_t code : codes) {
            outline.reset();
            ASSERT_TRUE(font.loadGlyph(font.glyphForUnicode(code), nullptr, outline));
            scaler->transform(outline, nullptr, nullptr);
            for (int style = 0; style < 3; ++style) {
                SlantShift slant;
                initSlant(slant, 2);
                EmboldenRecord bold;
                initEmbolden(bold, ppem);
                // Set after initEmbolden so that this value stands, the same at all three sizes.
                bold.offset = 64;
                const SlantShift* s = style == 1 ? &slant : nullptr;
                const EmboldenRecord* e = style == 2 ? &bold : nullptr;
                std::fill(grid.begin(), grid.end(), 0);
                std::fill(cells.begin(), cells.end(), 0);
                BitmapWriter a(grid.data(), kSide, kSide, 40, 40, 255, true);
                // This render must come before the far square is added, while the glyph's box is
                // still small enough for the grid.
                ASSERT_EQ(renderOutline(outline, records, a, 9, s, e), 0);
                const std::int32_t far = outline.addContour();
                ASSERT_GE(far, 0);
                // Coordinates are in 64ths of a pixel, so this is pixel (5000, 3000), far beyond
                // the 160-pixel bitmap. The square is one pixel wide, and its fifth point repeats
                // the first to close it.
                const std::int32_t x = 5000 * 64, y = 3000 * 64;
                const std::int32_t corners[5][2] = {{x, y}, {x + 64, y}, {x + 64, y + 64}, {x, y + 64}, {x, y}};
                for (int i = 0; i < 5; ++i)
                    ASSERT_EQ(outline.addElement(far, i, {i == 0 ? kMove : kLine, corners[i][0], corners[i][1], 0, 0, 0, 0}), 0);
                BitmapWriter b(cells.data(), kSide, kSide, 40, 40, 255, true);
                ASSERT_EQ(renderOutline(outline, records, b, 9, s, e), 0);
                // Without the removal, the next style's first render would hold the square as
                // well, and the cell records would be compared with themselves.
                outline.removeContour(far);
                ASSERT_EQ(grid, cells) << path << " " << ppem << "px U+" << std::hex << code << " style " << style;
                // The square must not widen the reported ink box either, though it was part of b's
                // outline.
                EXPECT_EQ(a.inkTop(), b.inkTop());
                EXPECT_EQ(a.inkLeft(), b.inkLeft());
                EXPECT_EQ(a.inkRight(), b.inkRight());
                EXPECT_EQ(a.inkBottom(), b.inkBottom());
                inked += a.inkBottom() >= a.inkTop();
            }
        }
    }
    EXPECT_GT(inked, int(codes.size()));
    Font::releaseScaler(scaler);
}

} // namespace

TEST(RasterizerFreeType, MonoRowRunsMatchTheFullSweep)
{
    REQUIRE_FONT(testfonts::kDejaVu);
    REQUIRE_FONT(testfonts::kIpaGothic);
    monoPathsAgree(testfonts::kDejaVu, latin());
    monoPathsAgree(testfonts::kIpaGothic, kanji());
}

TEST(RasterizerFreeType, CoverageGridMatchesTheCellRecords)
{
    REQUIRE_FONT(testfonts::kDejaVu);
    REQUIRE_FONT(testfonts::kIpaGothic);
    coveragePathsAgree(testfonts::kDejaVu, latin());
    coveragePathsAgree(testfonts::kIpaGothic, kanji());
}

TEST(RasterizerFreeType, DejaVuCoverage)
{
    REQUIRE_FONT(testfonts::kDejaVu);
    // The mean may reach 8 of 255, about 3 percent, which leaves room for small rounding
    // differences in edge coverage.
    renderAgainstFreeType(testfonts::kDejaVu, latin(), false, 8, 0.005);
}

TEST(RasterizerFreeType, IpaGothicCoverage)
{
    REQUIRE_FONT(testfonts::kIpaGothic);
    renderAgainstFreeType(testfonts::kIpaGothic, kanji(), false, 8, 0.005);
}

TEST(RasterizerFreeType, DejaVuMono)
{
    REQUIRE_FONT(testfonts::kDejaVu);
    // A mean limit of 255 can never be exceeded, so for bilevel output only the share of misplaced
    // pixels decides.
    renderAgainstFreeType(testfonts::kDejaVu, latin(), true, 255, 0.02);
}

TEST(RasterizerFreeType, IpaGothicMono)
{
    REQUIRE_FONT(testfonts::kIpaGothic);
    renderAgainstFreeType(testfonts::kIpaGothic, kanji(), true, 255, 0.02);
}
