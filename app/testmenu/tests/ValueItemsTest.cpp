// The numeric items: digit editing with SET and CANCEL, the range toggles and the page base's adders.
#include "testmenu/OPM_Menu.h"
#include "testmenu/OPM_SetValueItem.h"

#include "PageFixture.h"
#include "TestConverter.h"

namespace {

// Drives the item through a real root and menu, so the button bits take the same path as in use.
// With three digits the cursor positions are 0 to 2 for the digits, 3 for SET and 4 for CANCEL.
TEST(SetValueItem, WorkedEditOfOneTwoThreeInZeroToTwoFifty)
{
    TestConverter conv;
    OpmTest root(nullptr);
    OpmMenu menu;
    app::OPM_SetValueItem item("V", 1);
    menu.addItem(&item);
    ASSERT_TRUE(item.setRange(0, 250));
    ASSERT_TRUE(item.setValue(123));
    root.addMenu(&menu);
    root.onTick(0);
    // The empty tick releases the button, so two presses of the same bit in a row arrive as two
    // separate presses.
    auto press = [&](std::uint32_t b) {
        root.onTick(b);
        root.onTick(0);
    };
    press(0x20);
    EXPECT_EQ(item.getValue(), L"123   SET CANCEL");
    EXPECT_EQ(item.getDigitCursor(), 4); // CANCEL
    press(0x10);
    EXPECT_EQ(item.getDigitCursor(), 0);
    press(0x20);
    EXPECT_EQ(item.getNumber(), 223);
    // Digit editing may leave the range: 323 is above 250 and is still shown as the number being
    // edited.
    press(0x20);
    EXPECT_EQ(item.getNumber(), 323);
    press(0x10);
    press(0x10);
    press(0x10); // skips SET while out of range
    EXPECT_EQ(item.getDigitCursor(), 4);
    // Moving backwards does stop on SET although the number is out of range. Deciding there ends
    // the edit, drops 323 and brings back 123, so the item does not count as changed.
    press(0x08);
    EXPECT_EQ(item.getDigitCursor(), 3);
    press(0x20);
    EXPECT_FALSE(item.isEditing());
    EXPECT_EQ(item.getNumber(), 123);
    EXPECT_FALSE(item.isChanged());
    EXPECT_EQ(item.getValue(), L"123");
}

TEST(SetValueItem, RangesDigitsAndWrapWithoutCarry)
{
    app::OPM_SetValueItem a("A", 1);
    EXPECT_EQ(a.getNumber(), 100);
    EXPECT_EQ(a.getDigits(), 3);
    EXPECT_TRUE(a.setRange(1, 9));
    EXPECT_EQ(a.getDigits(), 1);
    EXPECT_TRUE(a.setRange(0, 1000000000));
    EXPECT_EQ(a.getDigits(), 10);
    // A range with its minimum above its maximum is refused and the earlier one stays, hence still
    // ten digits.
    EXPECT_FALSE(a.setRange(5, 3));
    EXPECT_EQ(a.getDigits(), 10);
    app::OPM_SetValueItem b("B", 1);
    b.setRange(0, 9999);
    b.setValue(9999);
    b.onDecide(); // editing, on CANCEL
    b.cursorDown(); // first digit
    b.onDecide();
    // The leading 9 wraps to 0 without touching its neighbours: 9999 becomes 0999.
    EXPECT_EQ(b.getNumber(), 999);
    b.cursorUp(); // from the first digit to CANCEL
    EXPECT_EQ(b.getDigitCursor(), 5);
}

TEST(ToggleValueItem, RangeOfYears)
{
    TestConverter conv;
    app::OPM_ToggleValueItem t("Y", 1, 0, {});
    // Both ends belong to the range, so 2000 to 2099 gives 100 choices, and 2024 sits at index
    // 2024 - 2000 = 24.
    ASSERT_TRUE(t.setRange(2000, 2099));
    EXPECT_EQ(t.getChoices().size(), 100u);
    EXPECT_EQ(t.getChoices().back(), L"2099");
    EXPECT_TRUE(t.setValue(2024));
    EXPECT_EQ(t.getIndex(), 24);
    EXPECT_EQ(t.getValue(), 2024);
    EXPECT_FALSE(t.setValue(1999));
}

TEST(PageBase, BlanksKeepTheGuideOnItem33AndRemovalsCheckTheKind)
{
    TestConverter conv;
    TestCabinet cab("pagebase");
    app::OPM_Menu page(cab);
    page.addStringItem("S", L"s", L"1");
    page.addLinkItem("L", 1, nullptr);
    page.addCursorStringItem("C", L"c", L"2");
    // [title, S, L, C, EXIT] then 27 blanks, then the guide.
    page.addGuideItem("GUIDE ITEM", 104, 105, 0);
    EXPECT_EQ(page.findItem("GUIDE ITEM"), 32);
    EXPECT_EQ(page.findItem("EXIT"), 4);
    EXPECT_EQ(page.getStringItemCount(), 28);
    page.removeLinkItem("S"); // a text item: nothing happens
    EXPECT_EQ(page.findItem("S"), 1);
    page.removeLinkItem("L");
    // Removing L moves the guide from index 32 to 31; the one blank put in before it brings it
    // back to 32.
    page.insertBlankBeforeGuide("GUIDE ITEM");
    EXPECT_EQ(page.findItem("GUIDE ITEM"), 32);
    EXPECT_EQ(page.findLinkItem("L"), -1);

    OpmTest root(nullptr);
    root.addMenu(&page);
    root.onTick(0);
    EXPECT_EQ(page.getCursorIndex(), page.findItem("EXIT"));
    EXPECT_EQ(cab.guidePattern, 2u);
}

} // namespace
