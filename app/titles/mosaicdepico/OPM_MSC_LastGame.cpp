// MosaicDePico's LAST GAME page: the whole stored game recomputed on a core of its own, its free spins and its double-up rounds.
#include "mosaicdepico/OPM_MSC_LastGame.h"

#include "cabinet/BackupUserAppli.h"
#include "cabinet/LittleEndian.h"
#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "framework/SlotLogic.h"
#include "framework/screen/ObjectLastGameSymbols.h"
#include "testmenu/OPM_Cabinet.h"

namespace app {

namespace {

// Shows one stored game as text rows and symbol grids. prepare must run first: it recomputes the
// main and free spins into records_, replays the double-up rounds into replayed_ and returns the
// number of sub-pages, and fillSubPage then draws one of them from those results. Page 0 is the
// game itself, followed by the free spins and then the double-up rounds, four to a sub-page. Spins
// and card comparisons are recomputed, while the amounts of the rounds and of the final booking
// are read from the stored entry. The symbol display is looked up by name at each use, and without
// it the page still fills its text.
constexpr const char* kDisplay = "ObjectMSC_LastGameSymbol";
constexpr const char* kNoAward = "         -";
constexpr std::uint32_t kStateWords = 18;
constexpr float kMainScale = 0.25f, kSmallScale = 0.18f;

struct Row {
    const char* name;
    std::uint32_t label; // test-menu text id, 0: the name is the label
};
// fillGame addresses these rows by position, so moving one means changing its setValue calls and
// the ranges below as well.
constexpr Row kGameRows[OPM_LastGamePage::kRows] = {
    {"MAIN GAME", 711},       {"GAME NO.", 712},      {"BET", 724},        {"MAIN SLOT WIN", 0},
    {"FREE SPIN COUNT", 0},   {"FREE SPIN WIN", 0},   {"MAIN TOTAL WIN", 0}, {"", 102},
    {"DOUBLE UP GAME", 722},  {"TRY COUNT", 723},     {"BET", 724},        {"WIN", 721},
    {"", 102},                {"RESULT", 725},        {"CREDIT RATE", 726}, {"TOTAL BET", 727},
    {"WIN", 721},             {"PAID", 728},          {"AT. PAID", 729},   {"CREDIT", 730},
    {"DATE & TIME", 731},     {"", 102},              {"", 102},           {"", 102},
    {"", 102},                {"", 102},              {"", 102},           {"", 102}};
// First and last rows of the three blocks in kGameRows, used to grey a whole block and to place
// its values. Rows 7 and 12 are the gaps between blocks.
constexpr std::uint32_t kGameLast = 6, kDupFirst = 8, kDupLast = 11, kResultFirst = 13, kResultLast = 20;
// Seven rows to a block and four blocks to a sub-page fill the same 28 rows that kGameRows
// describes.
constexpr Row kSpinRows[7] = {{"FREE SPIN", 0}, {"WIN", 721}, {"TOTAL WIN", 0}, {"", 102},
                              {"", 102},        {"", 102},    {"", 102}};
constexpr Row kRoundRows[7] = {{"DOUBLE UP GAME", 722}, {"TRY NO.", 832}, {"TYPE", 833}, {"BET", 724},
                               {"WIN", 721},            {"COLLECTED", 834}, {"", 102}};
// The double-up grid's dealer and the three cards the player picks from.
constexpr std::int32_t kDealerCell = 4, kPickCells[3] = {6, 7, 8};

std::string labelOf(const Row& r) { return r.label != 0 ? opmText(r.label) : r.name; }

} // namespace

OPM_MSC_LastGame::OPM_MSC_LastGame(OPM_Cabinet& cabinet, std::uint32_t gameIndex)
    : OPM_LastGamePage(cabinet, TitleMSC, gameIndex)
{
}

OpmMenu* OPM_MSC_LastGame::create(OPM_Cabinet& cabinet, std::uint32_t gameIndex)
{
    return new OPM_MSC_LastGame(cabinet, gameIndex);
}

// Without an entry this gives 0, which prepare takes as nothing to recompute.
std::uint32_t OPM_MSC_LastGame::bet() const
{
    const std::uint8_t* e = entry();
    return e ? le::get16(e + msc_entry::Bet) : 0;
}

// Record 0 is the newest round. The result is null without an entry or past the last record, so
// callers test it before reading.
const std::uint8_t* OPM_MSC_LastGame::roundRecord(std::uint32_t t) const
{
    const std::uint8_t* e = entry();
    return e && t < double_up_try::kRecords ? e + msc_entry::DoubleUp + double_up_try::kSize * t : nullptr;
}

// Null when there is no object manager or no display of that name and type, so each caller checks
// before drawing.
ObjectLastGameSymbols* OPM_MSC_LastGame::display() const
{
    GameObjectManager* objects = objectManager();
    return objects ? dynamic_cast<ObjectLastGameSymbols*>(objects->find(kDisplay)) : nullptr;
}

void OPM_MSC_LastGame::switchDisplayOff()
{
    if (ObjectLastGameSymbols* d = display())
        d->setDisplayOn(false);
}

// The stored generator state replays the game on a core of the page's own, with the strips of
// the payout choice in force now: the live core's generators never move.
std::uint32_t OPM_MSC_LastGame::prepare()
{
    // Emptied before anything can be skipped below, since an empty list is how the fill functions
    // know that there is no game to show.
    records_.clear();
    const std::uint8_t* e = entry();
    const std::uint8_t* newest = roundRecord(0);
    // The newest round's try number doubles as the count of rounds played. It can exceed the
    // number of rounds listed, so shown_ is held to kShownRounds while rounds_ keeps the full
    // count for the TRY COUNT row.
    rounds_ = newest ? le::get16(newest + double_up_try::TryNumber) : 0;
    shown_ = rounds_ < kShownRounds ? rounds_ : kShownRounds;
    BackupUserAppli* backup = cabinet().backup();
    const BackupMemory* setting = backup ? backup->getBlock(titleBlockIndex(TitleMSC, TitleBlockSetting)) : nullptr;
    const std::int32_t payout = setting ? setting->data()[setting_offset::PayoutRatio] : 3;
    // An entry that startGame has cleared still has a bet of 0 and is not replayed.
    if (e != nullptr && bet() != 0) {
        std::uint32_t state[kStateWords];
        for (std::uint32_t i = 0; i < kStateWords; ++i)
            state[i] = le::get32(e + msc_entry::GeneratorIndex + 4 * i);
        // The -1 asks for the whole game with every free spin. Record 0 is then the main spin and
        // record k free spin k, which the fill functions rely on when they index the list.
        records_ = recomputeStoredGame(payout, bet(), -1, state);
    }
    for (std::uint32_t t = 0; t < kShownRounds; ++t) {
        Round& r = replayed_[t];
        // Reset first, so that a round skipped below is left invalid and does not keep what an
        // earlier prepare put there.
        r = Round{};
        const std::uint8_t* rec = roundRecord(t);
        // A try number of 0 marks a record that holds no round.
        if (rec == nullptr || le::get16(rec + double_up_try::TryNumber) == 0)
            continue;
        const std::uint8_t pick = rec[double_up_try::Pick];
        if (pick < 1 || pick > 3)
            continue; // shown as NO DATA and reported when its sub-page is filled
        GameLogicMSC scratch(0, payout);
        scratch.restoreDoubleUpStops(rec + double_up_try::Stops);
        const SlotLogic& grid = scratch.doubleUpEngine();
        for (std::int32_t c = 0; c < GameLogicMSC::kCells; ++c)
            r.symbols[c] = grid.cellSymbol(c);
        // Picks count from 1, so pick 2 compares the dealer's cell 4 with cell 7. The range test
        // above keeps the index inside kPickCells.
        r.result = SlotLogic::compareCards(r.symbols[kDealerCell], r.symbols[kPickCells[pick - 1]]);
        r.valid = true;
    }
    // Four free spins and four rounds a sub-page; the main record is not a free spin.
    freePages_ = records_.empty() ? 0 : std::uint32_t(records_.size() + 2) / 4;
    // Five rounds need a second sub-page; larger counts stay at two.
    dupPages_ = rounds_ == 0 ? 0 : rounds_ <= 4 ? 1 : 2;
    return 1 + freePages_ + dupPages_;
}

void OPM_MSC_LastGame::fillSubPage(std::uint32_t page)
{
    // Sub-pages use different numbers of rows and symbol slots, up to 36 slots for free spins and
    // 16 for rounds, so the last one is wiped before the next is drawn.
    clearRows();
    if (ObjectLastGameSymbols* d = display())
        d->clearSlots();
    if (page == 0)
        fillGame();
    else if (page <= freePages_)
        fillFreeSpins(page);
    else
        fillRounds(page - freePages_);
}

void OPM_MSC_LastGame::fillGame()
{
    for (std::uint32_t r = 0; r < kRows; ++r)
        setRow(r, kGameRows[r].name, labelOf(kGameRows[r]));
    const std::uint8_t* e = entry();
    const std::uint32_t b = bet();
    std::uint64_t total = 0;
    if (records_.empty()) {
        setColour(0, kGameLast, opm_color::kGrey);
        setValue(1, opmText(710));
    } else {
        const MscSpinRecord& main = records_.front();
        // Records hold wins for a bet of 1. With bet 3, a main win of 10 and a final running total
        // of 25, the slot win is 30, the total 75 and the free-spin win 45.
        const std::uint64_t slot = std::uint64_t(main.lineWin + main.anyWin) * b;
        total = std::uint64_t(records_.back().runningTotal) * b;
        setValue(1, lastGameNumber(le::get64(e + msc_entry::GameNumber2)));
        setValue(2, lastGameNumber(b));
        setValue(3, lastGameNumber(slot));
        setValue(4, lastGameNumber(records_.size() - 1));
        // A game without free spins shows a dash, which sets it apart from a feature that won 0.
        setValue(5, records_.size() > 1 ? lastGameNumber(total - slot) : kNoAward);
        setValue(6, lastGameNumber(total));
        if (ObjectLastGameSymbols* d = display()) {
            for (std::int32_t c = 0; c < GameLogicMSC::kCells; ++c) {
                d->setSlotSymbol(c, std::int32_t(main.symbols[c]));
                // Cells run row by row in a grid of three: cell 5 is column 2, row 1, at 702, 301.
                d->setSlotPosition(c, 600 + 51 * (c % 3), 250 + 51 * (c / 3));
                d->setSlotScale(c, kMainScale);
                d->setSlotShown(c, true);
            }
            d->setDisplayOn(true);
        }
    }
    // Decided separately from the main game: rounds_ comes from the stored try number and not from
    // records_. A count other than 0 also means that the entry exists, so reading from it below is
    // valid.
    if (rounds_ == 0) {
        setColour(kDupFirst, kDupLast, opm_color::kGrey);
        setValue(kDupFirst + 1, opmText(710));
    } else {
        setValue(kDupFirst + 1, lastGameNumber(rounds_));
        // The double-up bet is the game's total before the first round, and the win below it is
        // the final amount stored in the entry.
        setValue(kDupFirst + 2, lastGameNumber(total));
        setValue(kDupFirst + 3, lastGameNumber(le::get32(e + msc_entry::Win)));
    }
    // Past this return the entry is known to exist, because records_ is filled only from one.
    if (records_.empty()) {
        setColour(kResultFirst, kResultLast, opm_color::kGrey);
        setValue(kResultFirst + 1, opmText(710));
        return;
    }
    Booking booking;
    booking.totalBet = b;
    // From here the values are those stored when the game was booked, not recomputed ones.
    booking.win = le::get32(e + msc_entry::Win);
    booking.paid = le::get32(e + msc_entry::PlayValue);
    booking.handPay = le::get32(e + msc_entry::HandPayAmount);
    booking.credit = le::get32(e + msc_entry::CreditAfter);
    booking.rateIndex = le::get32(e + msc_entry::RateIndex);
    booking.time = std::int64_t(le::get64(e + msc_entry::Time));
    fillBooking(kResultFirst, booking);
}

void OPM_MSC_LastGame::fillFreeSpins(std::uint32_t page)
{
    ObjectLastGameSymbols* d = display();
    const std::uint32_t b = bet();
    for (std::uint32_t j = 0; j < 4; ++j) {
        // On page 2, block j = 1 starts at row 7 and shows free spin 6.
        const std::uint32_t first = 7 * j, k = 4 * (page - 1) + j + 1; // record k is free spin k
        for (std::uint32_t i = 0; i < 7; ++i)
            setRow(first + i, kSpinRows[i].name, labelOf(kSpinRows[i]));
        // Record 0 is the main spin, so the last free spin has number size - 1 and k equal to the
        // size is already past the end. The labels stay, greyed.
        if (k >= records_.size()) {
            setColour(first, first + 6, opm_color::kGrey);
            continue;
        }
        const MscSpinRecord& spin = records_[k];
        setValue(first, lastGameNumber(k));
        setValue(first + 1, lastGameNumber(std::uint64_t(spin.lineWin + spin.anyWin) * b));
        // The running total includes the main spin's win.
        setValue(first + 2, lastGameNumber(std::uint64_t(spin.runningTotal) * b));
        if (d)
            for (std::int32_t c = 0; c < GameLogicMSC::kCells; ++c) {
                // Nine slots to a block, so the four grids use slots 0 to 35 without overlapping.
                const auto slot = std::int32_t(9 * j) + c;
                d->setSlotSymbol(slot, std::int32_t(spin.symbols[c]));
                d->setSlotPosition(slot, 600 + 40 * (c % 3), 236 + 126 * std::int32_t(j) + 40 * (c / 3));
                d->setSlotScale(slot, kSmallScale);
                d->setSlotShown(slot, true);
                // Frames the cells that the recomputed record marks as linked.
                d->setSlotFramed(slot, spin.linked[c] != 0);
            }
    }
    if (d)
        d->setDisplayOn(true);
}

void OPM_MSC_LastGame::fillRounds(std::uint32_t page)
{
    ObjectLastGameSymbols* d = display();
    for (std::uint32_t b = 0; b < 4; ++b) {
        // On page 2 the first block is t = 4, the fifth newest round.
        const std::uint32_t first = 7 * b, t = 4 * (page - 1) + b; // newest first
        for (std::uint32_t i = 0; i < 7; ++i)
            setRow(first + i, kRoundRows[i].name, labelOf(kRoundRows[i]));
        // The bound comes first because t also indexes replayed_, which prepare fills for
        // kShownRounds rounds. Past it, rec is null and number 0.
        const std::uint8_t* rec = t < shown_ ? roundRecord(t) : nullptr;
        const std::uint32_t number = rec ? le::get16(rec + double_up_try::TryNumber) : 0;
        if (number != 0 && !replayed_[t].valid)
            reportBadBackup(); // a pick outside 1 to 3
        // The order of the tests matters: a number of 0 ends the condition before replayed_ is
        // read with a t that may be out of range.
        if (number == 0 || !replayed_[t].valid) {
            setColour(first, first + 6, opm_color::kGrey);
            setValue(first + 1, opmText(710));
            continue;
        }
        const Round& r = replayed_[t];
        const std::uint8_t pick = rec[double_up_try::Pick];
        setValue(first + 1, lastGameNumber(number));
        setValue(first + 2, rec[double_up_try::HalfFlag] == 0 ? "DOUBLE UP" : "HALF DOUBLE");
        setValue(first + 3, lastGameTryBet(le::get32(rec + double_up_try::Stake), pick));
        // The result comes from the replayed cards, while the amount and the line bonus are the
        // stored ones.
        setValue(first + 4, lastGameTryResult(r.result, le::get32(rec + double_up_try::Result),
                                              le::get32(rec + double_up_try::LineBonus)));
        setValue(first + 5, lastGameNumber(le::get32(rec + double_up_try::Banked)));
        if (d) {
            // The dealer takes the first slot of the block and the three cards follow in pick
            // order, so block 2 uses slots 8 to 11.
            const std::int32_t cells[4] = {kDealerCell, kPickCells[0], kPickCells[1], kPickCells[2]};
            for (std::int32_t i = 0; i < 4; ++i) {
                const auto slot = std::int32_t(4 * b) + i;
                d->setSlotSymbol(slot, std::int32_t(r.symbols[cells[i]]));
                d->setSlotPosition(slot, 600 + 80 * i, 250 + 126 * std::int32_t(b));
                d->setSlotScale(slot, kSmallScale);
                d->setSlotShown(slot, true);
            }
        }
    }
    if (d)
        d->setDisplayOn(true);
}

} // namespace app
