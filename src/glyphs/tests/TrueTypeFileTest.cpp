// TrueType files as the engine reads them: table order, required tables, collections, cmap formats, malformed data.
#include "TestFonts.h"

#include "glyphs/Font.h"
#include "glyphs/Rasterizer.h"
#include "glyphs/fit/ContourList.h"
#include "glyphs/fit/FitFace.h"
#include "glyphs/fit/FitStream.h"
#include "glyphs/fit/TrueTypeFace.h"
#include "glyphs/fit/TrueTypeSource.h"

#include <cstring>

using namespace garnet::fit;
using testfonts::Sfnt;

namespace {

struct Subtable {
    std::uint16_t platform, encoding;
    std::vector<std::uint8_t> bytes;
};

// Offsets count from the start of the cmap table: a 4-byte header plus 8 bytes per record puts the
// first of two subtables at 20. Records keep the order given, so a test decides which subtable the
// reader meets first.
std::vector<std::uint8_t> makeCmap(const std::vector<Subtable>& subtables)
{
    std::vector<std::uint8_t> out;
    testfonts::put16(out, 0);
    testfonts::put16(out, std::uint16_t(subtables.size()));
    std::uint32_t offset = 4 + 8 * std::uint32_t(subtables.size());
    for (const Subtable& s : subtables) {
        testfonts::put16(out, s.platform);
        testfonts::put16(out, s.encoding);
        testfonts::put32(out, offset);
        offset += std::uint32_t(s.bytes.size());
    }
    for (const Subtable& s : subtables)
        out.insert(out.end(), s.bytes.begin(), s.bytes.end());
    return out;
}

// Format 4 with one segment start..end (id delta, no glyph array) and the 0xFFFF end segment.
std::vector<std::uint8_t> format4(std::uint16_t start, std::uint16_t end, std::int16_t delta)
{
    // Sixteen words make the stated length of 32 bytes. The 4 after the zero language word is
    // twice the segment count, followed by the search fields, the end codes, a pad word, the start
    // codes, the deltas and the range offsets. The end segment's delta of 1 wraps 0xFFFF to glyph
    // 0.
    std::vector<std::uint8_t> b;
    for (std::uint16_t v : std::initializer_list<std::uint16_t>{4, 32, 0, 4, 4, 1, 0, end, 0xFFFF, 0, start, 0xFFFF,
                                                               std::uint16_t(delta), 1, 0, 0})
        testfonts::put16(b, v);
    return b;
}

// Maps a dense run of codes: first 0x20 with three glyphs covers 0x20 to 0x22 and has length 10 +
// 6 = 16.
std::vector<std::uint8_t> format6(std::uint16_t first, std::vector<std::uint16_t> glyphs)
{
    std::vector<std::uint8_t> b;
    for (std::uint16_t v : {std::uint16_t(6), std::uint16_t(10 + 2 * glyphs.size()), std::uint16_t(0), first,
                            std::uint16_t(glyphs.size())})
        testfonts::put16(b, v);
    for (std::uint16_t g : glyphs)
        testfonts::put16(b, g);
    return b;
}

// One group, hence 16 header bytes + 12 = 28. A code c in the range maps to glyph + (c - start).
std::vector<std::uint8_t> format12(std::uint32_t start, std::uint32_t end, std::uint32_t glyph)
{
    std::vector<std::uint8_t> b;
    testfonts::put16(b, 12);
    testfonts::put16(b, 0);
    testfonts::put32(b, 28);
    testfonts::put32(b, 0);
    testfonts::put32(b, 1);
    testfonts::put32(b, start);
    testfonts::put32(b, end);
    testfonts::put32(b, glyph);
    return b;
}

// A variation subtable with no records, just its 10-byte header, so it offers no code mapping.
std::vector<std::uint8_t> format14()
{
    std::vector<std::uint8_t> b;
    testfonts::put16(b, 14);
    testfonts::put32(b, 10);
    testfonts::put32(b, 0);
    return b;
}

// Parses the file anew on each call, so a test can damage its tables without touching another
// fixture.
Sfnt dejaVu()
{
    return Sfnt::parse(testfonts::readFile(testfonts::kDejaVu));
}

bool opens(const std::vector<std::uint8_t>& bytes, Font& font, std::int32_t index = -1)
{
    return font.loadMemory(bytes.data(), std::uint32_t(bytes.size()), index, 0);
}

// The engine's own open result for a TrueType file.
std::int32_t openResult(const std::vector<std::uint8_t>& bytes)
{
    // Goes below Font to get the numeric result, where 0 is success, instead of a bool. The stream
    // is declared before the face so that it is destroyed after it.
    MemoryStream stream;
    initMemoryStream(stream, bytes.data(), std::int32_t(bytes.size()));
    TrueTypeFace face;
    face.construct(stream);
    return face.open();
}

// glyf offsets (format 0 'loca' words) of glyph g.
void setLocaWord(std::vector<std::uint8_t>& loca, int g, std::uint16_t value)
{
    loca[2 * g] = std::uint8_t(value >> 8);
    loca[2 * g + 1] = std::uint8_t(value);
}

} // namespace

