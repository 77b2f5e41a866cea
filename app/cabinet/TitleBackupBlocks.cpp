// Defaults, setting choices and shared operations of the titles' backup blocks.
#include "cabinet/TitleBackupBlocks.h"

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSysMeter.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/SystemClock.h"

#include <cstring>
#include <initializer_list>
#include <iterator>

namespace app {

namespace {

// Supplies the backup blocks of five titles with their defaults, setting choices, meter
// arithmetic, game history and record layout tables. Records are read and written in place at
// fixed byte offsets in work_, mostly through the little-endian helpers, so an offset or a field
// width is part of the stored format. A finished game goes through bookTitleGame, which updates
// the title meter, the daily logs, the optional system meter and the credit; writeLastGameTail
// then copies the resulting common state into a history entry. Payments by the attendant go
// through recordTitleAttendantPay instead. Setting bytes hold indexes into the choice tables
// below, and the layout tables at the end describe the same records field by field.
constexpr float kSlotPayouts[] = {80, 85, 88, 90, 92, 96, 100, 105, 110};
// Sorted in the same order as kDecaPayoutTexts, because one stored index selects both the
// percentage and its text. Inserting a value in the middle would change the meaning of indexes
// already stored.
constexpr float kDecaPayouts[] = {88, 90, 92, 94, 96, 98, 99, 100, 102, 105, 110, 115};
constexpr std::uint32_t kTryLimits[] = {5000, 10000, 25000, 50000};

// Each byte is a choice index or flag at its setting_offset position, not the value itself. A
// stored payout index of 3, for example, stands for 90 percent in kSlotPayouts but for 94 percent
// in kDecaPayouts.
constexpr std::uint8_t kSlotDefaults[6] = {3, 0, 0, 1, 3, 0};
constexpr std::uint8_t kRgnDefaults[6] = {3, 0, 0, 0, 0, 0};
constexpr std::uint8_t kDcpDefaults[6] = {5, 0, 0, 1, 3, 0};

// Allowed credit-rate indexes per CREDIT RATE choice (rate index 0..7 = 2, 4, 5, 10, 20, 25,
// 50, 100 hundredths of a medal per credit).
constexpr std::uint8_t kZprRates[5][8] = {
    {0, 0, 1, 1, 1, 0, 1, 1}, {0, 0, 0, 1, 1, 0, 1, 1}, {0, 0, 0, 0, 1, 0, 1, 1},
    {0, 0, 0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 1}};
// The rows follow kNctRateTexts and must be changed together with it. Row 0 allows indexes 1, 3,
// 4, 6 and 7, which are 4, 10, 20, 50 and 100 hundredths per credit, hence the text 1:25, 1:10,
// 1:5, 1:2, 1:1.
constexpr std::uint8_t kNctRates[5][8] = {
    {0, 1, 0, 1, 1, 0, 1, 1}, {0, 0, 0, 1, 1, 0, 1, 1}, {0, 0, 0, 0, 1, 0, 1, 1},
    {0, 0, 0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 1}};
// One choice fewer than the tables above, so kMscChoices passes 4 as its credit-rate count. Row 0
// allows indexes 3, 5, 6 and 7, that is 10, 25, 50 and 100 hundredths per credit, matching 1:10,
// 1:4, 1:2 and 1:1.
constexpr std::uint8_t kMscRates[4][8] = {
    {0, 0, 0, 1, 0, 1, 1, 1}, {0, 0, 0, 0, 0, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 1}};
constexpr const char* kZprRateTexts[5] = {"SELECTABLE 1:20,1:10,1:5,1:2,1:1", "SELECTABLE 1:10,1:5,1:2,1:1",
                                          "SELECTABLE 1:5,1:2,1:1", "SELECTABLE 1:2,1:1", "ONLY 1:1"};
constexpr const char* kNctRateTexts[5] = {"SELECTABLE 1:25,1:10,1:5,1:2,1:1", "SELECTABLE 1:10,1:5,1:2,1:1",
                                          "SELECTABLE 1:5,1:2,1:1", "SELECTABLE 1:2,1:1", "ONLY 1:1"};
constexpr const char* kMscRateTexts[4] = {"SELECTABLE 1:10,1:4,1:2,1:1", "SELECTABLE 1:4,1:2,1:1",
                                          "SELECTABLE 1:2,1:1", "ONLY 1:1"};

// The doubled percent signs come out as a single one when the text passes through printf-style
// formatting; printed as plain data, both would show.
constexpr const char* kSlotPayoutTexts[9] = {"80.0%%", "85.0%%", "88.0%%", "90.0%%", "92.0%%",
                                             "96.0%%", "100.0%%", "105.0%%", "110.0%%"};
constexpr const char* kTryLimitTexts[4] = {"5000 CREDITS", "10000 CREDITS", "25000 CREDITS", "50000 CREDITS"};

// The counts 9, 4 and 5 are the bounds the getters test before they index the tables, so each must
// be changed along with its table and its texts. Initialisation is by position, and exchanging two
// numbers would still compile.
constexpr TitleSettingChoices kZprChoices{kSlotPayouts,     9, 100, 20, kTryLimits, 4, kZprRates, kZprRateTexts, 5,
                                          kSlotPayoutTexts, kTryLimitTexts};
constexpr TitleSettingChoices kNctChoices{kSlotPayouts,     9, 125, 25, kTryLimits, 4, kNctRates, kNctRateTexts, 5,
                                          kSlotPayoutTexts, kTryLimitTexts};
constexpr TitleSettingChoices kMscChoices{kSlotPayouts,     9, 80, 8, kTryLimits, 4, kMscRates, kMscRateTexts, 4,
                                          kSlotPayoutTexts, kTryLimitTexts};
constexpr const char* kDecaPayoutTexts[12] = {"LEVEL1 (BEST88%%)",  "LEVEL2 (BEST90%%)",  "LEVEL3 (BEST92%%)",
                                              "LEVEL4 (BEST94%%)",  "LEVEL5 (BEST96%%)",  "LEVEL6 (BEST98%%)",
                                              "LEVEL7 (BEST99%%)",  "LEVEL8 (BEST100%%)", "LEVEL9 (BEST102%%)",
                                              "LEVEL10 (BEST105%%)", "LEVEL11 (BEST110%%)", "LEVEL12 (BEST115%%)"};
// The card titles' credit-rate lists come with their setting pages.
constexpr TitleSettingChoices kRgnChoices{kSlotPayouts, 9, 100, 5, nullptr, 0, nullptr, nullptr, 0, kSlotPayoutTexts,
                                          nullptr};
// The null credit-rate table is paired with a count of 0. isRateAllowed tests the count first, so
// it answers false without touching the pointer; the null try-limit table of kRgnChoices is
// guarded by its zero count in the same way.
constexpr TitleSettingChoices kDcpChoices{kDecaPayouts, 12, 50, 10, kTryLimits, 4, nullptr, nullptr, 0,
                                          kDecaPayoutTexts, kTryLimitTexts};

// Sizes in bytes used by reservedFillSize: the whole area of a title, the unit to which each
// stored copy is rounded up, and the header that precedes the data of each copy.
constexpr std::uint32_t kTitleArea = 24576;
constexpr std::uint32_t kSlotUnit = 512;
constexpr std::uint32_t kBlockHeader = 8;

} // namespace

// ---- shared helpers ------------------------------------------------------------------------

std::uint64_t truncatedPercent(std::uint64_t numerator, std::uint64_t denominator, unsigned digits)
{
    // A ratio with nothing in the denominator is reported as 0, as the floating-point ratios of
    // the meter do.
    if (denominator == 0)
        return 0;
    // Starts at 100 for a percentage and gains one factor of ten per decimal digit. With two
    // digits the scale is 10000, so 2 of 3 gives 20000 / 3 = 6666, read as 66.66 percent; the rest
    // is cut off, not rounded.
    unsigned __int128 scale = 100;
    for (unsigned i = 0; i < digits; ++i)
        scale *= 10;
    // The product is formed in 128 bits and before the division: a 64-bit product could wrap for
    // large meters, and dividing first would lose the fraction. With the two digits used by the
    // meters it is far from the 128-bit limit.
    const unsigned __int128 q = static_cast<unsigned __int128>(numerator) * scale / denominator;
    // A quotient that does not fit 64 bits is held at the largest value instead of losing its
    // upper bits.
    return q > ~std::uint64_t{0} ? ~std::uint64_t{0} : static_cast<std::uint64_t>(q);
}

// Counts whole days of 86400 seconds from 1970. No time zone is applied here, so the caller's
// seconds must already be in the wanted zone. Second 86399 is day 0 and 86400 is day 1, while -1
// and -86400 both give day -1 and -86401 gives day -2.
std::int64_t localDayNumber(std::int64_t seconds)
{
    // Floor division, so times before 1970 fall on the day before.
    return seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
}

// The defaults parameter is a reference to an array of exactly kSize bytes, so the compiler
// refuses a table of another length. The bytes are copied into defaults_ because choiceOrDefault
// needs them later as a fallback as well as in setDefault.
BackupTitleSetting::BackupTitleSetting(const std::uint8_t (&defaults)[kSize], const TitleSettingChoices& choices)
    : BackupMemory(kSize), choices_(choices)
{
    std::memcpy(defaults_, defaults, kSize);
}

void BackupTitleSetting::setDefault()
{
    clear();
    // Has to follow clear(), so that the defaults are what remains in the block.
    std::memcpy(work_, defaults_, kSize);
}

// Replaces a stored index that is out of range by the default at the same offset, without changing
// the stored byte. The default itself is not tested against count: a title without such a list has
// count 0, so callers compare the result again before they index a table.
std::uint32_t BackupTitleSetting::choiceOrDefault(std::uint32_t offset, std::uint32_t count) const
{
    const std::uint32_t i = work_[offset];
    return i < count ? i : defaults_[offset];
}

float BackupTitleSetting::getPayoutRatioPercent() const
{
    const std::uint32_t i = choiceOrDefault(setting_offset::PayoutRatio, choices_.payoutCount);
    // This second test covers a title whose list is empty or shorter than its default index; the
    // answer is then 0 percent.
    return i < choices_.payoutCount ? choices_.payoutPercents[i] : 0.0f;
}

std::uint32_t BackupTitleSetting::getDoubleUpTryLimit() const
{
    const std::uint32_t i = choiceOrDefault(setting_offset::TryLimit, choices_.tryLimitCount);
    // A title without try limits, such as one using kRgnChoices, gets 0 here, and its null table
    // is not read.
    return i < choices_.tryLimitCount ? choices_.tryLimits[i] : 0;
}

// Uses the stored choice as it is, without falling back to the default. A choice outside the list
// therefore allows no rate, and neither does a title whose credit-rate count is 0.
bool BackupTitleSetting::isRateAllowed(std::uint32_t rateIndex) const
{
    const std::uint32_t c = work_[setting_offset::CreditRate];
    return c < choices_.creditRateCount && rateIndex < 8 && choices_.creditRates[c][rateIndex] != 0;
}

// Searches upwards, so the result is the allowed rate with the smallest medal value per credit.
// Choice 0 of kZprRates gives index 2 and choice 0 of kNctRates gives index 1. Callers must handle
// -1, which means that no rate is allowed.
int BackupTitleSetting::firstAllowedRateIndex() const
{
    for (std::uint32_t r = 0; r < 8; ++r)
        if (isRateAllowed(r))
            return static_cast<int>(r);
    return -1;
}

// ---- Meter ---------------------------------------------------------------------------------

std::uint64_t BackupTitleMeter::get64(std::uint32_t offset) const { return le::get64(work_ + offset); }

// Reads, adds and writes back one little-endian counter. The addition is modulo 2^64 and nothing
// is checked against the field table, so the offset must name an 8-byte field.
void BackupTitleMeter::add64(std::uint32_t offset, std::uint64_t value)
{
    le::put64(work_ + offset, le::get64(work_ + offset) + value);
}

// Percentage of TotalWin to TotalBet, both kept in hundredths of a medal, so games played at
// different credit rates weigh by medal value. An unplayed meter gives 0 instead of a division by
// zero.
double BackupTitleMeter::getTotalPayoutRatio() const
{
    const std::uint64_t bet = get64(meter_offset::TotalBet);
    return bet == 0 ? 0.0 : double(get64(meter_offset::TotalWin)) * 100.0 / double(bet);
}

double BackupTitleMeter::getPlayedRatio() const
{
    const std::uint64_t op = get64(meter_offset::OperationSeconds);
    return op == 0 ? 0.0 : double(get64(meter_offset::CreditSeconds)) * 100.0 / double(op);
}

// The same ratio as getTotalPayoutRatio, but in whole hundredths of a percent and computed in
// integers, so large meters lose no precision. A bet of 300 and a win of 200 give 6666.
std::uint64_t BackupTitleMeter::getTotalPayoutRatioHundredths() const
{
    return truncatedPercent(get64(meter_offset::TotalWin), get64(meter_offset::TotalBet), 2);
}

std::uint64_t BackupTitleMeter::getPlayedRatioHundredths() const
{
    return truncatedPercent(get64(meter_offset::CreditSeconds), get64(meter_offset::OperationSeconds), 2);
}

// Opens a new current day in each of the two logs whose day has changed since the last update. It
// has to run before addDaily, otherwise the amounts of a new day would be added to the previous
// one. After a gap of several days just one record is opened; skipped days get none, and the
// stamps tell the dates.
void BackupTitleMeter::rotateDailyLog(std::int64_t now)
{
    std::uint8_t* log = work_ + meter_offset::DailyLog;
    // Read once before the loop, so that both logs are compared with the same previous update. In
    // a zeroed block it is 0, and the first call with a present-day time opens day 0 in both logs.
    const std::int64_t last = static_cast<std::int64_t>(le::get64(log + daily_log::LastUpdate));
    for (std::uint32_t j = 0; j < daily_log::kLogs; ++j) {
        // Log 0 changes day kLog0Shift seconds after midnight and log 1 at midnight, so one call
        // may rotate one log and leave the other. If the shift were 7 hours, an update at 03:00
        // would still belong to the previous day in log 0.
        const std::int64_t shift = j == 0 ? daily_log::kLog0Shift : 0;
        // The test is for a different day, not a later one, so a clock set back across a day
        // boundary also opens a new record.
        if (localDayNumber(last - shift) == localDayNumber(now - shift))
            continue;
        // Moves from the oldest record to the newest so that each is copied before it is
        // overwritten. The records of the two logs are interleaved, so one memmove over a whole
        // log would not do.
        for (std::uint32_t d = daily_log::kDays - 1; d > 0; --d)
            std::memcpy(log + daily_log::dayOffset(j, d), log + daily_log::dayOffset(j, d - 1), daily_log::kDaySize);
        std::uint8_t* today = log + daily_log::dayOffset(j, 0);
        std::memset(today, 0, daily_log::kDaySize);
        // The stamp carries the same shift as the comparison, so its calendar day is the day the
        // record counts for in that log.
        le::put64(today + daily_log::Stamp, static_cast<std::uint64_t>(now - shift));
        std::uint8_t* count = log + (j == 0 ? daily_log::ValidDays0 : daily_log::ValidDays1);
        const std::uint32_t n = le::get32(count);
        // Grows by one per opened day and stops at kDays, when each further rotation drops the
        // oldest record.
        le::put32(count, n < daily_log::kDays ? n + 1 : daily_log::kDays);
    }
    // Written even when neither log rotated; the next call measures the day change from this time.
    le::put64(log + daily_log::LastUpdate, static_cast<std::uint64_t>(now));
}

// Adds the same amounts to day 0 of both logs, which differ only in where their days begin. The
// fields are 32 bits wide and wrap, unlike the 64-bit totals of the meter.
void BackupTitleMeter::addDaily(std::uint32_t bet, std::uint32_t win, std::uint32_t operationSeconds,
                                std::uint32_t creditSeconds)
{
    for (std::uint32_t j = 0; j < daily_log::kLogs; ++j) {
        std::uint8_t* today = work_ + meter_offset::DailyLog + daily_log::dayOffset(j, 0);
        le::put32(today + daily_log::Bet, le::get32(today + daily_log::Bet) + bet);
        le::put32(today + daily_log::Win, le::get32(today + daily_log::Win) + win);
        le::put32(today + daily_log::OperationSeconds, le::get32(today + daily_log::OperationSeconds) + operationSeconds);
        le::put32(today + daily_log::CreditSeconds, le::get32(today + daily_log::CreditSeconds) + creditSeconds);
    }
}

// Number of records that have been opened in the log, at most kDays. Any log number other than 0
// selects the second log.
std::uint32_t BackupTitleMeter::validDays(std::uint32_t log) const
{
    return le::get32(work_ + meter_offset::DailyLog + (log == 0 ? daily_log::ValidDays0 : daily_log::ValidDays1));
}

// Day 0 is the current day and higher numbers are older. Neither argument is checked; d should
// stay below validDays(log), since later records have not been filled yet. The pointer refers into
// the block itself, so a rotation changes what it shows.
const std::uint8_t* BackupTitleMeter::day(std::uint32_t log, std::uint32_t d) const
{
    return work_ + meter_offset::DailyLog + daily_log::dayOffset(log, d);
}

// ---- LastGame ------------------------------------------------------------------------------

BackupTitleLastGame::BackupTitleLastGame(std::uint32_t entrySize, std::uint32_t doubleUpOffset)
    : BackupTitleZeroed(11 * entrySize + attendant_pay::kEntries * attendant_pay::kSize), entrySize_(entrySize),
      doubleUpOffset_(doubleUpOffset)
{
}

void BackupTitleLastGame::pushLastGame()
{
    // Entries 1 to 9 move to 2 to 10 and the former entry 10 is lost. Entry 0 stays as it is, and
    // entry 1 is left zeroed for the caller to fill. The ranges overlap, which is why memmove is
    // needed.
    std::memmove(entry(2), entry(1), 9 * entrySize_);
    std::memset(entry(1), 0, entrySize_);
}

// Keeps the payments newest first: the older ones move down one place, the last one drops out, and
// slot 0 is rewritten. The medals are whole medals here, while recordTitleAttendantPay receives
// hundredths.
void BackupTitleLastGame::pushAttendantPay(std::uint8_t cause, std::uint32_t medals, std::int64_t now)
{
    std::memmove(attendantPay(1), attendantPay(0), (attendant_pay::kEntries - 1) * attendant_pay::kSize);
    std::uint8_t* e = attendantPay(0);
    le::put64(e + attendant_pay::Time, static_cast<std::uint64_t>(now));
    le::put32(e + attendant_pay::Medals, medals);
    e[attendant_pay::Cause] = cause;
}

void BackupTitleLastGame::pushAttendantPay(std::uint8_t cause, std::uint32_t medals)
{
    pushAttendantPay(cause, medals, getCurrentTime());
}

// Makes room for a new try at the front of the given entry's list and zeroes it; the oldest of the
// kRecords tries is dropped. It does nothing for a title without double-up tries or for a null
// entry, so callers need not test for either.
void BackupTitleLastGame::pushDoubleUpTryOf(std::uint8_t* gameEntry)
{
    if (doubleUpOffset_ == 0 || !gameEntry)
        return;
    std::uint8_t* tries = gameEntry + doubleUpOffset_;
    std::memmove(tries + double_up_try::kSize, tries, (double_up_try::kRecords - 1) * double_up_try::kSize);
    std::memset(tries, 0, double_up_try::kSize);
}

// Books one finished game in credits and in hundredths of a medal. At a rate of 5, a bet of 20 and
// a win of 30 add 20 and 30 to the credit counters but 100 and 150 to TotalBet and TotalWin. The
// rate is read at booking time, so it must still be the one the game was played at.
void bookTitleGame(BackupTitleMeter& meter, BackupCommon& common, BackupSysMeter* sysMeter, std::uint32_t bet,
                   std::uint32_t win, bool attendantPay, std::int64_t now)
{
    // Held in 64 bits so that the products with the 32-bit bet and win do not wrap in the totals;
    // the daily log takes them cut to 32 bits.
    const std::uint64_t rate = common.getRate();
    meter.add64(meter_offset::BetCredits, bet);
    meter.add64(meter_offset::WinCredits, win);
    meter.add64(meter_offset::TotalBet, rate * bet);
    meter.add64(meter_offset::TotalWin, rate * win);
    meter.add64(meter_offset::PlayedGames, 1);
    if (win != 0)
        meter.add64(meter_offset::WonGames, 1);
    // Must come before addDaily, so that the first game after a day change lands in the new day.
    meter.rotateDailyLog(now);
    meter.addDaily(std::uint32_t(rate * bet), std::uint32_t(rate * win));
    // The system meter is optional; without one, the games since power-on and since the door was
    // closed are simply not counted.
    if (sysMeter)
        for (std::uint32_t at : {sysmeter_offset::AfterPowerOnGames, sysmeter_offset::AfterDoorClosedGames})
            sysMeter->set32(at, sysMeter->get32(at) + 1);
    // A win that the attendant pays is still metered above but must not reach the credit as well,
    // or it would be paid twice.
    if (!attendantPay)
        common.addCredits(win);
    common.setValue17(win);
}

// Fills the closing 28 bytes that the entries of the titles share: win, last win, hand pay, credit
// after, time and rate index. Call it after the game has been booked and any attendant payment
// recorded, because Value17, the credit and the hand pay amount are taken from the common block as
// they stand.
void writeLastGameTail(std::uint8_t* tail, const BackupCommon& common, std::int64_t now)
{
    le::put32(tail + 0, common.getValue13());
    le::put32(tail + 4, common.getValue17());
    le::put32(tail + 8, le::get32(common.data() + common_offset::HandPayAmount));
    le::put32(tail + 12, common.getCreditHundredths());
    le::put64(tail + 16, static_cast<std::uint64_t>(now));
    le::put32(tail + 24, common.getRateIndex());
}

// The amount is in hundredths of a medal. The meters and the history take whole medals, while the
// common block keeps the hundredths: 1234 adds 12 to AttendantOutMedals, and for a cause other
// than CreditClear it is stored as 1234 in the hand pay fields.
void recordTitleAttendantPay(BackupTitleMeter& meter, BackupTitleLastGame& lastGame, BackupCommon& common,
                             std::uint8_t cause, std::uint32_t amount, std::int64_t now)
{
    // With 1234 hundredths of credit, 34 go to TotalBet and 1200 remain to be handed over. With
    // 50, TotalBet takes all 50 and the function returns before a payment is counted.
    if (cause == attendant_pay::CreditClear) {
        // The attendant can hand over whole medals only. The part below one medal leaves
        // the credit to the house as the hundredths of a bet do, so TOTAL BET (h) books it
        // and every hundredth of the credit is accounted for; the credit ends at 0. With
        // no whole medal there is nothing to hand over and nobody is called.
        meter.add64(meter_offset::TotalBet, amount % 100);
        common.setCredits(0);
        amount = amount / 100 * 100;
        if (amount == 0)
            return;
    }
    meter.add64(meter_offset::AttendantOutTimes, 1);
    meter.add64(meter_offset::AttendantOutMedals, amount / 100);
    // Depends on the numeric order of the causes. One outside this range is counted in the two
    // attendant meters above, but sets no pending payment and enters no history.
    if (cause < attendant_pay::MaxPayMedal || cause > attendant_pay::MedalBankDepositFail)
        return;
    std::uint8_t* c = common.data();
    c[common_offset::HandPayCause] = cause;
    le::put32(c + common_offset::HandPayAmount, amount); // both amounts: pending and as booked
    le::put32(c + common_offset::HandPayBooked, amount);
    lastGame.pushAttendantPay(cause, amount / 100, now);
    // Also relies on the order of the causes: from MaxMedals upwards the payment takes the credit
    // itself, so the credit is emptied. Lower causes leave it alone.
    if (cause >= attendant_pay::MaxMedals)
        common.setCredits(0);
    // CREDIT CLEAR hands the attendant whole medals only; the part below one medal stays in
    // the credit, as the other causes give it back when the attendant confirms.
    if (cause == attendant_pay::CreditClear)
        common.addCreditHundredths(amount % 100);
}

// Clears totals and history together, so that no past games remain beside meters that start from
// zero. The common and setting blocks are not touched.
void clearTitleMeters(BackupMemory& meter, BackupMemory& lastGame)
{
    meter.clear();
    lastGame.clear();
}

// Prepares the common block for the first game of a title: the play state is cleared and the
// title's starting bet and lines are set. The DateChange byte survives, as it is saved before the
// clearing and put back afterwards.
void resetCommonForTitle(BackupCommon& common, TitleId title)
{
    struct Play {
        std::uint32_t betMode, maxBet, maxLines, lines, bet;
    };
    // Indexed by TitleId, so the rows must follow the order of that enum. In each row the selected
    // lines start at the title's maximum.
    static constexpr Play kPlay[TitleCount] = {
        {0, 5, 20, 20, 1}, {2, 5, 5, 5, 1}, {1, 80, 8, 8, 8}, {1, 100, 1, 1, 5}, {0, 5, 10, 10, 1}};
    // An unknown title gets the row of TitleZPR instead of reading past the table.
    const Play& p = kPlay[title < TitleCount ? title : TitleZPR];
    const std::uint8_t kept = common.data()[common_offset::DateChange];
    common.clearPlayState();
    common.data()[common_offset::DateChange] = kept;
    common.setBetMode(p.betMode);
    common.setMaxBet(p.maxBet);
    common.setMaxLines(p.maxLines);
    common.setLines(p.lines);
    common.setBet(p.bet);
}

// Returns how many data bytes a filler block needs to use up the title area beside the four real
// blocks. Each block is stored twice, and the filler is split into two copies with a header each.
// The four blocks together must take less than kTitleArea, as the subtraction is unsigned.
std::uint32_t reservedFillSize(std::uint32_t common, std::uint32_t meter, std::uint32_t lastGame,
                               std::uint32_t setting)
{
    std::uint32_t used = 0;
    // Rounds data plus header up to whole units, then doubles it: 504 bytes just fit one unit, 505
    // need two. Sizes of 100, 2000, 3000 and 6 take 1024 + 4096 + 6144 + 1024 = 12288, which
    // leaves (24576 - 12288) / 2 - 8 = 6136 bytes for the filler.
    for (std::uint32_t size : {common, meter, lastGame, setting})
        used += 2 * ((size + kBlockHeader + kSlotUnit - 1) / kSlotUnit * kSlotUnit);
    return (kTitleArea - used) / 2 - kBlockHeader;
}

// ---- Zephyr --------------------------------------------------------------------------------

void BackupZPR_Common::setDefault()
{
    clear();
    for (std::uint32_t row = 0; row < zpr_common::kRateRows; ++row)
        for (std::uint32_t pool = 0; pool < zpr_common::kPools; ++pool)
            le::put32(work_ + zpr_common::Pools + 20 * row + 4 * pool, kPoolSeeds[pool] * 1000);
}

// Note the order of the arguments, pool first and row second, although the rows are the outer
// dimension in memory. A bad index reads as 0.
std::uint32_t BackupZPR_Common::getPool(std::uint32_t i, std::uint32_t r) const
{
    if (i >= zpr_common::kPools || r >= zpr_common::kRateRows)
        return 0;
    return le::get32(work_ + zpr_common::Pools + 20 * r + 4 * i);
}

// Cuts the thousandths off: a pool of 1999 counts as 1 credit.
std::uint32_t BackupZPR_Common::getPoolCredits(std::uint32_t i, std::uint32_t r) const { return getPool(i, r) / 1000; }

// Holds the value at the cap, which is kPoolCap credits in thousandths, and ignores a bad index.
// addPool applies the same limit, so both ways of changing a pool keep it in range.
void BackupZPR_Common::setPool(std::uint32_t i, std::uint32_t r, std::uint32_t value)
{
    if (i >= zpr_common::kPools || r >= zpr_common::kRateRows)
        return;
    const std::uint32_t cap = kPoolCap * 1000;
    le::put32(work_ + zpr_common::Pools + 20 * r + 4 * i, value > cap ? cap : value);
}

void BackupZPR_Common::addPool(std::uint32_t i, std::uint32_t r, std::uint32_t amount)
{
    if (i >= zpr_common::kPools || r >= zpr_common::kRateRows)
        return;
    // Summed in 64 bits so a large amount cannot wrap below the cap.
    const std::uint64_t sum = std::uint64_t(getPool(i, r)) + amount;
    const std::uint64_t cap = std::uint64_t(kPoolCap) * 1000;
    le::put32(work_ + zpr_common::Pools + 20 * r + 4 * i, static_cast<std::uint32_t>(sum > cap ? cap : sum));
}

std::uint32_t BackupZPR_Common::getPoolSeed(std::uint32_t i) { return i < zpr_common::kPools ? kPoolSeeds[i] * 1000 : 0; }

// Gives a pool value in credits with n decimal digits, as an integer with the rest cut off. For
// 1234567 and n = 2 the result is 123456, read as 1234.56. Multiplying first keeps those digits,
// and any 32-bit value fits for n up to 9.
std::uint64_t BackupZPR_Common::scalePoolValue(std::uint32_t value, unsigned n)
{
    std::uint64_t v = value;
    for (unsigned k = 0; k < n; ++k)
        v *= 10;
    return v / 1000;
}

// Line wins plus the five bonus wins, which lie 8 bytes apart. Double-up results have their own
// counters and are not part of the sum.
std::uint64_t BackupZPR_Meter::getMainGameWinCredits() const
{
    std::uint64_t sum = get64(zpr_meter::MainLineWin);
    for (std::uint32_t b = 0; b < 5; ++b)
        sum += get64(zpr_meter::BonusWin + 8 * b);
    return sum;
}

// The same sum as getMainGameWinCredits over the counters that the layout table marks with h. They
// hold hundredths of a medal, in spite of the word Medals in the names.
std::uint64_t BackupZPR_Meter::getMainGameWinMedals() const
{
    std::uint64_t sum = get64(zpr_meter::MainLineWinMedals);
    for (std::uint32_t b = 0; b < 5; ++b)
        sum += get64(zpr_meter::BonusWinMedals + 8 * b);
    return sum;
}

// ---- Nocturne and MosaicDePico -------------------------------------------------------------

std::uint64_t BackupNCT_Meter::totalWinCredits() const
{
    // Adds the main win and the three bonus award counters, stored as consecutive 8-byte fields.
    // Double-up wins are left out.
    return get64(nct_meter::MainWin) + get64(nct_meter::BonusAward) + get64(nct_meter::BonusAward + 8) +
           get64(nct_meter::BonusAward + 16);
}

std::uint64_t BackupNCT_Meter::totalWinHundredths() const
{
    return get64(nct_meter::MainWinMedals) + get64(nct_meter::BonusAwardMedals) +
           get64(nct_meter::BonusAwardMedals + 8) + get64(nct_meter::BonusAwardMedals + 16);
}

// Saves the index from words[0] and the 17 state words after it, so the caller's array must hold
// 18 words. loadGeneratorState reads them back in the same order; changing one without the other
// would restore a different sequence.
void BackupMSC_Common::storeGeneratorState(const std::uint32_t* words)
{
    le::put32(work_ + msc_common::GeneratorIndex, words[0]);
    for (std::uint32_t i = 0; i < 17; ++i)
        le::put32(work_ + msc_common::GeneratorWords + 4 * i, words[1 + i]);
}

void BackupMSC_Common::loadGeneratorState(std::uint32_t* words) const
{
    words[0] = le::get32(work_ + msc_common::GeneratorIndex);
    for (std::uint32_t i = 0; i < 17; ++i)
        words[1 + i] = le::get32(work_ + msc_common::GeneratorWords + 4 * i);
}

// Main and feature wins only; the double-up win is metered separately.
std::uint64_t BackupMSC_Meter::gameWinCredits() const { return get64(msc_meter::MainWin) + get64(msc_meter::FeatureWin); }

std::uint64_t BackupMSC_Meter::gameWinHundredths() const
{
    return get64(msc_meter::MainWinMedals) + get64(msc_meter::FeatureWinMedals);
}

// Each title pairs a default table with a choice table, and the default indexes must be valid in
// those choices. The first three share their defaults and differ in their credit-rate lists.
BackupZPR_Setting::BackupZPR_Setting() : BackupTitleSetting(kSlotDefaults, kZprChoices) {}
BackupNCT_Setting::BackupNCT_Setting() : BackupTitleSetting(kSlotDefaults, kNctChoices) {}
BackupMSC_Setting::BackupMSC_Setting() : BackupTitleSetting(kSlotDefaults, kMscChoices) {}
BackupRGN_Setting::BackupRGN_Setting() : BackupTitleSetting(kRgnDefaults, kRgnChoices) {}
BackupDCP_Setting::BackupDCP_Setting() : BackupTitleSetting(kDcpDefaults, kDcpChoices) {}

// Choice 0 means 5 credits and choice 1 means 10. A stored value of 2 or more falls back to the
// default, and as no byte of kRgnDefaults is 1, that gives 5.
std::uint32_t BackupRGN_Setting::getMinBetCredits() const
{
    return choiceOrDefault(setting_offset::MinBet, 2) == 1 ? 10 : 5;
}

void BackupRGN_Common::setDefault()
{
    clear();
    work_[rgn_common::PlaySpeed] = 1;
    // Fills the ranking with falling levels, 15 down to 6 over the ten places. The other ranking
    // functions depend on this order.
    for (std::uint32_t i = 0; i < rgn_common::kRanks; ++i)
        work_[rgn_common::RankLevels + i] = std::uint8_t(15 - i);
}

std::uint32_t BackupRGN_Common::rankCount(std::uint32_t i) const
{
    return i < rgn_common::kRanks ? le::get32(work_ + rgn_common::RankCounts + 4 * i) : 0;
}

// Returns the place, counted from 1, that a level reaches, or 0 when it is below the whole list.
// With the default levels, 15 gives place 1, 12 gives place 4 and 5 gives 0. Stopping at the first
// match is right only because the levels fall from place to place.
std::uint32_t BackupRGN_Common::rankOfLevel(std::uint32_t level) const
{
    for (std::uint32_t i = 0; i < rgn_common::kRanks; ++i)
        if (level >= work_[rgn_common::RankLevels + i])
            return i + 1;
    return 0;
}

// Counts a reached level in the ranking while keeping the levels falling and free of duplicates.
// With places 15, 12 and 9, a level of 12 raises the count of the second place, and a level of 10
// is inserted before 9 with a count of 1. A level below all places changes nothing.
void BackupRGN_Common::recordRankingLevel(std::uint32_t level)
{
    // Limited before the comparisons, so all levels above the maximum share one place.
    const std::uint8_t l = std::uint8_t(level > rgn_common::kMaxLevel ? rgn_common::kMaxLevel : level);
    std::uint8_t* levels = work_ + rgn_common::RankLevels;
    std::uint8_t* counts = work_ + rgn_common::RankCounts;
    for (std::uint32_t i = 0; i < rgn_common::kRanks; ++i) {
        if (levels[i] == l) {
            le::put32(counts + 4 * i, le::get32(counts + 4 * i) + 1);
            return;
        }
        if (levels[i] < l) {
            // Levels and counts must move by the same number of places, or a count would end up
            // beside another level. The last place drops out; on the last place itself the length
            // is 0 and nothing moves.
            std::memmove(levels + i + 1, levels + i, rgn_common::kRanks - 1 - i);
            std::memmove(counts + 4 * (i + 1), counts + 4 * i, 4 * (rgn_common::kRanks - 1 - i));
            levels[i] = l;
            le::put32(counts + 4 * i, 1);
            return;
        }
    }
}

namespace {
// Percentage of two meter counters given by offset, with 0 when nothing has been played. The win
// offset comes first and the played offset second.
double ratioOf(const BackupTitleMeter& m, std::uint32_t won, std::uint32_t played)
{
    const std::uint64_t p = m.get64(played);
    return p == 0 ? 0.0 : 100.0 * double(m.get64(won)) / double(p);
}
} // namespace

double BackupRGN_Meter::getNormalWinRatio() const { return ratioOf(*this, rgn_meter::NormalWin, rgn_meter::NormalPlayed); }
double BackupRGN_Meter::getRegalWinRatio() const { return ratioOf(*this, rgn_meter::RegalWin, rgn_meter::RegalPlayed); }
double BackupRGN_Meter::getJokerChanceWinRatio() const
{
    return ratioOf(*this, rgn_meter::JokerWin, rgn_meter::JokerPlayed);
}

// An unknown class reads as 0. addClassDeal instead counts such a class under 15, so those deals
// are found by asking for class 15.
std::uint32_t BackupRGN_Meter::classDeals(std::uint32_t c) const
{
    return c < 16 ? le::get32(work_ + rgn_meter::ClassDeals + 4 * c) : 0;
}

void BackupRGN_Meter::addClassDeal(std::uint32_t c)
{
    const std::uint32_t k = c < 16 ? c : 15;
    le::put32(work_ + rgn_meter::ClassDeals + 4 * k, le::get32(work_ + rgn_meter::ClassDeals + 4 * k) + 1);
}

// ---- Offset tables -------------------------------------------------------------------------

namespace {

using namespace meter_offset;

// Each row gives a name, the byte offset, the size of one element and the number of elements. Only
// the part before the day records is listed; those repeat and have their own table. Offsets inside
// the daily log are relative to it, so DailyLog is added.
constexpr RecordField kMeterHead[] = {
    {"bet credits", BetCredits, 8, 1},          {"win credits", WinCredits, 8, 1},
    {"total bet", TotalBet, 8, 1},              {"total win", TotalWin, 8, 1},
    {"medal in", MedalIn, 8, 1},                {"medal out", MedalOut, 8, 1},
    {"attendant medals", AttendantOutMedals, 8, 1}, {"attendant times", AttendantOutTimes, 8, 1},
    {"played games", PlayedGames, 8, 1},        {"won games", WonGames, 8, 1},
    {"operation seconds", OperationSeconds, 8, 1}, {"credit seconds", CreditSeconds, 8, 1},
    {"coin in", CoinIn, 4, 1},                  {"service coin in", ServiceCoinIn, 4, 1},
    {"coin to medal", CoinToMedal, 4, 1},       {"medal bank in", MedalBankIn, 8, 1},
    {"medal bank out", MedalBankOut, 8, 1},     {"medal bank in times", MedalBankInTimes, 4, 1},
    {"medal bank out times", MedalBankOutTimes, 4, 1},
    {"daily last update", DailyLog + daily_log::LastUpdate, 8, 1},
    {"daily valid days", DailyLog + daily_log::ValidDays0, 4, 2},
};
// One day record of each log, interleaved day by day: stamp, bet, win, two second counts.
constexpr RecordField kDayRecord[] = {
    {"stamp", daily_log::Stamp, 8, 1}, {"bet", daily_log::Bet, 4, 1}, {"win", daily_log::Win, 4, 1},
    {"operation seconds", daily_log::OperationSeconds, 4, 1}, {"credit seconds", daily_log::CreditSeconds, 4, 1}};
// The sizes add up to 24 bytes, the element size that the slot titles' entries give for their
// eight double-up records. A field added here changes those entries too.
constexpr RecordField kDoubleUpTry[] = {
    {"try number", double_up_try::TryNumber, 2, 1}, {"stake", double_up_try::Stake, 4, 1},
    {"result", double_up_try::Result, 4, 1},        {"line bonus", double_up_try::LineBonus, 4, 1},
    {"banked", double_up_try::Banked, 4, 1},        {"half flag", double_up_try::HalfFlag, 1, 1},
    {"pick", double_up_try::Pick, 1, 1},            {"stops", double_up_try::Stops, 1, 4}};
constexpr RecordField kAttendantPay[] = {
    {"time", attendant_pay::Time, 8, 1}, {"medals", attendant_pay::Medals, 4, 1}, {"cause", attendant_pay::Cause, 1, 1}};

// The 40 pools are eight rows of five, the 20-byte rows that setPool and getPool address.
constexpr RecordField kZprCommon[] = {
    {"pools", zpr_common::Pools, 4, 40},        {"bonus awards", zpr_common::BonusAwards, 4, 5},
    {"main stops", zpr_common::MainStops, 1, 5}, {"mini stops", zpr_common::MiniStops, 1, 15},
    {"dup pick", zpr_common::DupPick, 1, 1},    {"dup stake", zpr_common::DupStake, 4, 1},
    {"dup half", zpr_common::DupHalf, 1, 1},    {"dup tries", zpr_common::DupTries, 4, 1},
    {"dup first stake", zpr_common::DupFirstStake, 4, 1}, {"dup banked", zpr_common::DupBanked, 4, 1},
    {"dup stops", zpr_common::DupStops, 1, 4},  {"dup previous stops", zpr_common::DupPrevStops, 1, 4}};
constexpr RecordField kZprMeterTail[] = {
    {"main bet", zpr_meter::MainBet, 8, 1},     {"main line win", zpr_meter::MainLineWin, 8, 1},
    {"main bet h", zpr_meter::MainBetMedals, 8, 1}, {"main line win h", zpr_meter::MainLineWinMedals, 8, 1},
    {"main played", zpr_meter::MainPlayed, 8, 1}, {"feature times", zpr_meter::FeatureTimes, 8, 1},
    {"bonus times", zpr_meter::BonusTimes, 8, 5}, {"bonus win", zpr_meter::BonusWin, 8, 5},
    {"bonus win h", zpr_meter::BonusWinMedals, 8, 5}, {"dup bet", zpr_meter::DupBet, 8, 1},
    {"dup win", zpr_meter::DupWin, 8, 1},       {"dup bet h", zpr_meter::DupBetMedals, 8, 1},
    {"dup win h", zpr_meter::DupWinMedals, 8, 1}, {"dup played", zpr_meter::DupPlayed, 8, 1},
    {"dup tries", zpr_meter::DupTries, 8, 1},   {"dup wins", zpr_meter::DupWins, 8, 1},
    {"dup loses", zpr_meter::DupLoses, 8, 1},   {"dup bonus hits", zpr_meter::DupBonusHits, 8, 1}};
constexpr RecordField kZprEntry[] = {
    {"game number", zpr_entry::GameNumber, 8, 1}, {"game number 2", zpr_entry::GameNumber2, 8, 1},
    {"line count", zpr_entry::LineCount, 1, 1},   {"bet per line", zpr_entry::BetPerLine, 1, 1},
    {"bonus awards", zpr_entry::BonusAwards, 4, 5}, {"stops", zpr_entry::Stops, 1, 20},
    {"double-up tries", zpr_entry::DoubleUp, 24, 8}, {"win", zpr_entry::Win, 4, 1},
    {"last win", zpr_entry::LastWin, 4, 1},       {"hand pay pending", zpr_entry::HandPayPending, 4, 1},
    {"credit after", zpr_entry::CreditAfter, 4, 1}, {"time", zpr_entry::Time, 8, 1},
    {"rate index", zpr_entry::RateIndex, 4, 1}};

constexpr RecordField kNctCommon[] = {
    {"main stops", nct_common::MainStops, 1, 5},  {"dup pick", nct_common::DupPick, 1, 1},
    {"dup stake", nct_common::DupStake, 4, 1},    {"dup half", nct_common::DupHalf, 1, 1},
    {"dup turns", nct_common::DupTurns, 4, 1},    {"dup first stake", nct_common::DupFirstStake, 4, 1},
    {"dup kept", nct_common::DupKept, 4, 1},      {"dup stops", nct_common::DupStops, 1, 4},
    {"dup previous stops", nct_common::DupPrevStops, 1, 4}, {"extra card", nct_common::ExtraCard, 1, 1},
    {"bonus kinds", nct_common::BonusKinds, 1, 3}, {"bonus index", nct_common::BonusIndex, 1, 1},
    {"doors used", nct_common::DoorsUsed, 1, 3},  {"shotgun pick", nct_common::ShotgunPick, 1, 1},
    {"shotgun total", nct_common::ShotgunTotal, 2, 1}, {"shotgun tables", nct_common::ShotgunTables, 1, 3},
    {"shotgun entries", nct_common::ShotgunEntries, 1, 3}, {"shotgun extra", nct_common::ShotgunExtra, 1, 3},
    {"machinegun total", nct_common::MachinegunTotal, 2, 1}, {"machinegun mask", nct_common::MachinegunMask, 1, 1},
    {"machinegun digits", nct_common::MachinegunDigits, 1, 3}, {"machinegun extra", nct_common::MachinegunExtra, 1, 3},
    {"machinegun unlock", nct_common::MachinegunUnlock, 1, 1}, {"balette total", nct_common::BaletteTotal, 2, 1},
    {"balette mask", nct_common::BaletteMask, 2, 1}, {"balette entries", nct_common::BaletteEntries, 1, 12},
    {"balette extra target", nct_common::BaletteExtraTarget, 1, 1}};
constexpr RecordField kNctMeterTail[] = {
    {"main bet", nct_meter::MainBet, 8, 1},       {"main win", nct_meter::MainWin, 8, 1},
    {"main bet h", nct_meter::MainBetMedals, 8, 1}, {"main win h", nct_meter::MainWinMedals, 8, 1},
    {"main games", nct_meter::MainGames, 8, 1},   {"bonuses", nct_meter::Bonuses, 8, 1},
    {"bonus paid", nct_meter::BonusPaid, 8, 3},   {"bonus award", nct_meter::BonusAward, 8, 3},
    {"bonus award h", nct_meter::BonusAwardMedals, 8, 3}, {"dup bet", nct_meter::DupBet, 8, 1},
    {"dup win", nct_meter::DupWin, 8, 1},         {"dup bet h", nct_meter::DupBetMedals, 8, 1},
    {"dup win h", nct_meter::DupWinMedals, 8, 1}, {"dup games", nct_meter::DupGames, 8, 1},
    {"dup turns", nct_meter::DupTurns, 8, 1},     {"dup wins", nct_meter::DupWins, 8, 1},
    {"dup loses", nct_meter::DupLoses, 8, 1},     {"dup line bonuses", nct_meter::DupLineBonuses, 8, 1}};
constexpr RecordField kNctEntry[] = {
    {"game number", nct_entry::GameNumber, 8, 1}, {"game number 2", nct_entry::GameNumber2, 8, 1},
    {"bet level", nct_entry::BetLevel, 1, 1},     {"bet per unit", nct_entry::BetPerUnit, 1, 1},
    {"shotgun award", nct_entry::ShotgunAward, 4, 1}, {"machinegun award", nct_entry::MachinegunAward, 4, 1},
    {"balette award", nct_entry::BaletteAward, 4, 1}, {"main stops", nct_entry::MainStops, 1, 5},
    {"double-up turns", nct_entry::DoubleUp, 24, 8}, {"win", nct_entry::Win, 4, 1},
    {"last win", nct_entry::LastWin, 4, 1},       {"hand pay", nct_entry::HandPayAmount, 4, 1},
    {"credit after", nct_entry::CreditAfter, 4, 1}, {"time", nct_entry::Time, 8, 1},
    {"rate index", nct_entry::RateIndex, 4, 1}};

// The generator index and its 17 words correspond to what storeGeneratorState writes. kMscEntry
// has the same pair of fields, so a history entry can hold the generator state of its game.
constexpr RecordField kMscCommon[] = {
    {"main win", msc_common::MainWin, 4, 1},      {"free spins", msc_common::FreeSpins, 1, 1},
    {"generator index", msc_common::GeneratorIndex, 4, 1}, {"generator words", msc_common::GeneratorWords, 4, 17},
    {"dup pick", msc_common::DupPick, 1, 1},      {"dup stake", msc_common::DupStake, 4, 1},
    {"dup half", msc_common::DupHalf, 1, 1},      {"dup rounds", msc_common::DupRounds, 4, 1},
    {"dup first stake", msc_common::DupFirstStake, 4, 1}, {"dup kept", msc_common::DupKept, 4, 1},
    {"dup stops", msc_common::DupStops, 1, 4},    {"dup previous stops", msc_common::DupPrevStops, 1, 4}};
constexpr RecordField kMscMeterTail[] = {
    {"total bet", msc_meter::TotalBet, 8, 1},     {"main win", msc_meter::MainWin, 8, 1},
    {"total bet h", msc_meter::TotalBetMedals, 8, 1}, {"main win h", msc_meter::MainWinMedals, 8, 1},
    {"games", msc_meter::Games, 8, 1},            {"feature games", msc_meter::FeatureGames, 8, 1},
    {"feature win", msc_meter::FeatureWin, 8, 1}, {"feature win h", msc_meter::FeatureWinMedals, 8, 1},
    {"main line win h", msc_meter::MainLineWinMedals, 8, 1}, {"main any win h", msc_meter::MainAnyWinMedals, 8, 1},
    {"linked spins", msc_meter::LinkedSpins, 8, 7}, {"linked line win", msc_meter::LinkedLineWin, 8, 7},
    {"linked any win", msc_meter::LinkedAnyWin, 8, 7}, {"dup bet", msc_meter::DupBet, 8, 1},
    {"dup win", msc_meter::DupWin, 8, 1},         {"dup bet h", msc_meter::DupBetMedals, 8, 1},
    {"dup win h", msc_meter::DupWinMedals, 8, 1}, {"dup games", msc_meter::DupGames, 8, 1},
    {"dup rounds", msc_meter::DupRounds, 8, 1},   {"dup wins", msc_meter::DupWins, 8, 1},
    {"dup loses", msc_meter::DupLoses, 8, 1},     {"dup bonus hits", msc_meter::DupBonusHits, 8, 1}};
constexpr RecordField kMscEntry[] = {
    {"game number", msc_entry::GameNumber, 8, 1}, {"game number 2", msc_entry::GameNumber2, 8, 1},
    {"bet", msc_entry::Bet, 2, 1},                {"generator index", msc_entry::GeneratorIndex, 4, 1},
    {"generator words", msc_entry::GeneratorWords, 4, 17}, {"double-up rounds", msc_entry::DoubleUp, 24, 8},
    {"win", msc_entry::Win, 4, 1},                {"play value", msc_entry::PlayValue, 4, 1},
    {"hand pay", msc_entry::HandPayAmount, 4, 1}, {"credit after", msc_entry::CreditAfter, 4, 1},
    {"time", msc_entry::Time, 8, 1},              {"rate index", msc_entry::RateIndex, 4, 1}};

// Reserved bytes are listed too, so that the fields follow one another without a gap. The number
// in a reserved name is its byte offset: the fields before Reserved14 add up to 14 bytes.
constexpr RecordField kRgnCommon[] = {
    {"play speed", rgn_common::PlaySpeed, 1, 1},   {"level", rgn_common::Level, 1, 1},
    {"joker count", rgn_common::JokerCount, 1, 1}, {"start seat", rgn_common::StartSeat, 1, 1},
    {"hand score", rgn_common::HandScore, 4, 1},   {"hand class", rgn_common::HandClass, 1, 1},
    {"odds class", rgn_common::OddsClass, 1, 1},   {"gap class", rgn_common::GapClass, 1, 1},
    {"combined class", rgn_common::CombinedClass, 1, 1}, {"joker chance", rgn_common::JokerChance, 1, 1},
    {"joker won", rgn_common::JokerWon, 1, 1},     {"reserved 14", rgn_common::Reserved14, 1, 7},
    {"rank levels", rgn_common::RankLevels, 1, 10},
    {"reserved 31", rgn_common::Reserved31, 1, 2}, {"rank counts", rgn_common::RankCounts, 4, 10},
    {"reserved 73", rgn_common::Reserved73, 1, 4}, {"scenario", rgn_common::Scenario, 90, 1},
    {"reserved 167", rgn_common::Reserved167, 1, 20}};
// Adds up to 90 bytes, the size given for the single scenario element in both kRgnCommon and
// kRgnEntry. The three tables have to change together.
constexpr RecordField kRgnScenario[] = {
    {"level", rgn_scenario::Level, 1, 1},         {"joker count", rgn_scenario::JokerCount, 1, 1},
    {"first seat", rgn_scenario::FirstSeat, 1, 1}, {"deal", rgn_scenario::Deal, 1, 20},
    {"given", rgn_scenario::Given, 1, 1},         {"received", rgn_scenario::Received, 1, 1},
    {"move count", rgn_scenario::MoveCount, 1, 1}, {"moves", rgn_scenario::Moves, 1, 64}};
constexpr RecordField kRgnMeterTail[] = {
    {"sum bet", rgn_meter::SumBet, 8, 1},         {"sum win", rgn_meter::SumWin, 8, 1},
    {"sum bet h", rgn_meter::SumBetMedals, 8, 1}, {"sum win h", rgn_meter::SumWinMedals, 8, 1},
    {"normal played", rgn_meter::NormalPlayed, 8, 1}, {"normal win", rgn_meter::NormalWin, 8, 1},
    {"regal played", rgn_meter::RegalPlayed, 8, 1}, {"regal win", rgn_meter::RegalWin, 8, 1},
    {"joker played", rgn_meter::JokerPlayed, 8, 1}, {"joker win", rgn_meter::JokerWin, 8, 1},
    {"streak wins", rgn_meter::StreakWins, 8, 30}, {"streak win sums", rgn_meter::StreakWinSums, 8, 30},
    {"class deals", rgn_meter::ClassDeals, 4, 16}};
constexpr RecordField kRgnEntry[] = {
    {"game number", rgn_entry::GameNumber, 8, 1}, {"game number 2", rgn_entry::GameNumber2, 8, 1},
    {"bet", rgn_entry::Bet, 2, 1},                {"win", rgn_entry::Win, 4, 1},
    {"scenario", rgn_entry::Scenario, 90, 1},     {"reserved", rgn_entry::Reserved, 1, 168},
    {"tail win", rgn_entry::TailWin, 4, 1},       {"last win", rgn_entry::LastWin, 4, 1},
    {"hand pay", rgn_entry::HandPayAmount, 4, 1}, {"credit after", rgn_entry::CreditAfter, 4, 1},
    {"time", rgn_entry::Time, 8, 1},              {"rate index", rgn_entry::RateIndex, 4, 1}};

constexpr RecordField kDcpCommon[] = {
    {"schedule", dcp_common::Schedule, 1, 1},     {"dw state", dcp_common::DwState, 1, 1},
    {"bp state", dcp_common::BpState, 1, 1},      {"dw first", dcp_common::DwFirst, 4, 1},
    {"dw holds", dcp_common::DwHolds, 1, 1},      {"dw reserved", dcp_common::DwReserved, 1, 3},
    {"dw finals", dcp_common::DwFinals, 4, 10},   {"bp first", dcp_common::BpFirst, 4, 1},
    {"bp holds", dcp_common::BpHolds, 1, 1},      {"bp reserved", dcp_common::BpReserved, 1, 3},
    {"bp finals", dcp_common::BpFinals, 4, 10},   {"win", dcp_common::Win, 4, 1},
    {"deal speed", dcp_common::DealSpeed, 1, 1},  {"dw queues", dcp_common::DwQueues, 4, 125},
    {"bp queues", dcp_common::BpQueues, 4, 125},  {"dup chosen", dcp_common::DupChosen, 1, 1},
    {"dup stake", dcp_common::DupStake, 4, 1},    {"dup half", dcp_common::DupHalf, 1, 1},
    {"dup tries", dcp_common::DupTries, 4, 1},    {"dup entry win", dcp_common::DupEntryWin, 4, 1},
    {"dup kept", dcp_common::DupKept, 4, 1},      {"dup deal", dcp_common::DupDeal, 4, 1},
    {"dup previous deal", dcp_common::DupPrevDeal, 4, 1}};
constexpr RecordField kDcpMeterTail[] = {
    {"dw bet", dcp_meter::DwBet, 8, 1},           {"dw win", dcp_meter::DwWin, 8, 1},
    {"dw bet h", dcp_meter::DwBetMedals, 8, 1},   {"dw win h", dcp_meter::DwWinMedals, 8, 1},
    {"dw games", dcp_meter::DwGames, 8, 1},       {"bp bet", dcp_meter::BpBet, 8, 1},
    {"bp win", dcp_meter::BpWin, 8, 1},           {"bp bet h", dcp_meter::BpBetMedals, 8, 1},
    {"bp win h", dcp_meter::BpWinMedals, 8, 1},   {"bp games", dcp_meter::BpGames, 8, 1},
    {"dup bet", dcp_meter::DupBet, 8, 1},         {"dup win", dcp_meter::DupWin, 8, 1},
    {"dup bet h", dcp_meter::DupBetMedals, 8, 1}, {"dup win h", dcp_meter::DupWinMedals, 8, 1},
    {"dup played", dcp_meter::DupPlayed, 8, 1},   {"dup tries", dcp_meter::DupTries, 8, 1},
    {"dup wins", dcp_meter::DupWins, 8, 1},       {"dup loses", dcp_meter::DupLoses, 8, 1}};
// Also 24 bytes per try like kDoubleUpTry, but with a 4-byte deal in place of the four stops and a
// field named zero in place of the line bonus.
constexpr RecordField kDcpTry[] = {
    {"try number", dcp_double_up_try::TryNumber, 2, 1}, {"stake", dcp_double_up_try::Stake, 4, 1},
    {"result", dcp_double_up_try::Result, 4, 1},        {"zero", dcp_double_up_try::Zero, 4, 1},
    {"kept", dcp_double_up_try::Kept, 4, 1},            {"half flag", dcp_double_up_try::HalfFlag, 1, 1},
    {"chosen", dcp_double_up_try::Chosen, 1, 1},        {"deal", dcp_double_up_try::Deal, 4, 1}};
// The fields at Cards repeat the arrangement of one hand group in kDcpCommon: first deal, holds,
// three reserved bytes and ten finals, 48 bytes in all.
constexpr RecordField kDcpEntry[] = {
    {"game number", dcp_entry::GameNumber, 8, 1}, {"game number 2", dcp_entry::GameNumber2, 8, 1},
    {"hands", dcp_entry::Hands, 1, 1},            {"bet per hand", dcp_entry::BetPerHand, 1, 1},
    {"zero", dcp_entry::Zero, 1, 1},              {"schedule", dcp_entry::Schedule, 1, 1},
    {"first deal", dcp_entry::Cards, 4, 1},       {"holds", dcp_entry::Cards + 4, 1, 1},
    {"reserved", dcp_entry::Cards + 5, 1, 3},     {"finals", dcp_entry::Cards + 8, 4, 10},
    {"double-up tries", dcp_entry::DoubleUp, 24, 8}, {"win", dcp_entry::Win, 4, 1},
    {"last win", dcp_entry::LastWin, 4, 1},       {"hand pay", dcp_entry::HandPayAmount, 4, 1},
    {"credit after", dcp_entry::CreditAfter, 4, 1}, {"time", dcp_entry::Time, 8, 1},
    {"rate index", dcp_entry::RateIndex, 4, 1}};

// Takes the row count from the array itself, so adding a field needs no second edit. The table
// argument must be a real array, because std::size does not accept a pointer.
#define LAYOUT(name, table, bytes) {name, table, std::uint32_t(std::size(table)), bytes}
constexpr RecordLayout kCardLayouts[] = {
    LAYOUT("rgn common", kRgnCommon, rgn_common::kSize),
    LAYOUT("rgn scenario", kRgnScenario, rgn_scenario::kSize),
    LAYOUT("rgn meter tail", kRgnMeterTail, rgn_meter::kSize),
    LAYOUT("rgn entry", kRgnEntry, rgn_entry::kSize),
    LAYOUT("dcp common", kDcpCommon, dcp_common::kSize),
    LAYOUT("dcp meter tail", kDcpMeterTail, dcp_meter::kSize),
    LAYOUT("dcp double-up try", kDcpTry, dcp_double_up_try::kSize),
    LAYOUT("dcp entry", kDcpEntry, dcp_entry::kSize),
};
// Starts with the records common to the titles: meter head, day record, double-up try and
// attendant pay. The meter head ends where the day records begin, so its size is the offset of
// Days within the meter.
constexpr RecordLayout kLayouts[] = {
    LAYOUT("meter head", kMeterHead, daily_log::Days + DailyLog),
    LAYOUT("day record", kDayRecord, daily_log::kDaySize),
    LAYOUT("double-up try", kDoubleUpTry, double_up_try::kSize),
    LAYOUT("attendant pay", kAttendantPay, attendant_pay::kSize),
    LAYOUT("zpr common", kZprCommon, zpr_common::kSize),
    LAYOUT("zpr meter tail", kZprMeterTail, zpr_meter::kSize),
    LAYOUT("zpr entry", kZprEntry, zpr_entry::kSize),
    LAYOUT("nct common", kNctCommon, nct_common::kSize),
    LAYOUT("nct meter tail", kNctMeterTail, nct_meter::kSize),
    LAYOUT("nct entry", kNctEntry, nct_entry::kSize),
    LAYOUT("msc common", kMscCommon, msc_common::kSize),
    LAYOUT("msc meter tail", kMscMeterTail, msc_meter::kSize),
    LAYOUT("msc entry", kMscEntry, msc_entry::kSize),
};
#undef LAYOUT

} // namespace

// Hands out a static table that the caller must not free; count is overwritten with its length.
const RecordLayout* slotTitleRecordLayouts(std::uint32_t& count)
{
    count = static_cast<std::uint32_t>(std::size(kLayouts));
    return kLayouts;
}

// Lists the card titles' own records only. The shared meter head, day record and attendant pay are
// in the list from slotTitleRecordLayouts, so covering a card title completely takes both.
const RecordLayout* cardTitleRecordLayouts(std::uint32_t& count)
{
    count = static_cast<std::uint32_t>(std::size(kCardLayouts));
    return kCardLayouts;
}

} // namespace app
