// Cursor arithmetic, item input handling and the rows items draw, through the recording backend.
#include "testmenu/OpmBookkeepingMenu.h"
#include "testmenu/OpmDrawRecording.h"
#include "testmenu/OpmError.h"
#include "testmenu/OpmItem.h"
#include "testmenu/OpmMenu.h"
#include "testmenu/OpmStringItem.h"

#include "TestConverter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Shared menu for the cursor tests. Title is item 0, A 1, B 2, C 3 and EXIT 4; without C, EXIT
// moves up to 3. The menu hands back these same objects by address, so the items have to live as
// long as the menu is used.
struct Page {
    OpmTitleItem title{"TITLE", std::wstring(L"T")};
    OpmCursorItem a{"A", std::wstring(L"A")}, b{"B", std::wstring(L"B")}, c{"C", std::wstring(L"C")};
    OpmExitItem exit{"EXIT", 103};
    OpmMenu menu;
    explicit Page(bool withC = true)
    {
        menu.addItem(&title);
        menu.addItem(&a);
        menu.addItem(&b);
        if (withC)
            menu.addItem(&c);
        menu.addItem(&exit);
    }
};

TEST(OpmMenu, SetCursorIndexCountsSelectableItems)
{
    Page p(false); // [title, A, B, EXIT]
    // n counts only A, B and EXIT, while the result is an index into all items. It wraps both ways
    // over three entries: -1 is the last, EXIT at 3; 4 becomes 1, B at 2; -3 becomes 0, A at 1.
    struct { std::int32_t n, index; } cases[] = {{-1, 3}, {0, 1}, {4, 2}, {1, 2}, {-3, 1}};
    for (auto c : cases)
        EXPECT_EQ(p.menu.setCursorIndex(c.n), c.index) << c.n;
}

TEST(OpmMenu, MoveCursorWrapsAndSkipsDisabledItems)
{
    Page p; // [title, A, B, C, EXIT]
    p.menu.setCursorIndex(-1);
    EXPECT_EQ(p.menu.moveCursor(1), 1);  // EXIT -> A (wrap)
    EXPECT_EQ(p.menu.moveCursor(-1), 4); // A -> EXIT
    p.menu.setCursorIndex(0);            // on A
    p.a.setDisabled(1);                  // the cursor stays on it
    EXPECT_EQ(p.menu.getCursorIndex(), 1);
    // With A disabled, B holds the first selectable place, the one A had. One step on from that
    // place is C, so B is passed over.
    EXPECT_EQ(p.menu.moveCursor(1), 3);  // second selectable after A: C
    // From a disabled item, previous goes to the selectable item before it.
    OpmMenu m;
    OpmCursorItem x{"X", std::wstring(L"X")}, y{"Y", std::wstring(L"Y")}, z{"Z", std::wstring(L"Z")};
    m.addItem(&x);
    m.addItem(&y);
    m.addItem(&z);
    m.setCursorIndex(1);
    y.setDisabled(1);
    EXPECT_EQ(m.moveCursor(-1), 0);
}

TEST(OpmMenu, RemoveItemKeepsOrClearsTheCursor)
{
    Page p;
    p.menu.setCursorIndex(1); // on A
    p.menu.removeItem(1);     // A leaves: the cursor's index names B now
    EXPECT_EQ(p.menu.getCursorIndex(), 1);
    EXPECT_EQ(p.menu.getItem(1), &p.b);
    // The menu is now [title, B, C, EXIT], so EXIT has index 3.
    p.menu.setCursorIndex(-1); // EXIT, the last item
    // 99 is past the end of the four items, yet the call still unsets the cursor.
    p.menu.removeItem(99);
    EXPECT_EQ(p.menu.getCursorIndex(), -1);
    EXPECT_EQ(p.a.getMenu(), &p.menu); // a removed item keeps its menu field
}

