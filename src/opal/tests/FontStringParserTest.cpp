// Marked-up strings: items, state sequences, variables and the bounded variable format.
#include <gtest/gtest.h>

#include "opal/FontStringParser.h"

#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <vector>

using namespace opal;

namespace {

// Widens byte by byte and decodes nothing, so it suits ASCII only: a UTF-8 letter of two bytes
// would become two units. Other characters are written as $U marks.
std::vector<std::uint16_t> units(const std::string& s)
{
    std::vector<std::uint16_t> u(s.begin(), s.end());
    return u;
}

// A colour item points into its parser; the parsed items keep a copy of each colour list,
// since the parser is gone when they are read.
struct Parsed : std::vector<TextItem> {
    // A deque, because emplace_back() leaves earlier elements where they are; in a vector, growth
    // would move the lists and leave the items' colour pointers dangling. Copying a Parsed would
    // still leave the copy's items pointing into the source.
    std::deque<std::array<ore::Color32, 4>> colourLists;
};

// One line per item: "c<code>" character, "n" line break, "k" colour, "s<name>" sprite, "g<name>" gaiji.
Parsed parse(const std::string& text, const VariableEntry* vars = nullptr, int nvars = 0, GlyphAttr attr = {})
{
    // The setup holds plain pointers to u and attr, so both stay in scope until the last next()
    // call.
    auto u = units(text);
    ParserSetup s;
    s.codes = u.data();
    s.count = std::int32_t(u.size());
    s.attr = &attr;
    s.variables = vars;
    s.variableCount = nvars;
    FontStringParser p;
    p.setup(s);
    Parsed out;
    TextItem item;
    while (p.next(item)) {
        out.push_back(item);
        if (item.kind == kItemColor && item.colors != nullptr) {
            auto& copy = out.colourLists.emplace_back();
            std::copy(item.colors, item.colors + 4, copy.begin());
            out.back().colors = copy.data();
        }
        // The same item goes into each call. Clearing the kind makes a call that returns true
        // without setting one show up as '?' in shape() instead of repeating the previous item.
        item.kind = kItemNone;
    }
    return out;
}

// Gives one symbol per item, so a test compares order and kind in a single string. Codes are cut
// to their low byte: 0x3042 appears as 0x42, which is what the $U case expects.
std::string shape(const std::vector<TextItem>& items)
{
    std::string s;
    for (const auto& i : items) {
        switch (i.kind) {
        case kItemChar: s += char(i.attr.nCode); break;
        case kItemLineBreak: s += '|'; break;
        case kItemColor: s += '#'; break;
        case kItemSprite: s += '@'; break;
        case kItemGaiji: s += '&'; break;
        default: s += '?';
        }
    }
    return s;
}

// Skips every item that is not a character, so breaks, colours and sprites leave no trace in the
// result.
std::string chars(const std::vector<TextItem>& items)
{
    std::string s;
    for (const auto& i : items)
        if (i.kind == kItemChar)
            s += char(i.attr.nCode);
    return s;
}

} // namespace

