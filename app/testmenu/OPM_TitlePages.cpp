// The titles' bookkeeping pages: one row table per title and kind over the title's Meter, LastGame
// and Setting blocks.
#include "testmenu/OPM_TitlePages.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSysMeter.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/SystemClock.h"
#include "framework/ErrorManager.h"
#include "framework/ErrorTable.h"
#include "testmenu/OPM_Cabinet.h"
#include "testmenu/OPM_StringTable.h"
#include "testmenu/OpmLocale.h"
#include "testmenu/OpmStringItem.h"

namespace app {

namespace {

// How a row's value is made from the title's blocks. `of` lists meter offsets (0 ends the list);
// `over` is a ratio's denominator or an entry's number.
enum class BookValue : std::uint8_t {
    None,          // a heading or a blank
    Medals,        // the sum of the u64 hundredths at `of`
    SignedGain,    // u64 at of[0] less u64 at `over`, signed hundredths
    Ratio,         // the sum at `of` x 100 / u64 at `over`, cut to two decimals
    Count64,       // u64 at of[0]
    Count32,       // u32 at of[0]
    PayoutSetting, // the percent of the setting block's payout choice
    AttendantPay,  // entry `over` of the LastGame block's hand-pay list
    Streaks,       // streak wins of level `over` and `over` + 15
    ClassDeals,    // deal counters 4 x (`over` - 1) to 4 x `over` - 1
    ExtraMain,     // line win and ANY win of the main game
    ExtraSpins,    // free spins with `over` linked cells: count, line win, ANY win
};

// One line of a book page. The name is the key by which getValue() finds the row, and the label id
// is what the player of the menu reads. The first match wins, so rows that carry values need names
// of their own within a table.
struct BookRow {
    const char* name;
    std::uint32_t label;
    BookValue value = BookValue::None;
    // The sum passes over zeros, so unused places add nothing and a meter at offset 0 could not be
    // listed. Zephyr's main win fills all six places.
    std::array<std::uint16_t, 6> of{};
    std::uint16_t over = 0;
    std::int8_t column = -1; // -1: the page's value column
};

} // namespace

// Describes a whole page. The page's constructor builds its rows from it and the source later
// finds values through it, so both have to be given the same layout.
struct OPM_BookPageLayout {
    std::uint32_t titleId;
    bool numbered; // the title carries "%2d/%d"
    std::uint32_t pages;
    const BookRow* rows;
    // May be smaller than the table behind rows, which leaves the last table rows off the page.
    std::uint32_t rowCount;
    std::uint32_t column;
};

namespace {

// Shorter tables are filled up to this with blank rows: the 18 income rows get 13.
constexpr std::uint32_t kBookPageRows = 31;

using BV = BookValue;

// One table serves the five titles, as these meters lie at the same offsets in their blocks. Units
// differ by row: the bet and win totals are hundredths, so 500 shows as 5.00, while MEDAL IN is a
// whole count and shows 500.
constexpr BookRow kIncomeRows[] = {
    {"TOTAL BET MEDALS", 4000, BV::Medals, {16}},
    {"TOTAL WIN MEDALS", 4001, BV::Medals, {24}},
    {"HOUSE GAIN MEDALS", 4002, BV::SignedGain, {16}, 24},
    {"TOTAL PAYOUT RATIO", 4003, BV::Ratio, {24}, 16},
    {"(PAYOUT RATIO SETTING)", 307, BV::PayoutSetting},
    {"MEDAL IN", 4004, BV::Count64, {32}},
    {"MEDAL OUT", 4005, BV::Count64, {40}},
    {"ATTENDANT OUT MEDALS", 4006, BV::Count64, {48}},
    {"ATTENDANT OUT TIMES", 311, BV::Count64, {56}},
    {"PLAYED GAMES", 312, BV::Count64, {64}},
    {"PLAYED RATIO", 313, BV::Ratio, {88}, 80},
    {"COIN IN", 308, BV::Count32, {96}},
    {"SERVICE COIN IN", 4007, BV::Count32, {100}},
    {"COIN TO MEDAL", 318, BV::Count32, {104}},
    {"MEDAL BANK IN", 319, BV::Count64, {108}},
    {"MEDAL BANK OUT", 320, BV::Count64, {116}},
    {"MEDAL BANK IN TIMES", 321, BV::Count32, {124}},
    {"MEDAL BANK OUT TIMES", 322, BV::Count32, {128}},
};

// The slot titles' main-game rows 1, 3 and 4 around a title's win sum.
#define MS_MAIN_GAME_ROWS(...)                                                                                        \
    {"MAIN GAME BET MEDALS", 504, BV::Medals, {836}}, {"MAIN GAME WIN MEDALS", 505, BV::Medals, {__VA_ARGS__}},        \
        {"MAIN GAME PAYOUT RATIO", 506, BV::Ratio, {__VA_ARGS__}, 836},                                                \
        {"MAIN GAME PLAYED GAMES", 507, BV::Count64, {852}}

// The main win is the meter at 844 plus the five bonus reel wins, which are also shown singly
// below. A change to one of these offsets has to be made in both places.
constexpr BookRow kZprGameRows[] = {
    MS_MAIN_GAME_ROWS(844, 948, 956, 964, 972, 980),
    {"FEATURE TIMES", 508, BV::Count64, {860}},
    {"BONUS REEL1 TIMES", 509, BV::Count64, {868}},
    {"BONUS REEL1 WIN MEDALS", 519, BV::Medals, {948}},
    {"BONUS REEL2 TIMES", 511, BV::Count64, {876}},
    {"BONUS REEL2 WIN MEDALS", 520, BV::Medals, {956}},
    {"BONUS REEL3 TIMES", 513, BV::Count64, {884}},
    {"BONUS REEL3 WIN MEDALS", 521, BV::Medals, {964}},
    {"BONUS REEL4 TIMES", 515, BV::Count64, {892}},
    {"BONUS REEL4 WIN MEDALS", 522, BV::Medals, {972}},
    {"BONUS REEL5 TIMES", 517, BV::Count64, {900}},
    {"BONUS REEL5 WIN MEDALS", 523, BV::Medals, {980}},
};

// The feature win at 876 is part of the main win and has a row of its own as well.
constexpr BookRow kMscGameRows[] = {
    MS_MAIN_GAME_ROWS(844, 876),
    {"FEATURE TIMES", 508, BV::Count64, {860}},
    {"FEATURE WIN", 532, BV::Medals, {876}},
};

// BONUS WIN adds the three bonus meters that the later rows show one by one, and the main win
// includes the same three.
constexpr BookRow kNctGameRows[] = {
    MS_MAIN_GAME_ROWS(844, 916, 924, 932),
    {"BONUS TIMES", 524, BV::Count64, {860}},
    {"BONUS WIN", 525, BV::Medals, {916, 924, 932}},
    {"BONUS1 TIMES", 526, BV::Count64, {868}},
    {"BONUS1 WIN", 527, BV::Medals, {916}},
    {"BONUS2 TIMES", 528, BV::Count64, {876}},
    {"BONUS2 WIN", 529, BV::Medals, {924}},
    {"BONUS3 TIMES", 530, BV::Count64, {884}},
    {"BONUS3 WIN", 531, BV::Medals, {932}},
};
#undef MS_MAIN_GAME_ROWS

// The win ratio rows divide games won by games played: 30 wins in 120 games show 25.00.
constexpr BookRow kRgnGameRows0[] = {
    {"MAIN GAME BET MEDALS", 504, BV::Medals, {836}},
    {"MAIN GAME WIN MEDALS", 505, BV::Medals, {844}},
    {"MAIN GAME PAYOUT RATIO", 506, BV::Ratio, {844}, 836},
    {"MAIN NORMAL GAME PLAYED GAMES", 3401, BV::Count64, {852}},
    {"MAIN NORMAL GAME WIN GAMES", 3402, BV::Count64, {860}},
    {"MAIN NORMAL GAME WIN RATIO", 3403, BV::Ratio, {860}, 852},
    {"MAIN REGAL GAME PLAYED GAMES", 3404, BV::Count64, {868}},
    {"MAIN REGAL GAME WIN GAMES", 3405, BV::Count64, {876}},
    {"MAIN REGAL GAME WIN RATIO", 3406, BV::Ratio, {876}, 868},
    {"MAIN JOKER CHANCE GAME PLAYED GAMES", 3407, BV::Count64, {884}},
    {"MAIN JOKER CHANCE GAME WIN GAMES", 3408, BV::Count64, {892}},
    {"MAIN JOKER CHANCE GAME WIN RATIO", 3409, BV::Ratio, {892}, 884},
};

// Builds the rows at compile time. The names are string literals, so the pointers kept in the rows
// stay valid after the function's own array is gone.
constexpr std::array<BookRow, 16> regentStreakRows()
{
    constexpr const char* names[15] = {"N WIN 1",  "N WIN 2",  "N WIN 3",  "N WIN 4",  "N WIN 5",
                                       "N WIN 6",  "N WIN 7",  "N WIN 8",  "N WIN 9",  "N WIN 10",
                                       "N WIN 11", "N WIN 12", "N WIN 13", "N WIN 14", "N WIN 15"};
    std::array<BookRow, 16> rows{};
    rows[0] = {"COUNT WIN COUNT WIN", 3400, BV::None, {}, 0, 35};
    // Row k prints levels k and k + 15 as one text, so 15 rows cover 30 levels. The text brings
    // its own captions, hence the blank label and column 0.
    for (std::uint16_t k = 1; k <= 15; ++k)
        rows[k] = {names[k - 1], 102, BV::Streaks, {}, k, 0};
    return rows;
}
constexpr auto kRgnGameRows1 = regentStreakRows();

// Two games share the page and the same label ids. The 1 and 2 before the names keep the lookup
// from giving the first game's values to the second game's rows.
constexpr BookRow kDcpGameRows[] = {
    {"[DEUCES WILD]", 3620},
    {"1MAIN GAME BET MEDALS", 504, BV::Medals, {836}},
    {"1MAIN GAME WIN MEDALS", 505, BV::Medals, {844}},
    {"1MAIN GAME PAYOUT RATIO", 506, BV::Ratio, {844}, 836},
    {"1MAIN GAME PLAYED GAMES", 507, BV::Count64, {852}},
    {"", 102},
    {"[4 OF A KIND SPECIAL]", 3621},
    {"2MAIN GAME BET MEDALS", 504, BV::Medals, {876}},
    {"2MAIN GAME WIN MEDALS", 505, BV::Medals, {884}},
    {"2MAIN GAME PAYOUT RATIO", 506, BV::Ratio, {884}, 876},
    {"2MAIN GAME PLAYED GAMES", 507, BV::Count64, {892}},
};

// The double-up meters lie in the same order in every title that has them, from its bet.
constexpr std::array<BookRow, 7> doubleUpRows(std::uint16_t bet)
{
    // With bet 1004 the win is read at 1012, the win count at 1036 and the bonus hits at 1052. The
    // place at bet + 40 is passed over.
    return {{{"DOUBLE UP GAME BET MEDALS", 605, BV::Medals, {bet}},
             {"DOUBLE UP GAME WIN MEDALS", 606, BV::Medals, {std::uint16_t(bet + 8)}},
             {"DOUBLE UP GAME P/O RATIO", 607, BV::Ratio, {std::uint16_t(bet + 8)}, bet},
             {"DOUBLE UP GAME PLAYED GAMES", 608, BV::Count64, {std::uint16_t(bet + 16)}},
             {"DOUBLE UP GAME TRY COUNT", 609, BV::Count64, {std::uint16_t(bet + 24)}},
             {"DOUBLE UP GAME WIN COUNT", 610, BV::Count64, {std::uint16_t(bet + 32)}},
             {"DOUBLE UP GAME BONUS HIT COUNT", 611, BV::Count64, {std::uint16_t(bet + 48)}}}};
}
constexpr auto kZprDoubleUpRows = doubleUpRows(1004);
constexpr auto kMscDoubleUpRows = doubleUpRows(1084);
constexpr auto kNctDoubleUpRows = doubleUpRows(956);
constexpr auto kDcpDoubleUpRows = doubleUpRows(916); // without the bonus hit row

// The last number is the count of linked cells, 3 to 9, from which getValue() works out the
// meter's place.
constexpr BookRow kMscExtraRows[] = {
    {"#1", 802, BV::ExtraMain},         {"#2", 803, BV::ExtraSpins, {}, 3}, {"#3", 804, BV::ExtraSpins, {}, 4},
    {"#4", 805, BV::ExtraSpins, {}, 5}, {"#5", 806, BV::ExtraSpins, {}, 6}, {"#6", 807, BV::ExtraSpins, {}, 7},
    {"#7", 808, BV::ExtraSpins, {}, 8}, {"#8", 809, BV::ExtraSpins, {}, 9},
};
constexpr BookRow kRgnExtraRows[] = {
    {"#1", 802, BV::ClassDeals, {}, 1},
    {"#2", 803, BV::ClassDeals, {}, 2},
    {"#3", 804, BV::ClassDeals, {}, 3},
    {"#4", 805, BV::ClassDeals, {}, 4},
};

// The last number picks the entry, 0 being the latest. Date, time, cause and medals come as one
// text, so the value column starts far to the left at 6.
constexpr BookRow kAttendantPayRows[] = {
    {"ITEM", 801},
    {"LAST", 802, BV::AttendantPay, {}, 0},
    {"PREVIOUS.1", 803, BV::AttendantPay, {}, 1},
    {"PREVIOUS.2", 804, BV::AttendantPay, {}, 2},
    {"PREVIOUS.3", 805, BV::AttendantPay, {}, 3},
    {"PREVIOUS.4", 806, BV::AttendantPay, {}, 4},
    {"PREVIOUS.5", 807, BV::AttendantPay, {}, 5},
    {"PREVIOUS.6", 808, BV::AttendantPay, {}, 6},
    {"PREVIOUS.7", 809, BV::AttendantPay, {}, 7},
    {"PREVIOUS.8", 810, BV::AttendantPay, {}, 8},
    {"PREVIOUS.9", 811, BV::AttendantPay, {}, 9},
};

// For plain arrays the whole table is shown, and the fifth argument is the number of pages.
template <std::size_t N>
constexpr OPM_BookPageLayout bookLayout(std::uint32_t titleId, bool numbered, const BookRow (&rows)[N], std::uint32_t column,
                                std::uint32_t pages = 1)
{
    return {titleId, numbered, pages, rows, std::uint32_t(N), column};
}
// For std::array the fifth argument is the number of rows to show and the sixth the number of
// pages, unlike the overload above. A lone extra number therefore means different things depending
// on the table's type.
template <std::size_t N>
constexpr OPM_BookPageLayout bookLayout(std::uint32_t titleId, bool numbered, const std::array<BookRow, N>& rows,
                                std::uint32_t column, std::uint32_t count = N, std::uint32_t pages = 1)
{
    return {titleId, numbered, pages, rows.data(), count, column};
}

constexpr OPM_BookPageLayout kIncome = bookLayout(300, false, kIncomeRows, 35);
constexpr OPM_BookPageLayout kIncomeNumbered = bookLayout(300, true, kIncomeRows, 35);
constexpr OPM_BookPageLayout kAttendantPay = bookLayout(800, false, kAttendantPayRows, 6);
constexpr OPM_BookPageLayout kAttendantPayNumbered = bookLayout(800, true, kAttendantPayRows, 6);

// [title][kind]: the title's first page of the kind; null where the title has none.
constexpr OPM_BookPageLayout kZprGame = bookLayout(500, true, kZprGameRows, 35);
constexpr OPM_BookPageLayout kNctGame = bookLayout(500, true, kNctGameRows, 35);
constexpr OPM_BookPageLayout kMscGame = bookLayout(500, true, kMscGameRows, 35);
// The 2 is the page count here, as the table is a plain array.
constexpr OPM_BookPageLayout kRgnGame0 = bookLayout(500, true, kRgnGameRows0, 35, 2);
// Here 16 is the row count and 2 the page count. Both layouts of the pair have to state the same
// number of pages, since each heading prints its own.
constexpr OPM_BookPageLayout kRgnGame1 = bookLayout(500, true, kRgnGameRows1, 35, 16, 2);
constexpr OPM_BookPageLayout kDcpGame = bookLayout(500, true, kDcpGameRows, 35);
constexpr OPM_BookPageLayout kZprDoubleUp = bookLayout(600, true, kZprDoubleUpRows, 35);
constexpr OPM_BookPageLayout kNctDoubleUp = bookLayout(600, true, kNctDoubleUpRows, 35);
constexpr OPM_BookPageLayout kMscDoubleUp = bookLayout(600, true, kMscDoubleUpRows, 35);
// Six rows instead of seven: the bonus hit row, which would read bet + 48, is left out.
constexpr OPM_BookPageLayout kDcpDoubleUp = bookLayout(600, true, kDcpDoubleUpRows, 35, 6);
constexpr OPM_BookPageLayout kMscExtra = bookLayout(3500, true, kMscExtraRows, 30);
constexpr OPM_BookPageLayout kRgnExtra = bookLayout(3500, true, kRgnExtraRows, 30);

// Indexed directly by title and kind, so the order of lines and columns has to follow those two
// enumerations.
constexpr const OPM_BookPageLayout* kLayouts[TitleCount][BookKinds] = {
    {&kIncome, &kZprGame, &kZprDoubleUp, nullptr, &kAttendantPay},
    {&kIncome, &kNctGame, &kNctDoubleUp, nullptr, &kAttendantPay},
    {&kIncome, &kMscGame, &kMscDoubleUp, &kMscExtra, &kAttendantPay},
    {&kIncome, &kRgnGame0, nullptr, &kRgnExtra, &kAttendantPay},
    {&kIncomeNumbered, &kDcpGame, &kDcpDoubleUp, nullptr, &kAttendantPayNumbered},
};

// Stands in for a title, kind or page table that does not exist, so that callers always get a
// layout to refer to; it builds a page of blank rows.
constexpr OPM_BookPageLayout kNoPage = {300, false, 1, nullptr, 0, 35};

const OPM_BookPageLayout& bookLayoutOf(std::uint32_t title, OPM_BookKind kind, std::uint32_t page)
{
    if (title >= TitleCount || kind >= BookKinds || kLayouts[title][kind] == nullptr)
        return kNoPage;
    // The table holds one layout per kind, so the second page of this title is chosen here. Any
    // other page number gives the first page's layout.
    if (title == TitleRGN && kind == BookGame && page == 1)
        return kRgnGame1;
    return *kLayouts[title][kind];
}

// A row's text is cut to 63 characters.
__attribute__((format(printf, 2, 3))) void bookPrint(char (&out)[64], const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The array is passed by reference, so sizeof is the full 64, and vsnprintf ends the text with
    // a zero even when it cuts it.
    std::vsnprintf(out, sizeof out, format, args);
    va_end(args);
}

std::uint64_t readBookLe(const BackupMemory* block, std::uint32_t offset, std::uint32_t width)
{
    // The sum is formed in 64 bits so that a large offset cannot wrap round and pass the test. A
    // missing block or a field beyond its end reads as 0, and the page then shows zeros.
    if (block == nullptr || std::uint64_t(offset) + width > block->getSize())
        return 0;
    std::uint64_t v = 0;
    // Goes from the last byte to the first, so the lowest address ends in the lowest bits: bytes
    // 2C 01 give 300.
    for (std::uint32_t i = width; i-- > 0;)
        v = v << 8 | block->data()[offset + i];
    return v;
}

// value x 100 / base cut to two decimals, 0.00 when base is 0; the cut is done in integers, so
// 200 of 300 shows 66.66 and never a binary fraction's one unit short.
double bookRatio(std::uint64_t value, std::uint64_t base)
{
    return double(truncatedPercent(value, base, 2)) / 100.0;
}

std::string bookMedals(std::uint64_t hundredths)
{
    char out[64];
    // 123456 becomes 1234.56. The text is 18 wide, fifteen for the whole part and three for the
    // fraction.
    bookPrint(out, "%15llu.%02llu", static_cast<unsigned long long>(hundredths / 100),
                  static_cast<unsigned long long>(hundredths % 100));
    return out;
}

std::string bookSignedMedals(std::int64_t d)
{
    char out[64];
    // Division cuts toward zero, so -150 gives -1 and -50 and prints as -1.50. For -50 the whole
    // part is 0 and has lost the sign, which is why that case writes the minus itself.
    const long long q = d / 100, r = d % 100;
    if (d < 0 && q == 0)
        bookPrint(out, "             -0.%02lld", -r);
    else
        bookPrint(out, "%15lld.%02lld", q, r < 0 ? -r : r);
    return out;
}

std::string bookPercent(double value)
{
    char out[64];
    // Puts two percent signs into the text, not one. The width of 18 brings the decimals under
    // those of the medal rows.
    bookPrint(out, "%18.2f%%%%", value);
    return out;
}

std::string bookCount(std::uint64_t value)
{
    char out[64];
    // Fifteen wide, so the last digit stands under the last whole digit of a medal amount.
    bookPrint(out, "%15llu", static_cast<unsigned long long>(value));
    return out;
}

const char* attendantCauseName(std::uint8_t cause)
{
    static constexpr const char* kNames[] = {"MAX PAY MEDAL  ", "MAX MEDALS     ", "HOPPER SIZE    ",
                                             "CREDIT CLEAR   ", "MB DEPOSIT FAIL"};
    // Causes run from 1 to 5. The names are padded to 15 characters, and an unknown cause gives as
    // many blanks, which keeps the medals in their column.
    return cause >= 1 && cause <= 5 ? kNames[cause - 1] : "               ";
}

const char* streakOrdinal(std::uint32_t n)
{
    // Fits levels 1 to 30, which the streak rows print. 11, 12 and 13 fall through to th; a level
    // such as 31 would need a case of its own.
    const std::uint32_t unit = n == 1 || n == 21 ? 1 : n == 2 || n == 22 ? 2 : n == 3 || n == 23 ? 3 : 0;
    return unit == 1 ? "st" : unit == 2 ? "nd" : unit == 3 ? "rd" : "th";
}

// A win meter of EXTRA GAME DATA in medals, held below ten thousand million.
double extraMedals(std::uint64_t hundredths) { return double(std::min<std::uint64_t>(hundredths, 999999999900ull)) / 100.0; }

} // namespace

std::uint32_t opmBookPageCount(std::uint32_t title, OPM_BookKind kind)
{
    // The index tests come before the table is read. A kind the title lacks has 0 pages here,
    // whereas bookLayoutOf() still gives a one-page layout for it.
    if (title >= TitleCount || kind >= BookKinds || kLayouts[title][kind] == nullptr)
        return 0;
    return kLayouts[title][kind]->pages;
}

OPM_TitleBookSource::OPM_TitleBookSource(OPM_Cabinet& cabinet, std::uint32_t title, const OPM_BookPageLayout& layout)
    : cabinet_(cabinet), title_(title), layout_(layout)
{
}

void OPM_TitleBookSource::onEnter() { cabinet_.setGuidePattern(1); }

const std::wstring& OPM_TitleBookSource::getRowText(const std::string& rowName)
{
    // The reference handed back is to text_, which the next call overwrites, so a caller that
    // needs two rows at once has to copy the first.
    text_ = OpmLocale::convert(getValue(rowName));
    return text_;
}

std::string OPM_TitleBookSource::getValue(const std::string& rowName)
{
    // Stops at the first row of that name. The blank filler rows of the page are in no layout, so
    // they end as an empty text.
    const BookRow* row = nullptr;
    for (std::uint32_t i = 0; i < layout_.rowCount && row == nullptr; ++i)
        if (rowName == layout_.rows[i].name)
            row = &layout_.rows[i];
    BackupUserAppli* backup = cabinet_.backup();
    // The title is tested before it is used to pick a block.
    if (row == nullptr || row->value == BV::None || backup == nullptr || title_ >= TitleCount)
        return {};
    const BackupMemory* meter = backup->getBlock(titleBlockIndex(title_, TitleBlockMeter));
    auto u64 = [&](std::uint32_t offset) { return readBookLe(meter, offset, 8); };
    auto sum = [&] {
        std::uint64_t s = 0;
        for (std::uint16_t o : row->of)
            if (o != 0)
                s += u64(o);
        return s;
    };
    char out[64] = "";
    switch (row->value) {
    case BV::None:
        break;
    case BV::Medals:
        return bookMedals(sum());
    case BV::SignedGain:
        // The unsigned difference wraps when more was won than bet, and reading it as signed
        // restores the loss: 1000 less 1500 gives -500, shown as -5.00.
        return bookSignedMedals(std::int64_t(u64(row->of[0]) - u64(row->over)));
    case BV::Ratio:
        return bookPercent(bookRatio(sum(), u64(row->over)));
    case BV::Count64:
        return bookCount(u64(row->of[0]));
    case BV::Count32:
        return bookCount(readBookLe(meter, row->of[0], 4));
    case BV::PayoutSetting: {
        const auto* setting = dynamic_cast<const BackupTitleSetting*>(
            backup->getBlock(titleBlockIndex(title_, TitleBlockSetting)));
        // A block that is absent or of another class leaves the value empty rather than showing 0
        // percent.
        return setting ? bookPercent(double(setting->getPayoutRatioPercent())) : std::string();
    }
    case BV::AttendantPay: {
        const auto* lastGame = dynamic_cast<const BackupTitleLastGame*>(
            backup->getBlock(titleBlockIndex(title_, TitleBlockLastGame)));
        if (lastGame == nullptr || row->over >= attendant_pay::kEntries)
            break;
        // Turns the entry's address into an offset in the block, so that the reads below go
        // through the bounds test in readBookLe().
        const std::uint32_t at = std::uint32_t(lastGame->attendantPay(row->over) - lastGame->data());
        char date[32], time[32];
        const auto when = std::int64_t(readBookLe(lastGame, at + attendant_pay::Time, 8));
        formatDate(date, sizeof date, when);
        formatTime(time, sizeof time, when);
        bookPrint(out, "%s  %s  %s%15llu", date, time,
                      attendantCauseName(std::uint8_t(readBookLe(lastGame, at + attendant_pay::Cause, 1))),
                      static_cast<unsigned long long>(readBookLe(lastGame, at + attendant_pay::Medals, 4)));
        break;
    }
    case BV::Streaks: {
        // Row 7 shows the 7th and the 22nd level side by side.
        const std::uint32_t k = row->over, l = k + 15;
        bookPrint(out, "%2d%s WIN  %15llu    %2d%s WIN  %15llu", int(k), streakOrdinal(k),
                      static_cast<unsigned long long>(u64(rgn_meter::streakWins(k))), int(l), streakOrdinal(l),
                      static_cast<unsigned long long>(u64(rgn_meter::streakWins(l))));
        break;
    }
    case BV::ClassDeals: {
        // Row 2 starts at counter 4 and shows 4 to 7; row 4 ends with counter 15. Each counter is
        // four bytes.
        const std::uint32_t first = 4 * (row->over - 1u);
        unsigned long long c[4];
        for (std::uint32_t i = 0; i < 4; ++i)
            c[i] = readBookLe(meter, rgn_meter::ClassDeals + 4 * (first + i), 4);
        bookPrint(out, "%2u:%8llu,%2u:%8llu,%2u:%8llu,%2u:%8llu", first, c[0], first + 1, c[1],
                      first + 2, c[2], first + 3, c[3]);
        break;
    }
    case BV::ExtraMain:
        // The twelve leading blanks take the place of the ten-digit count and its comma and blank
        // in the spin rows, so the two win columns line up.
        bookPrint(out, "            %13.2f, %13.2f", extraMedals(u64(msc_meter::MainLineWinMedals)),
                      extraMedals(u64(msc_meter::MainAnyWinMedals)));
        break;
    case BV::ExtraSpins: {
        // The three meter lists have one eight-byte place per number of linked cells, starting at
        // three: 3 gives 0 and 9 gives 48.
        const std::uint32_t k = 8u * (row->over - 3u);
        bookPrint(out, "%10llu, %13.2f, %13.2f",
                      static_cast<unsigned long long>(u64(msc_meter::LinkedSpins + k)),
                      extraMedals(u64(msc_meter::LinkedLineWin + k)), extraMedals(u64(msc_meter::LinkedAnyWin + k)));
        break;
    }
    }
    return out;
}

OPM_TitleBookPage::OPM_TitleBookPage(OPM_Cabinet& cabinet, std::uint32_t titleIndex, OPM_BookKind kind,
                                     std::uint32_t page)
    : OpmBookkeepingMenu::PageMenu(nullptr), page_(page), source_(cabinet, titleIndex, bookLayoutOf(titleIndex, kind, page))
{
    // The base class is constructed before source_, so it is first given null and gets the address
    // here, once the member exists.
    setSource(&source_);
    const OPM_BookPageLayout& s = bookLayoutOf(titleIndex, kind, page);
    setPageNumbers(page, s.pages);
    std::wstring heading = OpmLocale::load(s.titleId);
    if (s.numbered) {
        char numbers[64];
        // Pages count from 0 inside and from 1 on the screen: page 0 of 2 reads 1/2.
        std::snprintf(numbers, sizeof numbers, "%2d/%d", int(page + 1), int(s.pages));
        heading += OpmLocale::convert(numbers);
    }
    title().setLabel(heading);
    for (std::uint32_t i = 0; i < s.rowCount; ++i) {
        const BookRow& r = s.rows[i];
        // The value starts empty; source_ makes it on request from the row's name, so the name
        // here has to be the one in the layout.
        addRow(r.name, OpmText(r.label), std::wstring());
        OpmStringItem* item = rows().back();
        item->setAlign(0);
        // A row's own column wins over the page's, and 0 counts as a real column, which is why -1
        // marks the unset case.
        item->setValueColumn(r.column >= 0 ? std::uint32_t(r.column) : s.column);
        item->setValueAlign(0);
    }
    for (std::uint32_t i = s.rowCount; i < kBookPageRows; ++i)
        addRow("BLANK", std::wstring(), std::wstring());
    // The last page offers EXIT and the pages before it NEXT.
    guide().setLabel(std::uint32_t(page + 1 < s.pages ? 328 : 2107));
    setCursorIndex(-1);
}

namespace {
constexpr const char* kDailyRows[] = {"ITEM LINE",   "TODAY",       "1 DAYS AGO",  "2 DAYS AGO",  "3 DAYS AGO",
                                      "4 DAYS AGO",  "5 DAYS AGO",  "6 DAYS AGO",  "7 DAYS AGO",  "8 DAYS AGO",
                                      "9 DAYS AGO",  "10 DAYS AGO", "11 DAYS AGO", "12 DAYS AGO", "13 DAYS AGO",
                                      "BLANK",       "N DAYS AVG.", "BLANK",       "LAST METER CLEAR", "BLANK"};

// "TODAY" is day 0, "d DAYS AGO" day d; -1 for the other rows.
int dayOfRow(const std::string& name)
{
    // The first name is ITEM LINE, so day d stands at 1 + d. The table has 14 day names, and kDays
    // must not go beyond them.
    for (int d = 0; d < int(daily_log::kDays); ++d)
        if (name == kDailyRows[1 + d])
            return d;
    return -1;
}

constexpr const char* kNoData = "NO DATA";
} // namespace

OPM_TitleDailyLog::OPM_TitleDailyLog(OPM_Cabinet& cabinet, std::uint32_t titleIndex)
    : OPM_Menu(cabinet), title_(titleIndex)
{
    title().setLabel(std::uint32_t(400));
    exitItem().setLabel(std::uint32_t(103));
    for (const char* name : kDailyRows) {
        addStringItem(name, std::wstring(), std::wstring());
        OpmStringItem* row = stringItems().back();
        row->setAlign(0);
        row->setValueColumn(20);
        row->setValueAlign(0);
    }
    const int log = selectedLog();
    // A stored choice out of range shows as the first option, but selectedLog() goes on giving -1
    // until an operator makes a change that stores a proper value.
    addToggleItem("DATE CHANGE", 403, log < 0 ? 0 : log, {getText(401), getText(402)});
    addGuideItem("GUIDE ITEM", 104, 105, 0);
}

const BackupMemory* OPM_TitleDailyLog::meter() const
{
    BackupUserAppli* backup = cabinet().backup();
    return backup && title_ < TitleCount ? backup->getBlock(titleBlockIndex(title_, TitleBlockMeter)) : nullptr;
}

int OPM_TitleDailyLog::selectedLog() const
{
    BackupUserAppli* backup = cabinet().backup();
    // A missing backup counts as log 0, whose fields then read as zeros. An out-of-range byte
    // gives -1 instead, which rowValue() reports as bad backup.
    if (backup == nullptr || backup->common() == nullptr)
        return 0;
    const std::uint8_t s = backup->common()->data()[common_offset::DateChange];
    return s < daily_log::kLogs ? int(s) : -1;
}

void OPM_TitleDailyLog::reportBadBackup()
{
    if (ErrorManager* errors = cabinet().errors())
        errors->raise(ErrorBackupDataBad);
}

void OPM_TitleDailyLog::onEnter()
{
    OPM_Menu::onEnter();
    setCursorIndex(-1);
    // The constructor leaves the rows empty; filling them here gives the meters as they stand when
    // the page is opened.
    fillRows();
}

void OPM_TitleDailyLog::fillRows()
{
    for (OpmStringItem* row : stringItems()) {
        row->setLabel(OpmLocale::convert(rowLabel(row->getName())));
        row->setValue(OpmLocale::convert(rowValue(row->getName())));
    }
}

void OPM_TitleDailyLog::onTick(std::uint32_t word)
{
    OPM_Menu::onTick(word);
    auto* toggle = static_cast<OpmToggleItem*>(itemNamed("DATE CHANGE"));
    if (toggle == nullptr || !toggle->isChanged())
        return;
    BackupUserAppli* backup = cabinet().backup();
    // The range is tested before the index is narrowed to a byte, so a bad index cannot be stored
    // as some other value.
    if (toggle->getIndex() >= 0 && toggle->getIndex() < std::int32_t(daily_log::kLogs) && backup && backup->common()) {
        backup->common()->data()[common_offset::DateChange] = std::uint8_t(toggle->getIndex());
        fillRows(); // the lines follow the log chosen
    }
    // Cleared even when nothing was stored; otherwise the same change would be handled again on
    // the next tick.
    toggle->setChanged(0);
}

void OPM_TitleDailyLog::onCoExit() { cabinet().setGuidePattern(2); }

std::string OPM_TitleDailyLog::rowLabel(const std::string& name)
{
    char out[64] = "";
    const BackupMemory* m = meter();
    const int log = selectedLog();
    if (name == "ITEM LINE") {
        const char* text = opmStringTableText(404);
        return text ? text : "";
    }
    if (name == "LAST METER CLEAR")
        return name;
    if (const int d = dayOfRow(name); d >= 0) {
        // Leaves the date blank without an error, since fillRows() asks rowValue() for the same
        // row next and the report is made there.
        if (log < 0)
            return {};
        const auto stamp = std::int64_t(readBookLe(m, daily_log::dayOffset(std::uint32_t(log), std::uint32_t(d)) +
                                                          meter_offset::DailyLog + daily_log::Stamp, 8));
        formatDate(out, sizeof out, stamp);
        return out;
    }
    if (name == "N DAYS AVG.") {
        const std::uint32_t n = log < 0 ? 0 : std::uint32_t(readBookLe(m, meter_offset::DailyLog +
                                                                             daily_log::ValidDays0 + 4 * log, 4));
        // The count is held at the number of days in the log, so the label stays short even when
        // the stored count is bad.
        bookPrint(out, "%2d DAYS AVG", int(std::min<std::uint32_t>(n, daily_log::kDays)));
    }
    return out;
}

std::string OPM_TitleDailyLog::rowValue(const std::string& name)
{
    char out[64] = "";
    const BackupMemory* m = meter();
    const int log = selectedLog();
    const bool isDay = dayOfRow(name) >= 0;
    // Refuses just the rows that depend on the chosen log; LAST METER CLEAR comes from another
    // block and is still shown.
    if ((isDay || name == "N DAYS AVG.") && log < 0) {
        reportBadBackup();
        return kNoData;
    }
    auto day = [&](std::uint32_t d, std::uint32_t field, std::uint32_t width) {
        return readBookLe(m, meter_offset::DailyLog + daily_log::dayOffset(std::uint32_t(log), d) + field, width);
    };
    if (isDay) {
        const std::uint32_t d = std::uint32_t(dayOfRow(name));
        const std::uint64_t bet = day(d, daily_log::Bet, 4), win = day(d, daily_log::Win, 4);
        // The last two figures are win over bet and credit time over operation time: 900 seconds
        // of 3600 show 25.00.
        bookPrint(out, "%9lu.%02lu %9lu.%02lu %12.2f %12.2f", static_cast<unsigned long>(bet / 100),
                  static_cast<unsigned long>(bet % 100), static_cast<unsigned long>(win / 100),
                  static_cast<unsigned long>(win % 100), bookRatio(win, bet),
                  bookRatio(day(d, daily_log::CreditSeconds, 4), day(d, daily_log::OperationSeconds, 4)));
    } else if (name == "N DAYS AVG.") {
        const std::uint64_t n = readBookLe(m, meter_offset::DailyLog + daily_log::ValidDays0 + 4 * std::uint32_t(log), 4);
        // Tested before the loop, because n is its limit and a larger count would read past the
        // last day.
        if (n > daily_log::kDays) {
            reportBadBackup();
            return kNoData;
        }
        std::uint64_t bet = 0, win = 0;
        for (std::uint32_t d = 0; d < n; ++d) {
            bet += day(d, daily_log::Bet, 4);
            win += day(d, daily_log::Win, 4);
        }
        // The play ratio counts every day of the log, logged or not, in 32 bits as the log holds them.
        std::uint32_t operation = 0, credit = 0;
        for (std::uint32_t d = 0; d < daily_log::kDays; ++d) {
            operation += std::uint32_t(day(d, daily_log::OperationSeconds, 4));
            credit += std::uint32_t(day(d, daily_log::CreditSeconds, 4));
        }
        // With no valid days the sums are 0, and dividing by 1 gives 0.00 instead of a division by
        // zero.
        const std::uint64_t divisor = n == 0 ? 1 : n;
        // Averages are cut to whole hundredths: 1000 over 3 days gives 333, shown as 3.33. The
        // payout ratio below is taken from the full sums, so this cut does not reach it.
        const std::uint64_t avgBet = bet / divisor, avgWin = win / divisor;
        bookPrint(out, "%9llu.%02llu %9llu.%02llu %12.2f %12.2f", static_cast<unsigned long long>(avgBet / 100),
                  static_cast<unsigned long long>(avgBet % 100), static_cast<unsigned long long>(avgWin / 100),
                  static_cast<unsigned long long>(avgWin % 100), bookRatio(win, bet), bookRatio(credit, operation));
    } else if (name == "LAST METER CLEAR") {
        // Without the meter block the time is 0, and the row then shows whatever date the
        // formatter gives for 0.
        BackupUserAppli* backup = cabinet().backup();
        const auto when = backup && backup->sysMeter()
                              ? std::int64_t(backup->sysMeter()->get64(sysmeter_offset::LastMeterClear))
                              : 0;
        char date[32], time[32];
        formatDate(date, sizeof date, when);
        formatTime(time, sizeof time, when);
        bookPrint(out, "%s %s", date, time);
    }
    return out;
}

} // namespace app