// A plain OpmItem is not selectable, so entering the menu finds no line for the cursor and the
// index stays -1.
TEST(OpmMenu, NoSelectableItemKeepsTheCursorUnset)
{
    OpmMenu m;
    OpmItem plain("P", std::wstring(L"P"));
    m.addItem(&plain);
    m.onEnter();
    EXPECT_EQ(m.getCursorIndex(), -1);
}

TEST(OpmMenu, NextPreviousAndDecideThroughTheRoot)
{
    TestConverter conv;
    Page p;
    OpmTest root(nullptr);
    root.addMenu(&p.menu);
    // This tick puts the menu on the stack and enters it. It is also needed for the buttons: the
    // root's first tick yields no new press.
    EXPECT_EQ(root.onTick(0), 1);
    EXPECT_EQ(p.menu.getCursorIndex(), 4); // EXIT after entering
    root.onTick(0x10);                     // next
    // The release between presses matters: a button still held from the tick before is no new
    // press.
    root.onTick(0);
    EXPECT_EQ(p.menu.getCursorIndex(), 1);
    root.onTick(0x08); // previous
    root.onTick(0);
    EXPECT_EQ(p.menu.getCursorIndex(), 4);
    // Leaving takes three ticks: the decide asks for the exit, the next tick delivers the exit bit
    // with depth still 1, and the one after removes the menu.
    root.onTick(0x20); // decide on EXIT
    EXPECT_EQ(root.onTick(0), 1);
    EXPECT_EQ(root.onTick(0), 0);
}

TEST(OpmMenu, LinkWithoutTargetExitsAndGuideLeavesOnAnyDecide)
{
    OpmTest root(nullptr);
    OpmMenu m;
    OpmLinkItem link("L", std::uint32_t(1), nullptr);
    OpmGuideItem guide("G", std::wstring(L"G"), 1);
    OpmCursorItem other("O", std::wstring(L"O"));
    m.addItem(&link);
    m.addItem(&other);
    m.addItem(&guide);
    root.addMenu(&m);
    root.onTick(0);
    // Entry puts the cursor on the last selectable item. Index 1 rather than 2 shows that the
    // guide does not count as selectable.
    EXPECT_EQ(m.getCursorIndex(), 1); // on O, not on the link
    root.onTick(0x20);                // the guide ends the menu wherever the cursor is
    root.onTick(0);
    EXPECT_EQ(root.onTick(0), 0);

    OpmMenu n;
    OpmLinkItem bare("L", std::uint32_t(1), nullptr);
    n.addItem(&bare);
    // The root is used again once its stack is empty; the next tick pushes n as it would a first
    // menu.
    root.addMenu(&n);
    root.onTick(0);
    // The cursor is on the link, the only item. With no page to open, its decide asks for the
    // exit, and two more ticks empty the stack.
    root.onTick(0x20);
    root.onTick(0);
    root.onTick(0);
    EXPECT_EQ(root.getDepth(), 0);
}

TEST(OpmMenu, DisabledItemUnderTheCursorStillTakesDecide)
{
    OpmTest root(nullptr);
    OpmMenu m;
    OpmExitItem exit("EXIT", 103);
    m.addItem(&exit);
    root.addMenu(&m);
    root.onTick(0);
    // Disabled only after entry, when the cursor already stands on it. Disabling affects where the
    // cursor can move, not what the item under it does.
    exit.setDisabled(1);
    root.onTick(0x20);
    root.onTick(0);
    root.onTick(0);
    EXPECT_EQ(root.getDepth(), 0);
}

// A menu on a root that draws into a recording. draw is declared before root because root takes
// its address. The menu is entered while still empty, so a test adds its items afterwards and sets
// the cursor itself.
struct Drawn {
    OpmDrawRecording draw;
    OpmTest root{&draw};
    OpmMenu menu;
    Drawn()
    {
        draw.setColumns(128);
        root.addMenu(&menu);
        root.onTick(0);
    }
};