TEST(TrueTypeFile, TableOrderAndRequiredTables)
{
    REQUIRE_FONT(testfonts::kDejaVu);
    Sfnt s = dejaVu();
    // 'glyf' listed before 'loca' still opens: the reader sorts the directory.
    std::stable_partition(s.tables.begin(), s.tables.end(), [](const auto& t) { return t.first == "glyf"; });
    // build() assigns offsets after the reordering, so the data moves along with the directory and
    // each record still points at its own table.
    const auto reordered = s.build();
    Font font;
    ASSERT_TRUE(opens(reordered, font));
    EXPECT_STREQ(font.name(), "DejaVu Sans");
    EXPECT_EQ(font.kind(), kFontTrueType);
    Sfnt noOs2 = dejaVu();
    noOs2.remove("OS/2");
    EXPECT_EQ(openResult(noOs2.build()), 0);
    Sfnt noPost = dejaVu();
    noPost.remove("post");
    EXPECT_EQ(openResult(noPost.build()), kFitBadData);
    // The same Font held DejaVu Sans until now. A failed load must drop that font rather than
    // leave it in place, which the kind check confirms.
    EXPECT_FALSE(opens(noPost.build(), font));
    EXPECT_EQ(font.kind(), kFontNone);
}

TEST(TrueTypeFile, CompactFontOutlinesFailCleanly)
{
    REQUIRE_FONT(testfonts::kDejaVu);
    Sfnt s = dejaVu();
    s.version = 0x4F54544F; // "OTTO"
    s.remove("glyf");
    s.remove("loca");
    // The eight bytes only give the directory a table of that name; the file must be refused with
    // an error code, not read as TrueType.
    s.tables.emplace_back("CFF ", std::vector<std::uint8_t>{1, 0, 4, 2, 0, 0, 0, 0});
    EXPECT_EQ(openResult(s.build()), kFitBadData);
    Font font;
    EXPECT_FALSE(opens(s.build(), font));
    // Too short for an sfnt header, so the loader must give up without reading past the four
    // bytes.
    const std::uint8_t random[4] = {0x12, 0x34, 0x56, 0x78};
    EXPECT_FALSE(font.loadMemory(random, 4, 0));
    EXPECT_EQ(font.kind(), kFontNone);
}

