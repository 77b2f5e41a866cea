// The common slot flow's money modes over a scripted title and hopper: pay-out limits, hand pay, result booking.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "framework/ErrorManager.h"
#include "framework/ErrorTable.h"
#include "framework/GameModeManager.h"
#include "framework/ModeCabinet.h"
#include "framework/ModeError.h"
#include "framework/SystemFlags.h"
#include "framework/slot/SlotDisplayWait.h"
#include "framework/slot/SlotFlowMode.h"

namespace {

using app::SlotMode;

struct Panel final : app::ModeCabinet {
    std::set<std::int32_t> on, triggered;
    std::uint32_t inhibits = 0, lockoutUpdates = 0; // frames' selector calls
    bool isInputOn(std::int32_t i) override { return on.count(i) != 0; }
    bool isInputTriggered(std::int32_t i) override { return triggered.count(i) != 0; }
    void allLampsOn() override {}
    void allLampsOff() override {}
    std::map<std::uint32_t, std::string> texts; // button display -> its bytes
    void setButtonTextBytes(std::uint32_t d, std::size_t n, const std::uint8_t* b) override
    {
        texts[d].assign(reinterpret_cast<const char*>(b), n);
    }
    app::ErrorManager* errorSet = nullptr; // the errors the error page sees (none unless a test sets them)
    app::ErrorManager* errors() override { return errorSet; }
    void setBackupWriteEnabled(bool) override {}
    void inhibitSelectors() override { ++inhibits; }
    void stopPayout() override {}
    void playErrorCueRepeating() override {}
    void stopErrorCue() override {}
    bool isAttendantPayPending() override { return false; }
    void completeAttendantPay() override {}
    void updateSelectorLockouts() override { ++lockoutUpdates; }
    void recordTroubleReset() override {}
    void resendButtonTexts() override {}
    void setExitAfterTestMenu() override {}
};

// Block 0's money and a hopper that pays one medal a frame (the credit falls as it pays, as
// the cabinet's credit routine does) and can stand still with medals left.
struct Money {
    std::uint32_t creditH = 0, win = 0, lastWin = 0, cause = 0, handPay = 0;
    // The backup's write-backs, made and durable (every one, unless a test holds them back).
    std::uint64_t writeBacks = 0, storedThrough = ~std::uint64_t(0);
    std::uint32_t hopperSize = 100, sizeMode = 0, hopperLimit = 10000;
    bool interrupt = false, stalled = false, running = false;
    std::uint32_t remaining = 0, paid = 0;
    std::uint32_t creditLimitMedals = 9999;
    std::vector<std::string> bookings;
    // What the cabinet's services of the waiting modes answer this frame.
    std::uint32_t serviceState = 0;
    bool serviceTakesFrame = false, serviceBooksHandPay = false;
    // The title's reel stop: whether it has one, whether START lands every reel, START's skips.
    bool reelStop = false, skipLandsAll = false;
    std::uint32_t skips = 0;
    // The attract displays: whether the logo starts, what it reports, what the title was asked.
    bool logoStarts = false;
    app::DisplayState logo = app::DisplayState::Absent;
    std::uint32_t demoWin = 0;
    std::vector<std::string> shows;
    // The double-up: tries and stake, the slides' state and the screen steps driven.
    std::uint32_t tries = 0, stake = 0, bet = 1, lines = 20;
    // The title's row (Zephyr's unless a test plays another title) and what loading wrote.
    const app::SlotTitleProfile* profile = &app::kZephyrProfile;
    std::vector<std::uint32_t> betValues;
    std::uint32_t storedMinBet = 0; // what the loading mode gave block 0 as the smallest bet
    std::uint32_t blinkRestarts = 0;
    std::vector<std::uint32_t> messages; // the title's bottom messages by id, in order
    app::DisplayState slides = app::DisplayState::Absent;
    std::vector<app::SlotTitle::DupScreen> screens;
    // The double-up's money, the try's outcome and what its displays were asked (in order).
    std::uint32_t banked = 0, comparison = 0, lineBonus = 0, amount = 0;
    std::uint8_t pick = 0;
    std::vector<std::string> dup;
    // The reels of the double-up: present ones stop reelStopFrames after their request.
    bool reelsPresent = false;
    app::DisplayState reels[5] = {};
    std::int32_t reelCountdown[5] = {-1, -1, -1, -1, -1};
    std::uint32_t reelStopFrames = 60;
    std::vector<std::uint32_t> stopRequests;
    // The cabinet's shared screen: lamps, soft buttons, bottom displays, the big-win show.
    std::map<std::int32_t, std::int32_t> lamps;
    bool softShown = false;
    std::map<std::uint32_t, bool> softEnabled;
    std::vector<std::uint32_t> effects;
    std::map<std::uint32_t, std::uint32_t> bottom;
    std::vector<std::uint32_t> bottomShown3; // display 3's values, frame by frame
    app::DisplayState bigWin = app::DisplayState::Absent;
    std::uint32_t bigWinStarted = 0, bigWinEndAsked = 0;
    std::uint32_t presentationFrames = 0; // frames of the main game's win presentation
    std::uint32_t messagePresentationFrames = 0; // of those, the frames that named the line's pay
    // Bet reception's look-up marks and flashes, in order; the MIN BET setting.
    std::vector<std::string> marks;
    std::uint32_t minBet = 20;
    // Bet reception's and the spin's screen: the cabinet's shared objects as the modes left
    // them, the cues by name, the lamps set since the test last cleared them, the spin's outcome.
    std::uint32_t spinWin = 0, playableFromH = 2000;
    std::uint32_t multipleWin = ~0u; // the part of the win the big-win multiple is taken from (~0: all)
    // The early win show (the update it came in and its multiple), the count-up's frames as the
    // title saw them (update, shown, win), the demonstration games played.
    std::vector<std::uint32_t> winShownAt, winShownMultiple;
    std::vector<std::vector<std::uint32_t>> counted;
    std::uint32_t demoGames = 0, demoEnds = 0;
    bool feature = false, helpOpen = false;
    std::string softFaces = "normal"; // "help", "hidden", "shown" or "pick"
    bool panelOpen = false, bottomButtonShown = true, bottomAnimation = false;
    std::vector<std::string> cues, cabinetCalls;
    // The cabinet's shared screen objects as the modes leave them (-1: never set), the cues
    // played by name, the sounds stopped all at once and the last real game put back.
    struct Screen {
        int softShown = -1, panelOpen = -1, buttonDisplay = -1;
        std::set<std::uint32_t> disabled, heldOff; // soft buttons off; bottom displays unheld
        bool extraCleared = false, settingClosed = false, reelsAtStops = false;
    } screen;
    std::uint32_t allCuesStopped = 0, restores = 0, reelStopsEnded = 0;
    // The warning object: there and ready or not, what its page and logo report, and the
    // update (1-based) at which the mode hid the page and ended the logo.
    bool warningReady = false;
    app::DisplayState page = app::DisplayState::Absent, makerLogo = app::DisplayState::Absent;
    std::uint32_t updates = 0, pageHiddenAt = 0, logoEndedAt = 0;

