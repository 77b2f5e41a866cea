// Deca poker's LAST GAME page: the first deal and the ten final hands, the win judged again, up to eight tries and the booking.
#include "decapoker/OPM_DCP_LastGame.h"

#include "cabinet/BackupUserAppli.h"
#include "cabinet/LittleEndian.h"
#include "decapoker/DecaPokerOperations.h"
#include "decapoker/DecaPokerRecords.h"
#include "decapoker/DoubleUpHand.h"
#include "decapoker/GameLogicDCP.h"
#include "decapoker/ObjectDCP_LastGameCard.h"
#include "testmenu/OPM_Cabinet.h"

namespace app {

namespace {

// Rebuilds a finished game from its backup entry and writes it into the rows and card slots of a
// test-menu page. prepare() reads how many tries the entry holds and derives the number of
// sub-pages from it, so it has to run before fillSubPage(). Sub-page 0 goes to fillMain(), later
// ones to fillTries() with four tries each. Both restore stored cards into a temporary
// GameLogicDCP, let it judge them, and grey out what is absent or damaged.
struct Row {
    const char* name;
    std::uint32_t label;
};
constexpr Row kMainRows[17] = {{"MAIN GAME", 711}, {"GAME NO.", 712}, {"SELECT GAME", 3110}, {"BET", 724},
                               {"WIN", 721},       {"", 102},         {"", 102},            {"", 102},
                               {"", 102},          {"", 102},         {"", 102},            {"", 102},
                               {"DOUBLE UP GAME", 722}, {"TRY COUNT", 723}, {"BET", 724},   {"WIN", 721},
                               {"", 102}};
constexpr Row kTryRows[7] = {{"DOUBLE UP GAME", 722}, {"TRY NO.", 832}, {"TYPE", 833}, {"BET", 724},
                             {"WIN", 721},            {"COLLECTED", 834}, {"", 102}};
// kDupFirst and kDupLast are indexes into kMainRows, so a row added above "DOUBLE UP GAME" has to
// move both.
constexpr std::uint32_t kDupFirst = 12, kDupLast = 16, kHands = 10, kCards = 5, kCodes = 54;
constexpr float kScale = 0.2f;
// Where final hand h's first card lies.
constexpr float kHandX[kHands] = {910, 760, 910, 1060, 760, 910, 1060, 760, 910, 1060};
// Hand 0 has a line of its own at 520; hands 1 to 3 share 460, 4 to 6 share 400 and 7 to 9 share
// 340.
constexpr float kHandY[kHands] = {520, 460, 460, 460, 400, 400, 400, 340, 340, 340};
// Indexed by chosen position minus 1: PLAYER moves eight columns to the right for each position.
constexpr const char* kBetForms[4] = {"%10llu    DEALER  PLAYER", "%10llu    DEALER          PLAYER",
                                      "%10llu    DEALER                  PLAYER",
                                      "%10llu    DEALER                          PLAYER"};
constexpr const char* kResultForms[3] = {"%10llu    RESULT= LOSE", "%10llu    RESULT= PUSH", "%10llu    RESULT= WIN"};

// The entry's packed hands: the first deal, then the ten final hands (five codes of six bits each).
std::uint32_t firstDeal(const std::uint8_t* e) { return le::get32(e + dcp_entry::Cards); }
std::uint32_t finalHand(const std::uint8_t* e, std::uint32_t h)
{
    // DwFinals and DwFirst are offsets in the common block, while the entry's card area begins
    // with the first deal; subtracting DwFirst rebases the final hands onto that area.
    return le::get32(e + dcp_entry::Cards + dcp_common::DwFinals - dcp_common::DwFirst + 4 * h);
}
// A six-bit field can hold 0 to 63 but only 0 to 53 are cards, so a single code of 54 or more
// rejects the whole hand.
bool allCodes(std::uint32_t packed)
{
    std::uint8_t codes[kCards];
    unpackCards(packed, codes);
    for (std::uint8_t c : codes)
        if (c >= kCodes)
            return false;
    return true;
}

} // namespace

// The object name given here must stay that of ObjectDCP_LastGameCard, because fillMain() and
// fillTries() cast cards() to that type without a check.
OPM_DCP_LastGame::OPM_DCP_LastGame(OPM_Cabinet& cabinet, std::uint32_t gameIndex)
    : OPM_CardLastGame(cabinet, TitleDCP, gameIndex, "ObjectDCP_LastGameCard")
{
}

OpmMenu* OPM_DCP_LastGame::create(OPM_Cabinet& cabinet, std::uint32_t gameIndex)
{
    return new OPM_DCP_LastGame(cabinet, gameIndex);
}

// Falls back to choice 3 when the backup or its setting block is absent, so a core can still be
// built.
std::int32_t OPM_DCP_LastGame::payoutChoice() const
{
    BackupUserAppli* backup = cabinet().backup();
    const BackupMemory* setting = backup ? backup->getBlock(titleBlockIndex(TitleDCP, TitleBlockSetting)) : nullptr;
    return setting ? setting->data()[setting_offset::PayoutRatio] : 3;
}

// Null without an entry or for t beyond the kept records, so callers test the result before
// reading.
const std::uint8_t* OPM_DCP_LastGame::tryRecord(std::uint32_t t) const
{
    const std::uint8_t* e = entry();
    return e && t < dcp_double_up_try::kRecords ? e + dcp_entry::DoubleUp + dcp_double_up_try::kSize * t : nullptr;
}

// The newest record's try number doubles as the count of tries. With 11 tries, shown_ is 8 and the
// result is 3: the main page and two pages of four. With 3 tries it is 2, and with none 1.
std::uint32_t OPM_DCP_LastGame::prepare()
{
    const std::uint8_t* newest = tryRecord(0);
    tries_ = newest ? le::get16(newest + dcp_double_up_try::TryNumber) : 0;
    shown_ = tries_ < kShownTries ? tries_ : kShownTries;
    return tries_ == 0 ? 1 : tries_ <= 4 ? 2 : 3;
}

void OPM_DCP_LastGame::fillSubPage(std::uint32_t page)
{
    // Rows and cards are cleared first because the pages fill different amounts: the main page
    // uses 55 card slots, a page of tries at most 20, and the rest would stay on screen.
    clearRows();
    if (ObjectLastGameCards* c = cards())
        c->clearAll();
    if (page == 0)
        fillMain();
    else
        fillTries(page);
}

// The hands are judged again on a core of the page's own, so the hands in play stay as they are.
void OPM_DCP_LastGame::fillMain()
{
    for (std::uint32_t r = 0; r <= kDupLast; ++r)
        setRow(r, kMainRows[r].name, opmText(kMainRows[r].label));
    const std::uint8_t* e = entry();
    const std::uint32_t betPerHand = e ? e[dcp_entry::BetPerHand] : 0;
    // A bet of 0 per hand marks an entry without a game; it is shown grey and not reported as
    // damaged.
    bool game = betPerHand != 0;
    const std::uint32_t schedule = e ? e[dcp_entry::Schedule] : 0;
    if (game) {
        // The schedule and all eleven packed hands are checked before anything is restored; one
        // bad value reports the backup and turns the entry into "no game".
        bool valid = schedule < kScheduleCount && allCodes(firstDeal(e));
        for (std::uint32_t h = 0; h < kHands && valid; ++h)
            valid = allCodes(finalHand(e, h));
        if (!valid) {
            reportBadBackup();
            game = false;
        }
    }
    std::uint64_t win = 0;
    auto* c = static_cast<ObjectDCP_LastGameCard*>(cards());
    if (!game) {
        setColour(0, 11, opm_color::kGrey);
        setValue(1, opmText(710));
    } else {
        // Judged as the game judged it: the stored hands restored into the schedule's hand set
        // and scored with its pay table at the maximum-bet column when the bet was the title's
        // maximum. Block 0's maximum is set only once the title has loaded, which a start in the
        // test menu never does, so the title's own is taken.
        GameLogicDCP core(0, std::uint32_t(payoutChoice()), 100, betPerHand);
        // judgeWin() scores the current schedule's set, so the schedule is set and the hands are
        // restored before it is called.
        core.setSchedule(schedule);
        restoreHands(core.handSet(schedule), e + dcp_entry::Cards, true);
        win = core.judgeWin(betPerHand, deca_ops::kMaxBetPerHand);
        setValue(1, lastGameNumber(le::get64(e + dcp_entry::GameNumber2)));
        setValue(2, schedule == 0 ? "DEUCES WILD" : "4 OF A KIND SPECIAL");
        // Widened to 64 bits before multiplying; 10 hands at 5 credits show 50.
        setValue(3, lastGameNumber(std::uint64_t(e[dcp_entry::Hands]) * betPerHand));
        setValue(4, lastGameNumber(win));
        if (c) {
            std::uint8_t codes[kCards];
            unpackCards(firstDeal(e), codes);
            for (std::uint32_t i = 0; i < kCards; ++i)
                c->setCard(std::int32_t(i), codes[i], false, 760.0f + 20.0f * float(i), 240, kScale, schedule == 0);
            for (std::uint32_t h = 0; h < kHands; ++h) {
                unpackCards(finalHand(e, h), codes);
                // Slots 0 to 4 hold the first deal, so final hand h starts at 5 + 5h; the last
                // card of hand 9 lands in slot 54.
                for (std::uint32_t k = 0; k < kCards; ++k)
                    c->setCard(std::int32_t(5 + kCards * h + k), codes[k], false, kHandX[h] + 20.0f * float(k),
                               kHandY[h], kScale, schedule == 0);
            }
            c->setText(0, "DEAL", 650, 216);
            c->setText(1, "DRAW", 650, 312);
            c->setDisplayOn(true);
        }
    }
    // A non-zero tries_ was read through the entry in prepare(), which is why e is used below
    // without a null test.
    if (tries_ == 0) {
        setColour(kDupFirst, kDupLast, opm_color::kGrey);
        setValue(kDupFirst + 1, opmText(710));
    } else {
        setValue(kDupFirst + 1, lastGameNumber(tries_));
        // The double-up's starting bet is the win just judged, while the row after it shows the
        // win stored in the entry.
        setValue(kDupFirst + 2, lastGameNumber(win));
        setValue(kDupFirst + 3, lastGameNumber(le::get32(e + dcp_entry::Win)));
    }
    if (!game) {
        fillResult(nullptr);
        return;
    }
    // Apart from the total bet, which is worked out for ten hands, the booking shows the stored
    // amounts and not the judged win.
    Booking b;
    b.totalBet = std::uint64_t(betPerHand) * kHands;
    b.win = le::get32(e + dcp_entry::Win);
    b.paid = le::get32(e + dcp_entry::LastWin);
    b.handPay = le::get32(e + dcp_entry::HandPayAmount);
    b.credit = le::get32(e + dcp_entry::CreditAfter);
    b.rateIndex = le::get32(e + dcp_entry::RateIndex);
    b.time = std::int64_t(le::get64(e + dcp_entry::Time));
    fillResult(&b);
}

// Each try is judged again on a double-up hand of the page's own core from its stored deal and
// the chosen position it stored: a position outside the four cards is a damaged record.
void OPM_DCP_LastGame::fillTries(std::uint32_t page)
{
    auto* c = static_cast<ObjectDCP_LastGameCard*>(cards());
    GameLogicDCP core(0, std::uint32_t(payoutChoice()), 100, 1);
    std::int32_t slot = 0;
    for (std::uint32_t j = 0; j < 4; ++j) {
        // Each try takes seven rows. Page 1 covers tries 1 to 4 and page 2 tries 5 to 8, so j = 2
        // on page 2 gives row 14 and try 7.
        const std::uint32_t first = 7 * j, n = 4 * (page - 1) + j + 1;
        for (std::uint32_t i = 0; i < 7; ++i)
            setRow(first + i, kTryRows[i].name, opmText(kTryRows[i].label));
        if (n <= tries_)
            setRow(first, kTryRows[0].name, opmFormat("%s %u/%u", opmText(722).c_str(), n, shown_));
        // Records run from newest to oldest but the page lists oldest first: with 8 shown, try 1
        // reads record 7 and try 8 reads record 0.
        const std::uint8_t* rec = n <= shown_ ? tryRecord(shown_ - n) : nullptr;
        const std::uint32_t number = rec ? le::get16(rec + dcp_double_up_try::TryNumber) : 0;
        const std::uint8_t chosen = rec ? rec[dcp_double_up_try::Chosen] : 0;
        const std::uint32_t deal = rec ? le::get32(rec + dcp_double_up_try::Deal) : 0;
        const bool valid = chosen >= 1 && chosen <= 4 && allCodes(deal);
        // A record numbered 0 is merely empty; only a numbered one with a bad position or card
        // code counts as damage.
        if (number != 0 && !valid)
            reportBadBackup();
        DoubleUpHand& hand = core.doubleUp();
        // The tests run left to right, so the deal reaches the hand only after its codes passed,
        // and the position is set after the deal. A failure at any step greys the try and leaves
        // slot where it was.
        if (number == 0 || !valid || !restoreDoubleUpDeal(hand, deal) || !hand.setChosen(chosen)) {
            setColour(first, first + 6, opm_color::kGrey);
            setValue(first + 1, opmText(710));
            continue;
        }
        const std::uint32_t result = hand.judge();
        setValue(first + 1, lastGameNumber(number));
        setValue(first + 2, rec[dcp_double_up_try::HalfFlag] == 0 ? "DOUBLE UP" : "HALF DOUBLE");
        // The range check on chosen also keeps this index within the four forms. The cast matches
        // %10llu, since the stored amount has 32 bits.
        setValue(first + 3, opmFormat(kBetForms[chosen - 1],
                                      static_cast<unsigned long long>(le::get32(rec + dcp_double_up_try::Stake))));
        // 0 is lose, 1 push and 2 win; any other result takes the LOSE form.
        setValue(first + 4, opmFormat(kResultForms[result <= 2 ? result : 0],
                                      static_cast<unsigned long long>(le::get32(rec + dcp_double_up_try::Result))));
        setValue(first + 5, lastGameNumber(le::get32(rec + dcp_double_up_try::Kept)));
        std::uint8_t codes[kCards];
        if (c && hand.getCards(codes)) {
            for (std::uint32_t i = 0; i < kCards; ++i)
                c->setCard(slot++, codes[i], false, 600.0f + 80.0f * float(i), 240.0f + 126.0f * float(j), kScale, false);
        }
    }
    if (c)
        c->setDisplayOn(true);
}

} // namespace app
