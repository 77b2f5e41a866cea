// The slot flow of one game's start: bet reception with its keys, and the spin with its count-up.
#include <algorithm>

#include "framework/slot/SlotDisplayWait.h"
#include "framework/slot/SlotFlowMode.h"

namespace app {

namespace {

// The bet keys' unit: MIN BET for a title that steps by it, else 1; also the smallest bet.
std::uint32_t betUnit(const SlotTitleProfile& p, const SlotCabinet& cab)
{
    return p.betStepIsMinBet ? std::max<std::uint32_t>(cab.minBet(), 1) : 1;
}

// Credits needed before BET and bet-down act: the smallest bet at the row's line count.
std::uint32_t betKeyMinimum(const SlotTitleProfile& p, const SlotCabinet& cab)
{
    return betUnit(p, cab) * betFactor(p);
}

// Game-frame soft buttons by logical id: 4 the double-up's, 6 the soft BET, 7 the soft bet-down.
constexpr std::uint32_t kSoftDup = 4, kSoftBet = 6, kSoftBetDown = 7;

// Off while a game is about to be chosen or runs; bet reception enables 6 and 7 by the credit.
void disablePlaySoftButtons(SlotCabinet& cab)
{
    for (const std::uint32_t b : {kSoftDup, kSoftBet, kSoftBetDown})
        cab.setSoftButtonEnabled(b, false);
}

} // namespace

// ---- Bet reception --------------------------------------------------------------------------

bool SlotModeBetStartRecept::load()
{
    setOperationMode(true);
    presenting_ = true;
    first_ = true;
    lampsOff();
    betTexts();
    cab().resetMedalBankTimeout();
    lookUpShown_ = false;
    return true;
}

bool SlotModeBetStartRecept::unload()
{
    title().hideLookUpMarks();
    cab().closeServicePanels();
    return SlotFlowMode::unload();
}

void SlotModeBetStartRecept::onStart()
{
    title().showProgressiveAmounts();
    if (cab().isHelpOpen())
        cab().showSoftButtonHelpFaces();
    else
        cab().setSoftButtonsShown(false);
    disablePlaySoftButtons(cab());
    cab().setBottomButtonDisplayShown(false);
    title().showMessage(row().msgGameOverPlayTo, cab().minBet(), cab().maxBet());
    cab().clearBottomExtraDisplays();
    cab().setBottomPanelOpen(cab().lastWin() != 0);
    title().restoreMainDisplay();
    // Its state only: a window the player left open stays on screen until the game starts.
    cab().closeCoinExchange(true);
}

void SlotModeBetStartRecept::betLamps()
{
    lampsOff();
    const std::uint32_t credit = cab().credits();
    const std::uint32_t total = cab().totalBet();
    if (credit >= total && total != 0)
        cab().setLamp(slot_input::LampStart, 2);
    if (!cab().freePlay() && cab().isPayoutAvailable())
        cab().setLamp(slot_input::LampPayout, 1);
    if (credit >= betKeyMinimum(row(), cab()))
        cab().setLamp(4, 1);
    if (credit >= row().fieldA * betFactor(row()))
        cab().setLamp(5, 1);
}

void SlotModeBetStartRecept::applyBet(std::uint32_t bet)
{
    const SlotTitleProfile& p = row();
    const std::uint32_t lines = p.fieldB;
    if (!lookUpShown_) {
        title().showLookUpMark(false, 0);
        lookUpShown_ = true;
    }
    // A bet key closes the help and game-setting panels even when the bet stays as it was.
    cab().closeServicePanels();
    if (cab().credits() < bet * betFactor(p))
        return;
    const std::uint32_t linesBefore = cab().lines();
    cab().setLinesAndBet(lines, bet);
    presenting_ = false;
    title().clearWinDisplays();
    title().showAppliedBet();
    title().showMessage(p.msgGameOverPlayTo, cab().minBet(), cab().maxBet());
    cab().setGameWin(0);
    cab().setLastWin(0);
    cab().setBottomPanelOpen(false);
    playCue(bet == p.fieldA ? p.maxBetCue : p.betCueAddsBet ? p.betCue + bet : p.betCue);
    if (p.lineCue != kNoCue && lines != linesBefore)
        playCue(p.lineCue + lines);
}

void SlotModeBetStartRecept::leave(SlotMode next)
{
    presenting_ = false;
    title().leaveBetReception();
    cab().closeCoinExchange(false);
    request(next);
    setStep(3);
}

void SlotModeBetStartRecept::update()
{
    updateLockouts();
    // The stored game's lines, and only when that game won: the reels a new cabinet or a lost double-up
    // stands on may line up without anyone having won on them.
    if (presenting_ && cab().lastWin() != 0)
        title().idleWinPresentationWithMessage(first_);
    first_ = false;
    title().playIdleSmoke();
    std::uint32_t serviceState = 0;
    const bool serviceTookFrame = cab().betReceptionServices(serviceState, title());
    if (serviceState != 0 || serviceTookFrame) {
        if (serviceState == 1)
            request(SlotMode::AdvertiseWait);
        else if (serviceState == 2)
            request(SlotMode::AttendantPay);
        finishFrame();
        return;
    }
    title().refreshChangedSettings();
    // The cabinet's bet-reception checks: a credit gone, above MAX MEDALS, or a hand-pay request.
    if (cab().isAboveMaxMedals()) {
        title().recordAttendantPay(2, cab().creditHundredths());
        request(SlotMode::AttendantPay);
        finishFrame();
        return;
    }
    if (isHandPayRequested() && cab().creditHundredths() != 0) {
        title().recordAttendantPay(4, cab().creditHundredths());
        // Less than one medal settles at once: there is nothing to call the attendant for.
        request(cab().handPayCause() != 0 ? SlotMode::AttendantPay : SlotMode::AdvertiseWait);
        finishFrame();
        return;
    }
    if (!cab().hasPlayableCredit() && cab().exchangeCoins() == 0) {
        request(SlotMode::AdvertiseWait);
        finishFrame();
        return;
    }
    const std::uint32_t credit = cab().credits();
    const SlotTitleProfile& p = row();
    const std::uint32_t factor = betFactor(p), a = p.fieldA, unit = betUnit(p, cab());
    const std::uint32_t keyMinimum = betKeyMinimum(p, cab());
    switch (step()) {
    case 1:
        betLamps();
        title().animateWinningCells();
        setStep(2);
        break;
    case 2: {
        betLamps();
        for (const std::uint32_t b : {kSoftBet, kSoftBetDown})
            cab().setSoftButtonEnabled(b, credit >= cab().minBet());
        const std::uint32_t bet = std::max<std::uint32_t>(cab().betPerLine(), unit);
        // Taken whatever else acts this frame; auto play presses START every frame.
        const bool startRequested = takeStartRequest() || isAutoPlay();
        if (hit(slot_input::Select4) || hit(slot_input::Soft32)) {
            if (credit >= keyMinimum) {
                // The next multiple of the unit above the bet.
                std::uint32_t next = (bet / unit + 1) * unit;
                if (next > a || credit < next * factor)
                    next = unit;
                applyBet(next);
                if (hit(slot_input::Soft32))
                    title().flashGameFrameButton(6);
            }
        } else if (hit(slot_input::Soft31)) {
            if (credit >= keyMinimum) {
                std::uint32_t next = bet > unit ? bet - unit : a;
                if (credit < next * factor)
                    next = std::clamp<std::uint32_t>(credit / factor / unit * unit, unit, a);
                applyBet(next);
                title().flashGameFrameButton(7);
            }
        } else if (hit(slot_input::Select5)) {
            if (credit >= a * factor)
                applyBet(a);
        } else if (hit(slot_input::Start) || startRequested) {
            const std::uint32_t total = cab().totalBet();
            if (total != 0 && credit >= total) {
                title().startGame();
                cab().setBottomPanelOpen(false);
                if (total == a * factor)
                    playCue(p.maxTotalCue);
                leave(SlotMode::SlotSpin);
            } else {
                title().showLookUpMark(true, credit >= cab().minBet() ? 1 : 0);
                stopAutoPlay();
                cab().playCueByName("SE_WARNING");
            }
        } else if (hit(slot_input::Payout)) {
            if (!cab().freePlay() && cab().isPayoutAvailable())
                leave(SlotMode::Payout);
        }
        break;
    }
    default:
        break;
    }
    finishFrame();
}

// ---- Spin -----------------------------------------------------------------------------------

bool SlotModeSlotSpin::load()
{
    setOperationMode(false);
    lampsOff();
    cab().setLamp(slot_input::LampStart, 1);
    betTexts();
    rearm_ = 0;
    win_ = title().spinWin();
    feature_ = title().isFeatureTriggered();
    const std::uint32_t total = cab().totalBet();
    multiple_ = total != 0 ? title().spinMultipleWin() / total : 0;
    music_ = title().spinMusic();
    if (music_ < row().spinMusicFirst || music_ >= row().spinMusicFirst + row().spinMusicCount)
        music_ = row().spinMusicFirst;
    spinFrames_ = slot_timing::FirstReelStop + 4 * slot_timing::ReelStopGap + slot_timing::ReelSettle;
    return true;
}

void SlotModeSlotSpin::onStart()
{
    cab().setSoftButtonsShown(false);
    disablePlaySoftButtons(cab());
    cab().setBottomButtonDisplayShown(false);
    cab().closeSettingFrame();
    title().showMessage(row().msgGoodLuck);
    title().showSpinBetLines();
    title().showBetCounters();
    title().clearWinDisplays();
}

void SlotModeSlotSpin::update()
{
    updateLockouts();
    lampsOff();
    if (startAccepted_)
        cab().setLamp(slot_input::LampStart, 1);
    if (dupKeys_) {
        cab().setLamp(slot_input::Select1, 1);
        cab().setLamp(slot_input::Select2, 1);
    }
    switch (step()) {
    case 1:
        startAccepted_ = true;
        titleStop_ = title().startReelStop();
        title().startSpinSounds(music_);
        setStep(2);
        break;
    case 2: {
        bool done = false;
        if (titleStop_) {
            // The title's reel stop decides what START lands and when the spin is over. A press
            // that left reels to stop on their own is taken again only 20 frames later.
            if (rearm_ > 0 && --rearm_ == 0)
                startAccepted_ = true;
            if (startAccepted_ && hit(slot_input::Start)) {
                startAccepted_ = false;
                if (!title().skipReelStop())
                    rearm_ = slot_timing::SkipRearm;
            }
            done = title().isReelStopDone();
        } else {
            // START places the reels at their stops at once; the settle remains.
            if (startAccepted_ && hit(slot_input::Start) && !skipped_) {
                skipped_ = true;
                startAccepted_ = false;
                spinFrames_ = std::min(spinFrames_, frames() + slot_timing::ReelSettle);
            }
            done = isDisplayWaitOver(DisplayState::Absent, frames(), spinFrames_);
        }
        if (done) {
            title().endSpinSounds(music_);
            setStep(3);
        }
        break;
    }
    case 3:
        if (row().spinWinShowFrame != 0 && frames() == row().spinWinShowFrame) {
            if (win_ == 0) {
                setStep(6);
                break;
            }
            title().showSpinWin(multiple_);
        }
        if (frames() >= row().spinWinDelay) {
            if (win_ == 0) {
                setStep(6);
            } else {
                shown_ = 0;
                startAccepted_ = true;
                dupKeys_ = cab().doubleUpOn();
                title().showMessage(row().msgCongratulations);
                title().spinWinPresentation(true);
                if (bigWinOn())
                    cab().setBottomPlayAnimation(true);
                if (!feature_)
                    playCue(row().winTuneCue);
                playCue(row().winCountCue);
                setStep(4);
            }
        }
        break;
    case 4: {
        title().spinWinPresentation(false);
        const SlotCountPace& pace = row().spinCount;
        const std::uint32_t limit = cab().doubleUpTryLimit();
        if (hit(slot_input::Start) || (dupKeys_ && (hit(slot_input::Select1) || hit(slot_input::Select2))))
            shown_ = win_;
        else if (isCountFrame(pace, win_, limit, frames()))
            shown_ = std::min(win_, shown_ + countStep(pace, win_, limit));
        cab().showBottomValue(3, shown_);
        title().showWinCount(shown_, win_);
        if (shown_ >= win_) {
            startAccepted_ = false;
            dupKeys_ = false;
            stopCue(row().winCountCue);
            playCue(row().winCountEndCue);
            if (bigWinOn())
                cab().setBottomPlayAnimation(false);
            if (win_ > cab().doubleUpTryLimit() && !feature_) {
                title().stopWinVoices();
                const DisplayState before = cab().bigWinState();
                bigWinStarted_ = before == DisplayState::Running || before == DisplayState::Ended;
                cab().startBigWinShow(win_);
                setStep(5);
            } else {
                setStep(6);
            }
        }
        break;
    }
    case 5: {
        // The show plays until the player asks it to end (it ends once its count has settled).
        if (hit(slot_input::Start) || hit(slot_input::Select1) || hit(slot_input::Select2))
            cab().endBigWinShow();
        const DisplayState show = bigWinStarted_ ? cab().bigWinState() : DisplayState::Absent;
        if (isDisplayWaitOver(show, frames(), slot_timing::BigWinShow))
            setStep(6);
        break;
    }
    case 6:
        if (feature_ && frames() == 0) {
            title().stopWinVoices();
            title().startFeatureEffect();
        }
        if (step_.requested() < 0 && frames() == (feature_ ? row().featureLeadFrames : 0)) {
            // The win and the next mode's row reach the backup in the same frame.
            title().endSpinWinDisplay();
            cab().setGameWin(win_);
            title().recordMainSpin();
            if (feature_) {
                title().beginFeature();
                request(SlotMode::Feature);
            } else {
                title().playWinSymbolSounds();
                request(title().chooseAfterWinMode());
            }
        }
        break;
    default:
        break;
    }
    finishFrame();
}

} // namespace app
