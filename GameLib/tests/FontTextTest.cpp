// Game text: every markup command, the entry limit, centring, table variables and the text handle's width.
#include <gtest/gtest.h>

#include "GameLib/FontStringParser.h"
#include "GameLib/FontText.h"
#include "GameLib/FontTextHandle.h"
#include "basalt/LogCapture.h"
#include "jasper/resource/Texture.h"
#include "opal/FontDriver.h"
#include "opal/FontGlyph.h"
#include "opal/FontManager.h"
#include "opal/FontResource.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// Glyphs of known advance on one texture: 'A' 10, 'B' 12, ' ' 8 without image, others 9; '#' has none.
class FakeResource : public opal::FontResource {
public:
    // The same type name as FakeDriver's; keep the two equal so that resource and driver stay of
    // one type.
    const char* getTypeName() const override { return "TST"; }
};
class FakeDriver : public opal::FontDriver {
public:
    // The driver holds the texture from its creation and releases it in its destructor, so glyphs
    // must not be used once the manager has destroyed the driver.
    FakeDriver() : texture(jasper::resource::Texture::create()) {}
    ~FakeDriver() override { texture->release(); }
    const char* getTypeName() const override { return "TST"; }
    const opal::FontGlyph* getGlyph(opal::FontResource* resource, const opal::GlyphAttr& a) override
    {
        // This returns before the request is recorded, so asked lists just the requests that were
        // answered.
        if (a.nCode == '#')
            return nullptr;
        asked.push_back(a);
        // Map nodes do not move when others are added, so the pointers returned earlier stay valid
        // while the driver lives.
        opal::FontGlyph& g = glyphs[a.nCode];
        g.pResource = resource;
        g.nCode = a.nCode;
        g.nMargin = 2;
        g.nCellHeight = 20;
        // The advance depends on the character and not on the requested size, so the widths
        // expected in the tests hold for every font size.
        g.nAdvanceX = a.nCode == 'A' ? 10 : a.nCode == 'B' ? 12 : a.nCode == ' ' ? 8 : 9;
        // A space has no texture and no area but still advances by 8, so it takes up room in a
        // line without anything to draw.
        g.pTexture = a.nCode == ' ' ? nullptr : texture;
        g.nWidth = a.nCode == ' ' ? 0 : 6;
        g.nHeight = a.nCode == ' ' ? 0 : 8;
        return &g;
    }
    std::uint32_t getTextureCount(const opal::FontResource* r) const override { return r ? 1 : 0; }
    jasper::resource::Texture* getTexture(const opal::FontResource*, std::uint32_t i) const override
    {
        return i == 0 ? texture : nullptr;
    }
    jasper::resource::Texture* texture;
    std::map<std::uint16_t, opal::FontGlyph> glyphs;
    std::vector<opal::GlyphAttr> asked; // every request, in order
};

class GameFontTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One slot is enough, as every text in these tests uses slot 0.
        ASSERT_TRUE(opal::FontManager::create(1, 5)); // Shift-JIS: ASCII passes as itself
        manager = opal::FontManager::getInstance();
        driver = new FakeDriver;
        // From here on the manager owns the driver; the member is kept to read its records and
        // must not be deleted by the fixture.
        ASSERT_TRUE(manager->registerDriver(driver));
        ASSERT_TRUE(manager->openSlot(0, &resource));
        // FontText is given the parser as an argument, but FontTextHandle's print takes none and
        // relies on this global one.
        glb::setFontStringParser(&parser);
    }
    void TearDown() override
    {
        // The global pointer is cleared while the parser member still exists. The manager is
        // destroyed next, before the resource member that its slot refers to.
        glb::setFontStringParser(nullptr);
        opal::FontManager::destroy();
    }
    // The entries as text: characters as themselves, line ends '|', the text end '.'.
    static std::string shape(const glb::FontText& t)
    {
        std::string s;
        for (std::uint32_t i = 0; i < t.entryCount(); ++i) {
            const auto& e = t.entry(i);
            // The cast keeps one byte of the code, which is enough because the texts that reach
            // this helper yield ASCII characters.
            s += e.kind == glb::FontText::kLineEnd ? '|' : e.kind == glb::FontText::kTextEnd ? '.' : char(e.code);
        }
        return s;
    }
    opal::FontManager* manager = nullptr;
    FakeDriver* driver = nullptr; // the manager owns it
    FakeResource resource;
    glb::FontStringParser parser;
};

