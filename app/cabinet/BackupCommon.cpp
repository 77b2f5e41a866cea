// Credit arithmetic and fields of backup block 0.
#include "cabinet/BackupCommon.h"

#include "cabinet/LittleEndian.h"
#include "framework/slot/SlotTitleProfile.h"

#include <cstring>

namespace app {

using namespace common_offset;

// Keeps the credit as one count of hundredths of a medal in the block's working bytes and derives
// medals and credits from it through the rate that the stored index selects. Changing the index
// therefore revalues the same balance without rewriting it. The setters touch only the working
// copy, which then differs from the saved image until the base class syncs or restores it. Bet
// limits and bet mode are ordinary members outside the stored bytes, so they must be set again for
// each new object.
const std::uint32_t CreditRateTable[9] = {2, 4, 5, 10, 20, 25, 50, 100, 0};

BackupCommon::BackupCommon() : BackupMemory(kSize)
{
    // Stops at the closing 0, giving 8 usable rates; the table must keep that 0 or the loop runs
    // past its end.
    while (rates_[rateCount_] != 0)
        ++rateCount_;
}

void BackupCommon::setDefault()
{
    clear();
    // Rate index 2 selects 5 hundredths per credit, so one medal buys 100 / 5 = 20 credits.
    le::put32(work_ + Lines, 20);
    le::put32(work_ + Bet, 1);
    le::put32(work_ + RateIndex, 2);
}

// Spares the write tag at 0 and the card and I/O board fields from 72 on. Lines and bet end at 0
// here, unlike in setDefault.
void BackupCommon::clearPlayState() { std::memset(work_ + 1, 0, 71); }

std::uint32_t BackupCommon::getResumeModeId() const { return le::get32(work_ + ResumeModeId); }
void BackupCommon::setResumeModeId(std::uint32_t id) { le::put32(work_ + ResumeModeId, id); }

std::uint32_t BackupCommon::getCreditHundredths() const { return le::get32(work_ + Credit); }
void BackupCommon::setCreditHundredths(std::uint32_t v) { le::put32(work_ + Credit, v); }
void BackupCommon::addCreditHundredths(std::uint32_t n) { setCreditHundredths(getCreditHundredths() + n); }
std::uint32_t BackupCommon::getCreditMedals() const { return getCreditHundredths() / 100; }
void BackupCommon::addMedals(std::uint32_t n) { addCreditHundredths(100 * n); }

void BackupCommon::subtractMedals(std::uint32_t n)
{
    // Comparing first keeps the unsigned result from wrapping: 3 medals taken from 250 hundredths
    // leave 0.
    const std::uint32_t v = 100 * n, credit = getCreditHundredths();
    setCreditHundredths(v > credit ? 0 : credit - v);
}

std::uint32_t BackupCommon::getRateIndex() const { return le::get32(work_ + RateIndex); }
void BackupCommon::setRateIndex(std::uint32_t index) { le::put32(work_ + RateIndex, index); }
namespace {
// An index past the table gives the closing 0. The index comes from stored memory, so a
// division by that 0 answers 0 credits instead of trapping.
std::uint32_t rateAt(std::uint32_t i) { return i < 8 ? CreditRateTable[i] : 0; }
std::uint32_t divideBy(std::uint32_t v, std::uint32_t rate) { return rate == 0 ? 0 : v / rate; }
} // namespace

std::uint32_t BackupCommon::getRate() const { return rateAt(getRateIndex()); }

// Rounds down: 99 hundredths at rate 5 show as 19 credits, and the other 4 stay in the balance.
std::uint32_t BackupCommon::getCredits() const { return divideBy(getCreditHundredths(), getRate()); }
std::uint32_t BackupCommon::getCreditsAt(std::uint32_t i) const { return divideBy(getCreditHundredths(), rateAt(i)); }
// Replaces the whole balance, so a remainder smaller than one credit is lost.
void BackupCommon::setCredits(std::uint32_t n) { setCreditHundredths(getRate() * n); }
void BackupCommon::addCredits(std::uint32_t n) { addCreditHundredths(getRate() * n); }

void BackupCommon::subtractCredits(std::uint32_t n)
{
    const std::uint32_t v = getRate() * n, credit = getCreditHundredths();
    setCreditHundredths(v > credit ? 0 : credit - v);
}

std::uint32_t BackupCommon::creditsToHundredths(std::uint32_t n) const { return getRate() * n; }
std::uint32_t BackupCommon::hundredthsToCredits(std::uint32_t v) const { return divideBy(v, getRate()); }
std::uint32_t BackupCommon::toCredits(std::uint32_t i, std::uint32_t v) { return divideBy(v, rateAt(i)); }

void BackupCommon::getDenomination(std::uint32_t i, std::uint32_t& medals, std::uint32_t& credits)
{
    const std::uint32_t r = rateAt(i);
    if (r > 100) {
        medals = r / 100;
        credits = 1;
    } else {
        medals = 1;
        // Rate 25 gives 4 credits for 1 medal; an index past the table gives 1 for 1.
        credits = r == 0 ? 1 : 100 / r;
    }
}

std::uint32_t BackupCommon::getLines() const { return le::get32(work_ + Lines); }
void BackupCommon::setLines(std::uint32_t n) { le::put32(work_ + Lines, n); }
std::uint32_t BackupCommon::getBet() const { return le::get32(work_ + Bet); }
void BackupCommon::setBet(std::uint32_t n) { le::put32(work_ + Bet, n); }
// The numbers in these names are the fields' byte offsets, 13 and 17.
std::uint32_t BackupCommon::getValue13() const { return le::get32(work_ + GameWin); }
void BackupCommon::setValue13(std::uint32_t v) { le::put32(work_ + GameWin, v); }
std::uint32_t BackupCommon::getValue17() const { return le::get32(work_ + LastWin); }
void BackupCommon::setValue17(std::uint32_t v) { le::put32(work_ + LastWin, v); }

std::uint32_t BackupCommon::getTotalBet() const { return slotTotalBet(betMode_, getLines(), getBet()); }

std::uint32_t BackupCommon::getMaxTotalBet() const
{
    switch (betMode_) {
    case 0:
        return maxLines_ * maxBet_;
    case 2:
        return maxBet_ * 25;
    default:
        return maxBet_;
    }
}

void BackupCommon::addExchangeCoins(std::uint32_t n)
{
    // A sum below n means the addition wrapped. Without the cap, 200 + 100 would be stored in the
    // byte as 44.
    const std::uint32_t sum = getExchangeCoinCount() + n;
    setExchangeCoinCount(sum > kMaxExchangeCoins || sum < n ? kMaxExchangeCoins : sum);
}

void BackupCommon::subtractExchangeCoins(std::uint32_t n)
{
    const std::uint32_t have = getExchangeCoinCount();
    setExchangeCoinCount(n > have ? 0 : have - n);
}

} // namespace app