TEST(FontStringParser, ItemShapes)
{
    // Three outcomes for incomplete marks: an unknown letter stays as text ("$Q"), a colour
    // without argument still gives an item ("$Cx"), and a sprite or gaiji without a name
    // disappears ("$Ex", "$Ga"). A lone '$' at the end is dropped, and CR LF counts as one break.
    const struct {
        const char* text;
        const char* items;
    } cases[] = {
        {"$$", "$"},           {"$Q", "$Q"},       {"ab$", "ab"},       {"AB\r\nC", "AB|C"},
        {"A\rB", "A|B"},       {"A\nB", "A|B"},    {"$C[FF0000FF]x", "#x"}, {"$Cx", "#x"},
        {"a$Nb", "a|b"},       {"$U[3042]", "\x42"}, {"$E[star:2.0]a", "@a"}, {"$Ga", "a"},
        {"$G[heart]a", "&a"},  {"$Ex", "x"},
        // A letter that reads no argument leaves its '[' in the text.
        {"$Q[x", "$Q[x"},      {"$N[x", "|[x"},    {"$S[x", "[x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shape(parse(c.text)), c.items) << c.text;
}

TEST(FontStringParser, ZeroCodeEndsTheTextBeforeItsCount)
{
    std::vector<std::uint16_t> u = {'a', 0, 'b'};
    ParserSetup s;
    s.codes = u.data();
    s.count = 3;
    FontStringParser p(s);
    TextItem item;
    ASSERT_TRUE(p.next(item));
    EXPECT_FALSE(p.next(item));
    // Asked again after the end, the parser still answers false and does not step over the zero to
    // reach 'b'.
    EXPECT_FALSE(p.next(item));
}

TEST(FontStringParser, StateSequences)
{
    auto items = parse("$P[24]a$Pb");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].attr.nWidth, 24);
    EXPECT_EQ(items[0].attr.nHeight, 24);
    EXPECT_EQ(items[1].attr.nWidth, 32);

    items = parse("$B[3]a$Bb");
    EXPECT_TRUE(items[0].attr.nFlags & kGlyphBold);
    EXPECT_EQ(items[0].attr.nBoldLevel, 3);
    EXPECT_FALSE(items[1].attr.nFlags & kGlyphBold);

    GlyphAttr defaults;
    defaults.nItalicLevel = 1;
    // These marks change state without producing items, so the index equals the letter's place:
    // items[3] is 'd', items[10] is 'k'. A mark with an argument sets a value, and the bare mark
    // undoes it. The default italic level of 1 differs from the 2 set here, so the return at 'e'
    // can be seen.
    items = parse("$T[5]a$T[1:7]b$Tc$I[2]d$Ie$F[3]f$Fg$M[4]h$Mi$O[3:F0F0]j$Sk", nullptr, 0, defaults);
    ASSERT_EQ(chars(items), "abcdefghijk");
    EXPECT_EQ(items[0].offsetX, 5);
    EXPECT_EQ(items[0].offsetY, 0);
    EXPECT_EQ(items[1].offsetY, 7);
    EXPECT_EQ(items[2].offsetX, 0);
    EXPECT_EQ(items[3].attr.nItalicLevel, 2);
    EXPECT_TRUE(items[3].attr.nFlags & kGlyphItalic);
    EXPECT_EQ(items[4].attr.nItalicLevel, 1);
    EXPECT_FALSE(items[4].attr.nFlags & kGlyphItalic);
    EXPECT_EQ(items[5].slot, 3u);
    EXPECT_EQ(items[6].slot, 0u);
    EXPECT_EQ(items[7].charSpacing, 4);
    EXPECT_EQ(items[8].charSpacing, 0);
    EXPECT_EQ(items[9].attr.nEdgeWidth, 3);
    EXPECT_EQ(items[9].attr.nEdgeColor, 0xF0F0);
    EXPECT_TRUE(items[10].attr.nFlags & kGlyphShadow);
}

TEST(FontStringParser, ColourListsFillTheCorners)
{
    // A missing corner takes the first colour, but the count matters too. With two colours the
    // second is ignored; with three the second reaches corner 1 and the third is dropped, so 10,
    // 20, 30 gives 10, 20, 10, 10. Only four colours fill each corner separately.
    const struct {
        const char* text;
        std::uint8_t red[4];
    } cases[] = {
        {"$C[10000000]", {0x10, 0x10, 0x10, 0x10}},
        {"$C[10000000:20000000]", {0x10, 0x10, 0x10, 0x10}},
        {"$C[10000000:20000000:30000000]", {0x10, 0x20, 0x10, 0x10}},
        {"$C[10000000:20000000:30000000:40000000]", {0x10, 0x20, 0x30, 0x40}},
    };
    for (const auto& c : cases) {
        auto items = parse(c.text);
        ASSERT_EQ(items.size(), 1u) << c.text;
        ASSERT_EQ(items[0].kind, kItemColor);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(items[0].colors[i].r, c.red[i]) << c.text << " corner " << i;
    }
    auto red = parse("$C[FF0000FF]x");
    // The eight hex digits run red, green, blue, alpha.
    EXPECT_EQ(red[0].colors[0], ore::Color32(255, 0, 0, 255));
}

TEST(FontStringParser, SpriteScalesStayOnTheItem)
{
    auto u = units("$E[star:2.0]a");
    ParserSetup s;
    s.codes = u.data();
    s.count = std::int32_t(u.size());
    FontStringParser p(s);
    TextItem item;
    ASSERT_TRUE(p.next(item));
    EXPECT_EQ(item.kind, kItemSprite);
    EXPECT_STREQ(item.name, "star");
    EXPECT_FLOAT_EQ(item.spriteScaleX, 2.0f);
    EXPECT_FLOAT_EQ(item.spriteScaleY, 1.0f);
    ASSERT_TRUE(p.next(item));
    EXPECT_EQ(item.kind, kItemChar);
    // The character item still shows the sprite's scale because next() did not reset it in the
    // reused item. Scales therefore mean something only when the kind is a sprite.
    EXPECT_FLOAT_EQ(item.spriteScaleX, 2.0f);
}