TEST_F(GameFontTextTest, CommandsYieldTheirEntries)
{
    struct Case {
        const char* text;
        const char* entries;
        std::size_t lines;
    };
    // Each result ends in "|." because the last line is closed even without a line break, so the
    // empty text still has one line. "\r\n" counts as one break. $U takes a hexadecimal code: 42
    // is 'B' and 61 is 'a'. The literal with \x1a is split because the compiler would otherwise
    // read "cd" as further hex digits.
    const Case cases[] = {
        {"ab$Nc", "ab|c|.", 2},
        {"ab$$c", "ab$c|.", 1},
        {"a$Qb", "a$Qb|.", 1},      // not a command: the escape stands for itself
        {"a\r\nb\rc\nd", "a|b|c|d|.", 4},
        {"a$U[42]$u[61]", "aBa|.", 1},
        {"$xa$P[20]b$P$Y[9]c", "abc|.", 1}, // lower case is the same command; state-only commands vanish
        {"a$A$S$I[2]$B[1]$O[3:FF00FFFF]$F$T[1:2]$M[3]b$I$Mc", "abc|.", 1},
        {"a$Z$Wb$L[4]c", "abc|.", 1},
        {"a#b", "ab|.", 1},         // no glyph: skipped
        {"ab\x1a" "cd", "ab|.", 1}, // 26 ends the text
        {"", "|.", 1},
    };
    for (const Case& c : cases) {
        glb::FontText text(0, 0, 64, false);
        text.setText(c.text, parser);
        EXPECT_EQ(shape(text), c.entries) << c.text;
        EXPECT_EQ(text.lines().size(), c.lines) << c.text;
    }
}

TEST_F(GameFontTextTest, AttributeCommandsReachTheGlyphRequests)
{
    glb::FontText text(0, 0, 64, false);
    text.setText("$A$B[3]$I[2]$O[4:FF00FF80]$Sa$P[20]b$X[7]$Y[9]c", parser);
    const opal::GlyphAttr base = text.getAttr();
    // Entry 0 is 'a', since the commands before it make no entries. $P, $X and $Y come after it
    // and do not affect it.
    const auto& a = text.entry(0);
    // Bit 0 is compared as flipped against the default and the other four as set, so the check
    // does not depend on the default state of bit 0.
    EXPECT_EQ(a.flags, (base.nFlags ^ 0x1u) | 0x2u | 0x4u | 0x8u | 0x40000u);
    EXPECT_EQ(glb::FontStringParser::toColor4444(ore::Color32(0xFF, 0x00, 0xFF, 0x80)), 0x8F0F);
    // Each component keeps its upper four bits, and alpha goes to the top: 12, 34, 56, 78 become
    // 1, 3, 5, 7, packed as 7135.
    EXPECT_EQ(glb::FontStringParser::toColor4444(ore::Color32(0x12, 0x34, 0x56, 0x78)), 0x7135);
}

TEST_F(GameFontTextTest, ColourCommandsSetCorners)
{
    const ore::Color32 red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255), white(255, 255, 255, 255);
    struct Case {
        const char* text;
        ore::Color32 corners[4];
    };
    // One colour fills all four corners and four colours go to them in order. With two, the second
    // is ignored. With three, the second reaches corner 1, the third is ignored and the rest take
    // the first. $C without an argument goes back to white.
    const Case cases[] = {
        {"$C[FF0000FF]x", {red, red, red, red}},
        {"$C[FF0000FF:00FF00FF:0000FFFF:FFFFFFFF]x", {red, green, blue, white}},
        {"$C[FF0000FF:00FF00FF]x", {red, red, red, red}},
        {"$C[FF0000FF:00FF00FF:0000FFFF]x", {red, green, red, red}},
        {"$C[FF0000FF]$Cx", {white, white, white, white}},
    };
    for (const Case& c : cases) {
        glb::FontText text(0, 0, 64, false);
        text.setText(c.text, parser);
        ASSERT_EQ(shape(text), "x|.") << c.text;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(text.entry(0).colors[i].toPacked(), c.corners[i].toPacked()) << c.text << " corner " << i;
    }
}