TEST(TrueTypeFile, CollectionsByIndex)
{
    REQUIRE_FONT(testfonts::kDejaVu);
    const Sfnt regular = dejaVu();
    const Sfnt bold = Sfnt::parse(testfonts::readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"));
    std::vector<std::uint8_t> ttc;
    // The tag, version 1.0 and a font count of 2 take 12 bytes. The two 4-byte offsets that follow
    // end at 20, where the first font begins.
    ttc.insert(ttc.end(), {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 2});
    const std::vector<std::uint8_t> first = regular.build(20);
    testfonts::put32(ttc, 20);
    testfonts::put32(ttc, 20 + std::uint32_t(first.size()));
    ttc.insert(ttc.end(), first.begin(), first.end());
    // Table offsets inside a collection count from the start of the whole file, so the current
    // size is passed as base. It equals the second offset written above, 20 + first.size().
    const std::vector<std::uint8_t> second = bold.build(std::uint32_t(ttc.size()));
    ttc.insert(ttc.end(), second.begin(), second.end());
    Font font;
    ASSERT_TRUE(opens(ttc, font, 1));
    EXPECT_EQ(font.kind(), kFontCollection);
    EXPECT_STREQ(font.name(), "DejaVu Sans Bold");
    ASSERT_TRUE(opens(ttc, font, 0));
    EXPECT_STREQ(font.name(), "DejaVu Sans");
    // Index 2 is one past the last font. -1, the default for single fonts, must not pick a member
    // of a collection by itself.
    EXPECT_FALSE(opens(ttc, font, 2));
    EXPECT_FALSE(opens(ttc, font, -1));
}

TEST(TrueTypeFile, RealCollectionMatchesFreeType)
{
    REQUIRE_FONT(testfonts::kZenHei);
    const auto bytes = testfonts::readFile(testfonts::kZenHei);
    testfonts::FtLibrary ft;
    for (int index : {0, 1}) {
        Font font;
        ASSERT_TRUE(opens(bytes, font, index));
        testfonts::FtFace face(ft.lib, bytes, index);
        ASSERT_NE(face.face, nullptr);
        EXPECT_EQ(font.glyphCount(), face.face->num_glyphs);
        ContourList outline;
        for (std::uint16_t code : {0x41, 0x6F22, 0x4E2D}) {
            const std::uint16_t glyph = font.glyphForUnicode(code);
            // A missing code can't pass unnoticed: the engine reports kNoGlyph and FreeType
            // reports 0, which differ. So each code must be mapped in both.
            ASSERT_EQ(glyph, FT_Get_Char_Index(face.face, code));
            outline.reset();
            ASSERT_TRUE(font.loadGlyph(glyph, nullptr, outline));
            ASSERT_EQ(FT_Load_Glyph(face.face, glyph, FT_LOAD_NO_SCALE), 0);
            // The engine's advance is in 64ths of a font unit, while FT_LOAD_NO_SCALE leaves
            // FreeType's in whole units.
            EXPECT_EQ(outline.advance / 64, face.face->glyph->advance.x);
            EXPECT_EQ(outline.contourCount(), face.face->glyph->outline.n_contours);
        }
    }
    testfonts::FtFace any(ft.lib, bytes, 0);
    Font font;
    // num_faces is one past the last valid index, so this open has to fail.
    EXPECT_FALSE(opens(bytes, font, std::int32_t(any.face->num_faces)));
}

TEST(TrueTypeFile, CmapFormatsAndSubtableChoice)
{
    REQUIRE_FONT(testfonts::kDejaVu);
    // Each case replaces DejaVu's cmap and lists the look-ups and the encoding that Font must then
    // report.
    struct Case {
        std::vector<Subtable> subtables;
        std::vector<std::pair<std::uint16_t, std::uint16_t>> expect; // code, glyph (0xFFFF none)
        int encoding;
    };
    // In the first row delta -29 takes 0x41 (65) to 36 and 0x20 (32) to 3, while 0x7F lies just
    // past the segment. In the third, 0x30 (48) + 10 gives 58. In the last, the delta is 5 -
    // 0x3042, so the single code 0x3042 lands on glyph 5.
    const Case cases[] = {
        {{{3, 1, format4(0x20, 0x7E, -29)}}, {{0x41, 36}, {0x20, 3}, {0x7F, kNoGlyph}}, 3},
        {{{3, 1, format6(0x20, {5, 6, 7})}}, {{0x20, 5}, {0x22, 7}, {0x23, kNoGlyph}, {0x1F, kNoGlyph}}, 3},
        // A variation subtable before the Windows map is passed over.
        {{{0, 5, format14()}, {3, 1, format4(0x30, 0x39, 10)}}, {{0x30, 58}}, 3},
        // Format 12 contributes its codes below 0x10000.
        {{{3, 1, format6(0x41, {9})}, {0, 4, format12(0xFFF0, 0x10010, 100)}}, {{0x41, 9}}, 3},
        // Only a Unicode-platform map: the Shift-JIS map is derived from it.
        {{{0, 3, format4(0x3042, 0x3042, std::int16_t(5 - 0x3042))}}, {{0x3042, 5}}, 1},
    };
    for (const Case& c : cases) {
        Sfnt s = dejaVu();
        *s.find("cmap") = makeCmap(c.subtables);
        const auto bytes = s.build();
        Font font;
        ASSERT_TRUE(opens(bytes, font));
        EXPECT_EQ(font.encoding(), c.encoding);
        for (const auto& [code, glyph] : c.expect)
            EXPECT_EQ(font.glyphForUnicode(code), glyph) << std::hex << code;
        if (c.encoding == 1) {
            // 0x82A0 is the Shift-JIS code of U+3042, so the derived map must lead to the same
            // glyph 5.
            EXPECT_EQ(font.face()->glyphForCode(0x82A0, 2), 5);
            EXPECT_EQ(font.glyphForShiftJis(0x82A0), kNoGlyph); // Unicode fonts take no Shift-JIS codes
        }
    }
    // The fourth case again, this time looking up a code that only the format 12 subtable holds.
    Sfnt s = dejaVu();
    *s.find("cmap") = makeCmap({{3, 1, format6(0x41, {9})}, {0, 4, format12(0xFFF0, 0x10010, 100)}});
    const auto bytes = s.build();
    Font font;
    ASSERT_TRUE(opens(bytes, font));
    // 0xFFF5 is 5 past the group's start, so 100 + 5 = 105. The group runs on past 0xFFFF, which
    // must not cost it the codes below.
    EXPECT_EQ(font.face()->glyphForCode(0xFFF5, 1), 105);
}

TEST(TrueTypeFile, MalformedLocationsAndVersionsAreRejected)
{
    REQUIRE_FONT(testfonts::kDejaVu);
    // DejaVu uses long 'loca' offsets.
    auto setLong = [](std::vector<std::uint8_t>& loca, int g, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            loca[4 * g + i] = std::uint8_t(v >> (24 - 8 * i));
    };
    Sfnt decreasing = dejaVu();
    // The reference points into the table held by `decreasing`, so the writes are already part of
    // what build() emits.
    std::vector<std::uint8_t>& loca = *decreasing.find("loca");
    // Glyph 5 now starts where glyph 7 does. The step to entry 6 then goes backwards, provided
    // glyph 6 has data.
    setLong(loca, 5, testfonts::be32(&loca[4 * 7]));
    EXPECT_EQ(openResult(decreasing.build()), kFitBadData);
    Sfnt beyond = dejaVu();
    std::vector<std::uint8_t>& loca2 = *beyond.find("loca");
    // 'loca' has one entry more than there are glyphs, and the last one marks the end of 'glyf'.
    // Here it points 4 bytes past the table.
    setLong(loca2, int(loca2.size() / 4 - 1), std::uint32_t(beyond.find("glyf")->size() + 4));
    EXPECT_EQ(openResult(beyond.build()), kFitBadData);
    Sfnt old = dejaVu();
    std::vector<std::uint8_t>& maxp = *old.find("maxp");
    // Writes version 0x00005000 (0.5), the short form of 'maxp' that carries no TrueType limits.
    maxp[0] = 0;
    maxp[1] = 0;
    maxp[2] = 0x50;
    maxp[3] = 0;
    EXPECT_EQ(openResult(old.build()), kFitBadData);
    Sfnt metrics = dejaVu();
    std::vector<std::uint8_t>& hhea = *metrics.find("hhea");
    // Bytes 34 and 35 hold the number of full metric records, now 65,535.
    hhea[34] = 0xFF; // more horizontal metrics than glyphs
    hhea[35] = 0xFF;
    // Just a failure is asked for here, not a particular code.
    EXPECT_NE(openResult(metrics.build()), 0);
    (void)setLocaWord;
}

// Glyph 1 made a composite of itself, and one whose point match names a missing point.
TEST(TrueTypeFile, CompositeNestingAndPointIndexesAreBounded)
{
    REQUIRE_FONT(testfonts::kDejaVu);
    for (int variant = 0; variant < 2; ++variant) {
        Sfnt s = dejaVu();
        std::vector<std::uint8_t>& glyf = *s.find("glyf");
        std::vector<std::uint8_t>& loca = *s.find("loca");
        int target = 1; // the first glyph with room for the fixture's record
        // Neighbouring 'loca' entries differ by the glyph's length. Glyph 36 is skipped because it
        // serves as the component below and must still load at the end.
        while (testfonts::be32(&loca[4 * target + 4]) - testfonts::be32(&loca[4 * target]) < 16 || target == 36)
            ++target;
        const std::uint32_t at = testfonts::be32(&loca[4 * target]);
        // A contour count of 0xFFFF, read as -1, marks a composite; the box from (0, 0) to (10,
        // 10) follows.
        std::vector<std::uint8_t> record = {0xFF, 0xFF, 0, 0, 0, 0, 0, 10, 0, 10};
        if (variant == 0) {
            // Flag 0x0002 makes the two argument bytes x and y offsets. Since the component is the
            // glyph itself, following it would never end without a nesting limit.
            record.insert(record.end(), {0x00, 0x02, 0x00, std::uint8_t(target), 0, 0}); // args are offsets, itself
        } else {
            record.insert(record.end(), {0x00, 0x20, 0x00, 0x24, 0, 0});  // glyph 'A', more follow
            record.insert(record.end(), {0x00, 0x00, 0x00, 0x24, 200, 0}); // match point 200 of 'A' so far: none
        }

        // Overwrites in place, so the size of 'glyf' and the 'loca' entries stay as they were.
        std::copy(record.begin(), record.end(), glyf.begin() + at);
        const auto bytes = s.build();
        Font font;
        // Opening still succeeds, as the damage lies inside one glyph's record; it must come to
        // light when that glyph is loaded.
        ASSERT_TRUE(opens(bytes, font));
        ContourList outline;
        EXPECT_FALSE(font.loadGlyph(std::uint16_t(target), nullptr, outline)) << variant;
        outline.reset();
        EXPECT_TRUE(font.loadGlyph(36, nullptr, outline)); // the rest of the font still loads
    }
}

// Two levels of 200 components each of an empty glyph: refused by the per-glyph component budget
// instead of being walked 40,000 times.
TEST(TrueTypeFile, ComponentCountIsBounded)
{
    REQUIRE_FONT(testfonts::kDejaVu);
    Sfnt s = dejaVu();
    std::vector<std::uint8_t>& glyf = *s.find("glyf");
    std::vector<std::uint8_t>& loca = *s.find("loca");
    // The extra 'loca' entry is taken off, so n is the glyph count and n - 1 the last glyph.
    const int n = int(loca.size() / 4) - 1;
    auto composite = [](int count, int component) {
        std::vector<std::uint8_t> r = {0xFF, 0xFF, 0, 0, 0, 0, 0, 10, 0, 10};
        for (int i = 0; i < count; ++i) {
            // Bit 0x0020 announces another component, so the last record leaves it out to end the
            // list.
            const std::uint16_t flags = i + 1 < count ? 0x0022 : 0x0002; // offsets, more components
            r.insert(r.end(), {std::uint8_t(flags >> 8), std::uint8_t(flags), std::uint8_t(component >> 8),
                               std::uint8_t(component), 0, 0});
        }
        return r;
    };
    const std::uint32_t start = testfonts::be32(&loca[4 * (n - 2)]);
    // Cuts off the data of the last two glyphs so that the new records take their place. Glyph n -
    // 2 keeps its start offset, which is why just entries n - 1 and n are rewritten below.
    glyf.resize(start);
    // Each record is 10 + 200 * 6 = 1,210 bytes. The outer one names glyph n - 1, which is the
    // inner one.
    const auto outer = composite(200, n - 1), inner = composite(200, 3); // glyph 3 is the empty space
    glyf.insert(glyf.end(), outer.begin(), outer.end());
    const std::uint32_t middle = std::uint32_t(glyf.size());
    glyf.insert(glyf.end(), inner.begin(), inner.end());
    auto setLong = [&](int g, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            loca[4 * g + i] = std::uint8_t(v >> (24 - 8 * i));
    };
    setLong(n - 1, middle);
    setLong(n, std::uint32_t(glyf.size()));
    const auto bytes = s.build();
    Font font;
    ASSERT_TRUE(opens(bytes, font));
    ContourList outline;
    // Shows that 200 components alone are within the budget, so the refusal below comes from the
    // nesting multiplying them.
    EXPECT_TRUE(font.loadGlyph(std::uint16_t(n - 1), nullptr, outline)); // 200 empty parts are fine
    outline.reset();
    EXPECT_FALSE(font.loadGlyph(std::uint16_t(n - 2), nullptr, outline));
}

// A simple glyph of 4,000 one-point contours: the outline keeps its first 72, and
// the element room made for them is theirs, not the whole record's.
TEST(TrueTypeFile, ContoursPastTheOutlineLimitTakeNoRoom)
{
    constexpr int kContours = 4000;
    std::vector<std::uint8_t> record = {std::uint8_t(kContours >> 8), std::uint8_t(kContours), 0, 0, 0, 0, 0, 0, 0, 0};
    // Contour c ends at point c, so each contour owns exactly one point.
    for (int c = 0; c < kContours; ++c)
        testfonts::put16(record, std::uint16_t(c));
    testfonts::put16(record, 0); // no instructions
    // 0x39 joins on-curve (0x01), repeat (0x08) and unchanged x and y (0x10, 0x20), and the next
    // byte is the number of repeats. 4,000 = 15 * 256 + 160, so fifteen pairs carry 255 and the
    // last 159. No coordinate bytes follow because no point moves.
    for (int left = kContours; left > 0; left -= 256) // on-curve, x and y repeated, for up to 256 points
        record.insert(record.end(), {0x39, std::uint8_t((left < 256 ? left : 256) - 1)});
    TrueTypeSource source;
    ContourList outline;
    ASSERT_EQ(source.decodeGlyph(1, record.data(), std::uint32_t(record.size()), nullptr, outline), 0);
    // The source still decodes all the points; the limit applies to the contours passed on to the
    // outline.
    EXPECT_EQ(source.pointCount(), kContours);
    ASSERT_EQ(outline.contourCount(), ContourList::kMaxContours);
    EXPECT_EQ(outline.totalElements(), 2 * ContourList::kMaxContours); // a move and the closing line each
    // 72 contours need 144 elements, whereas room for all 4,000 would be 8,000.
    EXPECT_LT(outline.store().capacity(), 1024);
}
