// The titles' bookkeeping pages against meters written at the records' byte offsets (typed here
// from the record layouts, not taken from the pages' tables).
#include "PageFixture.h"

#include <cstring>
#include <string>

#include "cabinet/BackupSettingVersion.h"
#include "cabinet/SystemClock.h"
#include "framework/ErrorTable.h"
#include "testmenu/OpmStringItem.h"
#include "testmenu/OPM_StringTable.h"
#include "testmenu/OPM_TitlePages.h"

namespace title_book_test {

using Fx = HostFixture;
using app::OPM_BookKind;

// Points straight into the cabinet's backup, so what a test writes here is what a page reads when
// it is entered. Title and kind must name an existing block, as the result is used at once.
std::uint8_t* block(TestCabinet& cab, std::uint32_t title, std::uint32_t kind)
{
    return cab.backup()->getBlock(app::titleBlockIndex(title, kind))->data();
}
// Copied with memcpy because many offsets, such as 836 or 13 bytes into a pay list, are not
// multiples of eight, where writing through a cast pointer would be undefined.
void put64(std::uint8_t* at, std::uint64_t v) { std::memcpy(at, &v, 8); }
void put32(std::uint8_t* at, std::uint32_t v) { std::memcpy(at, &v, 4); }

// The value drawn beside a row's label, as the page holds it after entry.
struct Page {
    // The constructor enters the page, and the values are taken at that moment. Meters have to be
    // written before a Page is built, and a changed meter needs a new Page.
    app::OPM_TitleBookPage page;
    Page(TestCabinet& cab, std::uint32_t title, OPM_BookKind kind, std::uint32_t index = 0)
        : page(cab, title, kind, index)
    {
        page.onEnter();
    }
    std::wstring value(const std::string& name) const
    {
        // Searches by name, so a test does not depend on row order. An unknown name gives a text
        // containing that name, which makes the comparison fail readably.
        for (const auto* row : page.rows())
            if (row->getName() == name)
                return row->getValue();
        return L"<no row " + std::wstring(name.begin(), name.end()) + L">";
    }
    std::wstring label(std::size_t i) const { return page.rows()[i]->getLabel(); }
};

// The argument must have at most 18 characters, since the padding is an unsigned subtraction:
// "12.34" gets 13 blanks in front.
std::wstring medalsText(const char* digits) // right-aligned in 18 characters
{
    std::wstring w(digits, digits + std::strlen(digits));
    return std::wstring(18 - w.size(), L' ') + w;
}
// The page's text itself carries two percent signs, placed after the 18 characters of the number.
std::wstring percentText(const char* digits) { return medalsText(digits) + L"%%"; }
// Holds up to 15 digits; the counts used in these tests are far shorter.
std::wstring countText(std::uint64_t n) // right-aligned in 15 characters
{
    const std::string d = std::to_string(n);
    return std::wstring(15 - d.size(), L' ') + std::wstring(d.begin(), d.end());
}

// Indexed by title number, so the order must follow the numbering of the title blocks. The names
// serve failure traces.
const char* const kTitleNames[] = {"Zephyr", "Nocturne", "MosaicDePico", "Regent", "DecaPoker"};

// All five blocks are filled before a page is opened, and most values contain the title number, so
// a page reading another title's block shows a wrong figure.
TEST(TitleBookPages, IncomeDataOfEveryTitleReadsItsOwnMeterBlock)
{
    TestCabinet cab("book-income");
    Fx fx(cab); // installs the locale converter
    for (std::uint32_t t = 0; t < 5; ++t) {
        SCOPED_TRACE(kTitleNames[t]);
        std::uint8_t* m = block(cab, t, app::TitleBlockMeter);
        // Amounts are in hundredths: title 2 gets 21234, which the page must show as 212.34.
        put64(m + 16, 1234 + 10000 * t); // TOTAL BET, hundredths
        put64(m + 24, 1300 + 10000 * t); // TOTAL WIN
        put64(m + 32, 1000 + t);         // MEDAL IN
        put64(m + 56, 7 + t);            // ATTENDANT OUT TIMES
        // 100 seconds with credit out of 400 in operation give the PLAYED RATIO of 25.00 expected
        // below.
        put64(m + 80, 400);              // seconds of operation
        put64(m + 88, 100);              // seconds with credit
        put32(m + 96, 77 + t);           // COIN IN
        put32(m + 128, 5 + t);           // MEDAL BANK OUT TIMES
        block(cab, t, app::TitleBlockSetting)[0] = 3;
    }
    for (std::uint32_t t = 0; t < 5; ++t) {
        SCOPED_TRACE(kTitleNames[t]);
        Page p(cab, t, app::BookIncome);
        ASSERT_EQ(p.page.rows().size(), 31u);
        const std::string bet = std::to_string(12 + 100 * t) + ".34";
        EXPECT_EQ(p.value("TOTAL BET MEDALS"), medalsText(bet.c_str()));
        // Bet minus win is 1234 - 1300 = -66 hundredths for all five titles, as the part that
        // depends on the title cancels out.
        EXPECT_EQ(p.value("HOUSE GAIN MEDALS"), L"             -0.66");
        EXPECT_EQ(p.value("MEDAL IN"), countText(1000 + t));
        EXPECT_EQ(p.value("ATTENDANT OUT TIMES"), countText(7 + t));
        EXPECT_EQ(p.value("COIN IN"), countText(77 + t));
        EXPECT_EQ(p.value("MEDAL BANK OUT TIMES"), countText(5 + t));
        EXPECT_EQ(p.value("PLAYED RATIO"), percentText("25.00"));
        if (t != app::TitleDCP) { // Deca poker's payout choices are its own levels
            EXPECT_EQ(p.value("(PAYOUT RATIO SETTING)"), percentText("90.00"));
        }
        EXPECT_EQ(p.label(0), L"TOTAL BET MEDALS");
        EXPECT_EQ(p.label(17), L"MEDAL BANK OUT TIMES");
        EXPECT_EQ(p.page.rows()[18]->getName(), "BLANK");
        EXPECT_EQ(cab.guidePattern, 1u);
    }
    // Only Deca poker's income page carries a page number.
    EXPECT_EQ(Page(cab, 0, app::BookIncome).page.title().getLabel(), L"INCOME DATA");
    EXPECT_EQ(Page(cab, 4, app::BookIncome).page.title().getLabel(), L"INCOME DATA 1/1");
}

// Bet and win are stored unsigned, so a loss for the house shows whether the difference is formed
// with a sign. The ratios are picked so that rounding would give another last digit than cutting.
TEST(TitleBookPages, HouseGainSignsAndPayoutRatioIsCutNotRounded)
{
    TestCabinet cab("book-gain");
    Fx fx(cab);
    std::uint8_t* m = block(cab, 0, app::TitleBlockMeter);
    // With no bet the ratio is 0.00 instead of a division by zero. 250 / 150 is 166.666..., cut to
    // 166.66 where rounding would give 166.67; 200 / 300 likewise gives 66.66.
    const struct {
        std::uint64_t bet, win;
        const wchar_t *gain, *ratio;
    } cases[] = {
        {0, 0, L"              0.00", L"              0.00%%"},
        {100, 12445, L"           -123.45", L"          12445.00%%"},
        {150, 250, L"             -1.00", L"            166.66%%"},
        {300, 200, L"              1.00", L"             66.66%%"},
    };
    for (const auto& c : cases) {
        put64(m + 16, c.bet);
        put64(m + 24, c.win);
        // Built anew for each pair, because the page keeps the values it read on entry.
        Page p(cab, 0, app::BookIncome);
        EXPECT_EQ(p.value("HOUSE GAIN MEDALS"), c.gain) << c.bet << " " << c.win;
        EXPECT_EQ(p.value("TOTAL PAYOUT RATIO"), c.ratio) << c.bet << " " << c.win;
    }
}

TEST(TitleBookPages, GameDataSumsEachTitlesWins)
{
    TestCabinet cab("book-game");
    Fx fx(cab);
    // Zephyr: main win 10.00 and bonus reels 1 and 2 with 5.00 and 2.50.
    std::uint8_t* z = block(cab, 0, app::TitleBlockMeter);
    // The three wins add up to 1000 + 500 + 250 = 1750 hundredths, shown as 17.50, and against the
    // bet of 2000 that is 87.50 percent.
    put64(z + 836, 2000);
    put64(z + 844, 1000);
    put64(z + 948, 500);
    put64(z + 956, 250);
    put64(z + 876, 42); // BONUS REEL2 TIMES
    {
        Page p(cab, 0, app::BookGame);
        EXPECT_EQ(p.value("MAIN GAME WIN MEDALS"), medalsText("17.50"));
        EXPECT_EQ(p.value("MAIN GAME PAYOUT RATIO"), percentText("87.50"));
        EXPECT_EQ(p.value("BONUS REEL2 WIN MEDALS"), medalsText("2.50"));
        EXPECT_EQ(p.value("BONUS REEL2 TIMES"), countText(42));
        EXPECT_EQ(p.label(7), L"BONUS REEL2 TIMES");
        EXPECT_EQ(p.page.title().getLabel(), L"GAME DATA 1/1");
        EXPECT_EQ(p.page.guide().getLabel(), L"PRESS TEST BUTTON TO EXIT");
    }
    // MosaicDePico: the feature win counts in the main-game win as well.
    std::uint8_t* s = block(cab, 2, app::TitleBlockMeter);
    // 100 + 4400 makes the 45.00 of the main game. The bet is left at zero, so the ratio must read
    // 0.00 in spite of the win.
    put64(s + 844, 100);
    put64(s + 876, 4400);
    {
        Page p(cab, 2, app::BookGame);
        EXPECT_EQ(p.value("MAIN GAME WIN MEDALS"), medalsText("45.00"));
        EXPECT_EQ(p.value("FEATURE WIN"), medalsText("44.00"));
        EXPECT_EQ(p.value("MAIN GAME PAYOUT RATIO"), percentText("0.00"));
    }
    // Nocturne: BONUS WIN is the three bonus wins.
    std::uint8_t* n = block(cab, 1, app::TitleBlockMeter);
    // Three different magnitudes, so the sum of 1.23 shows that each of the three was counted
    // exactly once.
    put64(n + 916, 100);
    put64(n + 924, 20);
    put64(n + 932, 3);
    put64(n + 884, 9); // TWELVE BULLET BONUS TIMES
    {
        Page p(cab, 1, app::BookGame);
        EXPECT_EQ(p.value("BONUS WIN"), medalsText("1.23"));
        EXPECT_EQ(p.value("BONUS2 WIN"), medalsText("0.20"));
        EXPECT_EQ(p.value("BONUS3 TIMES"), countText(9));
        EXPECT_EQ(p.label(10), L"TWELVE BULLET BONUS TIMES");
    }
    // Regent: two pages; the streak rows pair level k with k + 15.
    std::uint8_t* r = block(cab, 3, app::TitleBlockMeter);
    // A win of 1 on a bet of 3 gives 33.33 percent, again cut after two digits.
    put64(r + 852, 3);
    put64(r + 860, 1);
    // Level n lies at 900 + 8 x (n - 1), which puts level 6 at 940 and level 21 at 1060. Both
    // appear on the row named after the lower level.
    put64(r + 900 + 8 * 5, 66);  // level 6
    put64(r + 900 + 8 * 20, 21); // level 21
    {
        Page p0(cab, 3, app::BookGame, 0);
        EXPECT_EQ(p0.value("MAIN NORMAL GAME WIN RATIO"), percentText("33.33"));
        EXPECT_EQ(p0.page.title().getLabel(), L"GAME DATA 1/2");
        // The guide says NEXT while a page follows and EXIT on the last one, so page 0 of two
        // differs here from the single pages above.
        EXPECT_EQ(p0.page.guide().getLabel(), L"PRESS TEST BUTTON TO NEXT");
        Page p1(cab, 3, app::BookGame, 1);
        EXPECT_EQ(p1.value("N WIN 6"), L" 6th WIN               66    21st WIN               21");
        // Streak rows carry their level names inside the value, so they are drawn from column 0;
        // the heading row keeps the usual column 35.
        EXPECT_EQ(p1.page.rows()[6]->getValueColumn(), 0u);
        EXPECT_EQ(p1.page.rows()[0]->getValueColumn(), 35u);
        EXPECT_EQ(p1.label(0), std::wstring(21, L' ') + L"COUNT" + std::wstring(24, L' ') + L"COUNT");
        EXPECT_EQ(p1.page.guide().getLabel(), L"PRESS TEST BUTTON TO EXIT");
    }
    // Deca poker: one block of rows per schedule.
    std::uint8_t* d = block(cab, 4, app::TitleBlockMeter);
    // These are the figures of the second schedule, whose rows carry the prefix 2: a win of 999 on
    // a bet of 1000 is 99.90 percent.
    put64(d + 876, 1000);
    put64(d + 884, 999);
    put64(d + 892, 12);
    {
        Page p(cab, 4, app::BookGame);
        EXPECT_EQ(p.value("2MAIN GAME PAYOUT RATIO"), percentText("99.90"));
        EXPECT_EQ(p.value("2MAIN GAME PLAYED GAMES"), countText(12));
        EXPECT_EQ(p.label(6), L"[4 OF A KIND SPECIAL]");
        EXPECT_EQ(p.page.rows().size(), 31u);
    }
}

// A title differs in where its double-up meters begin; from there the distances are the same: win
// at +8, tries at +24, losses at +40 and bonus hits at +48.
TEST(TitleBookPages, DoubleUpMetersLieAtEachTitlesOwnOffsets)
{
    TestCabinet cab("book-doubleup");
    Fx fx(cab);
    const struct {
        // Here bet is the byte offset of the bet meter in the title's block, not an amount.
        std::uint32_t title, bet;
        bool bonusRow;
    } titles[] = {{0, 1004, true}, {2, 1084, true}, {1, 956, true}, {4, 916, false}};
    for (const auto& c : titles) {
        SCOPED_TRACE(kTitleNames[c.title]);
        std::uint8_t* m = block(cab, c.title, app::TitleBlockMeter);
        put64(m + c.bet, 30000);
        // 29999 / 30000 is 99.9966... percent, so rounding would show 100.00 where the page must
        // show 99.99.
        put64(m + c.bet + 8, 29999);
        put64(m + c.bet + 24, 11);
        put64(m + c.bet + 40, 555); // lose count: not shown
        if (c.bonusRow)
            put64(m + c.bet + 48, 4);
        Page p(cab, c.title, app::BookDoubleUp);
        EXPECT_EQ(p.value("DOUBLE UP GAME BET MEDALS"), medalsText("300.00"));
        EXPECT_EQ(p.value("DOUBLE UP GAME P/O RATIO"), percentText("99.99"));
        EXPECT_EQ(p.value("DOUBLE UP GAME TRY COUNT"), countText(11));
        // No win count is written, so a zero here shows that the 555 losses have not been taken
        // for it.
        EXPECT_EQ(p.value("DOUBLE UP GAME WIN COUNT"), countText(0));
        if (c.bonusRow) {
            EXPECT_EQ(p.value("DOUBLE UP GAME BONUS HIT COUNT"), countText(4));
        }
        EXPECT_EQ(p.page.rows().size(), 31u);
        EXPECT_EQ(p.page.title().getLabel(), L"DOUBLE UP GAME DATA 1/1");
    }
    // Regent has no double-up page, which is reported as a page count of zero.
    EXPECT_EQ(app::opmBookPageCount(app::TitleRGN, app::BookDoubleUp), 0u);
}

TEST(TitleBookPages, ExtraGameDataOfMosaicDePicoAndRegent)
{
    TestCabinet cab("book-extra");
    Fx fx(cab);
    std::uint8_t* s = block(cab, 2, app::TitleBlockMeter);
    // This is 10000000000.00 medals, one digit more than the column shows, hence the ceiling.
    put64(s + 884, 1000000000000ull); // held at 9999999999.00
    put64(s + 892, 1234);
    // Cell 6 of the nine, counted from 0, lies at 948 and appears on row #8, as row #1 holds the
    // separate pair of meters above.
    put64(s + 900 + 8 * 6, 17);       // nine linked cells
    put64(s + 1012 + 8 * 6, 5);
    {
        Page p(cab, 2, app::BookExtraGame);
        EXPECT_EQ(p.value("#1"), L"            9999999999.00,         12.34");
        EXPECT_EQ(p.value("#8"), L"        17,          0.00,          0.05");
        EXPECT_EQ(p.page.rows()[0]->getValueColumn(), 30u);
    }
    std::uint8_t* r = block(cab, 3, app::TitleBlockMeter);
    // These counters are 32 bits wide, four to a row: row #k starts at number 4 x (k - 1), so
    // number 9 at byte 1416 stands second on row #3.
    put32(r + 1380 + 4 * 9, 12345678);
    {
        Page p(cab, 3, app::BookExtraGame);
        EXPECT_EQ(p.value("#3"), L" 8:       0, 9:12345678,10:       0,11:       0");
        EXPECT_EQ(p.label(3), L"# 4");
    }
    EXPECT_EQ(app::opmBookPageCount(app::TitleZPR, app::BookExtraGame), 0u);
}

TEST(TitleBookPages, LastAttendantPayNewestFirstWithCauseNames)
{
    TestCabinet cab("book-attendant");
    Fx fx(cab);
    // The hand-pay list's start in each LastGame record.
    const std::uint32_t starts[] = {3058, 2805, 3410, 11 * 308, 11 * 288};
    for (std::uint32_t t = 0; t < 5; ++t) {
        SCOPED_TRACE(kTitleNames[t]);
        std::uint8_t* list = block(cab, t, app::TitleBlockLastGame) + starts[t];
        put64(list, std::uint64_t(TestCabinet::kNow));
        put32(list + 8, 123 + t);
        list[12] = 5;
        put64(list + 13, std::uint64_t(TestCabinet::kNow));
        put32(list + 13 + 8, 9);
        // Cause 6 has no name to show, so the name column must be 15 blanks and the amount must
        // keep its place.
        list[13 + 12] = 6;
        Page p(cab, t, app::BookLastAttendantPay);
        char date[32], time[32];
        // Made with the same functions the cabinet provides, so the expected text does not depend
        // on the time zone of the machine running the test.
        app::formatDate(date, sizeof date, TestCabinet::kNow);
        app::formatTime(time, sizeof time, TestCabinet::kNow);
        const std::string when = std::string(date) + "  " + time + "  ";
        const std::wstring w(when.begin(), when.end());
        EXPECT_EQ(p.value("LAST"), w + L"MB DEPOSIT FAIL" + countText(123 + t));
        EXPECT_EQ(p.value("PREVIOUS.1"), w + std::wstring(15, L' ') + countText(9));
        // An entry never written has stamp 0 and shows an empty date mask. The blanks are 2 of
        // separation, 15 for the name and 14 in front of the single digit of a 15-wide count.
        EXPECT_EQ(p.value("PREVIOUS.9"), L"    /  /  (   )    :  :  " + std::wstring(2 + 15 + 14, L' ') + L"0");
        EXPECT_EQ(p.label(0), L"      DATE             TIME      NAME             ATTENDANT PAY");
        EXPECT_EQ(p.label(10), L"# 10");
        EXPECT_EQ(p.page.rows()[1]->getValueColumn(), 6u);
        EXPECT_EQ(p.page.rows().size(), 31u);
    }
}

// Through the menus: SOFT METER offers the selected title's pages, read when they are entered.
TEST(TitleBookPages, SoftMeterLeadsToTheSelectedTitlesPages)
{
    TestCabinet cab("book-menus");
    // Chosen before the fixture builds the menus. The other titles' bets are left unwritten, so
    // the figure searched for below can come from Nocturne's block alone.
    cab.backup()->settingVersion()->setSelectedGame(app::TitleNCT);
    put64(block(cab, 1, app::TitleBlockMeter) + 16, 987654);
    Fx fx(cab);
    fx.press(Fx::kNext); // EXIT -> SOFT METER
    fx.press(Fx::kDecide);
    fx.press(Fx::kNext); // EXIT -> INCOME DATA
    fx.press(Fx::kDecide);
    fx.press(Fx::kNext); // EXIT -> INCOME DATA (the page)
    fx.press(Fx::kDecide);
    fx.settle();
    bool seen = false;
    // Looks for the whole 18-character text in a range of rows, so the test does not depend on the
    // exact row the figure is drawn on.
    for (int r = 10; r < 50 && !seen; ++r)
        for (const auto& t : fx.row(r))
            seen = seen || t.text == L"           9876.54";
    EXPECT_TRUE(seen) << "Nocturne's TOTAL BET on the INCOME DATA page";
}

// Day d of log s lies at meter byte 148 + 24 x (s + 2d): stamp u64, bet u32, win u32, seconds
// of operation u32, seconds with credit u32. The day counts are u32 at 140 + 4s.
void putDay(std::uint8_t* meter, std::uint32_t log, std::uint32_t day, std::uint64_t stamp, std::uint32_t bet,
            std::uint32_t win, std::uint32_t operation, std::uint32_t credit)
{
    // The two logs are interleaved day by day: day 0 of log 0 is at 148, day 0 of log 1 at 172,
    // and day 1 of log 0 at 196.
    std::uint8_t* at = meter + 148 + 24 * (log + 2 * day);
    put64(at, stamp);
    put32(at + 8, bet);
    put32(at + 12, win);
    put32(at + 16, operation);
    put32(at + 20, credit);
}

// Widens byte by byte, which is right for the plain ASCII of these rows.
std::wstring wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// Covers both logs: log 1 is filled and shown first, then the toggle switches the page to log 0,
// which holds a single different day and a day count of zero.
TEST(TitleDailyLog, DayLinesAverageOverTheLoggedDaysAndTheChosenLog)
{
    TestCabinet cab("book-daily");
    Fx fx(cab);
    for (std::uint32_t t : {0u, 3u, 4u}) {
        SCOPED_TRACE(kTitleNames[t]);
        std::uint8_t* m = block(cab, t, app::TitleBlockMeter);
        putDay(m, 1, 0, std::uint64_t(TestCabinet::kNow), 10000, 5000, 100, 50);
        putDay(m, 1, 1, 0, 20000, 0, 100, 0);
        putDay(m, 1, 2, 0, 30000, 0, 0, 0);
        putDay(m, 1, 5, 0, 0, 500, 200, 150); // outside the three logged days: only the play ratio counts it
        // The day count of log 1, at 140 + 4 x 1. It is the divisor of the averages, so three days
        // are averaged although a fourth holds data.
        put32(m + 144, 3);
        putDay(m, 0, 0, 0, 777, 0, 0, 0);
        cab.backup()->common()->data()[71] = 1; // the midnight log
        cab.backup()->sysMeter()->set64(76, std::uint64_t(TestCabinet::kNow));
        app::OPM_TitleDailyLog page(cab, t);
        page.onEnter();
        char date[32], time[32];
        app::formatDate(date, sizeof date, TestCabinet::kNow);
        app::formatTime(time, sizeof time, TestCabinet::kNow);
        EXPECT_EQ(page.rowLabel("TODAY"), date);
        EXPECT_EQ(page.rowValue("TODAY"), "      100.00        50.00        50.00        50.00");
        // Day 5 has a win but no bet, so its payout ratio is 0.00, while 150 of 200 seconds give a
        // play ratio of 75.00.
        EXPECT_EQ(page.rowValue("5 DAYS AGO"), "        0.00         5.00         0.00        75.00");
        EXPECT_EQ(page.rowLabel("N DAYS AVG."), " 3 DAYS AVG");
        // Bets: 60000 / 3 = 200.00. Wins: 5000 / 3 cut to 16.66. Payout: 5000 / 60000 cut to 8.33
        // percent. Play ratio over all stored days: 200 of 400 seconds, 50.00; the three logged
        // days alone would give 25.00.
        EXPECT_EQ(page.rowValue("N DAYS AVG."), "      200.00        16.66         8.33        50.00");
        EXPECT_EQ(page.rowValue("LAST METER CLEAR"), std::string(date) + " " + time);
        EXPECT_EQ(page.stringItems()[16]->getValue(), wide(page.rowValue("N DAYS AVG.")));
        // DATE CHANGE to 28:00 is stored in block 0 and the lines follow it.
        auto* toggle = static_cast<OpmToggleItem*>(page.itemNamed("DATE CHANGE"));
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->getIndex(), 1);
        toggle->setIndex(0);
        // The flag makes the next tick act on the new index, which stores the choice and reads the
        // lines again without leaving the page.
        toggle->setChanged(1);
        page.onTick(0);
        EXPECT_EQ(cab.backup()->common()->data()[71], 0);
        EXPECT_EQ(page.rowValue("TODAY"), "        7.77         0.00         0.00         0.00");
        EXPECT_EQ(page.rowValue("N DAYS AVG."), "        0.00         0.00         0.00         0.00"); // N = 0
        cab.backup()->getBlock(app::titleBlockIndex(t, app::TitleBlockMeter))->clear();
    }
}

