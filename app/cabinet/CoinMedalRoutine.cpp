// Coin, medal and credit routine: money in and out, time meters, daily logs, overlays, doors, service menu, STOP, quit for an update.
#include "cabinet/CoinMedalRoutine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSettingVersion.h"
#include "cabinet/BackupSysMeter.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/CabinetPort.h"
#include "cabinet/DailyLog.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/StartupChecks.h"
#include "cabinet/SystemClock.h"
#include "framework/ErrorManager.h"
#include "framework/SystemFlags.h"

namespace app {

namespace {

using namespace coin_input;

// Books money and time into the backup once per frame and answers the cabinet's keys and doors.
// process() takes the board's counts first, then updates logs, overlays, menus and the STOP
// display from the result, and finally decides whether the program may quit. Medals go straight
// into the credit, which is held in hundredths of a medal, while coins wait in a separate count
// until exchangeCoins() converts them. The settings, meters and mode names in use follow the
// selected title, which is looked up again on each use. Board, panel and screen are reached
// through the port.
CoinMedalRoutine* gRoutine = nullptr;

// Allowed rate indexes (2, 4, 5, 10, 20, 25, 50, 100 hundredths per credit) by title and
// CREDIT RATE SETTING choice; an all-zero row is a choice the title does not have.
constexpr std::uint8_t kAllowedRates[5][5][8] = {
    {{0, 0, 1, 1, 1, 0, 1, 1}, {0, 0, 0, 1, 1, 0, 1, 1}, {0, 0, 0, 0, 1, 0, 1, 1}, {0, 0, 0, 0, 0, 0, 1, 1},
     {0, 0, 0, 0, 0, 0, 0, 1}},
    {{0, 1, 0, 1, 1, 0, 1, 1}, {0, 0, 0, 1, 1, 0, 1, 1}, {0, 0, 0, 0, 1, 0, 1, 1}, {0, 0, 0, 0, 0, 0, 1, 1},
     {0, 0, 0, 0, 0, 0, 0, 1}},
    {{0, 0, 0, 1, 0, 1, 1, 1}, {0, 0, 0, 0, 0, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 1}, {}},
    {{0, 0, 0, 0, 0, 0, 0, 1}, {}, {}, {}, {}},
    {{0, 0, 0, 1, 1, 0, 1, 1}, {0, 0, 0, 0, 1, 0, 1, 1}, {0, 0, 0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 1}, {}},
};

// Rows follow the title number and columns follow TitleMode, so a change in either order has to be
// made in both places.
constexpr const char* kTitleModes[5][4] = {
    {"ModeZPR_Payout", "ModeZPR_BetStartRecept", "ModeZPR_AdvertiseWait", "ModeZPR_AttendantPay"},
    {"ModeNCT_Payout", "ModeNCT_BetStartRecept", "ModeNCT_AdvertiseWait", "ModeNCT_AttendantPay"},
    {"ModeMSC_Payout", "ModeMSC_BetStartRecept", "ModeMSC_AdvertiseWait", "ModeMSC_AttendantPay"},
    {"ModeRGN_Payout", "ModeRGN_BetStartRecept", "ModeRGN_AdvertiseWait", "ModeRGN_AttendantPay"},
    {"ModeDCP_Payout", "ModeDCP_BetStartRecept", "ModeDCP_AdvertiseWait", "ModeDCP_AttendantPay"},
};
enum TitleMode : std::uint32_t { PayoutMode = 0, BetStartRecept = 1, AdvertiseWait = 2, AttendantPay = 3 };

constexpr std::uint32_t kRates = 8;
constexpr std::uint32_t kMaxExchangePass = CoinMedalRoutine::kMaxExchangePass;
// The threshold counts medals but the refill counts hundredths: 100000 is 1000 medals, so a credit
// of 999 medals becomes 1999.
constexpr std::uint32_t kFreePlayRefillBelow = 1000, kFreePlayRefillHundredths = 100000;

// The meters are stored as little-endian bytes inside a backup block, so they are read, raised and
// written back through le rather than through a cast pointer.
void add64(std::uint8_t* p, std::uint64_t n) { le::put64(p, le::get64(p) + n); }
void add32(std::uint8_t* p, std::uint32_t n) { le::put32(p, le::get32(p) + n); }

std::uint32_t creditOf(const BackupCommon& common) { return common.getCreditHundredths(); }
void setCredit(BackupCommon& common, std::uint32_t v) { le::put32(common.data() + common_offset::Credit, v); }
// A wrapped credit would lose the player's money; a full counter stays full instead.
void addCredit(BackupCommon& common, std::uint64_t n)
{
    // Summed in 64 bits so that the limit can be seen: 4294967000 plus 1000 is stored as
    // 4294967295 instead of wrapping to 704.
    const std::uint64_t sum = std::uint64_t(creditOf(common)) + n;
    setCredit(common, std::uint32_t(std::min<std::uint64_t>(sum, std::numeric_limits<std::uint32_t>::max())));
}

} // namespace

// The checks are built from c_, not from the moved-from config, so c_ has to be initialized first.
// Backup and port are dereferenced here and must not be null.
CoinMedalRoutine::CoinMedalRoutine(CoinMedalConfig config)
    : c_(std::move(config)), checks_(std::make_unique<StartupChecks>(*c_.backup, *c_.port))
{
}

CoinMedalRoutine::~CoinMedalRoutine() = default;

bool CoinMedalRoutine::runStartupChecks() { return checks_->run(); }

CoinMedalRoutine* CoinMedalRoutine::instance() { return gRoutine; }
void CoinMedalRoutine::setInstance(CoinMedalRoutine* routine) { gRoutine = routine; }

// Does nothing until setInstance() has been given a routine.
void ProcessCoinMedal()
{
    if (gRoutine != nullptr)
        gRoutine->process();
}

// A clock in the config replaces the system time, and everything here that needs the time asks
// this method, so stamps and second counting agree.
std::int64_t CoinMedalRoutine::now() const { return c_.now ? c_.now() : getCurrentTime(); }

// A stored number above 4 falls back to title 0, which keeps the result valid as a row of the
// tables above.
std::uint32_t CoinMedalRoutine::title() const
{
    const std::uint32_t t = c_.backup->settingVersion()->getSelectedGame();
    return t > 4 ? 0 : t;
}

// Points into the block of the title selected at this moment, so the pointer should not be kept
// across a change of title.
std::uint8_t* CoinMedalRoutine::titleMeter() const
{
    return c_.backup->getBlock(titleBlockIndex(title(), TitleBlockMeter))->data();
}

// Both indexes are forced into the table: title 7 reads row 0, and which 5 reads column 1.
const char* CoinMedalRoutine::titleModeName(std::uint32_t title, std::uint32_t which)
{
    return kTitleModes[title > 4 ? 0 : title][which & 3];
}

// Compares by name against the selected title's own modes; a screen without a mode name matches
// none of them.
bool CoinMedalRoutine::isMode(std::uint32_t which) const
{
    const char* current = c_.port->currentModeName();
    return current != nullptr && std::strcmp(current, titleModeName(title(), which)) == 0;
}

// Returns a rate index, not a rate. Title 0 with choice 0 has its first 1 at index 2, which is 5
// hundredths per credit. An all-zero row, such as title 3 with choice 1, or an argument out of
// range gives -1.
std::int32_t CoinMedalRoutine::firstAllowedRate(std::uint32_t title, std::uint32_t choice)
{
    if (title > 4 || choice > 4)
        return -1;
    for (std::uint32_t r = 0; r < kRates; ++r)
        if (kAllowedRates[title][choice][r])
            return std::int32_t(r);
    return -1;
}

// Allowed indexes need not be adjacent: title 1 with choice 0 accepts 1 and 3 but not 2.
bool CoinMedalRoutine::isRateAllowed(std::uint32_t title, std::uint32_t choice, std::uint32_t rateIndex)
{
    return title <= 4 && choice <= 4 && rateIndex < kRates && kAllowedRates[title][choice][rateIndex] != 0;
}

// Strictly below, with the half rounded down: a maximum of 1001 gives 500, so 499 medals pass and
// 500 do not.
bool CoinMedalRoutine::isBelowHalfMaxMedals() const
{
    return c_.backup->common()->getCreditMedals() < c_.backup->settingVersion()->getMaxMedals() / 2;
}

bool CoinMedalRoutine::isAboveMaxMedals() const
{
    return c_.backup->common()->getCreditMedals() > c_.backup->settingVersion()->getMaxMedals();
}

bool CoinMedalRoutine::exceedsCreditLimit(std::uint32_t credits) const
{
    // Both sides are in hundredths of a medal: 200 credits at rate 50 are 10000, which just meets
    // a limit of 100 medals and does not exceed it.
    return std::uint32_t(credits * c_.backup->common()->getRate()) >
           std::uint32_t(c_.backup->settingVersion()->getMaxPayMedals() * 100u);
}

void CoinMedalRoutine::updateSelectorLockouts()
{
    const BackupCommon& common = *c_.backup->common();
    if (isBelowHalfMaxMedals() && !c_.port->isMedalBankBusy() && !common.isMedalBankInUse()) {
        c_.port->setSelectorInhibit(0, false);
        // The coin selector also shuts once a full exchange pass is waiting, while the medal
        // selector stays open because medals bypass the waiting count.
        c_.port->setSelectorInhibit(1, common.getExchangeCoinCount() >= kMaxExchangePass);
    } else {
        c_.port->setSelectorInhibit(0, true);
        c_.port->setSelectorInhibit(1, true);
    }
}

bool CoinMedalRoutine::hasPlayableCredit() const
{
    const BackupCommon& common = *c_.backup->common();
    const std::uint32_t t = title();
    const std::uint32_t choice = c_.backup->getBlock(titleBlockIndex(t, TitleBlockSetting))->data()[5];
    // The first allowed rate is the cheapest one the setting offers. Credit too small for the rate
    // in use therefore still counts as playable if it covers the minimum bet at the cheapest rate.
    const std::int32_t rate = firstAllowedRate(t, choice);
    const std::uint32_t credits = BackupCommon::toCredits(rate < 0 ? 0 : std::uint32_t(rate), creditOf(common));
    // The title's loading mode sets the smallest bet; 0 would make an empty credit playable.
    const std::uint32_t minBet = std::max<std::uint32_t>(common.getMinBet(), 1);
    return credits >= minBet || common.getCreditMedals() >= 1;
}

bool CoinMedalRoutine::isPayoutAvailable() const
{
    const BackupCommon& common = *c_.backup->common();
    return common.getCreditMedals() >= 1 && !common.isMedalBankInUse();
}

// Moves at most one pass of waiting coins into the credit and returns the medals gained, bonus
// included. The bonus round is played even when no coin waits, so the caller checks the count
// first, as CoinExchangeManager does.
std::uint32_t CoinMedalRoutine::exchangeCoins()
{
    BackupCommon& common = *c_.backup->common();
    const std::uint32_t bonus = c_.playBonusRound ? c_.playBonusRound() : 1;
    const std::uint32_t coins = std::min(common.getExchangeCoinCount(), kMaxExchangePass);
    const std::uint32_t per = c_.backup->settingVersion()->getMedalsPerCoin();
    std::uint32_t medals = per * coins;
    // Two coins at 5 medals with a bonus of 3 give 10 + 2 * 10 = 30 medals, or 3000 hundredths. A
    // bonus of 0 or 1 leaves the plain amount.
    if (bonus > 1)
        medals += (bonus - 1) * medals;
    addCredit(common, 100ull * medals);
    // Takes off exactly the coins that were paid for, so those beyond the pass stay waiting.
    common.subtractExchangeCoins(coins);
    add32(titleMeter() + title_meter::CoinToMedal, medals);
    return medals;
}

// Leaves a rate that the setting still permits as it is; otherwise the first allowed one replaces
// it.
void CoinMedalRoutine::keepAllowedRate()
{
    const std::uint32_t t = title();
    const std::uint32_t choice = c_.backup->getBlock(titleBlockIndex(t, TitleBlockSetting))->data()[5];
    if (!isRateAllowed(t, choice, c_.backup->common()->getRateIndex()))
        applyCreditRateSetting();
}

void CoinMedalRoutine::applyCreditRateSetting()
{
    const std::uint32_t t = title();
    const std::uint32_t choice = c_.backup->getBlock(titleBlockIndex(t, TitleBlockSetting))->data()[5];
    const std::int32_t rate = firstAllowedRate(t, choice);
    // A choice without an allowed rate falls back to index 0.
    c_.backup->common()->setRateIndex(rate < 0 ? 0 : std::uint32_t(rate));
    std::uint8_t* titleCommon = c_.backup->getBlock(titleBlockIndex(t, TitleBlockCommon))->data();
    if (t == 3)
        titleCommon[0] = 1;
    else if (t == 4)
        titleCommon[103] = 1;
    c_.flags->_stopRequest = 0;
}

void CoinMedalRoutine::completeAttendantPay()
{
    BackupCommon& common = *c_.backup->common();
    std::uint8_t* rec = common.data();
    const std::uint8_t kind = rec[common_offset::HandPayCause];
    // Whole medals are settled by hand, so for these causes the part below one medal returns to
    // the credit: an amount of 12345 gives back 45. This has to happen before the amount is
    // zeroed.
    if (kind == 1 || kind == 2 || kind == 3 || kind == 5)
        addCredit(common, le::get32(rec + common_offset::HandPayAmount) % 100);
    rec[common_offset::HandPayCause] = 0;
    le::put32(rec + common_offset::HandPayAmount, 0);
    c_.port->clearPaidCount();
    c_.port->stopCue("ERROR");
    c_.port->stopCue("SE_ATTENDANT_JINGLE");
}

// Drops the credit and the waiting coins along with the meters. An exchange window left open then
// finds no coins in its Waiting step and closes itself.
void CoinMedalRoutine::clearTitleMeters()
{
    const std::uint32_t t = title();
    c_.backup->getBlock(titleBlockIndex(t, TitleBlockMeter))->clear();
    c_.backup->getBlock(titleBlockIndex(t, TitleBlockLastGame))->clear();
    BackupCommon& common = *c_.backup->common();
    setCredit(common, 0);
    common.setExchangeCoinCount(0);
    c_.backup->sysMeter()->set64(sysmeter_offset::LastMeterClear, std::uint64_t(now()));
}

void CoinMedalRoutine::resetPlayState()
{
    // The title's own reset writes its bet defaults on top once the title is linked.
    BackupCommon& common = *c_.backup->common();
    // clearPlayState() would take the date-change setting with it, so that byte is carried across
    // the call.
    const std::uint8_t dateChange = common.data()[common_offset::DateChange];
    common.clearPlayState();
    common.data()[common_offset::DateChange] = dateChange;
    c_.backup->sysMeter()->set64(sysmeter_offset::LastMeterClear, std::uint64_t(now()));
}

void CoinMedalRoutine::resetSettingsToDefault()
{
    c_.backup->settingVersion()->resetCabinetSettings();
    // The title is looked up after the cabinet reset, so the block set to its defaults belongs to
    // the title selected from then on.
    c_.backup->getBlock(titleBlockIndex(title(), TitleBlockSetting))->setDefault();
}

void CoinMedalRoutine::resetMedalBankTimeout() { c_.port->resetMedalBankTimeout(); }

void CoinMedalRoutine::setBetButtonTexts(std::uint32_t bet)
{
    static const std::uint8_t kBlank[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    for (std::uint32_t d = 0; d < 3; ++d)
        c_.port->setButtonTextBytes(d, 8, kBlank);
    // "BET " and the number over a field of blanks; the terminating zero stays in the field.
    char field[9];
    std::memset(field, ' ', 8);
    field[8] = 0;
    // The cap of 9999 makes the longest text, "BET 9999", fill the eight characters exactly. A bet
    // of 5 leaves "BET 5", a zero and two blanks.
    std::snprintf(field, sizeof field, "BET %u", std::min<std::uint32_t>(bet, 9999));
    c_.port->setButtonTextBytes(3, 8, reinterpret_cast<const std::uint8_t*>(field));
    c_.port->setButtonTextBytes(4, 8, reinterpret_cast<const std::uint8_t*>("MAX BET "));
}

void CoinMedalRoutine::updateBankButton(bool busy)
{
    CabinetPort& p = *c_.port;
    // 2 is what remains when no other case applies. A disabled medal bank outranks a missing link,
    // and 3 or 0 needs an idle bank with no help, setting or exchange screen in the way.
    std::int32_t state = 2;
    if (!c_.backup->settingVersion()->isMedalBankEnabled()) {
        state = 6;
    } else if (!p.isMedalBankLinkConnected()) {
        state = 5;
    } else if (!p.isHelpOpen() && !p.isGameSettingOpen() && !busy && p.coinExchangeState() != 2) {
        const bool session = c_.backup->common()->isMedalBankInUse();
        if (p.isMedalBankIdle())
            state = session ? 3 : 0;
    }
    p.setBankButtonState(state);
}

void CoinMedalRoutine::updateNetIcon()
{
    if (!c_.backup->settingVersion()->isMedalBankEnabled()) {
        c_.port->setNetIcon(false, 0);
        return;
    }
    const std::uint16_t code = c_.port->networkErrorCode();
    // The stored code and the icon state are numbered differently: code 2 shows state 0, code 1
    // shows state 1, and other codes show state 2.
    c_.port->setNetIcon(true, code == 2 ? 0 : code == 1 ? 1 : 2);
}

// Taking a count clears it at the board, so whatever is taken has to be booked in this same call
// or it is lost.
void CoinMedalRoutine::takeMoney(std::uint8_t* meter)
{
    CabinetPort& p = *c_.port;
    BackupCommon& common = *c_.backup->common();
    if (const std::uint32_t n = p.takeMedalInCount()) {
        addCredit(common, 100ull * n);
        p.restartCue("COININ");
        p.clearPaidCount();
        add64(meter + title_meter::MedalIn, n);
    }
    // The waiting count is one stored byte: coins past it wait at the board (the coin
    // selector is shut meanwhile) and are taken as exchanges make room.
    const std::uint32_t room = BackupCommon::kMaxExchangeCoins - common.getExchangeCoinCount();
    if (const std::uint32_t coins = room != 0 ? p.takeCoinInCount(room) : 0) {
        common.addExchangeCoins(coins);
        p.restartCue("SE_100YEN_IN");
        p.clearPaidCount();
        add32(meter + title_meter::CoinIn, coins);
        // An inserted coin sets the allowance for service coins back to nine; it does not add to
        // what is left. serviceMenu() uses it up one by one.
        c_.flags->_serviceCoins = 9;
    }
    if (const std::uint32_t paid = p.takePaidOutCount()) {
        // Only whole medals leave the credit; a fraction below one medal stays.
        const std::uint32_t taken = std::min(paid, common.getCreditMedals());
        setCredit(common, creditOf(common) - 100 * taken);
        p.playCue("COINOUT");
        add64(meter + title_meter::MedalOut, paid);
    }
}

void CoinMedalRoutine::countSeconds(std::uint8_t* meter, std::uint8_t* area)
{
    const std::int64_t current = now();
    // The first call has no earlier time to compare with, so it only sets the starting point and
    // counts nothing.
    if (firstCall_) {
        firstCall_ = false;
        previousTime_ = current;
    }
    // A call adds at most one second however far the clock has moved. A clock set back adds
    // nothing until it moves forward again.
    if (current > previousTime_ && !isMode(AttendantPay) && !isMode(PayoutMode) && !c_.port->isErrorRequested() &&
        !c_.port->isSystemMenuRequested()) {
        const bool playable = hasPlayableCredit();
        add64(meter + title_meter::OperatingSeconds, 1);
        if (playable)
            add64(meter + title_meter::PlayableSeconds, 1);
        addDailySeconds(area, playable);
    }
    // Updated even when nothing was counted, so time spent in a payout, an error or the system
    // menu is not made up afterwards.
    previousTime_ = current;
}

void CoinMedalRoutine::freePlay()
{
    if (c_.backup->settingVersion()->getFreePlayMode() != 1)
        return;
    BackupCommon& common = *c_.backup->common();
    if (!c_.port->isMedalBankBusy() && !c_.port->isSystemMenuRequested() &&
        common.getCreditMedals() < kFreePlayRefillBelow) {
        addCredit(common, kFreePlayRefillHundredths);
        c_.port->restartCue("COININ");
    }
    // Other modes rearm the countdown. In attendant pay it runs down once and turns the reset key
    // by itself, then rests at 0 until the mode has been left.
    if (!isMode(AttendantPay)) {
        freePlayCountdown_ = kFreePlayCountdown;
    } else if (freePlayCountdown_ > 0 && --freePlayCountdown_ == 0) {
        c_.port->injectTrigger(ResetKey);
    }
}

void CoinMedalRoutine::requestOverlays()
{
    CabinetPort& p = *c_.port;
    if (p.isErrorRequested() || p.isSystemMenuRequested())
        return;
    // No overlay is requested while the program is still starting up, even with a door open.
    const char* mode = p.currentModeName();
    if (mode != nullptr && (std::strcmp(mode, "ModeBoot") == 0 || std::strcmp(mode, "ModeInitialize") == 0))
        return;
    if (c_.errors != nullptr && (c_.errors->hasActiveLevel(0) || c_.errors->hasActiveLevel(1)))
        p.requestErrorOverlay();
    // The doors are read as held states, not as edges, so one left open requests the overlay again
    // after it has gone.
    if (p.isOn(MainDoor) || p.isOn(BellyBox) || p.isOn(SelectorPanel))
        p.requestErrorOverlay();
}

void CoinMedalRoutine::handleTest()
{
    CabinetPort& p = *c_.port;
    if (p.isSystemMenuRequested())
        return;
    if (!isMode(PayoutMode)) {
        if (p.isTriggered(Test) && startDelay_ == 0)
            p.requestSystemMenu();
        return;
    }
    // During a payout the test key works only once an error has stopped things and the hopper is
    // at rest. The injected TestInPayout also counts as a key press for stopDisplay().
    if (p.isErrorRequested() && !p.isHopperRunning() && p.isTriggered(Test)) {
        p.injectTrigger(TestInPayout);
        if (startDelay_ == 0)
            p.requestSystemMenu();
    }
}

void CoinMedalRoutine::recordDoors()
{
    CabinetPort& p = *c_.port;
    BackupSysMeter& sys = *c_.backup->sysMeter();
    using namespace sysmeter_offset;
    struct Door {
        std::int32_t input;
        std::uint32_t times, stamp;
    };
    const Door doors[] = {{MainDoor, MainDoorOpenTimes, LastMainDoorOpen},
                          {BellyBox, BellyDoorOpenTimes, LastBellyDoorOpen},
                          {SelectorPanel, SelectorPanelOpenTimes, LastSelectorPanelOpen}};
    // The array order is the priority when several doors open in the same frame: main door, belly
    // box, then selector panel.
    for (const Door& d : doors)
        if (p.isTriggered(d.input)) { // one door per frame
            sys.set64(d.stamp, std::uint64_t(now()));
            sys.set32(d.times, sys.get32(d.times) + 1);
            break;
        }
    const bool closing = p.isTriggered(MainDoorClosed) || p.isTriggered(BellyBoxClosed) ||
                         p.isTriggered(SelectorPanelClosed);
    // Counting of games restarts only when the last door shuts; closing the belly box with the
    // main door still open changes nothing.
    if (closing && !p.isOn(MainDoor) && !p.isOn(BellyBox) && !p.isOn(SelectorPanel))
        sys.set32(AfterDoorClosedGames, 0);
}

void CoinMedalRoutine::serviceMenu()
{
    CabinetPort& p = *c_.port;
    if (p.isSystemMenuRequested() || !p.isOn(ResetKey)) {
        resetHold_ = 0;
        p.showServiceMenu(false, false, false);
        return;
    }
    // The count stops at the limit, so the menu stays up for as long as the key is held and
    // letting go starts the wait over.
    if (resetHold_ < kServiceMenuHold)
        ++resetHold_;
    if (resetHold_ < kServiceMenuHold)
        return;
    BackupCommon& common = *c_.backup->common();
    const bool payoutAllowed = (isMode(BetStartRecept) || isMode(AdvertiseWait)) && p.coinExchangeState() != 2 &&
                               !p.isMedalBankBusy() && creditOf(common) != 0;
    // Stops service coins once a full exchange pass is waiting, and also keeps the decrement below
    // from going under zero.
    const bool serviceCoinOpen = common.getExchangeCoinCount() < kMaxExchangePass && c_.flags->_serviceCoins != 0;
    p.showServiceMenu(true, serviceCoinOpen, payoutAllowed);
    // One action per frame at most, with the test menu ahead of the service coin and the credit
    // clear.
    if (p.isTriggered(ServiceTestMode)) {
        if (startDelay_ == 0)
            p.requestSystemMenu();
    } else if (p.isTriggered(ServiceCoin)) {
        if (serviceCoinOpen) {
            common.addExchangeCoins(1);
            p.restartCue("SE_100YEN_IN");
            p.clearPaidCount();
            // Service coins have a meter of their own, which keeps them out of the CoinIn figure
            // of real money.
            add32(titleMeter() + title_meter::ServiceCoinIn, 1);
            --c_.flags->_serviceCoins;
        }
    } else if (p.isTriggered(ServiceCreditClear) && payoutAllowed) {
        p.injectTrigger(CreditClear);
    }
}

void CoinMedalRoutine::stopDisplay()
{
    CabinetPort& p = *c_.port;
    SystemFlags& flags = *c_.flags;
    // A request is kept, not dropped, while the game setting screen is open, and the display is
    // left as it stands.
    if (flags._stopRequest == 0 || p.isGameSettingOpen())
        return;
    bool pressed = p.isTriggered(TestInPayout) || p.isTriggered(Payout);
    // Any logical button from 1 up to START dismisses the display, as do the two payout inputs
    // checked above.
    for (std::int32_t i = 1; i <= Start && !pressed; ++i)
        pressed = p.isTriggered(i);
    if (!pressed && !p.isSystemMenuRequested() && !p.isErrorRequested()) {
        flags._stopShown = 1;
        p.setStopDisplay(true);
    } else {
        flags._stopRequest = 0;
        flags._stopShown = 0;
        p.setStopDisplay(false);
    }
}

void CoinMedalRoutine::process()
{
    // Counted down before anything else; while it is above 0, handleTest() and serviceMenu() do
    // not open the system menu.
    if (startDelay_ > 0)
        --startDelay_;
    std::uint8_t* meter = titleMeter();
    std::uint8_t* area = meter + daily_log::kAreaOffset;
    // Under the system menu the counts are left at the board and are taken once it has closed.
    if (!c_.port->isSystemMenuRequested())
        takeMoney(meter);
    // Rotated before countSeconds() writes to the same area, so that this frame's second lands in
    // the log after any rotation.
    rotateDailyLog(area, now());
    countSeconds(meter, area);
    freePlay();
    requestOverlays();
    handleTest();
    recordDoors();
    serviceMenu();
    stopDisplay();
    // Quitting waits until no money of use to the player is left: no playable credit, no waiting
    // coin and no exchange in progress, during which operation mode is off.
    if (c_.port->isDeliveryUpdatePending() && !hasPlayableCredit() &&
        c_.backup->common()->getExchangeCoinCount() == 0 && c_.flags->isOperationMode())
        c_.flags->requestQuit();
    updateNetIcon();
    updateBankButton(true);
    c_.port->updateCardReader();
    c_.port->updateMedalBankLink();
}

} // namespace app
