// The TrueType reader against FreeType on Debian fonts: cmap look-ups, unscaled points and outlines, advances.
#include "TestFonts.h"

#include "glyphs/Font.h"
#include "glyphs/fit/ContourList.h"
#include "glyphs/fit/FitFace.h"
#include "glyphs/fit/TrueTypeSource.h"

#include <cstdio>

using namespace garnet::fit;
using testfonts::FtElement;

namespace {

// Flattens the contours into one list in whole font units, shaped like the output of
// testfonts::decompose so that the two can be compared index by index.
std::vector<FtElement> ourElements(const ContourList& outline)
{
    std::vector<FtElement> out;
    for (std::int32_t c = 0; c < outline.contourCount(); ++c) {
        const OutlineElement* e = outline.contourElements(c);
        for (std::int32_t i = 0; i < outline.contourLength(c); ++i, ++e) {
            // Drops zero-length lines as decompose() does, or the lists would differ in length.
            // The stored end is in whole units and e is in 64ths, hence the factor. `continue`
            // still advances e, which steps in the loop header.
            if (e->type == kLine && !out.empty() && out.back().x * 64 == e->x && out.back().y * 64 == e->y)
                continue;
            // Our implied on-curve points are exact halves; FreeType truncates them to whole units.
            auto unit = [](std::int32_t v) { return long(v / 64); };
            // Division truncates toward zero: 672 is 10.5 units and becomes 10.
            out.push_back({int(e->type), unit(e->x), unit(e->y), unit(e->c1x), unit(e->c1y)});
        }
    }
    return out;
}

// Compares every glyph's points, contour ends, element walk and advance.
void compareFont(const char* path, int stride, int minComposites)
{
    const auto bytes = testfonts::readFile(path);
    Font font;
    ASSERT_TRUE(font.loadMemory(bytes.data(), std::uint32_t(bytes.size()), 0));
    testfonts::FtLibrary ft;
    testfonts::FtFace face(ft.lib, bytes);
    ASSERT_NE(face.face, nullptr);
    ASSERT_EQ(font.glyphCount(), face.face->num_glyphs);
    ASSERT_EQ(font.unitsPerEm(), face.face->units_per_EM);
    // Reaches past Font to the decoded points and contour ends. The cast requires a font whose
    // outlines come from a TrueTypeSource.
    auto* source = static_cast<TrueTypeSource*>(font.face()->source());
    ContourList outline;
    int compared = 0, composites = 0;
    ASSERT_TRUE(font.beginAccess());
    for (int g = 0; g < face.face->num_glyphs; g += stride) {
        outline.reset();
        ASSERT_TRUE(font.loadGlyph(std::uint16_t(g), nullptr, outline)) << path << " glyph " << g;
        ASSERT_EQ(FT_Load_Glyph(face.face, FT_UInt(g), FT_LOAD_NO_SCALE), 0);
        FT_GlyphSlot slot = face.face->glyph;
        ASSERT_EQ(outline.advance / 64, slot->advance.x) << "glyph " << g;
        FT_Outline& o = slot->outline;
        // Blank glyphs such as the space need only agree on having no contours. They are left out
        // of `compared`.
        if (o.n_points == 0) {
            ASSERT_EQ(outline.contourCount(), 0) << "glyph " << g;
            continue;
        }
        ASSERT_EQ(source->pointCount(), o.n_points) << "glyph " << g;
        ASSERT_EQ(source->contourCount(), o.n_contours) << "glyph " << g;
        const std::int32_t shift = source->lastShift(); // both readers move x min to the left side bearing
        for (int i = 0; i < o.n_points; ++i) {
            // Points are in 64ths, so FreeType's x of 100 must appear as 6400 once the shift is
            // added. The shift applies to x alone.
            ASSERT_EQ(source->points()[i].x + shift, o.points[i].x * 64) << "glyph " << g << " point " << i;
            ASSERT_EQ(source->points()[i].y, o.points[i].y * 64) << "glyph " << g << " point " << i;
            // Bit 0 is the on-curve flag in both sets of flags.
            ASSERT_EQ(source->points()[i].flags & 1, o.tags[i] & 1) << "glyph " << g << " point " << i;
        }
        for (int c = 0; c < o.n_contours; ++c)
            ASSERT_EQ(source->contourEnds()[c], o.contours[c]);
        const auto theirs = testfonts::decompose(o);
        const auto ours = ourElements(outline);
        ASSERT_EQ(ours.size(), theirs.size()) << "glyph " << g;
        for (std::size_t i = 0; i < ours.size(); ++i) {
            ASSERT_EQ(ours[i].type, theirs[i].type) << "glyph " << g << " element " << i;
            // Types must match exactly, but end points may be one unit apart, since the two sides
            // round implied points differently.
            ASSERT_LE(std::labs(ours[i].x - theirs[i].x), 1) << "glyph " << g << " element " << i;
            ASSERT_LE(std::labs(ours[i].y - theirs[i].y), 1) << "glyph " << g << " element " << i;
        }
        // The first load already merged components into one outline, so a second one without
        // recursion is needed to see whether the glyph is a composite. It overwrites the slot that
        // `o` refers to, so it has to come after the comparisons.
        FT_Load_Glyph(face.face, FT_UInt(g), FT_LOAD_NO_SCALE | FT_LOAD_NO_RECURSE);
        composites += face.face->glyph->format == FT_GLYPH_FORMAT_COMPOSITE;
        ++compared;
    }
    font.endAccess();
    // Guards against a run that passes because it compared next to nothing.
    EXPECT_GT(compared, 500);
    EXPECT_GE(composites, minComposites);
    std::printf("%s: %d glyphs compared, %d composite\n", path, compared, composites);
}

void compareCmap(const char* path)
{
    const auto bytes = testfonts::readFile(path);
    Font font;
    ASSERT_TRUE(font.loadMemory(bytes.data(), std::uint32_t(bytes.size()), 0));
    EXPECT_EQ(font.encoding(), 3);
    testfonts::FtLibrary ft;
    testfonts::FtFace face(ft.lib, bytes);
    ASSERT_EQ(FT_Select_Charmap(face.face, FT_ENCODING_UNICODE), 0);
    int mapped = 0;
    // The counter is 32 bits wide because a 16-bit one would wrap to 0 and never reach 0x10000.
    for (std::uint32_t c = 0; c < 0x10000; ++c) {
        const std::uint16_t ours = font.glyphForUnicode(std::uint16_t(c));
        const FT_UInt theirs = FT_Get_Char_Index(face.face, c);
        // The two readers mark an unmapped code differently, kNoGlyph here and 0 in FreeType, so
        // ours is converted first.
        ASSERT_EQ(ours == kNoGlyph ? 0u : ours, theirs) << std::hex << c;
        mapped += theirs != 0;
    }
    EXPECT_GT(mapped, 3000);
}

} // namespace

TEST(TrueType, DejaVuCmapMatchesFreeType)
{
    REQUIRE_FONT(testfonts::kDejaVu);
    compareCmap(testfonts::kDejaVu);
}

TEST(TrueType, IpaGothicCmapMatchesFreeType)
{
    REQUIRE_FONT(testfonts::kIpaGothic);
    compareCmap(testfonts::kIpaGothic);
}

TEST(TrueType, DejaVuEveryGlyphMatchesFreeTypeUnscaled)
{
    REQUIRE_FONT(testfonts::kDejaVu);
    // Stride 1 visits each glyph, and at least 1,000 composites must turn up so that component
    // placement really is exercised.
    compareFont(testfonts::kDejaVu, 1, 1000);
}

TEST(TrueType, IpaGothicGlyphsMatchFreeTypeUnscaled)
{
    REQUIRE_FONT(testfonts::kIpaGothic);
    // Checks one glyph in seven; a minimum of 0 asks for no composites.
    compareFont(testfonts::kIpaGothic, 7, 0);
}