// Stored numbers that index the log are held to the log's size.
TEST(TitleDailyLog, ALogSelectionOrDayCountOutOfRangeShowsNoDataAndRaisesTheBackupFault)
{
    TestCabinet cab("book-daily-bad");
    Fx fx(cab);
    std::uint8_t* m = block(cab, 0, app::TitleBlockMeter);
    // Taken as it stands, this count would run far beyond the log. The label is held to 14 days
    // and the average is withheld, while the single days, which do not depend on the count, are
    // still shown.
    put32(m + 140, 0xFFFFFFF0u); // day count of log 0
    {
        app::OPM_TitleDailyLog page(cab, 0);
        page.onEnter();
        EXPECT_EQ(page.rowValue("N DAYS AVG."), "NO DATA");
        EXPECT_EQ(page.rowLabel("N DAYS AVG."), "14 DAYS AVG");
        EXPECT_NE(page.rowValue("TODAY"), "NO DATA");
        EXPECT_TRUE(cab.errors()->isTestActive(app::ErrorBackupDataBad));
    }
    // The selection picks one of two logs, so with 200 no day can be located: all values tested
    // read NO DATA, the date label stays empty, and the toggle falls back to its first choice.
    cab.backup()->common()->data()[71] = 200;
    app::OPM_TitleDailyLog page(cab, 0);
    page.onEnter();
    EXPECT_EQ(page.rowValue("TODAY"), "NO DATA");
    EXPECT_EQ(page.rowValue("13 DAYS AGO"), "NO DATA");
    EXPECT_EQ(page.rowLabel("TODAY"), "");
    EXPECT_EQ(static_cast<OpmToggleItem*>(page.itemNamed("DATE CHANGE"))->getIndex(), 0);
}

TEST(GameSetting, EveryRowHasItsLabel)
{
    const struct {
        std::uint32_t id;
        const char* text;
    } labels[] = {{1201, "PAYOUT RATIO SETTING"}, {1203, "MAX BET CREDITS"},
                  {1204, "MIN BET CREDITS"},      {1207, "DOUBLE UP GAME"},
                  {1208, "DOUBLE UP TRY LIMIT CREDITS"}, {1214, "CREDIT RATE SETTING"}};
    for (const auto& l : labels) {
        const char* text = app::opmStringTableText(l.id);
        // Stops here for an id missing from the table, so the text comparison below is not given a
        // null pointer.
        ASSERT_NE(text, nullptr) << l.id;
        EXPECT_STREQ(text, l.text);
    }
}

} // namespace title_book_test