TEST(OpmItemRender, RowsOfTitleGuideCursorAndInvisibleItems)
{
    TestConverter conv;
    Drawn d;
    OpmTitleItem title("TITLE", std::wstring(L"TITLE"));
    title.setSubtitle(std::wstring(L"SUB"));
    OpmCursorItem a("A", std::wstring(L"A")), b("B", std::wstring(L"B"));
    OpmItem hidden("H", std::wstring(L"H"));
    // An invisible plain item takes no row: B follows A directly, on 14 after 13.
    hidden.setVisible(0);
    OpmGuideItem guide("G", 104, 105, 0);
    OpmGuideItem hiddenGuide("G2", std::wstring(L"X"), 0);
    hiddenGuide.setVisible(0);
    for (OpmItem* i : std::initializer_list<OpmItem*>{&title, &a, &hidden, &b, &guide, &hiddenGuide})
        d.menu.addItem(i);
    d.menu.setCursorIndex(0);
    d.root.onTick(0); // a learns it is under the cursor
    const OpmPosition end = d.root.onRender(OpmPosition(10, 10));
    // title 10, subtitle 11, empty 12; A 13; B 14; empty 15, guide 16 and 17; the hidden guide's empty 18.
    EXPECT_EQ(end, OpmPosition(10, 19));
    const auto& calls = d.draw.calls();
    // Empty rows record no call. The seven are title, subtitle, cursor mark, A, B and the guide's
    // two texts.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0].text, L"TITLE");
    EXPECT_EQ(calls[0].align, 3u);
    EXPECT_EQ(calls[1].text, L"SUB");
    EXPECT_EQ(calls[1].position, OpmPosition(10, 11));
    EXPECT_EQ(calls[2].text, L"->"); // the cursor mark at c, the text at c + 2
    EXPECT_EQ(calls[2].position, OpmPosition(10, 13));
    EXPECT_EQ(calls[3].text, L"A");
    EXPECT_EQ(calls[3].position, OpmPosition(12, 13));
    EXPECT_EQ(calls[4].text, L"B");
    // B has no mark but starts at the same column 12 as A, so a text does not shift when the
    // cursor reaches its line.
    EXPECT_EQ(calls[4].position, OpmPosition(12, 14));
    EXPECT_EQ(calls[5].text, L"T104");
    EXPECT_EQ(calls[5].position, OpmPosition(10, 16));
    EXPECT_EQ(calls[6].text, L"T105");
}

// Rendering looks for the menu, then the root, then the draw object. Each step below supplies one
// more link, so the next missing one is reported.
TEST(OpmItemRender, MissingRootOrDrawIsReported)
{
    std::vector<std::string> reports;
    opmSetErrorReport(1, [&](const std::string& s) { reports.push_back(s); });
    OpmItem loose("L", std::wstring(L"L"));
    EXPECT_EQ(loose.onRender(OpmPosition(1, 2)), OpmPosition(1, 2));
    OpmMenu m;
    m.addItem(&loose);
    loose.onRender(OpmPosition(1, 2));
    OpmTest root(nullptr);
    root.addMenu(&m);
    root.onTick(0);
    loose.onRender(OpmPosition(1, 2));
    // The callback holds a reference to the local reports vector, so it must be taken out before
    // the test returns.
    opmSetErrorReport(0, nullptr);
    EXPECT_EQ(reports, (std::vector<std::string>{"OpmItem::onRender: \"Error - Don't set Menu\\n\"",
                                                 "OpmItem::onRender: \"Error - Don't set Test\\n\"",
                                                 "OpmItem::onRender: \"Error - Don't set Draw\\n\""}));
}