TEST(FontStringParser, VariablesAreFormattedAndPostProcessed)
{
    VariableEntry v;
    // The C++ type of the argument picks the value member, while the tag is stored as given, so
    // the two must agree: a float entry needs 3.0f, since a plain 3 would be written to value.i.
    auto var = [&](std::uint32_t type, auto value) {
        VariableEntry e;
        e.type = type;
        if constexpr (std::is_same_v<decltype(value), float>)
            e.value.f = value;
        else if constexpr (std::is_same_v<decltype(value), const char*>)
            e.value.s = value;
        else
            e.value.i = std::int32_t(value);
        return e;
    };
    // A mark reads index, printf-style format, then a post-processing letter. C groups digits
    // without counting the sign, so -123 gets no comma. F turns "0.5" into ".5", and G trims 3.0
    // to "3". Width 1024 is already too much, as the terminating zero needs a byte as well.
    const struct {
        VariableEntry entry;
        const char* text;
        const char* shown;
    } cases[] = {
        {var(kTYPE_SIGNED_INTEGER, 1234567), "$[0::C]", "1,234,567"},
        {var(kTYPE_SIGNED_INTEGER, -1234), "$[0::C]", "-1,234"},
        {var(kTYPE_SIGNED_INTEGER, -123), "$[0::C]", "-123"},
        {var(kTYPE_SIGNED_INTEGER, 1234567), "$[0:8]", " 1234567"},
        {var(kTYPE_FLOAT, 0.5f), "$[0:.1:F]", ".5"},
        {var(kTYPE_FLOAT, 3.0f), "$[0::G]", "3"},
        {var(kTYPE_UNSIGNED_INTEGER, 7), "<$[0:03]>", "<007>"},
        {var(kTYPE_STRING, "abc"), "$[0::U]", "ABC"},
        {var(kTYPE_STRING, "ABC"), "$[0::L]", "abc"},
        // Refused: the format may hold only flags, width and one precision.
        {var(kTYPE_STRING, "abc"), "x$[0:n]y", "xy"},
        {var(kTYPE_SIGNED_INTEGER, 5), "x$[0:*]y", "xy"},
        {var(kTYPE_SIGNED_INTEGER, 5), "x$[0:1.2.3]y", "xy"},
        {var(kTYPE_SIGNED_INTEGER, 5), "x$[0:%s%s]y", "xy"},
        {var(kTYPE_SIGNED_INTEGER, 5), "x$[0::Q]y", "xy"},
        {var(kTYPE_SIGNED_INTEGER, 5), "x$[1]y", "xy"},
        // Output that would not fit the 1024-byte buffer is refused, not cut.
        {var(kTYPE_SIGNED_INTEGER, 5), "x$[0:2000]y", "xy"},
        // ... and refused before printf is asked to build it (a precision of 444 million took
        // that many bytes of memory first).
        {var(kTYPE_FLOAT, 0.5f), "x$[0:.444444441:F]y", "xy"},
        {var(kTYPE_SIGNED_INTEGER, 5), "x$[0:00001024]y", "xy"},
    };
    for (const auto& c : cases) {
        v = c.entry;
        // A refused variable inserts nothing, yet the text around it must survive, hence "xy".
        EXPECT_EQ(chars(parse(c.text, &v, 1)), c.shown) << c.text;
    }
    // Full-width digits.
    v = var(kTYPE_SIGNED_INTEGER, 12);
    auto items = parse("$[0::Z]", &v, 1);
    ASSERT_EQ(items.size(), 2u);
    // Checked by code because chars() would cut it to one byte. '1' is 0x31, and adding 0xFEE0
    // gives the full-width 0xFF11.
    EXPECT_EQ(items[0].attr.nCode, 0xFF11);
    EXPECT_EQ(items[1].attr.nCode, 0xFF12);
    // No table: every variable fails and the text goes on.
    EXPECT_EQ(chars(parse("a$[0]b")), "ab");
}

TEST(FontStringParser, VariableInsideAnInsertedVariableIsRefused)
{
    VariableEntry v[2];
    v[0].type = kTYPE_STRING;
    v[0].value.s = "p$[1]q";
    v[1].type = kTYPE_STRING;
    v[1].value.s = "zz";
    // The inner mark disappears: neither "zz" nor the literal "$[1]" is shown. Refusing it also
    // means a string that names its own index cannot expand without end.
    EXPECT_EQ(chars(parse("<$[0]>", v, 2)), "<pq>");
}