TEST_F(GameFontTextTest, CentringPlacesLinesAroundTheOrigin)
{
    // Extents: 2 x (10 + 37) + 6 = 100 and 2 x (10 + 17) + 6 = 60.
    glb::FontText text(0, 0, 64, false);
    // $M widens each step from 10 to 47. For centring, the last glyph counts with its drawn width
    // of 6 and not with its step, so the line measures 47 + 47 + 6 = 100 and starts at -50.
    text.setText("$Z$M[37]AAA$N$M[17]AAA", parser);
    ASSERT_EQ(text.lines().size(), 2u);
    EXPECT_FLOAT_EQ(text.entry(0).x, -50.0f);
    // Entries 0 to 2 are the first three letters and entry 3 is their line end, so the second line
    // starts at entry 4.
    EXPECT_FLOAT_EQ(text.entry(4).x, -30.0f);
    // Unlike the extent used for centring, this width adds up full steps, including the last: 141
    // and not 100.
    EXPECT_FLOAT_EQ(text.getFirstLineWidth(), 3 * 47.0f);

    // Vertical: two lines of 12 px, no spacing: trunc(-12 / 2 + 12 x 0.75) = 3.
    glb::FontText tall(0, 0, 64, false);
    tall.setText("$WA$NA", parser);
    EXPECT_FLOAT_EQ(tall.verticalOffset(), 3.0f);
    // The vertical offset is kept apart from the entries: the second line still lies one line
    // height, 12, below the first.
    EXPECT_FLOAT_EQ(tall.entry(2).y, 12.0f);

    glb::FontText plain(0, 0, 64, false);
    plain.setText("A$L[5]$NA", parser);
    EXPECT_FLOAT_EQ(plain.entry(0).x, 0.0f);
    EXPECT_FLOAT_EQ(plain.entry(2).y, 17.0f); // spacing 5 + height 12
}

TEST_F(GameFontTextTest, EntriesStayWithinTheCapacity)
{
    struct Case {
        const char* text;
        const char* report;
    };
    // The capacity is 8. Twelve letters are too many by themselves. Seven letters fit, but with
    // the line end and the text end they need 9. The third text needs 1 letter, 6 breaks and the
    // two closing entries, again 9. Each case runs into a different check, as the three reports
    // show.
    const Case cases[] = {
        {"AAAAAAAAAAAA", "nLen < (s32)_nMaxChar"},
        {"AAAAAAA", "g && n < _nMaxChar"},
        {"A\n\n\n\n\n\n", "n < _nMaxChar"},
    };
    for (const Case& c : cases) {
        oreUtil::LogCapture log;
        glb::FontText text(0, 0, 8, false);
        text.setText(c.text, parser);
        EXPECT_TRUE(log.logger.saw(c.report)) << c.text;
        // The checks below index back from the count, so a count beyond the capacity has to stop
        // the test here.
        ASSERT_LE(text.entryCount(), 8u) << c.text;
        // Whatever is cut, the last two entries remain a line end and a text end, so code that
        // walks the entries can rely on finding the terminator. With 8 entries, 6 are left for the
        // text.
        EXPECT_EQ(text.entry(text.entryCount() - 1).kind, glb::FontText::kTextEnd) << c.text;
        EXPECT_EQ(text.entry(text.entryCount() - 2).kind, glb::FontText::kLineEnd) << c.text;
        EXPECT_EQ(text.entry(0).code, std::uint32_t('A')) << c.text; // the first characters are kept
    }
}

TEST_F(GameFontTextTest, MissingGlyphIsReportedWithSlotAndCode)
{
    oreUtil::LogCapture log;
    glb::FontText text(0, 0, 64, false);
    EXPECT_EQ(text.setText("A#", parser), 1);
    // The code is printed in hexadecimal: '#' is 0x23.
    EXPECT_TRUE(log.logger.saw("Not found glyph. SlotID: 0, Code: 23")) << log.logger.messages.size();
    EXPECT_TRUE(log.logger.saw("GameLib\\src\\Graphic\\internal\\FontText"));
}