    void frame()
    {
        for (std::uint32_t r = 0; r < 5; ++r)
            if (reelCountdown[r] > 0 && --reelCountdown[r] == 0)
                reels[r] = app::DisplayState::Ended;
        if (running && !stalled && remaining > 0) {
            --remaining;
            ++paid;
            creditH -= 100;
        }
        running = remaining > 0 && !stalled;
    }
};

struct Cabinet final : app::SlotCabinet {
    Money& m;
    explicit Cabinet(Money& money) : m(money) {}
    std::uint32_t credits() const override { return m.creditH / 100; }
    std::uint32_t creditMedals() const override { return m.creditH / 100; }
    std::uint32_t creditHundredths() const override { return m.creditH; }
    std::uint32_t rate() const override { return 100; }
    std::uint32_t lines() const override { return m.lines; }
    std::uint32_t betPerLine() const override { return m.bet; }
    std::uint32_t totalBet() const override { return app::slotTotalBet(m.profile->betMode, m.lines, m.bet); }
    void setLinesAndBet(std::uint32_t lines, std::uint32_t bet) override
    {
        m.lines = lines;
        m.bet = bet;
    }
    std::uint32_t gameWin() const override { return m.win; }
    void setGameWin(std::uint32_t v) override { m.win = v; }
    std::uint32_t lastWin() const override { return m.lastWin; }
    void setLastWin(std::uint32_t v) override { m.lastWin = v; }
    std::uint8_t handPayCause() const override { return std::uint8_t(m.cause); }
    std::uint32_t exchangeCoins() const override { return 0; }
    void setBetValues(std::uint32_t mode, std::uint32_t a, std::uint32_t b) override
    {
        m.betValues = {mode, a, b};
    }
    void setMinBet(std::uint32_t n) override { m.storedMinBet = n; }
    bool hasPlayableCredit() const override { return m.creditH >= m.playableFromH; }
    bool exceedsCreditLimit(std::uint32_t c) const override { return c > m.creditLimitMedals; }
    bool isPayoutAvailable() const override { return m.creditH >= 100; }
    bool isAboveMaxMedals() const override { return false; }
    bool runStartupChecks() override { return true; }
    void requestBackupSave() override {}
    std::uint64_t nextWriteBack() const override { return m.writeBacks + 1; }
    bool isStoredThrough(std::uint64_t n) const override { return m.storedThrough >= n; }
    void applyTitleSettings() override { m.cabinetCalls.push_back("title settings"); }
    void applyCreditRateSetting() override { m.cabinetCalls.push_back("first allowed rate"); }
    void setBetButtonTexts(std::uint32_t) override {}
    void setButtonText(std::uint32_t, const char*) override {}
    void setLamp(std::int32_t lamp, std::int32_t mode) override { m.lamps[lamp] = mode; }
    void restartBlinkPhases() override { ++m.blinkRestarts; }
    void playCueByName(const char* cue) override { m.cues.push_back(cue); }
    bool isCuePlayingByName(const char*) const override { return true; }
    void stopCueByName(const char*) override {}
    std::uint32_t hopperSize() const override { return m.hopperSize; }
    std::uint32_t hopperSizeMode() const override { return m.sizeMode; }
    std::uint32_t hopperLimit() const override { return m.hopperLimit; }
    bool payoutInterrupt() const override { return m.interrupt; }
    bool freePlay() const override { return false; }
    bool doubleUpOn() const override { return true; }
    std::uint32_t doubleUpTryLimit() const override { return 5000; }
    std::uint32_t minBet() const override { return m.minBet; }
    std::uint32_t maxBet() const override { return 100; }
    bool startPayout(std::uint16_t n) override
    {
        m.remaining = n;
        m.running = n > 0;
        m.bookings.push_back("pay " + std::to_string(n));
        return true;
    }
    void requestPayoutStop() override
    {
        m.remaining = 0;
        m.running = false;
    }
    bool isHopperRunning() const override { return m.running; }
    std::uint16_t payoutRemaining() const override { return std::uint16_t(m.remaining); }
    std::uint16_t paidCount() const override { return std::uint16_t(m.paid); }
    bool betReceptionServices(std::uint32_t& state, app::FamilyTitle& title) override
    {
        if (m.serviceBooksHandPay)
            title.recordAttendantPay(4, m.creditH);
        state = m.serviceState;
        return m.serviceTakesFrame;
    }
    bool advertiseServices() override { return m.serviceTakesFrame; }
    void closeServicePanels() override { m.shows.push_back("panels closed"); }
    void setSoftButtonsShown(bool shown) override
    {
        m.softShown = shown;
        m.softFaces = shown ? "shown" : "hidden";
        m.screen.softShown = shown;
    }
    void showPickSoftButtons() override
    {
        m.softShown = true;
        m.softFaces = "pick";
        m.screen.softShown = true;
    }
    void setSoftButtonEnabled(std::uint32_t b, bool on) override
    {
        m.softEnabled[b] = on;
        if (on)
            m.screen.disabled.erase(b);
        else
            m.screen.disabled.insert(b);
    }
    void playSoftButtonEffect(std::uint32_t b) override { m.effects.push_back(b); }
    void setBottomPanelOpen(bool open) override
    {
        m.panelOpen = open;
        m.screen.panelOpen = open;
    }
    void setBottomButtonDisplayShown(bool shown) override
    {
        m.bottomButtonShown = shown;
        m.screen.buttonDisplay = shown;
        m.dup.push_back(shown ? "button 0 shown" : "button 0 hidden");
    }
    void clearBottomExtraDisplays() override
    {
        m.bottom.clear();
        m.screen.extraCleared = true;
        m.cabinetCalls.push_back("extra displays cleared");
    }
    void showBottomValue(std::uint32_t d, std::uint32_t v) override
    {
        m.bottom[d] = v;
        if (d == 3)
            m.bottomShown3.push_back(v);
    }
    void setBottomPlayAnimation(bool on) override { m.bottomAnimation = on; }
    void startBigWinShow(std::uint32_t win) override
    {
        m.bigWinStarted = win;
        if (m.bigWin != app::DisplayState::Absent)
            m.bigWin = app::DisplayState::Running;
    }
    void endBigWinShow() override { ++m.bigWinEndAsked; }
    app::DisplayState bigWinState() override { return m.bigWin; }
    bool isHelpOpen() const override { return m.helpOpen; }
    void showSoftButtonHelpFaces() override { m.softFaces = "help"; }
    void closeSettingFrame() override
    {
        m.cabinetCalls.push_back("setting frame closed");
        m.screen.settingClosed = true;
    }
    void closeCoinExchange(bool quiet) override
    {
        m.cabinetCalls.push_back(quiet ? "exchange closed quietly" : "exchange closed");
    }
    void hideBottomDisplay(std::uint32_t d) override { m.screen.heldOff.insert(d); }
    void stopAllCues() override { ++m.allCuesStopped; }
    bool showWarningPage() override { return m.warningReady; }
    app::DisplayState warningPageState() override { return m.page; }
    void hideWarningPage() override { m.pageHiddenAt = m.updates; }
    bool startMakerLogo() override { return m.warningReady; }
    app::DisplayState makerLogoState() override { return m.makerLogo; }
    void endMakerLogo() override { m.logoEndedAt = m.updates; }
};

struct Title final : app::SlotTitle {
    Money& m;
    Cabinet cab;
    explicit Title(Money& money) : m(money), cab(money) {}
    app::SlotCabinet& cabinet() override { return cab; }
    // The attract wait by its Zephyr name: the pay-out stores it as the resume point.
    const char* modeName(SlotMode mode) const override
    {
        return mode == SlotMode::AdvertiseWait ? "ModeZPR_AdvertiseWait" : "ModeTest";
    }
    const char* const* playScenes() const override { return nullptr; }
    const app::SlotTitleProfile& profile() const override { return *m.profile; }
    void setupDemoPresets() override {}
    void restoreLastGame() override { ++m.restores; }
    void startGame() override { m.bookings.push_back("start"); }
    std::uint32_t spinWin() override { return m.spinWin; }
    std::uint32_t spinMultipleWin() override { return m.multipleWin == ~0u ? m.spinWin : m.multipleWin; }
    void stopWinVoices() override { m.shows.push_back("voices stopped"); }
    void startFeatureEffect() override { m.shows.push_back("feature effect"); }
    void showBetCounters() override { m.shows.push_back("bet counters"); }
    std::uint32_t demoWin() override { return m.demoWin; }
    bool isFeatureTriggered() override { return m.feature; }
    SlotMode chooseAfterWinMode() override { return SlotMode::GameResult; }
    void playDemoGame() override { ++m.demoGames; }
    void showSpinWin(std::uint32_t multiple) override
    {
        m.winShownAt.push_back(m.updates);
        m.winShownMultiple.push_back(multiple);
    }
    void showWinCount(std::uint32_t shown, std::uint32_t win) override { m.counted.push_back({m.updates, shown, win}); }
    void endSpinWinDisplay() override { m.shows.push_back("win display ended"); }
    void endDemoDisplays() override { ++m.demoEnds; }
    bool playLogo() override
    {
        m.shows.push_back("logo");
        return m.logoStarts;
    }
    app::DisplayState logoState() override { return m.logo; }
    void stopLogo() override { m.shows.push_back("stop logo"); }
    void playIdleSmoke() override { m.shows.push_back("smoke"); }
    void animateWinningCells() override { m.shows.push_back("cells"); }
    void showDemoDisplays() override { m.shows.push_back("demo displays"); }
    void showProgressiveAmounts() override { m.shows.push_back("amounts"); }
    std::uint32_t demoSpinMusic() override { return 3; }
    bool startReelStop() override { return m.reelStop; }
    bool skipReelStop() override
    {
        ++m.skips;
        return m.skipLandsAll;
    }
    bool isReelStopDone() override { return false; }
    std::uint32_t dupStake() const override { return m.stake; }
    std::uint32_t dupBanked() const override { return m.banked; }
    std::uint32_t dupTries() const override { return m.tries; }
    std::uint8_t dupPick() const override { return m.pick; }
    void setDupPick(std::uint8_t pick) override { m.pick = pick; }
    // The title's try start: counts the try and, for HALF DOUBLE, banks the larger half.
    void startDoubleUpRound(bool half) override
    {
        ++m.tries;
        if (half) {
            m.banked += m.stake - m.stake / 2;
            m.stake /= 2;
        }
        m.dup.push_back(half ? "try half" : "try");
    }
    void dupOutcome(std::uint32_t& c, std::uint32_t& l, std::uint32_t& a) override
    {
        c = m.comparison;
        l = m.lineBonus;
        a = m.amount;
    }
    void settleDoubleUpRound() override
    {
        m.stake = m.amount;
        m.dup.push_back("settle");
    }
    void restoreDoubleUpReels() override {}
    void recordAttendantPay(std::uint8_t cause, std::uint32_t amount) override
    {
        m.cause = cause;
        m.handPay = amount;
        m.bookings.push_back("hand pay " + std::to_string(cause) + " " + std::to_string(amount));
        if (cause >= 2)
            m.creditH = 0;
    }
    void recordFeatureMeters() override { m.bookings.push_back("feature"); }
    void recordDoubleUpMeters() override { m.bookings.push_back("double-up"); }
    void recordGameMeters(bool attendant) override
    {
        m.bookings.push_back(attendant ? "game (attendant)" : "game");
        if (!attendant)
            m.creditH += 100 * m.win;
        m.lastWin = m.win;
    }
    void completeAttendantPay() override { m.cause = 0; }
    void showMessage(std::uint32_t id, std::uint32_t, std::uint32_t) override { m.messages.push_back(id); }
    void restoreMainDisplay() override {}
    void clearWinDisplays() override { m.dup.push_back("win displays cleared"); }
    void idleWinPresentation(bool) override { ++m.presentationFrames; }
    void idleWinPresentationWithMessage(bool) override
    {
        ++m.presentationFrames;
        ++m.messagePresentationFrames;
    }
    void playSound(std::uint32_t id) override { m.shows.push_back("sound " + std::to_string(id)); }
    void stopSound(std::uint32_t id) override { m.shows.push_back("stop " + std::to_string(id)); }
    void driveDupScreen(DupScreen s) override { m.screens.push_back(s); }
    app::DisplayState dupSlideState() override { return m.slides; }
    void showDupView(DupView v) override
    {
        const char* names[] = {"choice main", "choice standing", "pick standing"};
        m.dup.push_back(names[std::size_t(v)]);
    }
    void showDupMeters() override { m.dup.push_back("meters " + std::to_string(m.stake)); }
    void playDupDealer() override { m.dup.push_back("dealer"); }
    void showDupDealerLoop() override { m.dup.push_back("dealer loop"); }
    void resetDupDealer() override { m.dup.push_back("dealer reset"); }
    void setDupMeter(std::uint32_t i, std::uint32_t v) override
    {
        m.dup.push_back("meter " + std::to_string(i) + " " + std::to_string(v));
    }
    void showDupMeterWin(std::uint32_t k) override { m.dup.push_back("win display " + std::to_string(k)); }
    void stopDupMeterWin() override { m.dup.push_back("win displays stopped"); }
    void playDupPickMarker(std::uint8_t pick) override { m.dup.push_back("marker " + std::to_string(pick)); }
    void playDupFlash() override { m.dup.push_back("flash"); }
    void highlightDupLineBonusRow() override { m.dup.push_back("line row"); }
    void clearDupPayHighlights() override { m.dup.push_back("highlights cleared"); }
    void spinDupReels() override
    {
        m.dup.push_back("spin");
        if (m.reelsPresent)
            for (auto& r : m.reels)
                r = app::DisplayState::Running;
    }
    void requestDupReelStop(std::uint32_t reel) override
    {
        m.stopRequests.push_back(reel);
        if (m.reelsPresent && reel < 5)
            m.reelCountdown[reel] = std::int32_t(m.reelStopFrames);
    }
    app::DisplayState dupReelState(std::uint32_t reel) override { return reel < 5 ? m.reels[reel] : m.reels[0]; }
    void showLookUpMark(bool game, std::uint32_t kind) override
    {
        m.marks.push_back(game ? "game mark " + std::to_string(kind) : "bottom mark");
    }
    void hideLookUpMarks() override { m.marks.push_back("hide marks"); }
    void flashGameFrameButton(std::uint32_t b) override { m.marks.push_back("flash " + std::to_string(b)); }
    void showAppliedBet() override { m.shows.push_back("applied bet " + std::to_string(m.bet)); }
    void leaveBetReception() override { m.shows.push_back("left bet reception"); }
    void showSpinBetLines() override { m.shows.push_back("spin bet lines"); }
    void playWinSymbolSounds() override { m.shows.push_back("win symbol sounds"); }
    void showReelsAtStops() override { m.screen.reelsAtStops = true; }
    void endReelStop() override { ++m.reelStopsEnded; }
};

// A title of the family alone (a card title): names, its row and the hand-pay booking.
struct CardTitle final : app::FamilyTitle {
    Money& m;
    Cabinet cab;
    explicit CardTitle(Money& money) : m(money), cab(money) {}
    app::SlotCabinet& cabinet() override { return cab; }
    const char* modeName(SlotMode mode) const override
    {
        return mode == SlotMode::AdvertiseWait ? "ModeRGN_AdvertiseWait" : "ModeTest";
    }
    const char* const* playScenes() const override { return nullptr; }
    const app::FamilyRow& familyRow() const override
    {
        static constexpr app::FamilyRow kRow{.betText = 5, .msgPlayTo = 1, .msgAttendant = 2, .msgThankYou = 4};
        return kRow;
    }
    void recordAttendantPay(std::uint8_t cause, std::uint32_t amount) override
    {
        m.cause = cause;
        m.bookings.push_back("hand pay " + std::to_string(cause) + " " + std::to_string(amount));
        m.creditH %= 100; // as the family's rule leaves a credit clear's rest
    }
    void completeAttendantPay() override { m.cause = 0; }
    void showMessage(std::uint32_t id, std::uint32_t, std::uint32_t) override
    {
        m.shows.push_back("message " + std::to_string(id));
    }
};

template <class M, class T = Title>
struct Driver {
    Money money;
    Panel panel;
    std::unique_ptr<M> mode;
    Driver() { app::setModeCabinet(&panel); }
    ~Driver() { app::setModeCabinet(nullptr); }
    void begin()
    {
        mode = std::make_unique<M>(std::make_unique<T>(money));
        mode->load();
        mode->onStart();
    }
    // Frames until the mode requests another, at most `limit`; returns the frames run.
    std::uint32_t until(std::uint32_t limit)
    {
        for (std::uint32_t f = 0; f < limit; ++f) {
            ++money.updates;
            mode->update();
            money.frame();
            panel.triggered.clear();
            if (mode->lastRequest() != SlotMode::Count)
                return f + 1;
        }
        return limit;
    }
};

// The hand pay calls the attendant (its jingle, the key taken) only once the
// write-back that stores its booking is durable: a power cut before it would restore a credit
// the attendant had already paid by hand.
TEST(SlotAttendantPayMode, TheAttendantIsCalledOnlyOnceTheBookingIsDurable)
{
    Driver<app::FamilyModeAttendantPay> run;
    run.money.cause = 2;
    run.money.writeBacks = run.money.storedThrough = 7; // the booking goes into write-back 8
    run.begin();
    for (int frame = 0; frame < 5; ++frame) {
        run.panel.triggered.insert(app::slot_input::ResetKey);
        run.until(1);
    }
    EXPECT_EQ(run.money.cause, 2u) << "the key is not taken before the booking is stored";
    EXPECT_EQ(run.mode->lastRequest(), SlotMode::Count);

    run.money.storedThrough = 8;
    std::uint32_t frames = 0;
    while (run.mode->lastRequest() == SlotMode::Count && frames++ < 5) {
        run.panel.triggered.insert(app::slot_input::ResetKey);
        run.until(1);
    }
    EXPECT_EQ(run.money.cause, 0u);
    EXPECT_EQ(run.mode->lastRequest(), SlotMode::AdvertiseWait);
}

TEST(SlotPayoutMode, HopperLimitsAndSizeSplitTheCreditBetweenHopperAndAttendant)
{
    struct Case {
        const char* name;
        std::uint32_t medals, size, sizeMode, limit;
        std::uint32_t paid, handPayMedals;
        SlotMode next;
    };
    const Case cases[] = {
        {"rest above the size to the attendant", 250, 100, 0, 10000, 100, 150, SlotMode::AttendantPay},
        {"size setting 1: all to the attendant", 250, 100, 1, 10000, 0, 250, SlotMode::AttendantPay},
        {"one hopper run of the limit", 120, 1000, 0, 50, 50, 0, SlotMode::AdvertiseWait},
        {"a credit within the size", 80, 100, 0, 10000, 80, 0, SlotMode::AdvertiseWait},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver<app::FamilyModePayout> run;
        run.money.creditH = 100 * c.medals;
        run.money.hopperSize = c.size;
        run.money.sizeMode = c.sizeMode;
        run.money.hopperLimit = c.limit;
        run.begin();
        run.until(2000);
        EXPECT_EQ(run.mode->lastRequest(), c.next);
        EXPECT_EQ(run.money.paid, c.paid);
        EXPECT_EQ(run.money.handPay, 100 * c.handPayMedals);
        // Nothing lost: paid + hand pay + what the credit kept is what it held.
        EXPECT_EQ(run.money.paid + run.money.handPay / 100 + run.money.creditH / 100, c.medals);
    }
}

TEST(SlotPayoutMode, ACreditBelowOneMedalReturnsAfterThirtyFrames)
{
    Driver<app::FamilyModePayout> run;
    run.money.creditH = 99;
    run.begin();
    const std::uint32_t frames = run.until(200);
    EXPECT_EQ(run.mode->lastRequest(), SlotMode::AdvertiseWait);
    EXPECT_EQ(run.money.paid, 0u);
    EXPECT_GE(frames, 15u + 30u);
    EXPECT_LE(frames, 15u + 30u + 3u);
}

// The hopper pays whole medals only. The part of a medal below it stays in the credit, booked
// nowhere by the pay-out: the frame that ends the pay-out after the last medal finds it there,
// and a rest that goes to the attendant takes it with the whole medals.
TEST(SlotPayoutMode, ThePartOfAMedalStaysInTheCreditAfterTheLastMedal)
{
    struct Case {
        const char* name;
        std::uint32_t creditH, paid, handPay, creditAfter;
        SlotMode next;
    } cases[] = {
        {"within the hopper size", 1040, 10, 0, 40, SlotMode::AdvertiseWait},
        {"the rest above the size to the attendant", 10140, 100, 140, 0, SlotMode::AttendantPay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver<app::FamilyModePayout> run;
        run.money.creditH = c.creditH;
        run.begin();
        std::uint32_t lastMedalFrame = 0, frames = 0;
        for (; frames < 2000 && run.mode->lastRequest() == SlotMode::Count; ++frames) {
            const std::uint32_t before = run.money.paid;
            run.until(1);
            if (run.money.paid != before)
                lastMedalFrame = frames;
        }
        EXPECT_EQ(run.mode->lastRequest(), c.next);
        EXPECT_EQ(run.money.paid, c.paid);
        EXPECT_EQ(run.money.handPay, c.handPay);
        EXPECT_EQ(run.money.creditH, c.creditAfter);
        // No frame of waiting after the last medal: the hopper's stop is seen the frame after it.
        EXPECT_LE(frames, lastMedalFrame + 2);
    }
}

// A hopper that stands with medals left must end the pay-out also with PAYOUT INTERRUPT 0:
// at once after the error page (the I/O board's hopper error) closed over the mode, and at
// the latest after 900 frames without it. The unpaid medals stay in the credit.
TEST(SlotPayoutMode, AStalledHopperEndsThePayoutWithoutInterrupt)
{
    for (const bool errorPage : {true, false}) {
        SCOPED_TRACE(errorPage ? "after the error page" : "by the time-out");
        Driver<app::FamilyModePayout> run;
        run.money.creditH = 100 * 60;
        run.money.interrupt = false;
        run.begin();
        run.until(15 + 1 + 20); // 20 medals paid
        run.money.stalled = true;
        run.money.running = false;
        if (errorPage) {
            run.mode->onChildPush("ModeError");
            run.mode->onChildPop("ModeError");
        }
        const std::uint32_t frames = run.until(2000);
        EXPECT_EQ(run.mode->lastRequest(), SlotMode::AdvertiseWait);
        EXPECT_LT(frames, errorPage ? 60u : 1000u);
        EXPECT_EQ(run.money.paid + run.money.creditH / 100, 60u);
        EXPECT_GT(run.money.creditH, 0u);
    }
}

// A hopper that stands a moment long into a pay-out (halted while the backup stores what it
// paid, then started again) is not a stalled one: only 900 frames standing in a row end it.
TEST(SlotPayoutMode, AMomentsStandLongIntoAPayoutDoesNotEndIt)
{
    Driver<app::FamilyModePayout> run;
    run.money.creditH = 100 * 1200;
    run.money.hopperSize = 2000;
    run.begin();
    run.until(15 + 1 + 1000); // 1,000 medals paid, past the 900 frames a stalled hopper is given
    run.money.stalled = true;
    run.until(3);
    run.money.stalled = false;
    run.until(2000);
    EXPECT_EQ(run.mode->lastRequest(), SlotMode::AdvertiseWait);
    EXPECT_EQ(run.money.paid, 1200u);
    EXPECT_EQ(run.money.creditH, 0u);
}

TEST(SlotPayoutMode, PayoutKeyDoesNothingWithoutInterruptSetting)
{
    Driver<app::FamilyModePayout> run;
    run.money.creditH = 100 * 40;
    run.begin();
    run.until(20);
    run.panel.triggered.insert(app::slot_input::Payout);
    run.until(2000);
    EXPECT_EQ(run.money.paid, 40u);
}

// The pay-out is not resumable: a power cut during it must bring the title back in the attract
// wait with what the hopper had not paid, not in the bet reception that asked for it (whose
// row block 0 still holds).
class SlotPayoutResume : public fwtest::Framework {};

TEST_F(SlotPayoutResume, APowerCutDuringThePayoutResumesInTheAttractWaitWithTheUnpaidCredit)
{
    app::GameModeManager* modes = app::modeManager();
    ASSERT_NE(modes, nullptr);
    const std::uint32_t betReception = modes->modeIdOf("ModeZPR_BetStartRecept");
    ASSERT_NE(betReception, 0u);
    backup.resumeId = betReception;
    Money money;
    {
        Driver<app::FamilyModePayout> run;
        run.money.creditH = 100 * 60;
        run.begin();
        run.until(15 + 1 + 20); // 20 medals paid, then the power goes
        money = run.money;
    }
    EXPECT_STREQ(modes->resumeModeName(backup.resumeId), "ModeZPR_AdvertiseWait");
    EXPECT_EQ(money.paid, 20u);
    EXPECT_EQ(money.creditH, 100u * 40);
}

// The error page over a pay-out the hopper halted: for the backup's write error alone it only
// holds the pay-out, which goes on from the board's count once the page closed (the hopper stands
// a moment before the start that goes on); for a latched hopper error it ends it, the rest
// staying on the credit.
TEST_F(SlotPayoutResume, AnErrorPageForTheBackupAloneLeavesTheHaltedPayoutToGoOn)
{
    struct Case {
        std::uint32_t row;
        bool goesOn;
    };
    for (const Case c : {Case{app::ErrorBackupNotStored, true}, Case{app::ErrorIoBoardFirst + 14, false}}) {
        SCOPED_TRACE(c.row);
        std::uint8_t activeSet[5] = {};
        std::uint8_t counts[4 * 128] = {};
        app::ErrorManager errors;
        errors.init(app::ErrorBackupView{activeSet, counts, nullptr}, nullptr);
        Driver<app::FamilyModePayout> run;
        run.panel.errorSet = &errors;
        run.money.creditH = 100 * 60;
        run.begin();
        run.until(15 + 1 + 20); // 20 medals paid
        run.money.stalled = true; // the hopper halts
        run.until(2);
        errors.raise(c.row);
        app::modeManager()->setErrorRequested(true);
        auto* page = dynamic_cast<app::ModeError*>(app::modeManager()->errorOverlay());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->stoppedPayout(), !c.goesOn);
        errors.clear(c.row);
        run.mode->onChildPop("ModeError"); // as the page closes, before it goes
        app::modeManager()->clearErrorRequested(true);
        run.money.stalled = false; // the board's count goes on (a stopped pay-out's would be settled)
        run.until(2000);
        EXPECT_EQ(run.mode->lastRequest(), SlotMode::AdvertiseWait);
        EXPECT_EQ(run.money.paid + run.money.creditH / 100, 60u);
        EXPECT_EQ(run.money.paid, c.goesOn ? 60u : 20u);
    }
}

// START during the spin: a press that lands every reel is the last one taken; one that leaves
// reels to stop on their own (the anticipation's long wait) is taken again only 20 frames later.
TEST(SlotSpinMode, StartIsTakenAgainTwentyFramesAfterASkipThatLeftReelsSpinning)
{
    struct Case {
        bool landsAll;
        std::vector<std::uint32_t> skipFrames;
    } cases[] = {{true, {0}}, {false, {0, 20, 40}}};
    for (const Case& c : cases) {
        Driver<app::SlotModeSlotSpin> run;
        run.money.reelStop = true;
        run.money.skipLandsAll = c.landsAll;
        run.begin();
        run.until(1); // the spin starts
        std::vector<std::uint32_t> taken;
        for (std::uint32_t f = 0; f < 50; ++f) {
            const std::uint32_t before = run.money.skips;
            run.panel.triggered.insert(app::slot_input::Start);
            run.until(1);
            if (run.money.skips != before)
                taken.push_back(f);
        }
        EXPECT_EQ(taken, c.skipFrames) << "lands all " << c.landsAll;
    }
}

// The double-up's choice and pick start their lamps' blink afresh, so the keys they offer light
// at once.
TEST(SlotDoubleUpSelectMode, TheChoiceAndThePickRestartTheBlinkPhases)
{
    Driver<app::SlotModeDupSelect> choice;
    choice.begin();
    EXPECT_EQ(choice.money.blinkRestarts, 1u);
    Driver<app::SlotModeDupPlayerSelect> pick;
    pick.begin();
    EXPECT_EQ(pick.money.blinkRestarts, 1u);
}

// COLLECT by START at the first double-up choice leaves a start request: the next bet reception
// starts a game without another press. COLLECT by SELECT 5 leaves none.
TEST(SlotDoubleUpSelectMode, CollectByStartStartsTheNextGameAtOnce)
{
    app::SystemFlags::create()->init();
    const struct {
        std::int32_t key;
        bool started;
    } cases[] = {{app::slot_input::Start, true}, {app::slot_input::Select5, false}};
    for (const auto& c : cases) {
        Driver<app::SlotModeDupSelect> choice;
        choice.begin();
        choice.panel.triggered.insert(c.key);
        choice.until(1);
        EXPECT_EQ(choice.mode->lastRequest(), SlotMode::GameResult);

        Driver<app::SlotModeBetStartRecept> bet;
        bet.money.creditH = 100 * 100;
        bet.begin();
        bet.until(5);
        EXPECT_EQ(bet.mode->lastRequest(), c.started ? SlotMode::SlotSpin : SlotMode::Count) << c.key;
        EXPECT_EQ(bet.money.bookings, c.started ? std::vector<std::string>{"start"} : std::vector<std::string>{})
            << c.key;
    }
    app::SystemFlags::destroy();
}

// Entering and leaving the double-up screen wait on the backdrop's and pay table's slides when
// they run, and on the frame count when the objects are missing or were not ready when the
// slides were started (coming ready later never makes the wait endless). The reels are rebuilt
// under the overlay (frame 10 entering, 5 leaving) before the wait may end.
TEST(SlotDoubleUpSelectMode, TheScreenChangesWaitOnTheSlidesOrTheirFrameCount)
{
    using app::DisplayState;
    using S = app::SlotTitle::DupScreen;
    struct Case {
        const char* name;
        DisplayState before, after;
        std::uint32_t changeAt, enterEnd, leaveEnd;
    };
    const std::uint32_t enter = app::slot_timing::DupEnter, leave = app::slot_timing::DupLeave;
    const Case cases[] = {
        {"objects missing", DisplayState::Absent, DisplayState::Absent, 0, enter, leave},
        {"slides longer than the count", DisplayState::Running, DisplayState::Ended, 80, 80, 80},
        {"slides shorter than the reel rebuild", DisplayState::Running, DisplayState::Ended, 3, 10, 5},
        {"not ready at the start, running later", DisplayState::NotReady, DisplayState::Running, 5, enter, leave},
    };
    // Frames from the step's first frame to the request, the slides following the case.
    const auto frameOfRequest = [](auto& run, const Case& c) {
        for (std::uint32_t k = 0; k < 400; ++k) {
            run.money.slides = k < c.changeAt ? c.before : c.after;
            run.until(1);
            if (run.mode->lastRequest() != SlotMode::Count)
                return k;
        }
        return 400u;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver<app::SlotModeDupSelect> in; // the first choice: DOUBLE UP
        in.money.stake = 10;
        in.begin();
        in.panel.triggered.insert(app::slot_input::Select1);
        in.until(1);
        EXPECT_EQ(frameOfRequest(in, c), c.enterEnd);
        EXPECT_EQ(in.mode->lastRequest(), SlotMode::DupPlayerSelect);
        EXPECT_EQ(in.money.screens, (std::vector<S>{S::Enter, S::EnterReels, S::EnterDone}));

        Driver<app::SlotModeDupSelect> out; // a further choice: COLLECT, the count-up skipped
        out.money.stake = 10;
        out.money.tries = 1;
        out.begin();
        out.panel.triggered.insert(app::slot_input::Select5);
        out.until(1);
        out.panel.triggered.insert(app::slot_input::Start);
        out.until(1);
        EXPECT_EQ(frameOfRequest(out, c), c.leaveEnd);
        EXPECT_EQ(out.mode->lastRequest(), SlotMode::GameResult);
        EXPECT_EQ(out.money.screens, (std::vector<S>{S::Leave, S::LeaveReels}));
    }
}

// ---- Double-up: choice, pick and reveal over the scripted title ----------------------------

bool recorded(const std::vector<std::string>& list, const std::string& what)
{
    return std::find(list.begin(), list.end(), what) != list.end();
}

// The sounds a list of the fake's shows holds, in order, with the voices' stop.
std::vector<std::string> soundsIn(const std::vector<std::string>& shows)
{
    std::vector<std::string> out;
    for (const std::string& x : shows)
        if (x.rfind("sound ", 0) == 0 || x.rfind("stop ", 0) == 0 || x == "voices stopped")
            out.push_back(x);
    return out;
}

// Frames until the mode requests another while `each` runs before every frame; the frames run.
template <class D, class F>
std::uint32_t framesUntilRequest(D& run, std::uint32_t limit, F each)
{
    for (std::uint32_t f = 0; f < limit; ++f) {
        each(f);
        run.until(1);
        if (run.mode->lastRequest() != SlotMode::Count)
            return f + 1;
    }
    return limit;
}

// A win of 1 credit offers no HALF DOUBLE: its lamp stays off, soft button 9 disabled and its
// keys do nothing; from 2 credits it is offered and banks the larger half.
TEST(SlotDoubleUpSelectMode, HalfDoubleIsOfferedFromAStakeOfTwo)
{
    for (const std::uint32_t stake : {1u, 2u}) {
        SCOPED_TRACE(stake);
        const bool offered = stake >= 2;
        Driver<app::SlotModeDupSelect> choice;
        choice.money.stake = stake;
        choice.begin();
        EXPECT_TRUE(choice.money.softShown);
        EXPECT_TRUE(choice.money.softEnabled[8]);
        EXPECT_EQ(choice.money.softEnabled[9], offered);
        EXPECT_TRUE(choice.money.softEnabled[10]);
        choice.until(1);
        EXPECT_EQ(choice.money.lamps[2], offered ? 1 : 0);
        EXPECT_EQ(choice.money.lamps[1], 1);
        EXPECT_EQ(choice.money.lamps[5], 1);
        choice.panel.triggered = {app::slot_input::Select2, app::slot_input::Soft34};
        choice.until(1);
        // The choice is made: its buttons go off and the entering starts; else nothing happens.
        EXPECT_EQ(choice.money.softEnabled[8], !offered);
        choice.until(100);
        EXPECT_EQ(choice.mode->lastRequest(), offered ? SlotMode::DupPlayerSelect : SlotMode::Count);
        EXPECT_EQ(recorded(choice.money.dup, "try half"), offered);
        EXPECT_EQ(choice.money.stake, offered ? 1u : stake);
        EXPECT_EQ(choice.money.banked, offered ? 1u : 0u);
    }
}

// The first choice runs the main game's win presentation until a choice is made; a choice from
// the touch screen plays that button's press effect (COLLECT's also under auto play), one from
// the panel none; DOUBLE UP and HALF DOUBLE enter the double-up, COLLECT goes to the result
// with the double-up's button faces gone.
TEST(SlotDoubleUpSelectMode, TouchChoicesPlayTheirButtonEffectsAndStopTheWinPresentation)
{
    app::SystemFlags* flags = app::SystemFlags::create();
    flags->init();
    struct Case {
        std::int32_t key;
        bool autoPlay;
        std::vector<std::uint32_t> effects;
        bool entered;
    };
    const Case cases[] = {
        {app::slot_input::Soft33, false, {8}, true},   {app::slot_input::Select1, false, {}, true},
        {app::slot_input::Soft34, false, {9}, true},   {app::slot_input::Soft35, false, {10}, false},
        {app::slot_input::Select5, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        flags->_autoPlay = c.autoPlay ? 1 : 0;
        Driver<app::SlotModeDupSelect> choice;
        choice.money.stake = 10;
        choice.begin();
        EXPECT_TRUE(recorded(choice.money.dup, "choice main"));
        choice.until(5);
        EXPECT_EQ(choice.money.presentationFrames, 5u);
        EXPECT_FALSE(recorded(choice.money.dup, "win displays cleared"));
        choice.panel.triggered.insert(c.key);
        choice.until(1);
        EXPECT_EQ(choice.money.effects, c.effects);
        EXPECT_TRUE(recorded(choice.money.dup, "win displays cleared"));
        for (std::uint32_t b : {8u, 9u, 10u})
            EXPECT_FALSE(choice.money.softEnabled[b]) << b;
        choice.until(100);
        EXPECT_EQ(choice.money.presentationFrames, 6u) << "the presentation stops with the choice";
        EXPECT_EQ(choice.mode->lastRequest(), c.entered ? SlotMode::DupPlayerSelect : SlotMode::GameResult);
        EXPECT_EQ(choice.money.softShown, c.entered);
        EXPECT_EQ(flags->_startRequest, 0u);
    }
    // Auto play collects on the first frame, with COLLECT's effect.
    flags->_autoPlay = 1;
    Driver<app::SlotModeDupSelect> automatic;
    automatic.money.stake = 10;
    automatic.begin();
    automatic.until(1);
    EXPECT_EQ(automatic.mode->lastRequest(), SlotMode::GameResult);
    EXPECT_EQ(automatic.money.effects, std::vector<std::uint32_t>{10});
    app::SystemFlags::destroy();
}

// After a won try that lifts the stake above DOUBLE UP TRY LIMIT the choice collects at once:
// the count-up (stake / 50 every 3 frames, on the bottom frame's display 3, START completes it)
// and then the big-win show, which a present show ends itself when asked and a missing one at
// its length. The leaving hides the soft buttons and the bottom frame's button display.
TEST(SlotDoubleUpSelectMode, AStakeAboveTheTryLimitIsCountedUpThenShownAsABigWin)
{
    using app::DisplayState;
    struct Case {
        const char* name;
        DisplayState show;
        bool startDuringCount;
        std::uint32_t countFrames;
    };
    // 50 steps of 6000 / 50, 3 frames apart.
    const Case cases[] = {{"show present", DisplayState::Running, false, 148},
                          {"show missing", DisplayState::Absent, false, 148},
                          {"count-up completed by START", DisplayState::Absent, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver<app::SlotModeDupSelect> choice;
        choice.money.stake = 5960;
        choice.money.banked = 40;
        choice.money.tries = 3;
        choice.money.bigWin = c.show;
        choice.begin();
        std::uint32_t f = 0;
        for (; f < 400 && choice.money.bigWinStarted == 0; ++f) {
            if (c.startDuringCount && f == 1)
                choice.panel.triggered.insert(app::slot_input::Start);
            choice.until(1);
        }
        EXPECT_EQ(f, c.countFrames);
        EXPECT_EQ(choice.money.bigWinStarted, 6000u);
        ASSERT_FALSE(choice.money.bottomShown3.empty());
        EXPECT_EQ(choice.money.bottomShown3.back(), 6000u);
        if (!c.startDuringCount) {
            EXPECT_EQ(choice.money.bottomShown3[2], 120u) << "a step of 6000 / 50 on the third frame";
        }
        EXPECT_TRUE(recorded(choice.money.dup, "meter 3 6000"));
        EXPECT_TRUE(recorded(choice.money.shows, "sound 32"));
        EXPECT_TRUE(recorded(choice.money.shows, "sound 33"));

        if (c.show == DisplayState::Running) {
            choice.until(300);
            EXPECT_EQ(choice.mode->lastRequest(), SlotMode::Count) << "the show runs until it ends";
            choice.panel.triggered.insert(app::slot_input::Select2);
            choice.until(30);
            EXPECT_EQ(choice.money.bigWinEndAsked, 1u);
            EXPECT_EQ(choice.mode->lastRequest(), SlotMode::Count) << "asked to end, it ends itself";
            choice.money.bigWin = DisplayState::Ended;
        }
        const std::uint32_t rest = choice.until(400);
        EXPECT_EQ(choice.mode->lastRequest(), SlotMode::GameResult);
        if (c.show == DisplayState::Absent && !c.startDuringCount) {
            EXPECT_EQ(rest, app::slot_timing::BigWinShow + app::slot_timing::DupLeave + 2);
        }
        EXPECT_FALSE(choice.money.softShown);
        for (std::uint32_t b : {4u, 6u, 7u})
            EXPECT_FALSE(choice.money.softEnabled.at(b)) << b;
        EXPECT_TRUE(recorded(choice.money.dup, "button 0 hidden"));
    }
}

// A further choice (after a won or pushed try) shows the standing backdrop with the pick marker
// of the last try, the win display of the stake blinking after a win (with the flash after a
// line bonus), then offers its buttons again with the doubled stake's display blinking.
TEST(SlotDoubleUpSelectMode, AFurtherChoiceShowsTheLastTryAndOffersItsButtonsAgain)
{
    struct Case {
        std::uint32_t comparison, lineBonus;
        bool stakeBlinks, flash;
    };
    for (const Case c : {Case{2, 0, true, false}, Case{1, 0, false, false}, Case{0, 30, true, true}}) {
        SCOPED_TRACE(c.comparison);
        Driver<app::SlotModeDupSelect> choice;
        choice.money.stake = 20;
        choice.money.tries = 1;
        choice.money.pick = 3;
        choice.money.comparison = c.comparison;
        choice.money.lineBonus = c.lineBonus;
        choice.begin();
        EXPECT_TRUE(recorded(choice.money.dup, "choice standing"));
        EXPECT_TRUE(recorded(choice.money.dup, "marker 3"));
        EXPECT_EQ(recorded(choice.money.dup, "win display 0"), c.stakeBlinks);
        EXPECT_EQ(recorded(choice.money.dup, "flash"), c.flash);
        choice.until(1);
        EXPECT_TRUE(choice.money.softShown);
        EXPECT_TRUE(choice.money.softEnabled[9]);
        EXPECT_EQ(choice.money.dup.back(), "win display 2");
        choice.panel.triggered.insert(app::slot_input::Select1);
        choice.until(1);
        EXPECT_EQ(choice.mode->lastRequest(), SlotMode::DupPlayerSelect);
        EXPECT_EQ(choice.money.tries, 2u);
    }
}

// The reveal, with the reels missing (their stops on the frame counts): a win or a line bonus
// shows the new amount blinking, a line bonus also lights its pay row and flashes; a loss
// empties the stake's displays. A try that leaves an amount is settled and the choice comes
// again (a push too, at its further choice); a lost try counts the banked halves up (HALF
// DOUBLE on 7: 3 played, 4 banked) and ends in the result, settled after the leaving.
// The reveal under each slot title's row: its pick music stopped, its cue and message ids.
TEST(SlotDoubleUpStopSpinMode, TheRevealSpeaksInTheTitlesCuesAndMessages)
{
    struct Case {
        const char* name;
        const app::SlotTitleProfile* row;
        std::uint32_t comparison, cue, message;
        std::vector<std::string> stops; // pick music stopped at the reveal
    };
    const std::vector<std::string> zephyrMusic = {"stop 8", "stop 9", "stop 10", "stop 11", "stop 12", "stop 13"};
    const Case cases[] = {
        {"Zephyr win", &app::kZephyrProfile, 2, 39, 12, zephyrMusic},
        {"Zephyr push", &app::kZephyrProfile, 1, 41, 13, zephyrMusic},
        {"Zephyr lose", &app::kZephyrProfile, 0, 40, 15, zephyrMusic},
        {"MosaicDePico win", &app::kMosaicDePicoProfile, 2, 43, 12, {"stop 2"}},
        {"MosaicDePico lose", &app::kMosaicDePicoProfile, 0, 44, 15, {"stop 2"}},
        {"Nocturne win", &app::kNocturneProfile, 2, 120, 13, {}},
        {"Nocturne push", &app::kNocturneProfile, 1, 14, 14, {}},
        {"Nocturne lose", &app::kNocturneProfile, 0, 121, 16, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver<app::SlotModeDupStopSpin> reveal;
        Money& m = reveal.money;
        m.profile = c.row;
        m.stake = 10;
        m.comparison = c.comparison;
        m.amount = c.comparison == 2 ? 20 : c.comparison == 1 ? 10 : 0;
        m.pick = 1;
        reveal.begin();
        reveal.until(600);
        EXPECT_TRUE(recorded(m.shows, "sound " + std::to_string(c.cue)));
        EXPECT_TRUE(std::find(m.messages.begin(), m.messages.end(), c.message) != m.messages.end());
        std::vector<std::string> stops;
        for (const std::string& x : m.shows)
            if (x.rfind("stop ", 0) == 0 && std::stoul(x.substr(5)) < 14)
                stops.push_back(x);
        EXPECT_EQ(stops, c.stops);
    }
}

// The choice's sounds under each row, in order: entering the double-up screen (a title's tune
// stopped, its entry cue, the stage cue, and from frame 10 the select music that goes on under
// the pick; the first try has no cue of its own, a further one has), COLLECT of the main game's
// win (its voices cut) and of a later stake (counted up, then the select music ends with the
// screen).
TEST(SlotDoubleUpSelectMode, TheChoicesSoundsInOrderUnderEachRow)
{
    struct Case {
        const char* name;
        const app::SlotTitleProfile* row;
        std::uint32_t tries;
        std::int32_t key;
        std::vector<std::string> sounds;
    };
    const app::SlotTitleProfile* nct = &app::kNocturneProfile;
    const app::SlotTitleProfile* zpr = &app::kZephyrProfile;
    using app::slot_input::Select1, app::slot_input::Select5;
    const Case cases[] = {
        {"Zephyr enters", zpr, 0, Select1, {"sound 36"}},
        {"Zephyr collects the main win", zpr, 0, Select5, {"voices stopped", "sound 18"}},
        {"Zephyr collects a later stake", zpr, 1, Select5, {"sound 18", "sound 32", "stop 32", "sound 33"}},
        {"Nocturne enters", nct, 0, Select1, {"stop 111", "sound 112", "sound 13", "sound 55"}},
        {"Nocturne plays a further try", nct, 1, Select1, {"sound 17"}},
        {"Nocturne collects the main win", nct, 0, Select5, {"voices stopped", "sound 112"}},
        {"Nocturne collects a later stake", nct, 1, Select5,
         {"stop 55", "sound 111", "sound 16", "stop 16", "stop 111", "sound 112", "stop 55"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver<app::SlotModeDupSelect> choice;
        choice.money.profile = c.row;
        choice.money.stake = 10;
        choice.money.tries = c.tries;
        choice.begin();
        choice.until(1);
        choice.money.shows.clear();
        choice.panel.triggered.insert(c.key);
        choice.until(600);
        EXPECT_NE(choice.mode->lastRequest(), SlotMode::Count);
        EXPECT_EQ(soundsIn(choice.money.shows), c.sounds);
    }
}

// The result starts on the bet's counters with the count-up's tune stopped.
TEST(SlotGameResultMode, StartsOnTheBetCountersWithTheTuneStopped)
{
    for (const app::SlotTitleProfile* row : {&app::kZephyrProfile, &app::kNocturneProfile}) {
        Driver<app::SlotModeGameResult> result;
        result.money.profile = row;
        result.begin();
        EXPECT_EQ(std::count(result.money.shows.begin(), result.money.shows.end(), "bet counters"), 1);
        EXPECT_EQ(soundsIn(result.money.shows),
                  row == &app::kNocturneProfile ? std::vector<std::string>{"stop 111"} : std::vector<std::string>{});
    }
}

TEST(SlotDoubleUpStopSpinMode, TheRevealShowsTheOutcomeThenChoosesAgainOrCollectsTheBank)
{
    struct Case {
        const char* name;
        std::uint32_t stake, banked, comparison, lineBonus, amount;
        std::uint32_t cue;
        SlotMode next;
        std::vector<std::string> shown, notShown;
    };
    const Case cases[] = {
        {"win", 10, 0, 2, 0, 20, 39, SlotMode::DupSelect, {"win display 0", "meter 0 20"}, {"flash"}},
        {"push", 10, 0, 1, 0, 10, 41, SlotMode::DupSelect, {}, {"win display 0", "meter 0 0"}},
        {"line bonus", 10, 0, 0, 30, 30, 39, SlotMode::DupSelect,
         {"win display 0", "meter 0 30", "line row", "flash"}, {"meter 2 0"}},
        {"lose, halves banked", 3, 4, 0, 0, 0, 40, SlotMode::GameResult,
         {"meter 0 0", "meter 2 0", "dealer reset"}, {"win display 0"}},
        {"lose", 10, 0, 0, 0, 0, 40, SlotMode::GameResult, {"meter 0 0", "meter 2 0"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver<app::SlotModeDupStopSpin> reveal;
        Money& m = reveal.money;
        m.stake = c.stake;
        m.banked = c.banked;
        m.comparison = c.comparison;
        m.lineBonus = c.lineBonus;
        m.amount = c.amount;
        m.pick = 1;
        reveal.begin();
        EXPECT_TRUE(recorded(m.dup, "pick standing"));
        EXPECT_TRUE(recorded(m.dup, "marker 1"));
        EXPECT_TRUE(recorded(m.dup, "dealer loop"));
        EXPECT_FALSE(recorded(m.dup, "spin")) << "missing reels are never restarted";
        EXPECT_TRUE(m.softShown);
        EXPECT_EQ(m.softFaces, "pick") << "the reveal keeps the pick's faces and reel labels";
        EXPECT_FALSE(m.softEnabled[8]);
        reveal.until(600);
        EXPECT_EQ(reveal.mode->lastRequest(), c.next);
        EXPECT_TRUE(recorded(m.shows, "sound " + std::to_string(c.cue)));
        for (const std::string& s : c.shown)
            EXPECT_TRUE(recorded(m.dup, s)) << s;
        for (const std::string& s : c.notShown)
            EXPECT_FALSE(recorded(m.dup, s)) << s;
        EXPECT_EQ(std::count(m.dup.begin(), m.dup.end(), "settle"), 1);
        EXPECT_EQ(m.stake, c.amount);
        // WIN holds the stake from the reveal's start; a lost try's bank then counts up on it.
        ASSERT_FALSE(m.bottomShown3.empty());
        EXPECT_EQ(m.bottomShown3.front(), c.stake);
        EXPECT_EQ(m.bottomShown3.size() > 1, c.banked != 0);
        if (c.banked != 0) {
            EXPECT_EQ(m.bottomShown3.back(), c.banked);
        }
        if (c.next == SlotMode::GameResult)
            EXPECT_FALSE(m.softShown);
        else
            EXPECT_TRUE(m.softShown);

        if (c.next == SlotMode::DupSelect) {
            // Back at the choice: the further choice, with the settled stake.
            Driver<app::SlotModeDupSelect> again;
            again.money.stake = m.stake;
            again.money.tries = 1;
            again.money.comparison = c.comparison;
            again.begin();
            again.until(1);
            EXPECT_EQ(again.money.softFaces, "shown") << "the choice's faces again";
            EXPECT_TRUE(recorded(again.money.dup, "win display 2"));
            EXPECT_EQ(again.money.presentationFrames, 0u);
        }
    }

    // HALF DOUBLE on 7 from the further choice: 3 credits played, 4 banked.
    Driver<app::SlotModeDupSelect> half;
    half.money.stake = 7;
    half.money.tries = 1;
    half.begin();
    half.until(1);
    half.panel.triggered.insert(app::slot_input::Select2);
    half.until(1);
    EXPECT_EQ(half.mode->lastRequest(), SlotMode::DupPlayerSelect);
    EXPECT_EQ(half.money.stake, 3u);
    EXPECT_EQ(half.money.banked, 4u);
}

// The pick and the reveal wait on the reels they stop when the reels are there and ready when
// the stops are asked for, and on the frame counts otherwise. The dealer's reel and its filler
// stop first (frame 10 of the pick), then the two reels not picked, LEFT first, then the pick.
TEST(SlotDoubleUpReels, StopsWaitOnPresentReelsOrOnTheirFrameCounts)
{
    using app::DisplayState;
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "reels present" : "reels missing");
        Driver<app::SlotModeDupPlayerSelect> pick;
        pick.money.reelsPresent = present;
        pick.money.tries = 7;
        pick.begin();
        EXPECT_TRUE(recorded(pick.money.dup, "spin"));
        EXPECT_EQ(pick.money.softFaces, "pick") << "LEFT, MIDDLE and RIGHT on the buttons and the reels";
        const std::uint32_t dealerAt = framesUntilRequest(pick, 400, [&](std::uint32_t) {
            if (recorded(pick.money.dup, "dealer"))
                pick.panel.triggered.insert(app::slot_input::Select3);
        });
        EXPECT_EQ(pick.money.stopRequests, (std::vector<std::uint32_t>{0, 4}));
        // Step 1 is one frame, the dealer's reel is asked at frame 10 of step 2.
        // The dealer plays on the frame its reel has stopped; the pick comes the frame after.
        EXPECT_EQ(dealerAt, 1 + (present ? 10 + pick.money.reelStopFrames : 10 + app::slot_timing::DupDealer) + 2);
        EXPECT_EQ(pick.mode->lastRequest(), SlotMode::DupStopSpin);
        EXPECT_EQ(pick.money.pick, 2u);
        EXPECT_TRUE(recorded(pick.money.dup, "marker 2"));
        EXPECT_TRUE(recorded(pick.money.shows, "sound 9")) << "the pick music of the seventh try";
        EXPECT_TRUE(recorded(pick.money.shows, "sound 37"));
    }

    struct Case {
        std::uint8_t pick;
        std::vector<std::uint32_t> order;
    };
    for (const bool present : {false, true})
        for (const Case& c : {Case{1, {2, 3, 1}}, Case{2, {1, 3, 2}}, Case{3, {1, 2, 3}}}) {
            SCOPED_TRACE(std::string(present ? "present " : "missing ") + std::to_string(c.pick));
            Driver<app::SlotModeDupStopSpin> reveal;
            Money& m = reveal.money;
            m.reelsPresent = present;
            if (present)
                for (std::uint32_t r = 1; r <= 3; ++r)
                    m.reels[r] = DisplayState::Running; // the players' reels still spin
            m.pick = c.pick;
            m.stake = 10;
            m.comparison = 2;
            m.amount = 20;
            reveal.begin();
            std::uint32_t revealedAt = 0;
            const std::uint32_t n = framesUntilRequest(reveal, 800, [&](std::uint32_t f) {
                if (revealedAt == 0 && recorded(m.shows, "sound 39"))
                    revealedAt = f;
            });
            EXPECT_EQ(m.stopRequests, c.order);
            EXPECT_EQ(reveal.mode->lastRequest(), SlotMode::DupSelect);
            // Step 1; the others (the second asked at frame 15, idle 60 frames later); the pick
            // asked at frame 10 of its step.
            const std::uint32_t others = present ? 15 + m.reelStopFrames : 15 + app::slot_timing::ReelSettle;
            const std::uint32_t chosen = present ? 10 + m.reelStopFrames : 10 + app::slot_timing::ReelSettle;
            EXPECT_EQ(revealedAt, 1 + others + chosen + 2);
            EXPECT_EQ(n, revealedAt + app::slot_timing::RevealHold + 1);
        }
}

// A power failure during the pick or the reveal: the pick spins the reels again as it starts;
// the reveal finds its reels all at rest (built so after the restart), spins them again and
// stops the dealer's reel first, then reveals as usual.
TEST(SlotDoubleUpReels, APowerFailureResumesWithTheReelsSpinningAgain)
{
    using app::DisplayState;
    Driver<app::SlotModeDupStopSpin> reveal;
    Money& m = reveal.money;
    m.reelsPresent = true;
    for (auto& r : m.reels)
        r = DisplayState::Ended;
    m.pick = 3;
    m.stake = 10;
    m.amount = 0;
    reveal.begin();
    EXPECT_TRUE(recorded(m.dup, "spin"));
    for (const auto r : m.reels)
        EXPECT_EQ(r, DisplayState::Running);
    reveal.until(1000);
    EXPECT_EQ(m.stopRequests, (std::vector<std::uint32_t>{0, 4, 1, 2, 3}));
    EXPECT_EQ(reveal.mode->lastRequest(), SlotMode::GameResult);
    EXPECT_TRUE(recorded(m.shows, "sound 40"));
    EXPECT_TRUE(recorded(m.dup, "settle"));
}

// The auto-play switch: bet reception starts by itself while the credit covers the bet and a
// failed start switches auto play off; the first double-up choice always collects, without
// leaving a start request; the hand pay switches it off.
TEST(SlotAutoPlay, StartsCollectsAndStopsWhereThePlayerCannotGoOn)
{
    app::SystemFlags* flags = app::SystemFlags::create();
    flags->init();
    struct Case {
        std::uint32_t medals, bet;
        SlotMode next;
        bool started, stillOn;
    };
    for (const Case c : {Case{100, 1, SlotMode::SlotSpin, true, true}, Case{30, 2, SlotMode::Count, false, false}}) {
        flags->_autoPlay = 1;
        flags->_startRequest = 1;
        Driver<app::SlotModeBetStartRecept> bet;
        bet.money.creditH = 100 * c.medals;
        bet.money.bet = c.bet;
        bet.begin();
        bet.until(5);
        EXPECT_EQ(bet.mode->lastRequest(), c.next) << c.medals;
        EXPECT_EQ(bet.money.bookings, c.started ? std::vector<std::string>{"start"} : std::vector<std::string>{});
        EXPECT_EQ(flags->_autoPlay != 0, c.stillOn) << c.medals;
        EXPECT_EQ(flags->_startRequest, 0u);
    }

    flags->_autoPlay = 1;
    flags->_startRequest = 0;
    Driver<app::SlotModeDupSelect> choice;
    choice.money.stake = 10;
    choice.begin();
    choice.panel.triggered = {app::slot_input::Select1, app::slot_input::Start};
    choice.until(1);
    EXPECT_EQ(choice.mode->lastRequest(), SlotMode::GameResult);
    EXPECT_EQ(flags->_startRequest, 0u) << "auto play's collect leaves no start request";

    Driver<app::FamilyModeAttendantPay> handPay;
    handPay.begin();
    EXPECT_EQ(flags->_autoPlay, 0u);
    app::SystemFlags::destroy();
}

// Bet reception's marks: the bottom frame's look-up mark on the first bet only, a flash of
// game-frame button 6 for the soft BET and 7 for the soft bet-down (none for the panel keys),
// the game frame's mark on a start the credit does not cover (kind 1 from MIN BET up, else 0),
// and both marks hidden when the mode is left.
TEST(SlotBetReceptionMode, LookUpMarksAndSoftButtonFlashes)
{
    using Keys = std::vector<std::int32_t>;
    using Marks = std::vector<std::string>;
    struct Case {
        const char* name;
        std::uint32_t medals, bet, minBet;
        Keys keys;
        Marks marks;
    };
    const Case cases[] = {
        {"soft BET twice", 100, 1, 20, {app::slot_input::Soft32, app::slot_input::Soft32},
         {"bottom mark", "flash 6", "flash 6"}},
        {"panel BET, soft bet-down", 100, 1, 20, {app::slot_input::Select4, app::slot_input::Soft31},
         {"bottom mark", "flash 7"}},
        {"START short, credit from MIN BET up", 30, 2, 20, {app::slot_input::Start}, {"game mark 1"}},
        {"START short, credit below MIN BET", 30, 2, 40, {app::slot_input::Start}, {"game mark 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver<app::SlotModeBetStartRecept> run;
        run.money.creditH = 100 * c.medals;
        run.money.bet = c.bet;
        run.money.minBet = c.minBet;
        run.begin();
        run.until(2);
        for (const std::int32_t key : c.keys) {
            run.panel.triggered.insert(key);
            run.until(1);
        }
        EXPECT_EQ(run.money.marks, c.marks);
        run.mode->unload();
        EXPECT_EQ(run.money.marks.back(), "hide marks");
    }
}

std::size_t countOf(const std::vector<std::string>& v, const std::string& x)
{
    return std::size_t(std::count(v.begin(), v.end(), x));
}

// The bet keys at the edges of the credit (20 lines, 1 to 5 a line): below 20 credits no key
// acts and START warns; BET from the top bet wraps to 1; bet-down from 1 wraps to the top bet,
// or to the largest bet the credit covers; MAX BET needs the whole maximum.
TEST(SlotBetReceptionMode, BetKeysAtTheEdgesOfTheCredit)
{
    using app::slot_input::Select4, app::slot_input::Select5, app::slot_input::Soft31, app::slot_input::Start;
    struct Case {
        const char* name;
        std::uint32_t credits, bet;
        std::int32_t key;
        std::uint32_t betAfter;
        std::vector<std::string> sounds, cues, marks;
    };
    const Case cases[] = {
        {"19 credits: BET", 19, 1, Select4, 1, {}, {}, {}},
        {"19 credits: bet-down", 19, 1, Soft31, 1, {}, {}, {}},
        {"19 credits: MAX BET", 19, 1, Select5, 1, {}, {}, {}},
        {"19 credits: START", 19, 1, Start, 1, {}, {"SE_WARNING"}, {"game mark 0"}},
        {"60 credits: BET from 5 wraps to 1", 60, 5, Select4, 1, {"sound 14"}, {}, {"bottom mark"}},
        {"60 credits: bet-down from 1 gives 3", 60, 1, Soft31, 3, {"sound 14"}, {}, {"bottom mark", "flash 7"}},
        {"200 credits: bet-down from 1 gives 5", 200, 1, Soft31, 5, {"sound 16"}, {}, {"bottom mark", "flash 7"}},
        {"99 credits: MAX BET does nothing", 99, 1, Select5, 1, {}, {}, {}},
        {"100 credits: MAX BET", 100, 2, Select5, 5, {"sound 16"}, {}, {"bottom mark"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver<app::SlotModeBetStartRecept> run;
        run.money.creditH = 100 * c.credits;
        run.money.playableFromH = 1; // any credit left keeps bet reception
        run.money.bet = c.bet;
        run.begin();
        run.until(2);
        run.money.shows.clear();
        run.panel.triggered.insert(c.key);
        run.until(1);
        EXPECT_EQ(run.mode->lastRequest(), SlotMode::Count);
        EXPECT_EQ(run.money.bet, c.betAfter);
        std::vector<std::string> sounds;
        for (const std::string& x : run.money.shows)
            if (x.rfind("sound ", 0) == 0)
                sounds.push_back(x);
        EXPECT_EQ(sounds, c.sounds);
        EXPECT_EQ(run.money.cues, c.cues);
        EXPECT_EQ(run.money.marks, c.marks);
        EXPECT_EQ(run.money.bookings, std::vector<std::string>{}) << "no game started";
    }
}

// Bet reception under a title's row (MIN BET 8), past its first step, with any credit left
// keeping it there.
void startBetReception(Driver<app::SlotModeBetStartRecept>& run, const app::SlotTitleProfile* row,
                       std::uint32_t credits, std::uint32_t bet, std::uint32_t lines)
{
    run.money.profile = row;
    run.money.minBet = 8;
    run.money.creditH = 100 * credits;
    run.money.playableFromH = 1;
    run.money.bet = bet;
    run.money.lines = lines;
    run.begin();
    run.until(2);
}

// The same keys under the other two titles' rows: MosaicDePico bets a total in steps of MIN
// BET (8), Nocturne a level whose total weighs 25 at five lines, with its own cues.
TEST(SlotBetReceptionMode, BetKeysFollowTheTitlesRow)
{
    using app::slot_input::Select4, app::slot_input::Select5, app::slot_input::Soft31, app::slot_input::Start;
    const app::SlotTitleProfile* msc = &app::kMosaicDePicoProfile;
    const app::SlotTitleProfile* nct = &app::kNocturneProfile;
    struct Case {
        const char* name;
        const app::SlotTitleProfile* row;
        std::uint32_t credits, bet, lines;
        std::int32_t key;
        std::uint32_t betAfter;
        std::vector<std::string> sounds, cues;
    };
    const Case cases[] = {
        {"MosaicDePico 7 credits: BET", msc, 7, 8, 8, Select4, 8, {}, {}},
        {"MosaicDePico 100 credits: BET from 8 gives 16", msc, 100, 8, 8, Select4, 16, {"sound 3"}, {}},
        {"MosaicDePico 100 credits: BET from 80 wraps to 8", msc, 100, 80, 8, Select4, 8, {"sound 3"}, {}},
        {"MosaicDePico 30 credits: bet-down from 80 gives 24", msc, 30, 80, 8, Soft31, 24, {"sound 3"}, {}},
        {"MosaicDePico 79 credits: MAX BET does nothing", msc, 79, 8, 8, Select5, 8, {}, {}},
        {"MosaicDePico 80 credits: MAX BET", msc, 80, 8, 8, Select5, 80, {"sound 4"}, {}},
        {"MosaicDePico 15 credits: START at 16", msc, 15, 16, 8, Start, 16, {}, {"SE_WARNING"}},
        {"Nocturne 24 credits: BET", nct, 24, 1, 5, Select4, 1, {}, {}},
        {"Nocturne 60 credits: BET from 1 gives 2", nct, 60, 1, 5, Select4, 2, {"sound 27"}, {}},
        {"Nocturne 60 credits: BET from 3 lines sets 5", nct, 60, 1, 3, Select4, 2, {"sound 27", "sound 50"}, {}},
        {"Nocturne 60 credits: bet-down from 1 gives 2", nct, 60, 1, 5, Soft31, 2, {"sound 27"}, {}},
        {"Nocturne 124 credits: MAX BET does nothing", nct, 124, 1, 5, Select5, 1, {}, {}},
        {"Nocturne 125 credits: MAX BET", nct, 125, 2, 5, Select5, 5, {"sound 115"}, {}},
        {"Nocturne 49 credits: START at level 2", nct, 49, 2, 5, Start, 2, {}, {"SE_WARNING"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver<app::SlotModeBetStartRecept> run;
        startBetReception(run, c.row, c.credits, c.bet, c.lines);
        run.money.shows.clear();
        run.panel.triggered.insert(c.key);
        run.until(1);
        EXPECT_EQ(run.money.bet, c.betAfter);
        std::vector<std::string> sounds;
        for (const std::string& x : run.money.shows)
            if (x.rfind("sound ", 0) == 0)
                sounds.push_back(x);
        EXPECT_EQ(sounds, c.sounds);
        EXPECT_EQ(run.money.cues, c.cues);
        EXPECT_EQ(run.money.bookings, std::vector<std::string>{}) << "no game started";
    }
}

TEST(SlotBetReceptionMode, StartTakesTheTotalOfTheRowsBetMode)
{
    struct Case {
        const char* name;
        const app::SlotTitleProfile* row;
        std::uint32_t credits, bet, lines;
    };
    const Case cases[] = {
        {"Zephyr: lines x bet", &app::kZephyrProfile, 40, 2, 20},
        {"MosaicDePico: the bet", &app::kMosaicDePicoProfile, 16, 16, 8},
        {"Nocturne: bet x 25 at five lines", &app::kNocturneProfile, 50, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver<app::SlotModeBetStartRecept> run;
        startBetReception(run, c.row, c.credits, c.bet, c.lines);
        run.panel.triggered.insert(app::slot_input::Start);
        run.until(1);
        EXPECT_EQ(run.mode->lastRequest(), SlotMode::SlotSpin);
        EXPECT_EQ(run.money.bookings, std::vector<std::string>{"start"});
        EXPECT_EQ(run.money.cues, std::vector<std::string>{});
    }
}

// Loading writes the row's bet values into block 0; MosaicDePico also its eight lines and a
// stored bet that is no multiple of 8 corrected to 8.
TEST(SlotLoadingMode, WritesTheRowsBetValues)
{
    struct Case {
        const char* name;
        const app::SlotTitleProfile* row;
        std::uint32_t bet, lines;
        std::vector<std::uint32_t> values;
        std::uint32_t betAfter, linesAfter, minBet;
    };
    const Case cases[] = {
        {"Zephyr", &app::kZephyrProfile, 3, 20, {0, 5, 20}, 3, 20, 20},
        {"MosaicDePico, bet 12", &app::kMosaicDePicoProfile, 12, 1, {1, 80, 8}, 8, 8, 8},
        {"MosaicDePico, bet 24", &app::kMosaicDePicoProfile, 24, 8, {1, 80, 8}, 24, 8, 8},
        {"Nocturne", &app::kNocturneProfile, 2, 1, {2, 5, 5}, 2, 5, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver<app::FamilyModeLoading> run;
        run.money.profile = c.row;
        run.money.bet = c.bet;
        run.money.lines = c.lines;
        run.money.minBet = c.minBet;
        run.begin();
        EXPECT_EQ(run.money.betValues, c.values);
        EXPECT_EQ(run.money.storedMinBet, c.minBet);
        EXPECT_EQ(run.money.bet, c.betAfter);
        EXPECT_EQ(run.money.lines, c.linesAfter);
    }
}

// What bet reception puts on the cabinet's shared screen when it starts: the soft buttons on
// their help faces only while the help window is open, the double-up and bet soft buttons off,
// the button display and extra displays cleared, the win panel open only after a win, the coin
// exchange's state closed quietly; then soft BET and bet-down follow the credit against MIN BET.
TEST(SlotBetReceptionMode, TheSharedScreenWhenItStartsAndTheSoftBetButtonsByTheCredit)
{
    struct Case {
        const char* name;
        bool helpOpen;
        std::uint32_t lastWin, credits, minBet;
        const char* faces;
        bool panelOpen, softBetOn;
    };
    const Case cases[] = {
        {"after a loss", false, 0, 100, 20, "hidden", false, true},
        {"after a win, help open", true, 35, 100, 20, "help", true, true},
        {"credit below MIN BET", false, 0, 30, 40, "hidden", false, false},
        {"credit at MIN BET", false, 0, 40, 40, "hidden", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver<app::SlotModeBetStartRecept> run;
        run.money.helpOpen = c.helpOpen;
        run.money.lastWin = c.lastWin;
        run.money.creditH = 100 * c.credits;
        run.money.minBet = c.minBet;
        run.money.softEnabled = {{4, true}, {6, true}, {7, true}};
        run.money.bottomButtonShown = true;
        run.begin();
        EXPECT_EQ(run.money.softFaces, c.faces);
        EXPECT_EQ(run.money.softEnabled, (std::map<std::uint32_t, bool>{{4, false}, {6, false}, {7, false}}));
        EXPECT_FALSE(run.money.bottomButtonShown);
        EXPECT_EQ(run.money.panelOpen, c.panelOpen);
        EXPECT_EQ(run.money.cabinetCalls,
                  (std::vector<std::string>{"extra displays cleared", "exchange closed quietly"}));
        EXPECT_EQ(countOf(run.money.shows, "amounts"), 1u);
        run.until(2);
        EXPECT_EQ(run.money.softEnabled,
                  (std::map<std::uint32_t, bool>{{4, false}, {6, c.softBetOn}, {7, c.softBetOn}}));
        EXPECT_EQ(countOf(run.money.shows, "cells"), 1u) << "the last result's cells animate once";
        EXPECT_EQ(run.mode->lastRequest(), SlotMode::Count);
    }
}

// Every applied bet closes the help and game-setting panels (not only leaving does), stops the
// last win's presentation, zeroes the win fields, closes the win panel and shows the bet's own
// displays; START and PAYOUT hand over with the bet displays cleared and the exchange closed.
TEST(SlotBetReceptionMode, AppliedBetsAndTheHandOver)
{
    Driver<app::SlotModeBetStartRecept> run;
    run.money.creditH = 100 * 200;
    run.money.lastWin = 35;
    run.money.win = 35;
    run.begin();
    run.until(2);
    EXPECT_TRUE(run.money.panelOpen);
    run.money.shows.clear();
    for (const std::int32_t key : {app::slot_input::Select4, app::slot_input::Soft32, app::slot_input::Soft31}) {
        run.panel.triggered.insert(key);
        run.until(1);
    }
    EXPECT_EQ(countOf(run.money.shows, "panels closed"), 3u);
    EXPECT_EQ(countOf(run.money.shows, "applied bet 2"), 2u);
    EXPECT_EQ(countOf(run.money.shows, "applied bet 3"), 1u);
    EXPECT_FALSE(run.money.panelOpen);
    EXPECT_EQ(run.money.win, 0u);
    EXPECT_EQ(run.money.lastWin, 0u);

    struct Case {
        std::int32_t key;
        SlotMode next;
        bool started;
    };
    for (const Case c : {Case{app::slot_input::Start, SlotMode::SlotSpin, true},
                         Case{app::slot_input::Payout, SlotMode::Payout, false}}) {
        Driver<app::SlotModeBetStartRecept> leave;
        leave.money.creditH = 100 * 200;
        leave.money.lastWin = 35;
        leave.begin();
        leave.until(2);
        leave.panel.triggered.insert(c.key);
        leave.until(1);
        EXPECT_EQ(leave.mode->lastRequest(), c.next);
        EXPECT_EQ(countOf(leave.money.bookings, "start"), c.started ? 1u : 0u);
        EXPECT_EQ(countOf(leave.money.shows, "left bet reception"), 1u);
        EXPECT_EQ(leave.money.cabinetCalls.back(), "exchange closed");
        EXPECT_EQ(leave.money.panelOpen, !c.started) << "START closes the win panel";
    }
}

// The spin puts the shared screen in its state at the start, plays its music over the reels,
// lights SELECT 1 and 2 while they may end the count-up, shows the counted value on the bottom
// frame's display 3, runs the big-win animation for 10 times the bet or more, and the big-win
// show only for a win above DOUBLE UP TRY LIMIT (5000) without the feature; the feature goes
// first even with a line win, which block 0 keeps.
// The spin's count-up at each row's pace: Zephyr a fifteenth of the win every frame,
// MosaicDePico a fiftieth every third frame, Nocturne 4 every third frame for a win within
// DOUBLE UP TRY LIMIT (5000 here) and a fifteenth every frame above it; each with its cues.
TEST(SlotSpinMode, TheCountUpKeepsTheRowsPaceAndCues)
{
    struct Case {
        const char* name;
        const app::SlotTitleProfile* row;
        std::uint32_t win;
        std::vector<std::uint32_t> firstShown;
        std::vector<std::string> cues;
    };
    const Case cases[] = {
        {"Zephyr", &app::kZephyrProfile, 300, {20, 40, 60, 80}, {"sound 32", "stop 32", "sound 33"}},
        {"MosaicDePico", &app::kMosaicDePicoProfile, 300, {0, 0, 6, 6, 6, 12}, {"sound 6", "stop 6", "sound 7"}},
        {"Nocturne within the limit", &app::kNocturneProfile, 30, {0, 0, 4, 4, 4, 8}, {"sound 16", "stop 16"}},
        {"Nocturne above the limit", &app::kNocturneProfile, 6000, {400, 800, 1200}, {"sound 16", "stop 16"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver<app::SlotModeSlotSpin> run;
        run.money.profile = c.row;
        run.money.lines = c.row->fieldB;
        run.money.spinWin = c.win;
        run.money.bigWin = app::DisplayState::Ended;
        run.begin();
        run.until(3000);
        const auto& shown = run.money.bottomShown3;
        ASSERT_GE(shown.size(), c.firstShown.size());
        EXPECT_EQ(std::vector<std::uint32_t>(shown.begin(), shown.begin() + std::ptrdiff_t(c.firstShown.size())),
                  c.firstShown);
        EXPECT_EQ(shown.back(), c.win);
        std::vector<std::string> cues;
        for (const std::string& x : run.money.shows)
            if (x == "sound " + std::to_string(c.row->winCountCue) || x == "stop " + std::to_string(c.row->winCountCue) ||
                (c.row->winCountEndCue != app::kNoCue && x == "sound " + std::to_string(c.row->winCountEndCue)))
                cues.push_back(x);
        EXPECT_EQ(cues, c.cues);
    }
}

// Every sound of a spin under each row, in order: the spin music over the reels, then a
// title's tune under the count-up, which a feature does without and which the voices' stop
// cuts before a big-win show and before the feature.
TEST(SlotSpinMode, TheSpinsSoundsInOrderUnderEachRow)
{
    struct Case {
        const char* name;
        const app::SlotTitleProfile* row;
        std::uint32_t win;
        bool feature;
        std::vector<std::string> sounds;
    };
    const app::SlotTitleProfile* nct = &app::kNocturneProfile;
    const Case cases[] = {
        {"Zephyr", &app::kZephyrProfile, 300, false, {"sound 3", "stop 3", "sound 32", "stop 32", "sound 33"}},
        {"Nocturne", nct, 30, false, {"sound 17", "stop 17", "sound 111", "sound 16", "stop 16"}},
        {"Nocturne, a big win", nct, 6000, false,
         {"sound 17", "stop 17", "sound 111", "sound 16", "stop 16", "voices stopped"}},
        {"Nocturne, the bonus follows", nct, 6000, true,
         {"sound 17", "stop 17", "sound 16", "stop 16", "voices stopped"}},
        {"Nocturne, a loss", nct, 0, false, {"sound 17", "stop 17"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver<app::SlotModeSlotSpin> run;
        run.money.profile = c.row;
        run.money.lines = c.row->fieldB;
        run.money.spinWin = c.win;
        run.money.feature = c.feature;
        run.money.bigWin = app::DisplayState::Ended;
        run.begin();
        EXPECT_EQ(countOf(run.money.shows, "bet counters"), 1u);
        run.until(3000);
        EXPECT_EQ(soundsIn(run.money.shows), c.sounds);
    }
}

// A row that shows the win before its count-up (MosaicDePico: 10 frames after the reels rest,
// the count from frame 20) shows it once with the multiple of the win, counts it with the title
// every frame up to the whole win, and ends the win display as the spin hands over; a loss
// leaves at the show's frame. A row without it (Zephyr) has no early show.
TEST(SlotSpinMode, AnEarlyWinShowComesBeforeTheCountUp)
{
    struct Case {
        const char* name;
        const app::SlotTitleProfile* row;
        std::uint32_t win;
        std::vector<std::uint32_t> multiples;
    };
    const Case cases[] = {
        {"MosaicDePico below 10 times", &app::kMosaicDePicoProfile, 72, {9}},
        {"MosaicDePico 10 times", &app::kMosaicDePicoProfile, 80, {10}},
        {"MosaicDePico, a loss", &app::kMosaicDePicoProfile, 0, {}},
        {"Zephyr", &app::kZephyrProfile, 300, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver<app::SlotModeSlotSpin> run;
        Money& m = run.money;
        m.profile = c.row;
        m.lines = c.row->fieldB;
        m.bet = c.row == &app::kMosaicDePicoProfile ? 8 : 1;
        m.spinWin = c.win;
        m.bigWin = app::DisplayState::Ended;
        run.begin();
        run.until(3000);
        EXPECT_NE(run.mode->lastRequest(), SlotMode::Count);
        EXPECT_EQ(m.winShownMultiple, c.multiples);
        EXPECT_EQ(countOf(m.shows, "win display ended"), 1u);
        if (c.win == 0) {
            EXPECT_TRUE(m.counted.empty());
            continue;
        }
        ASSERT_FALSE(m.counted.empty());
        EXPECT_EQ(m.counted.back()[1], c.win) << "the last count frame shows the whole win";
        for (const auto& f : m.counted)
            EXPECT_EQ(f[2], c.win);
        if (!c.multiples.empty()) {
            const std::uint32_t lead = c.row->spinWinDelay - c.row->spinWinShowFrame;
            EXPECT_EQ(m.counted.front()[0] - m.winShownAt.front(), lead + 1) << "the count begins 10 frames later";
        }
    }
}

// A visit of the demonstration plays the row's number of games, each on a screen cleared of the
// last one's win, and then leaves for the logo with the demo's displays ended.
TEST(SlotDemoMode, AVisitPlaysTheRowsGamesInARow)
{
    for (const app::SlotTitleProfile* row : {&app::kZephyrProfile, &app::kMosaicDePicoProfile}) {
        SCOPED_TRACE(row == &app::kZephyrProfile ? "Zephyr" : "MosaicDePico");
        Driver<app::SlotModeDemoSlotSpin> demo;
        Money& m = demo.money;
        m.profile = row;
        m.demoWin = 40;
        m.playableFromH = ~0u;
        demo.begin();
        demo.until(5000);
        EXPECT_EQ(demo.mode->lastRequest(), SlotMode::Logo);
        EXPECT_EQ(m.demoGames, row->demoGames);
        // The visit's first screen, then one more for each further game.
        EXPECT_EQ(countOf(m.shows, "demo displays"), row->demoGames);
        EXPECT_EQ(std::count(m.dup.begin(), m.dup.end(), "win displays cleared"), std::ptrdiff_t(row->demoGames - 1));
        EXPECT_EQ(m.demoEnds, 1u);
    }
}

// The big-win animation follows the multiple of the part of the win the title names (Nocturne
// leaves its scatter pay out): 300 of which 200 from the ways, on a total bet of 25, is 8 times.
TEST(SlotSpinMode, TheBigWinMultipleIsTakenFromTheTitlesPartOfTheWin)
{
    for (const std::uint32_t part : {200u, 250u, 300u}) {
        SCOPED_TRACE(part);
        Driver<app::SlotModeSlotSpin> run;
        run.money.profile = &app::kNocturneProfile;
        run.money.lines = 5;
        run.money.bet = 1;
        run.money.spinWin = 300;
        run.money.multipleWin = part;
        run.begin();
        bool animated = false;
        for (std::uint32_t f = 0; f < 1000 && run.mode->lastRequest() == SlotMode::Count; ++f) {
            run.until(1);
            animated = animated || run.money.bottomAnimation;
        }
        EXPECT_EQ(animated, part / 25 >= 10);
        EXPECT_EQ(run.money.win, 300u) << "the whole win is booked";
    }
}

TEST(SlotSpinMode, CountUpBigWinAndWhatFollows)
{
    using app::DisplayState;
    struct Case {
        const char* name;
        std::uint32_t bet, win;
        bool feature;
        DisplayState show;
        bool animation;
        std::uint32_t showStarted;
        SlotMode next;
    };
    const Case cases[] = {
        {"a loss", 1, 0, false, DisplayState::Ended, false, 0, SlotMode::GameResult},
        {"below 10 times the bet", 1, 150, false, DisplayState::Ended, false, 0, SlotMode::GameResult},
        {"10 times the bet", 1, 200, false, DisplayState::Ended, true, 0, SlotMode::GameResult},
        {"exactly the try limit", 5, 5000, false, DisplayState::Ended, true, 0, SlotMode::GameResult},
        {"one above the try limit, show absent", 5, 5001, false, DisplayState::Absent, true, 5001,
         SlotMode::GameResult},
        {"above the try limit with the feature", 5, 6000, true, DisplayState::Ended, true, 0, SlotMode::Feature},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver<app::SlotModeSlotSpin> run;
        run.money.bet = c.bet;
        run.money.spinWin = c.win;
        run.money.feature = c.feature;
        run.money.bigWin = c.show;
        run.money.softEnabled = {{4, true}, {6, true}, {7, true}};
        run.begin();
        EXPECT_EQ(run.money.softFaces, "hidden");
        EXPECT_EQ(run.money.softEnabled, (std::map<std::uint32_t, bool>{{4, false}, {6, false}, {7, false}}));
        EXPECT_FALSE(run.money.bottomButtonShown);
        EXPECT_EQ(run.money.cabinetCalls, std::vector<std::string>{"setting frame closed"});
        EXPECT_EQ(countOf(run.money.shows, "spin bet lines"), 1u);
        bool animated = false, dupLamps = false;
        std::uint32_t frames = 0;
        for (; frames < 1000 && run.mode->lastRequest() == SlotMode::Count; ++frames) {
            run.money.lamps.clear();
            run.until(1);
            animated = animated || run.money.bottomAnimation;
            dupLamps = dupLamps || (run.money.lamps[1] == 1 && run.money.lamps[2] == 1);
        }
        EXPECT_EQ(run.mode->lastRequest(), c.next);
        EXPECT_EQ(run.money.win, c.win);
        EXPECT_EQ(animated, c.animation);
        EXPECT_FALSE(run.money.bottomAnimation) << "back to idle after the count-up";
        EXPECT_EQ(dupLamps, c.win != 0) << "DOUBLE UP GAME is on";
        EXPECT_EQ(run.money.bigWinStarted, c.showStarted);
        if (c.win != 0) {
            ASSERT_FALSE(run.money.bottomShown3.empty());
            EXPECT_EQ(run.money.bottomShown3.back(), c.win);
            EXPECT_TRUE(std::is_sorted(run.money.bottomShown3.begin(), run.money.bottomShown3.end()));
        }
        if (c.showStarted != 0) {
            EXPECT_GE(frames, app::slot_timing::BigWinShow) << "an absent show keeps its nominal length";
        }
        // The spin music (the fake's 3) over the reels only.
        EXPECT_EQ(countOf(run.money.shows, "sound 3"), 1u);
        EXPECT_EQ(countOf(run.money.shows, "stop 3"), 1u);
        EXPECT_EQ(countOf(run.money.shows, "win symbol sounds"), c.feature ? 0u : 1u);
        EXPECT_EQ(countOf(run.money.shows, "feature effect"), c.feature ? 1u : 0u) << "the trigger's effect, once";
    }
}

// A title's lead before the feature keeps the spin on the triggering win for that many frames;
// the win is booked only in the frame that asks for the feature, so a power cut during the lead
// replays the spin rather than finding a booked win under the spin's row.
TEST(SlotSpinMode, TheFeatureLeadDelaysTheWinAndTheRequestTogether)
{
    std::uint32_t total[2] = {};
    for (const std::uint32_t lead : {0u, 20u}) {
        SCOPED_TRACE("lead " + std::to_string(lead));
        app::SlotTitleProfile row = app::kZephyrProfile;
        row.featureLeadFrames = lead;
        Driver<app::SlotModeSlotSpin> run;
        run.money.profile = &row;
        run.money.bet = 1;
        run.money.spinWin = 150;
        run.money.feature = true;
        run.money.bigWin = app::DisplayState::Ended;
        run.begin();
        std::uint32_t& frames = total[lead != 0];
        for (; frames < 2000 && run.mode->lastRequest() == SlotMode::Count; ++frames) {
            run.until(1);
            ASSERT_EQ(run.money.win != 0, run.mode->lastRequest() != SlotMode::Count) << "frame " << frames;
        }
        EXPECT_EQ(run.mode->lastRequest(), SlotMode::Feature);
        EXPECT_EQ(run.money.win, 150u);
    }
    EXPECT_EQ(total[1], total[0] + 20);
}

// A big-win show that is there waits for the player: START asks it to end, and the spin goes on
// only when it reports its end, however long that takes. SELECT 1 asks as well.
TEST(SlotSpinMode, APresentBigWinShowWaitsForThePlayer)
{
    for (const std::int32_t key : {app::slot_input::Start, app::slot_input::Select1}) {
        Driver<app::SlotModeSlotSpin> run;
        run.money.bet = 5;
        run.money.spinWin = 8000;
        run.money.bigWin = app::DisplayState::Ended; // there and ready, not playing
        run.begin();
        for (std::uint32_t f = 0; f < 400 && run.money.bigWinStarted == 0; ++f)
            run.until(1);
        ASSERT_EQ(run.money.bigWinStarted, 8000u);
        EXPECT_EQ(run.until(4 * app::slot_timing::BigWinShow), 4 * app::slot_timing::BigWinShow);
        EXPECT_EQ(run.mode->lastRequest(), SlotMode::Count);
        EXPECT_EQ(run.money.bigWinEndAsked, 0u);
        run.panel.triggered.insert(key);
        run.until(1);
        EXPECT_EQ(run.money.bigWinEndAsked, 1u);
        EXPECT_EQ(run.until(10), 10u) << "asked, not yet ended";
        run.money.bigWin = app::DisplayState::Ended;
        EXPECT_EQ(run.until(5), 2u);
        EXPECT_EQ(run.mode->lastRequest(), SlotMode::GameResult);
        EXPECT_EQ(run.money.win, 8000u);
    }
}

TEST(SlotGameResultMode, AWinAboveTheCreditLimitGoesToTheAttendantAndNotToTheCredit)
{
    struct Case {
        std::uint32_t win;
        SlotMode next;
        std::uint32_t credit;
    };
    for (const Case c : {Case{30, SlotMode::BetStartRecept, 100 * (30 + 50)},
                         Case{10000, SlotMode::AttendantPay, 100 * 50}}) {
        Driver<app::SlotModeGameResult> run;
        run.money.creditH = 100 * 50;
        run.money.win = c.win;
        run.begin();
        EXPECT_EQ(run.until(5), 1u) << "the booking and the request share the first frame";
        EXPECT_EQ(run.mode->lastRequest(), c.next);
        EXPECT_EQ(run.money.creditH, c.credit);
        run.until(5);
        std::size_t games = 0;
        for (const std::string& b : run.money.bookings)
            games += b.rfind("game", 0) == 0;
        EXPECT_EQ(games, 1u) << "booked once";
    }
}

TEST(SlotAttendantPayMode, WaitsForTheResetKeyThenReturns)
{
    Driver<app::FamilyModeAttendantPay> run;
    run.money.cause = 3;
    run.begin();
    EXPECT_EQ(run.until(300), 300u);
    run.panel.triggered.insert(app::slot_input::ResetKey);
    run.until(3);
    EXPECT_EQ(run.money.cause, 0u);
    EXPECT_EQ(run.mode->lastRequest(), SlotMode::AdvertiseWait);
}

// A title whose play is not built waits with both selectors inhibited every frame and never
// asks for bets, yet the money in the credit always leaves: PAYOUT pays it out, the hand-pay
// request clears it. The same modes serve a card title that has nothing of a slot title.
TEST(FamilyClosedWaitMode, TakesNoMedalsButPaysOutAndClearsTheCredit)
{
    using namespace app::slot_input;
    struct Case {
        const char* name;
        std::uint32_t creditH;
        std::set<std::int32_t> held, pressed;
        SlotMode next;
        std::vector<std::string> bookings;
    };
    const Case cases[] = {
        {"nothing pressed", 500, {}, {}, SlotMode::Count, {}},
        {"PAYOUT without credit", 0, {}, {Payout}, SlotMode::Count, {}},
        {"PAYOUT with five medals", 500, {}, {Payout}, SlotMode::Payout, {}},
        {"credit clear by the keys", 130, {ResetKey}, {Payout}, SlotMode::AttendantPay, {"hand pay 4 130"}},
        {"credit clear by SERVICE", 130, {Service}, {Payout}, SlotMode::AttendantPay, {"hand pay 4 130"}},
        {"the service menu's pay-out request", 200, {}, {PayoutRequest}, SlotMode::AttendantPay, {"hand pay 4 200"}},
        {"a credit clear without credit", 0, {ResetKey}, {Payout}, SlotMode::Count, {}},
    };
    for (const bool card : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(card ? "card title: " : "slot title: ") + c.name);
            auto run = [&]<class T>() {
                Driver<app::FamilyModeClosedWait, T> d; // one at a time: the driver owns the panel
                d.money.creditH = c.creditH;
                d.money.playableFromH = 1; // even a playable credit never opens bet reception
                d.begin();
                const std::uint32_t quiet = d.until(40);
                EXPECT_EQ(quiet, 40u);
                EXPECT_EQ(d.money.lamps[LampPayout], c.creditH >= 100 ? 1 : 0);
                d.panel.on = c.held;
                d.panel.triggered = c.pressed;
                d.until(1);
                EXPECT_EQ(d.mode->lastRequest(), c.next);
                EXPECT_EQ(d.money.bookings, c.bookings);
                EXPECT_GE(d.panel.inhibits, 41u) << "both selectors inhibited every frame";
                EXPECT_EQ(d.panel.lockoutUpdates, 0u) << "the lock-outs never open the selectors";
            };
            card ? run.template operator()<CardTitle>() : run.template operator()<Title>();
        }
    }
}

TEST(FamilyModes, PayOutAndHandPayOfACardTitleUseItsOwnMessagesAndWait)
{
    Driver<app::FamilyModePayout, CardTitle> payout;
    payout.money.creditH = 300;
    payout.begin();
    payout.until(200);
    EXPECT_EQ(payout.money.creditH, 0u);
    EXPECT_EQ(payout.mode->lastRequest(), SlotMode::AdvertiseWait);
    EXPECT_EQ(payout.money.shows, std::vector<std::string>{"message 4"});

    Driver<app::FamilyModeAttendantPay, CardTitle> handPay;
    handPay.money.cause = 4;
    handPay.begin();
    EXPECT_EQ(handPay.until(30), 30u);
    handPay.panel.triggered.insert(app::slot_input::Service);
    handPay.until(2);
    EXPECT_EQ(handPay.money.cause, 0u);
    EXPECT_EQ(handPay.mode->lastRequest(), SlotMode::AdvertiseWait);
    EXPECT_EQ(handPay.money.shows, std::vector<std::string>{"message 2"});
}

TEST(SlotBetReceptionMode, TheCabinetsServicesGoFirstAndDecideTheNextMode)
{
    struct Case {
        const char* name;
        std::uint32_t state;
        bool takes, booksHandPay;
        SlotMode next;
        bool started;
    };
    const Case cases[] = {
        {"no service acts: START starts the game", 0, false, false, SlotMode::SlotSpin, true},
        {"a service screen holds the frame", 0, true, false, SlotMode::Count, false},
        {"the credit no longer allows play", 1, false, false, SlotMode::AdvertiseWait, false},
        {"a hand pay was booked", 2, true, true, SlotMode::AttendantPay, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver<app::SlotModeBetStartRecept> run;
        run.money.creditH = 100 * 100;
        run.begin();
        run.until(2); // bet lamps, then waiting for a key
        run.money.serviceState = c.state;
        run.money.serviceTakesFrame = c.takes;
        run.money.serviceBooksHandPay = c.booksHandPay;
        run.panel.triggered.insert(app::slot_input::Start);
        run.until(1);
        EXPECT_EQ(run.mode->lastRequest(), c.next);
        const bool started =
            std::find(run.money.bookings.begin(), run.money.bookings.end(), "start") != run.money.bookings.end();
        EXPECT_EQ(started, c.started);
        const std::size_t handPays = std::count_if(run.money.bookings.begin(), run.money.bookings.end(),
                                                   [](const std::string& b) { return b.rfind("hand pay", 0) == 0; });
        EXPECT_EQ(handPays, c.booksHandPay ? 1u : 0u) << "booked by the services only";
    }
}

TEST(SlotAdvertiseWaitMode, AServiceScreenKeepsTheDemonstrationAway)
{
    for (const bool service : {false, true}) {
        SCOPED_TRACE(service ? "a service screen open" : "nobody there");
        Driver<app::SlotModeAdvertiseWait> run;
        run.money.serviceTakesFrame = service;
        run.begin();
        run.until(app::slot_timing::QuietFrames + 10);
        EXPECT_EQ(run.mode->lastRequest(), service ? SlotMode::Count : SlotMode::DemoSlotSpin);
    }
}

// The waiting modes name each winning line's pay in the message; the logo and the double-up's
// first choice show the lines alone.
TEST(SlotIdlePresentation, TheWaitingModesNameTheLinesPayOfAGameThatWon)
{
    // The stored game's lines only when it won: a new cabinet's reels or a lost double-up show none.
    for (const std::uint32_t lastWin : {35u, 0u}) {
        SCOPED_TRACE(lastWin);
        const std::uint32_t won = lastWin != 0 ? 3u : 0u;
        const auto frames = [lastWin](auto& run) {
            run.money.creditH = 10000;
            run.money.stake = 10;
            run.money.lastWin = lastWin;
            run.begin();
            run.until(3);
            return std::pair{run.money.presentationFrames, run.money.messagePresentationFrames};
        };
        Driver<app::SlotModeAdvertiseWait> wait;
        wait.money.creditH = 0;
        wait.money.lastWin = lastWin;
        wait.begin();
        wait.until(3);
        EXPECT_EQ(wait.money.messagePresentationFrames, won);
        Driver<app::SlotModeBetStartRecept> bet;
        EXPECT_EQ(frames(bet).second, won);
        Driver<app::FamilyModeLogo> logo;
        const auto shown = frames(logo);
        EXPECT_EQ(shown.first > 0, lastWin != 0);
        EXPECT_EQ(shown.second, 0u);
        // The double-up's choice presents the win being staked, whatever the last game booked.
        Driver<app::SlotModeDupSelect> choice;
        const auto dup = frames(choice);
        EXPECT_GT(dup.first, 0u);
        EXPECT_EQ(dup.second, 0u);
    }
}

// The modes of a title that waits for bets mark it in the run flags when they load; loading
// also shows its pattern on all five button displays.
TEST(SlotAttractModes, WaitingModesSetTheOperationModeAndLoadingShowsItsButtonPattern)
{
    app::SystemFlags::create()->init();
    const auto loads = [](auto& run) {
        app::SystemFlags::getInstance()->setOperationMode(false);
        run.begin();
        return app::SystemFlags::getInstance()->isOperationMode();
    };
    Driver<app::FamilyModeLoading> loading;
    EXPECT_TRUE(loads(loading));
    ASSERT_EQ(loading.panel.texts.size(), 5u);
    for (const auto& [display, bytes] : loading.panel.texts)
        EXPECT_EQ(bytes, std::string(8, char(0x94))) << display;
    Driver<app::FamilyModeWarning> warning;
    EXPECT_TRUE(loads(warning));
    Driver<app::FamilyModeLogo> logo;
    EXPECT_TRUE(loads(logo));
    Driver<app::SlotModeAdvertiseWait> wait;
    EXPECT_TRUE(loads(wait));
    Driver<app::SlotModeDemoSlotSpin> demo;
    EXPECT_TRUE(loads(demo));
    app::SystemFlags::destroy();
}

// The logo mode waits on a logo that started at its first frame; one that was missing or not
// ready then keeps to the nominal length, even when it reports running later.
TEST(SlotLogoMode, WaitsOnAStartedLogoAndOnTheNominalLengthOtherwise)
{
    using app::DisplayState;
    const std::uint32_t nominal = app::slot_timing::TitleLogo;
    const struct {
        bool starts;
        DisplayState state;
        std::uint32_t frames; // until the request of the attract wait
    } cases[] = {{false, DisplayState::Absent, nominal + 2},
                 {false, DisplayState::Running, nominal + 2},
                 {true, DisplayState::Ended, 2},
                 {true, DisplayState::Running, 4 * nominal}};
    for (const auto& c : cases) {
        Driver<app::FamilyModeLogo> run;
        run.money.logoStarts = c.starts;
        run.money.logo = c.state;
        run.begin();
        ASSERT_EQ(run.money.shows, std::vector<std::string>{"amounts"});
        EXPECT_EQ(run.until(4 * nominal), c.frames) << c.starts << " " << int(c.state);
        EXPECT_EQ(run.mode->lastRequest(), c.frames < 4 * nominal ? SlotMode::AdvertiseWait : SlotMode::Count);
        EXPECT_EQ(std::count(run.money.shows.begin(), run.money.shows.end(), "logo"), 1);
        EXPECT_EQ(std::count(run.money.shows.begin(), run.money.shows.end(), "stop logo"),
                  c.frames < 4 * nominal ? 1 : 0);
        EXPECT_EQ(std::count(run.money.shows.begin(), run.money.shows.end(), "smoke"), std::ptrdiff_t(c.frames));
    }
    // Credit during the logo: bet reception at once, the logo stopped.
    Driver<app::FamilyModeLogo> credit;
    credit.money.logoStarts = true;
    credit.money.logo = DisplayState::Running;
    credit.begin();
    credit.until(10);
    credit.money.creditH = 100 * 100;
    EXPECT_EQ(credit.until(1), 1u);
    EXPECT_EQ(credit.mode->lastRequest(), SlotMode::BetStartRecept);
    EXPECT_EQ(credit.money.shows.back(), "stop logo");
}

// The demo game: the spin music over the spin, then the count-up between its cues; START is
// not taken. The attract wait animates the last result's cells once and smokes every frame.
TEST(SlotAttractModes, TheDemoPlaysItsMusicAndCountUpCuesAndTheWaitItsIdleShow)
{
    for (const std::uint32_t win : {0u, 45u}) {
        Driver<app::SlotModeDemoSlotSpin> demo;
        demo.money.demoWin = win;
        demo.begin();
        demo.panel.on.insert(app::slot_input::Start);
        const std::uint32_t frames = demo.until(2000);
        EXPECT_EQ(demo.mode->lastRequest(), SlotMode::Logo) << win;
        std::vector<std::string> expected{"demo displays", "sound 3", "stop 3"};
        if (win != 0)
            expected.insert(expected.end(), {"sound 32", "stop 32", "sound 33"});
        EXPECT_EQ(demo.money.shows, expected) << win;
        // A win of 45 counts 3 at a time every second frame: 30 frames, not cut short by START.
        if (win != 0) {
            EXPECT_GE(frames, 30u + app::slot_timing::BigWinShow);
        }
    }
    Driver<app::SlotModeAdvertiseWait> wait;
    wait.begin();
    EXPECT_EQ(wait.money.shows, std::vector<std::string>{"amounts"});
    wait.until(10);
    EXPECT_EQ(std::count(wait.money.shows.begin(), wait.money.shows.end(), "cells"), 1);
    EXPECT_EQ(std::count(wait.money.shows.begin(), wait.money.shows.end(), "smoke"), 10);
    wait.mode->unload();
    EXPECT_EQ(wait.money.shows.back(), "panels closed");
}

// What each waiting and settling mode leaves on the cabinet's shared screen objects when it
// starts: the soft buttons, the bottom frame's win panel, button display 0 and extra displays,
// the setting frame and the reels.
std::string describe(const Money::Screen& s)
{
    std::string d = "soft " + std::to_string(s.softShown) + ", disabled";
    for (const std::uint32_t b : s.disabled)
        d += " " + std::to_string(b);
    d += ", panel " + std::to_string(s.panelOpen) + ", button display " + std::to_string(s.buttonDisplay) +
         ", unheld";
    for (const std::uint32_t b : s.heldOff)
        d += " " + std::to_string(b);
    d += s.extraCleared ? ", extra cleared" : "";
    d += s.settingClosed ? ", setting closed" : "";
    d += s.reelsAtStops ? ", reels at stops" : "";
    return d;
}

template <class M> std::string startScreen(std::uint32_t lastWin)
{
    Driver<M> run;
    run.money.lastWin = lastWin;
    run.begin();
    return describe(run.money.screen);
}

TEST(SlotFlowScreens, EachWaitingAndSettlingModeStartsOnItsScreen)
{
    const Money::Screen untouched;
    const std::string none = describe(untouched);
    const struct {
        const char* name;
        std::string (*start)(std::uint32_t);
        std::uint32_t lastWin;
        std::string screen;
    } cases[] = {
        {"attract wait after a loss", startScreen<app::SlotModeAdvertiseWait>, 0,
         "soft 0, disabled 4 6 7, panel 0, button display -1, unheld, extra cleared"},
        {"attract wait after a win", startScreen<app::SlotModeAdvertiseWait>, 7,
         "soft 0, disabled 4 6 7, panel 1, button display -1, unheld, extra cleared"},
        {"logo after a win", startScreen<app::FamilyModeLogo>, 7,
         "soft -1, disabled, panel 1, button display -1, unheld, extra cleared"},
        {"logo after a loss", startScreen<app::FamilyModeLogo>, 0,
         "soft -1, disabled, panel 0, button display -1, unheld, extra cleared"},
        {"demo, even after a win", startScreen<app::SlotModeDemoSlotSpin>, 7,
         "soft 0, disabled 4 6 7, panel 0, button display 0, unheld 2 3, reels at stops"},
        {"result", startScreen<app::SlotModeGameResult>, 7,
         "soft -1, disabled, panel -1, button display -1, unheld, extra cleared, reels at stops"},
        {"pay-out", startScreen<app::FamilyModePayout>, 7,
         "soft 0, disabled 4 6 7, panel -1, button display 0, unheld, extra cleared, setting closed, reels at stops"},
        {"hand pay", startScreen<app::FamilyModeAttendantPay>, 7,
         "soft 0, disabled 4 6 7, panel -1, button display 0, unheld, extra cleared, setting closed, reels at stops"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.start(c.lastWin), c.screen) << c.name;
        EXPECT_NE(c.screen, none) << c.name;
    }
}

// The waiting and demo modes mark a title that waits for bets in the run flags; the settling
// modes (result, pay-out, hand pay) clear the mark when they load.
TEST(SlotFlowScreens, SettlingModesClearTheOperationMode)
{
    app::SystemFlags::create()->init();
    const auto loads = [](auto& run) {
        app::SystemFlags::getInstance()->setOperationMode(true);
        run.begin();
        return app::SystemFlags::getInstance()->isOperationMode();
    };
    Driver<app::SlotModeGameResult> result;
    EXPECT_FALSE(loads(result));
    Driver<app::FamilyModePayout> payout;
    EXPECT_FALSE(loads(payout));
    Driver<app::FamilyModeAttendantPay> handPay;
    EXPECT_FALSE(loads(handPay));
    app::SystemFlags::destroy();
}

// The quiet count of the attract wait: the demo starts on the 1801st quiet frame; a service
// screen that takes a frame sets the count back to 1; the help screen keeps the demo and the
// hand pay away; the hand-pay keys with no credit change nothing, with credit they book a
// CREDIT CLEAR of the whole credit in hundredths and go to the hand pay.
TEST(SlotAdvertiseWaitMode, QuietFramesHandPayKeysAndServiceScreensDecideTheNextMode)
{
    using Keys = std::set<std::int32_t>;
    const Keys resetAndPayout{app::slot_input::Payout};
    struct Case {
        const char* name;
        std::uint32_t creditH;
        std::uint32_t busyFrames; // the service screen takes frames 1.. busyFrames
        bool help;
        Keys triggeredAt500, heldAt500;
        SlotMode next;
        std::uint32_t frame; // of the request, 1-based
        std::vector<std::string> bookings;
    };
    const Case cases[] = {
        {"nobody there", 0, 0, false, {}, {}, SlotMode::DemoSlotSpin, 1801, {}},
        {"a service screen until frame 100", 0, 100, false, {}, {}, SlotMode::DemoSlotSpin, 100 + 1799, {}},
        {"the help screen open", 0, 0, true, {}, {}, SlotMode::Count, 3000, {}},
        {"RESET KEY and PAYOUT, no credit", 0, 0, false, {app::slot_input::Payout}, {app::slot_input::ResetKey},
         SlotMode::DemoSlotSpin, 1801, {}},
        {"SERVICE and PAYOUT, 1.5 medals", 150, 0, false, {app::slot_input::Payout}, {app::slot_input::Service},
         SlotMode::AttendantPay, 500, {"hand pay 4 150"}},
        {"the service menu's pay-out request", 1200, 0, false, {app::slot_input::PayoutRequest}, {},
         SlotMode::AttendantPay, 500, {"hand pay 4 1200"}},
        {"the help screen over the hand-pay keys", 1200, 0, true, {app::slot_input::Payout},
         {app::slot_input::ResetKey}, SlotMode::Count, 3000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver<app::SlotModeAdvertiseWait> run;
        run.money.creditH = c.creditH;
        run.money.helpOpen = c.help;
        run.begin();
        std::uint32_t frame = 0;
        for (; frame < 3000 && run.mode->lastRequest() == SlotMode::Count; ) {
            ++frame;
            run.money.serviceTakesFrame = frame <= c.busyFrames;
            if (frame == 500) {
                run.panel.triggered = c.triggeredAt500;
                run.panel.on = c.heldAt500;
            } else if (frame == 501) {
                run.panel.on.clear();
            }
            run.until(1);
        }
        EXPECT_EQ(run.mode->lastRequest(), c.next);
        EXPECT_EQ(frame, c.frame);
        EXPECT_EQ(run.money.bookings, c.bookings);
    }
}

// Every way out of the demo puts the last real game back into the core with the demo's sounds
// stopped, and sounds the coins that wait; the demo books nothing and leaves the credit alone.
TEST(SlotDemoMode, EveryWayOutPutsTheLastRealGameBack)
{
    struct Case {
        const char* name;
        std::int32_t touched, held; // at frame 20 (0 none)
        std::uint32_t creditAt20;
        SlotMode next;
        std::vector<std::string> cues;
    };
    const Case cases[] = {
        {"a touch on the screen", app::slot_input::TouchAnywhere, 0, 0, SlotMode::AdvertiseWait, {}},
        {"the RESET KEY held", 0, app::slot_input::ResetKey, 0, SlotMode::AdvertiseWait, {}},
        {"credit arrives", 0, 0, 2500, SlotMode::BetStartRecept, {"COININ"}},
        {"the demo game ends", 0, 0, 0, SlotMode::Logo, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver<app::SlotModeDemoSlotSpin> run;
        run.money.demoWin = 45;
        run.begin();
        EXPECT_EQ(run.until(19), 19u);
        if (c.touched != 0)
            run.panel.triggered.insert(c.touched);
        if (c.held != 0)
            run.panel.on.insert(c.held);
        run.money.creditH += c.creditAt20;
        const std::uint32_t frames = run.until(2000);
        EXPECT_EQ(run.mode->lastRequest(), c.next);
        if (c.next != SlotMode::Logo) {
            EXPECT_EQ(frames, 1u) << "at once";
        }
        EXPECT_EQ(run.money.restores, 1u);
        EXPECT_EQ(run.money.allCuesStopped, 1u);
        EXPECT_EQ(run.money.cues, c.cues);
        EXPECT_TRUE(run.money.bookings.empty());
        EXPECT_EQ(run.money.creditH, c.creditAt20);
        ASSERT_TRUE(run.mode->unload());
        EXPECT_EQ(run.money.reelStopsEnded, 1u) << "no reel stop goes on under the next screen";
    }
}

// The warning page and the maker logo: waited on when the warning object was there and ready
// when each was started, else on their nominal lengths (300 and 90 frames) even if the object
// reports running later; without the object the maker's cue is still sounded by name.
TEST(SlotWarningMode, WaitsOnTheWarningObjectOrOnTheNominalLengths)
{
    using app::DisplayState;
    const std::uint32_t page = app::slot_timing::WarningPage, logo = app::slot_timing::MakerLogo;
    struct Case {
        const char* name;
        bool ready;
        DisplayState before;
        std::uint32_t pageEnds, logoEnds; // the updates at which the object reports Ended
        std::uint32_t pageHiddenAt, logoEndedAt;
        std::vector<std::string> cues;
    };
    const Case cases[] = {
        {"no warning object", false, DisplayState::Absent, 0, 0, page + 1, page + 1 + logo + 1, {"ORBEK"}},
        {"an object that was not ready", false, DisplayState::Running, 50, 500, page + 1, page + 1 + logo + 1,
         {"ORBEK"}},
        {"a ready object, quicker", true, DisplayState::Running, 50, 60, 50, 60, {}},
        {"a ready object, slower", true, DisplayState::Running, 400, 600, 400, 600, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver<app::FamilyModeWarning> run;
        run.money.warningReady = c.ready;
        run.begin();
        for (std::uint32_t f = 1; f <= 1000; ++f) {
            run.money.page = f < c.pageEnds ? c.before : DisplayState::Ended;
            run.money.makerLogo = f < c.logoEnds ? c.before : DisplayState::Ended;
            run.until(1);
        }
        EXPECT_EQ(run.money.pageHiddenAt, c.pageHiddenAt);
        EXPECT_EQ(run.money.logoEndedAt, c.logoEndedAt);
        EXPECT_EQ(run.money.cues, c.cues);
    }
}

TEST(SlotDisplayWait, MissingObjectsEndAtTheNominalLengthAndPresentOnesThemselves)
{
    using app::DisplayState;
    EXPECT_FALSE(app::isDisplayWaitOver(DisplayState::Absent, 29, 30));
    EXPECT_TRUE(app::isDisplayWaitOver(DisplayState::Absent, 30, 30));
    EXPECT_TRUE(app::isDisplayWaitOver(DisplayState::NotReady, 30, 30));
    EXPECT_FALSE(app::isDisplayWaitOver(DisplayState::Running, 100000, 30));
    EXPECT_TRUE(app::isDisplayWaitOver(DisplayState::Ended, 0, 30));
}

} // namespace
