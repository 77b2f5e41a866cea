// The slot titles' LAST GAME page: the main game with its symbols, the double-up summary, the result and up to two sub-pages of tries.
#include "testmenu/OPM_SlotLastGame.h"

#include "cabinet/LittleEndian.h"
#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "framework/screen/ObjectLastGameSymbols.h"

namespace app {

namespace {

// Builds the sub-pages that show one stored slot game: page 0 holds the main game, the double-up
// summary and the booked result, and later pages hold four double-up tries each. prepare() sets
// tries_ and shown_, which both fill methods read, so it has to run before fillSubPage(). The
// stored entry supplies bets, awards and bookings, while the title's replayMain() and replayTry()
// work out symbols, cards and results from it. A bet or pick outside the title's range is reported
// as bad backup and its block is greyed instead of replayed.
constexpr const char* kNoAward = "         -";
constexpr float kSymbolScale = 0.25f;

// Rows 0, 1 and 12 to 27 of the main sub-page; a title gives rows 2 to 11.
constexpr OPM_SlotLastGameRow::Row kHeadRows[2] = {{"MAIN GAME", 711}, {"GAME NO.", 712}};
// Entry 0 stands on row 12, so entry 5, RESULT, stands on row 17. Adding or removing an entry
// shifts the rows that the constants below name.
constexpr OPM_SlotLastGameRow::Row kTailRows[16] = {
    {"DOUBLE UP GAME", 722}, {"TRY COUNT", 723}, {"BET", 724},     {"WIN", 721},        {"", 102},
    {"RESULT", 725},         {"PLAYED DENOM", 726}, {"TOTAL BET", 727}, {"WIN", 721},   {"PAID", 728},
    {"AT. PAID", 729},       {"CREDIT", 730},    {"DATE & TIME", 731}, {"", 102},       {"", 102},
    {"", 102}};
// A double-up block's rows (block b: rows 7b to 7b + 6).
constexpr OPM_SlotLastGameRow::Row kTryRows[7] = {{"DOUBLE UP GAME", 722}, {"TRY NO.", 832}, {"TYPE", 833},
                                                  {"BET", 724},            {"WIN", 721},     {"COLLECTED", 834},
                                                  {"", 102}};
// Both ends are included. fillMain() uses these for the grey ranges and as the base for value
// rows, for example kDupFirst + 3 for the double-up WIN.
constexpr std::uint32_t kMainLast = 11, kDupFirst = 12, kDupLast = 16, kResultFirst = 17, kResultLast = 27;
std::uint32_t get32(const std::uint8_t* e, std::uint32_t at) { return le::get32(e + at); }

} // namespace

OPM_SlotLastGame::OPM_SlotLastGame(OPM_Cabinet& cabinet, TitleId title, std::uint32_t gameIndex,
                                   const OPM_SlotLastGameRow& row)
    : OPM_LastGamePage(cabinet, title, gameIndex), row_(row)
{
}

const std::uint8_t* OPM_SlotLastGame::tryRecord(std::uint32_t t) const
{
    // Null stands for both a missing entry and an index past the kept records. The index is
    // unsigned, so a caller that counts down must test for a negative value before converting.
    const std::uint8_t* e = entry();
    return e && t < double_up_try::kRecords ? e + row_.tries + double_up_try::kSize * t : nullptr;
}

std::uint32_t OPM_SlotLastGame::prepare()
{
    const std::uint8_t* newest = tryRecord(0);
    // Tries are numbered from 1, so the newest record's number is also the count played. Number 11
    // gives tries_ 11 and shown_ 8; number 0 means the game had no double-up.
    tries_ = newest ? le::get16(newest + double_up_try::TryNumber) : 0;
    shown_ = tries_ < kShownTries ? tries_ : kShownTries;
    // One main page plus one page per four kept tries: 4 tries give 2 pages, 5 give 3, and 11
    // still give 3.
    return tries_ == 0 ? 1 : tries_ <= 4 ? 2 : 3;
}

ObjectLastGameSymbols* OPM_SlotLastGame::display() const
{
    GameObjectManager* objects = objectManager();
    // The cast gives null when the named object is of another class, so callers treat that like an
    // absent object and show the text rows alone.
    return objects ? dynamic_cast<ObjectLastGameSymbols*>(objects->find(row_.displayName)) : nullptr;
}

void OPM_SlotLastGame::switchDisplayOff()
{
    if (ObjectLastGameSymbols* d = display())
        d->setDisplayOn(false);
}

void OPM_SlotLastGame::fillSubPage(std::uint32_t page)
{
    clearRows();
    if (page == 0)
        fillMain();
    else
        fillTries(page);
}

void OPM_SlotLastGame::fillMain()
{
    for (std::uint32_t r = 0; r < 2; ++r)
        setRow(r, kHeadRows[r].name, opmText(kHeadRows[r].label));
    for (std::uint32_t r = 2; r <= kMainLast; ++r)
        setRow(r, row_.mainRows[r - 2].name, opmText(row_.mainRows[r - 2].label));
    for (std::uint32_t r = kDupFirst; r < kRows; ++r)
        setRow(r, kTailRows[r - kDupFirst].name, opmText(kTailRows[r - kDupFirst].label));

    // Without an entry both bet bytes become 0 and game stays false, which keeps the code below
    // from reading e. tries_ is 0 in that case too, as tryRecord() found nothing.
    const std::uint8_t* e = entry();
    ObjectLastGameSymbols* symbols = display();
    if (symbols)
        symbols->clearSlots();
    const std::uint32_t betCount = e ? e[row_.betCount] : 0, betPerUnit = e ? e[row_.betPerUnit] : 0;
    // A zero in either byte means no game was stored and is no error. A non-zero pair that the
    // title does not take is reported.
    bool game = betCount != 0 && betPerUnit != 0;
    if (game && !isValidBet(betCount, betPerUnit)) {
        reportBadBackup();
        game = false;
    }
    std::uint32_t mainWin = 0;
    if (!game) {
        setColour(0, kMainLast, opm_color::kGrey);
        setValue(1, opmText(710));
    } else {
        const MainReplay replay = replayMain(e);
        std::uint32_t awards = 0;
        for (std::uint32_t b = 0; b < row_.awardCount; ++b) {
            const std::uint32_t award = get32(e, row_.awards + 4 * b);
            // A stored award counts toward the main win only when the replay triggered the bonus;
            // otherwise its row shows the dash whatever the entry holds.
            if (replay.bonusTriggered)
                awards += award;
            setValue(row_.firstAwardRow + b, replay.bonusTriggered && award != 0 ? lastGameNumber(award) : kNoAward);
        }
        mainWin = replay.win + awards;
        setValue(1, lastGameNumber(le::get64(e + 8)));
        setValue(2, lastGameNumber(shownBetCount(betCount)));
        setValue(3, lastGameNumber(betPerUnit));
        setValue(row_.mainWinRow, lastGameNumber(mainWin));
        if (symbols) {
            for (std::uint32_t c = 0; c < kMainCells; ++c) {
                const auto slot = std::int32_t(c);
                symbols->setSlotSymbol(slot, std::int32_t(replay.symbols[c]));
                // Five cells to a row, 51 apart: cell 7 is column 2 of row 1 and goes to 702, 301.
                symbols->setSlotPosition(slot, std::int32_t(600 + 51 * (c % 5)), std::int32_t(250 + 51 * (c / 5)));
                symbols->setSlotScale(slot, kSymbolScale);
                symbols->setSlotShown(slot, true);
            }
            symbols->setDisplayOn(true);
        }
    }

    if (tries_ == 0) {
        setColour(kDupFirst, kDupLast, opm_color::kGrey);
        setValue(kDupFirst + 1, opmText(710));
    } else {
        // The stake brought into the double-up: try 1's stake with what its HALF DOUBLE banked,
        // or, once try 1 is no longer kept, the main game's win that became it.
        const std::uint8_t* first = tryRecord(shown_ - 1);
        const bool firstKept = first && le::get16(first + double_up_try::TryNumber) == 1;
        const std::uint32_t broughtIn =
            firstKept ? get32(first, double_up_try::Stake) + get32(first, double_up_try::Banked) : mainWin;
        setValue(kDupFirst + 1, lastGameNumber(tries_));
        setValue(kDupFirst + 2, lastGameNumber(broughtIn));
        setValue(kDupFirst + 3, lastGameNumber(get32(e, row_.win)));
    }

    if (!game) {
        setColour(kResultFirst, kResultLast, opm_color::kGrey);
        setValue(kResultFirst + 1, opmText(710));
        return;
    }
    Booking b;
    // One factor is widened first so that the product is formed in 64 bits. The count is the shown
    // one, not the raw byte.
    b.totalBet = std::uint64_t(shownBetCount(betCount)) * betPerUnit;
    b.win = get32(e, row_.win);
    b.paid = get32(e, row_.lastWin);
    b.handPay = get32(e, row_.handPay);
    b.credit = get32(e, row_.credit);
    b.rateIndex = get32(e, row_.rateIndex);
    b.time = std::int64_t(le::get64(e + row_.time));
    fillBooking(kResultFirst, b);
}

void OPM_SlotLastGame::fillTries(std::uint32_t page)
{
    ObjectLastGameSymbols* symbols = display();
    if (symbols)
        symbols->clearSlots();
    for (std::uint32_t b = 0; b < 4; ++b) {
        const std::uint32_t first = 7 * b, n = 4 * (page - 1) + b + 1;
        for (std::uint32_t i = 0; i < 7; ++i)
            setRow(first + i, kTryRows[i].name, opmText(kTryRows[i].label));
        // The heading counts within the kept tries, while the TRY NO. row gives the stored number:
        // after 10 tries the first block reads 1/8 above number 3.
        if (n <= tries_)
            setRow(first, kTryRows[0].name, opmFormat("%s %u/%u", opmText(722).c_str(), n, shown_));

        // The kept tries in the order they were played.
        const int t = int(shown_) - 1 - int(4 * (page - 1)) - int(b);
        // With 6 kept tries, page 2 has t = 1 and 0 in its first two blocks, then -1 and -2, which
        // give no record and a grey block.
        const std::uint8_t* rec = t >= 0 ? tryRecord(std::uint32_t(t)) : nullptr;
        const std::uint32_t number = rec ? le::get16(rec + double_up_try::TryNumber) : 0;
        const std::uint8_t pick = rec ? rec[double_up_try::Pick] : 0;
        const bool pickValid = pick >= 1 && pick <= 3;
        if (number != 0 && !pickValid)
            reportBadBackup();
        // This test has to come before replayTry(), which takes a pick of 1 to 3.
        if (number == 0 || !pickValid) {
            setColour(first, first + 6, opm_color::kGrey);
            setValue(first + 1, opmText(710));
            continue;
        }
        const TryReplay replay = replayTry(rec + double_up_try::Stops, pick);
        const std::uint32_t result = replay.result;
        setValue(first + 1, lastGameNumber(number));
        setValue(first + 2, rec[double_up_try::HalfFlag] == 0 ? "DOUBLE UP" : "HALF DOUBLE");
        setValue(first + 3, lastGameTryBet(get32(rec, double_up_try::Stake), pick));
        setValue(first + 4, lastGameTryResult(result, get32(rec, double_up_try::Result),
                                              get32(rec, double_up_try::LineBonus)));
        setValue(first + 5, lastGameNumber(get32(rec, double_up_try::Banked)));
        if (symbols)
            for (std::uint32_t i = 0; i < kCards; ++i) {
                // Four slots per block keep the blocks apart: block 2 uses slots 8 to 11, at x 600
                // to 840 and y 502.
                const auto slot = std::int32_t(4 * b + i);
                symbols->setSlotSymbol(slot, std::int32_t(replay.cards[i]));
                symbols->setSlotPosition(slot, std::int32_t(600 + 80 * i), std::int32_t(250 + 126 * b));
                symbols->setSlotScale(slot, kSymbolScale);
                symbols->setSlotShown(slot, true);
            }
    }
    if (symbols)
        symbols->setDisplayOn(true);
}

} // namespace app