TEST_F(GameFontTextTest, TableVariablesTakeOneConversionOfTheirType)
{
    opal::VariableEntry vars[4];
    vars[0].type = opal::kTYPE_SIGNED_INTEGER;
    vars[0].value.i = 42;
    vars[1].type = opal::kTYPE_STRING;
    vars[1].value.s = "xy";
    vars[2].type = opal::kTYPE_FLOAT;
    vars[2].value.f = 1.5f;
    // This string looks like an embed of variable 0. If inserted text were expanded again, the
    // result would be 42; the test expects nothing and a report.
    vars[3].type = opal::kTYPE_STRING;
    vars[3].value.s = "$[0:d:]";
    struct Case {
        const char* text;
        const char* entries;
        const char* report; // null: none
    };
    // The first field is the index into vars and the second a printf conversion without its
    // percent sign, so 05d turns 42 into 00042. The conversion must match the type: s on an
    // integer would treat 42 as an address, a second conversion would read an argument that was
    // not passed, and n would write to memory. A rejected embed inserts nothing and the text
    // around it stays.
    const Case cases[] = {
        {"$[0:05d:]", "00042|.", nullptr},
        {"<$[1:s:]>", "<xy>|.", nullptr},
        {"$[2:.1f:]", "1.5|.", nullptr},
        {"a$[0:s:]b", "ab|.", "EXP  : br"},     // a string conversion on a number
        {"a$[0:d%s:]b", "ab|.", "EXP  : br"},   // a second conversion
        {"a$[0:n:]b", "ab|.", "EXP  : br"},
        {"a$[0:5.5.1d:]b", "ab|.", "EXP  : br"},
        {"a$[9:d:]b", "ab|.", "EXP  : br"},     // no such variable
        {"$[3:s:]", "|.", "_nEmbedCount <= 0"}, // an inserted text inserts nothing itself
    };
    for (const Case& c : cases) {
        oreUtil::LogCapture log;
        glb::FontText text(0, 0, 64, false);
        // The text refers to the table by pointer, so vars is declared outside the loop and
        // outlives it. Both fields are set before setText, which is where the embeds are expanded;
        // the count is what makes index 9 invalid.
        text._pVariables = vars;
        text._nVariables = 4;
        text.setText(c.text, parser);
        EXPECT_EQ(shape(text), c.entries) << c.text;
        if (c.report != nullptr)
            EXPECT_TRUE(log.logger.saw(c.report)) << c.text;
        else
            EXPECT_TRUE(log.logger.messages.empty()) << c.text;
    }
}

TEST_F(GameFontTextTest, HandleWidthIsTheFirstLine)
{
    glb::FontTextHandle handle(0, glb::FontTextHandle::kGameCapacity);
    EXPECT_FLOAT_EQ(handle.getWidth(), 0.0f);
    handle.print(0, 0, "AB$NAAAA");
    // "AB" gives 10 + 12 = 22; the longer second line, 40 wide, does not count.
    EXPECT_FLOAT_EQ(handle.getWidth(), 22.0f);
    handle.printf(0, 0, "%s%d", "B", 7);
    // The new print replaces the old text: "B7" gives 12 + 9 = 21.
    EXPECT_FLOAT_EQ(handle.getWidth(), 21.0f);
}

TEST_F(GameFontTextTest, APreparedTextAsksForEveryGlyphItsPrintAsksFor)
{
    // What a back-end caches is keyed by the whole request: a print after the preparation must
    // ask for nothing the preparation did not, size, style and edge alike.
    const auto same = [](const opal::GlyphAttr& a, const opal::GlyphAttr& b) {
        // Compares the fields one by one; a field added to the request has to be added here too,
        // or a difference in it would go unnoticed.
        return a.nCode == b.nCode && a.nWidth == b.nWidth && a.nHeight == b.nHeight && a.nEdgeColor == b.nEdgeColor &&
               a.nFlags == b.nFlags && a.nBoldLevel == b.nBoldLevel && a.nEdgeWidth == b.nEdgeWidth &&
               a.nItalicLevel == b.nItalicLevel;
    };
    glb::FontTextHandle handle(0, glb::FontTextHandle::kGameCapacity);
    // Width and height differ so that swapping them would be caught.
    handle.setFontSize(18, 14);
    handle.prepare("AB9 ");
    // A copy, because the driver's list is cleared before the print.
    const std::vector<opal::GlyphAttr> prepared = driver->asked;
    ASSERT_EQ(prepared.size(), 4u);
    driver->asked.clear();
    handle.print(10, 20, "9 BA");
    // Without this check the loop below would pass even if print asked for no glyph at all.
    ASSERT_FALSE(driver->asked.empty());
    for (const opal::GlyphAttr& a : driver->asked) {
        // The test is for a subset: the print uses the same characters in another order and may
        // ask in any order or more than once, as long as each request was prepared.
        EXPECT_TRUE(std::any_of(prepared.begin(), prepared.end(), [&](const opal::GlyphAttr& p) { return same(a, p); }))
            << "code " << a.nCode << " at " << a.nWidth << " x " << a.nHeight;
        EXPECT_EQ(a.nWidth, 18);
        EXPECT_EQ(a.nHeight, 14);
    }
    EXPECT_EQ(handle.getWidth(), 9.0f + 8.0f + 12.0f + 10.0f); // printed as before
}

} // namespace
