// The drawing interface's geometry, column alignment and blink tags.
#include "testmenu/OpmDraw.h"

#include <gtest/gtest.h>

namespace {

TEST(OpmDraw, GridFillsTheSquareOfTheSmallerSide)
{
    OpmDraw d;
    // A count of 0 asks setOrientation() to fill in its own, 55 columns and 31 rows.
    d.setColumns(0);
    d.setRows(0);
    d.setOrientation(0, 1280, 1024);
    EXPECT_EQ(d.getColumns(), 55u);
    EXPECT_EQ(d.getRows(), 31u);
    EXPECT_EQ(d.getCellWidth(), 19u); // 18.6 to the nearest
    // 1024 / 31 is 33.03, so 33.
    EXPECT_EQ(d.getCellHeight(), 33u);
    // The square is 1024 wide and centred: (1280 - 1024) / 2 = 128.
    EXPECT_EQ(d.columnToX(0), 128u);
    EXPECT_EQ(d.rowToY(2), 66u);

    OpmDraw fresh;
    fresh.setOrientation(0, 1280, 1024); // counts of 1 stay: 55 and 31 only replace a 0
    EXPECT_EQ(fresh.getColumns(), 1u);
}

TEST(OpmDraw, RotationExchangesTheGetterAndCellSetterFields)
{
    OpmDraw d;
    d.setScreenSize(1280, 1024);
    d.setRotated(1);
    EXPECT_EQ(d.getWidth(), 1024u);
    EXPECT_EQ(d.getHeight(), 1280u);
    // While rotated the width setter writes the height field, so the 7 turns up as the cell height
    // once rotation is off.
    d.setCellWidth(7);
    d.setRotated(0);
    EXPECT_EQ(d.getCellHeight(), 7u);
}

TEST(OpmDraw, AlignTextInColumns)
{
    OpmDraw d;
    d.setColumns(128);
    // Mode 2 aligns to the right and treats column 10 as a margin: 128 - 10 - 8 = 110.
    EXPECT_EQ(d.alignText(OpmPosition(10, 3), std::wstring(L"12345678"), 2), OpmPosition(110, 3));
    // Mode 1 centres over all the columns and ignores the given one: (128 - 8) / 2 = 60.
    EXPECT_EQ(d.alignText(OpmPosition(10, 3), std::wstring(L"12345678"), 1), OpmPosition(60, 3));
    EXPECT_EQ(d.alignText(OpmPosition(10, 3), std::string("12345678"), 0), OpmPosition(10, 3));
}

TEST(OpmDraw, TextStringTagsBlinkInPairs)
{
    OpmDraw d;
    // With blink on, text between two tags becomes as many spaces, so the rest keeps its place. A
    // tag without a partner is removed and its text stays.
    struct { const wchar_t* source; std::uint32_t blink; const wchar_t* expected; } cases[] = {
        {L"AtBCtD", 0, L"ABCD"}, {L"AtBCtD", 1, L"A  D"}, {L"AtB", 0, L"AB"}, {L"AtB", 1, L"AB"},
    };
    for (auto c : cases) {
        d.setBlink(c.blink);
        std::wstring out;
        d.getTextString(&out, c.source, L"t", L"");
        EXPECT_EQ(out, c.expected) << c.blink;
    }
    // The narrow overload with a tag of several characters, replaced as a whole.
    std::string mb;
    d.setBlink(0);
    d.getTextString(&mb, "x<b>y", "<b>", "[");
    EXPECT_EQ(mb, "x[y");
}

} // namespace