// Layout of label and value: (c, W, L, B, M, a, |V|) -> the two pieces.
TEST(OpmValueLayout, Table)
{
    using K = OpmValueLayout;
    // Align 2 counts a column from the right edge. In the fifth row the value ends at 2 + 40 = 42,
    // so its column is 128 - 42 = 86. Centring takes the block's width: B + |V| = 38 gives (128 -
    // 38) / 2 = 45 with the value at 45 + 30 = 75, while L = 40 gives 44.
    struct Case {
        std::uint32_t c, w, l, b, m, a, v;
        K::Kind kind;
        std::uint32_t labelColumn, labelAlign, valueColumn, valueAlign;
    } cases[] = {
        {2, 128, 0, 0, 0, 0, 3, K::OnePiece, 0, 0, 0, 0},   // "COIN IN" "123": one piece
        {2, 128, 0, 30, 0, 0, 0, K::OnePiece, 0, 0, 0, 0},  // empty value
        {4, 128, 0, 0, 2, 2, 3, K::OnePiece, 0, 0, 0, 0},
        {2, 128, 0, 30, 0, 0, 3, K::TwoPieces, 2, 0, 32, 0},
        {2, 128, 40, 0, 2, 0, 3, K::TwoPieces, 2, 0, 86, 2},
        {4, 128, 0, 30, 0, 2, 3, K::TwoPieces, 34, 2, 4, 2},
        {4, 128, 40, 0, 0, 2, 3, K::TwoPieces, 84, 0, 4, 2},
        {0, 128, 0, 30, 0, 1, 8, K::TwoPieces, 45, 0, 75, 0},
        {0, 128, 40, 0, 2, 1, 3, K::TwoPieces, 44, 0, 44, 2},
        {0, 128, 40, 30, 0, 3, 3, K::TwoPieces, 44, 0, 74, 0},
        {0, 128, 40, 0, 0, 3, 3, K::WholeAt, 44, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const OpmValueLayout r = opmLayoutValue(c.c, c.w, c.l, c.b, c.m, c.a, c.v);
        EXPECT_EQ(r.kind, c.kind) << c.c << " " << c.l << " " << c.b << " " << c.m << " " << c.a;
        // One piece has no columns of its own to compare, and WholeAt below has only the label's.
        if (r.kind == K::OnePiece)
            continue;
        EXPECT_EQ(r.labelColumn, c.labelColumn);
        EXPECT_EQ(r.labelAlign, c.labelAlign);
        if (r.kind == K::TwoPieces) {
            EXPECT_EQ(r.valueColumn, c.valueColumn);
            EXPECT_EQ(r.valueAlign, c.valueAlign);
        }
    }
}

TEST(OpmItemRender, ValueItemsDrawLabelAndValueInColumns)
{
    TestConverter conv;
    Drawn d;
    OpmStringItem coin("COIN", "COIN IN", L"123");
    OpmStringItem col("COL", "LABEL", L"7");
    col.setValueColumn(30);
    OpmCursorStringItem sel("SEL", std::wstring(L"SET"), L"9");
    sel.setValueColumn(30);
    d.menu.addItem(&coin);
    d.menu.addItem(&col);
    d.menu.addItem(&sel);
    d.menu.setCursorIndex(-1); // on SEL, the only selectable line
    d.root.onTick(0);
    // Drops what was recorded so far, so that the call indexes below start at this render.
    d.draw.clear();
    d.root.onRender(OpmPosition(2, 0));
    EXPECT_EQ(d.draw.textsOnRow(0), (std::vector<std::wstring>{L"COIN IN123"}));
    EXPECT_EQ(d.draw.calls()[1].position, OpmPosition(2, 1));
    EXPECT_EQ(d.draw.calls()[2].position, OpmPosition(32, 1));
    EXPECT_EQ(d.draw.textsOnRow(2), (std::vector<std::wstring>{L"->", L"SET", L"9"}));
    EXPECT_EQ(d.draw.calls()[4].position, OpmPosition(4, 2));
    // The mark moves the label to 4, but the value column still counts from the line's start: 2 +
    // 30 = 32, level with the row above.
    EXPECT_EQ(d.draw.calls()[5].position, OpmPosition(32, 2));
}

TEST(OpmToggleItem, SelectNextWrapsAndSetsChangedSetIndexClampsWithout)
{
    TestConverter conv;
    OpmToggleItem t("T", 1, 0, {L"A", L"B", L"C"});
    t.setIndex(2);
    EXPECT_FALSE(t.isChanged());
    // From the last of three choices, 2, the next is 0.
    t.selectNext();
    EXPECT_EQ(t.getIndex(), 0);
    EXPECT_TRUE(t.isChanged());
    t.setChanged(0);
    // 7 is cut to the last index, 2, and a set from code leaves the changed flag clear.
    t.setIndex(7);
    EXPECT_EQ(t.getIndex(), 2);
    EXPECT_FALSE(t.isChanged());
    EXPECT_EQ(t.getDisplayText(), L"T1C");
    // Without choices the text is the label alone, and selectNext must settle on 0 although there
    // is no count to wrap by.
    t.setChoices(std::vector<std::wstring>{});
    EXPECT_EQ(t.getDisplayText(), L"T1");
    t.selectNext();
    EXPECT_EQ(t.getIndex(), 0);
}

// Row texts that carry the number of entries so far, so a test can tell a fresh reading from a
// kept one. B gives an empty text.
class RowSource : public OpmBookkeepingMenu::PageMenu::Abstract {
public:
    const std::wstring& getRowText(const std::string& name) override
    {
        text_ = name == "B" ? L"" : std::wstring(name.begin(), name.end()) + std::to_wstring(entries);
        return text_;
    }
    void onEnter() override { ++entries; }
    int entries = 0;
};

TEST(OpmBookkeepingPage, RowsBetweenTitleAndGuideFilledAtEachEntry)
{
    RowSource source;
    OpmBookkeepingMenu::PageMenu page(&source);
    // The four trailing blanks take the place of " 2/3", so the title has 15 characters with or
    // without page numbers.
    EXPECT_EQ(page.title().getLabel(), L"BOOKKEEPING    ");
    EXPECT_EQ(page.guide().getLabel(), L"PRESS TEST BUTTON TO EXIT");
    page.addRow("A", "a", L"x");
    page.addRow("B", "b", L"y");
    page.addRow("C", "c", L"z");
    // Title, three rows and guide: addRow puts a row before the guide, which stays last.
    ASSERT_EQ(page.getItemCount(), 5);
    EXPECT_EQ(page.getItem(1)->getName(), "A");
    EXPECT_EQ(page.getItem(3)->getName(), "C");
    EXPECT_EQ(page.getItem(4), &page.guide());
    page.setPageNumbers(2, 3);
    EXPECT_EQ(page.title().getLabel(), L"BOOKKEEPING 2/3");
    EXPECT_EQ(page.guide().getLabel(), L"PRESS TEST BUTTON TO NEXT");
    page.setPageNumbers(3, 3);
    EXPECT_EQ(page.guide().getLabel(), L"PRESS TEST BUTTON TO EXIT");

    OpmTest root(nullptr);
    root.addMenu(&page);
    root.onTick(0);
    // Rows are not selectable, so there is no cursor; the guide alone answers the decide below.
    EXPECT_EQ(page.getCursorIndex(), -1);
    // The 1 shows that the source's onEnter runs before the rows are read; the other way round
    // this would be A0.
    EXPECT_EQ(page.rows()[0]->getValue(), L"A1");
    EXPECT_EQ(page.rows()[1]->getValue(), L""); // an empty text empties the row
    EXPECT_EQ(page.rows()[2]->getAlign(), 3u);
    root.onTick(0x20); // TEST: the guide leaves
    root.onTick(0);
    EXPECT_EQ(root.onTick(0), 0);
    root.addMenu(&page);
    root.onTick(0);
    EXPECT_EQ(page.rows()[0]->getValue(), L"A2"); // read anew on every entry
}

} // namespace
