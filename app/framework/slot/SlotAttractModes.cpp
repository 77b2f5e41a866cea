// The slot flow while nobody plays: the attract wait with its hand-pay request, and the demonstration game.
#include "framework/slot/SlotFlowMode.h"

#include <algorithm>

#include "framework/slot/SlotDisplayWait.h"

namespace app {

// ---- Attract wait ---------------------------------------------------------------------------

bool SlotModeAdvertiseWait::load()
{
    setOperationMode(true);
    stopAutoPlay();
    // Cleared here so that no earlier request is still standing when this wait hands over to bet
    // reception.
    setStartRequest(false);
    lampsOff();
    betTexts();
    return true;
}

bool SlotModeAdvertiseWait::unload()
{
    cab().closeServicePanels();
    return SlotFlowMode::unload();
}

void SlotModeAdvertiseWait::onStart()
{
    title().showProgressiveAmounts();
    lockSoftButtons();
    title().showMessage(title().familyRow().msgPlayTo, cab().minBet(), cab().maxBet());
    cab().clearBottomExtraDisplays();
    showLastWinPanel();
    title().restoreMainDisplay();
}

void SlotModeAdvertiseWait::update()
{
    updateLockouts();
    lampsOff();
    // A service at work holds the counter at 1, so the quiet time before the demo starts over. It
    // is 1 and not 0 because 0 marks the first pass, with its cell animation below.
    if (cab().advertiseServices())
        counter_ = 1;
    // Each winning line with its pay as the message, as in bet reception.
    if (cab().lastWin() != 0)
        title().idleWinPresentationWithMessage(first_);
    title().playIdleSmoke();
    first_ = false;
    if (step() == 1) {
        if (counter_ == 0) {
            updateLockouts();
            title().animateWinningCells();
        }
        const bool handPay = isHandPayRequested();
        // Tested before the hand pay, so credit that can be played goes to bet reception and the
        // hand pay only sees a credit that can't.
        if (cab().hasPlayableCredit() || cab().exchangeCoins() > 0) {
            request(SlotMode::BetStartRecept);
            ++counter_;
        } else if (cab().isHelpOpen()) {
            ++counter_; // no hand pay and no demo behind the help screen
        } else if (handPay && cab().creditHundredths() != 0) {
            // CREDIT CLEAR: the whole medals go to the attendant, the remainder to the meters;
            // less than one medal calls nobody.
            title().recordAttendantPay(4, cab().creditHundredths());
            if (cab().handPayCause() != 0)
                request(SlotMode::AttendantPay);
        } else if (counter_ < slot_timing::QuietFrames) {
            ++counter_;
        } else {
            // Reached only after the quiet frames with no playable credit and no exchange coins,
            // just before the demo.
            cab().applyCreditRateSetting();
            request(SlotMode::DemoSlotSpin);
            ++counter_;
        }
    }
    finishFrame();
}

// ---- Demonstration game ---------------------------------------------------------------------

bool SlotModeDemoSlotSpin::load()
{
    setOperationMode(true);
    lampsOff();
    betTexts();
    game_ = 0;
    // Has to come before onStart, which draws the reels at this game's stops.
    nextGame();
    return true;
}

void SlotModeDemoSlotSpin::nextGame()
{
    // The whole outcome is settled here, before the reels turn; the steps in update only present
    // it.
    title().playDemoGame();
    win_ = title().demoWin();
}

bool SlotModeDemoSlotSpin::unload()
{
    // A coin or touch can end the demo in the middle of a spin, so the reel stop is ended on
    // leaving too.
    title().endReelStop();
    return SlotFlowMode::unload();
}

void SlotModeDemoSlotSpin::onStart()
{
    lockSoftButtons();
    cab().setBottomButtonDisplayShown(false);
    title().showMessage(row().msgDemonstration);
    cab().hideBottomDisplay(2);
    cab().hideBottomDisplay(3);
    cab().setBottomPanelOpen(false);
    title().showReelsAtStops(); // the demo's outcome, drawn at load
    title().showDemoDisplays();
    title().startDemoAdverts(false);
}

void SlotModeDemoSlotSpin::endDemo()
{
    title().endDemoDisplays();
    title().restoreLastGame();
    // Comes before the coin sounds, which it would otherwise cut off.
    cab().stopAllCues();
    if (cab().hasPlayableCredit())
        cab().playCueByName("COININ");
    if (cab().exchangeCoins() > 0)
        cab().playCueByName("SE_100YEN_IN");
}

bool SlotModeDemoSlotSpin::leaveForCredit()
{
    // A touch or the reset key goes back to the attract wait even when credit has come in too;
    // that mode then passes the credit on to bet reception itself.
    if (hit(slot_input::TouchAnywhere) || on(slot_input::ResetKey)) {
        endDemo();
        request(SlotMode::AdvertiseWait);
        return true;
    }
    if (cab().hasPlayableCredit() || cab().exchangeCoins() > 0) {
        endDemo();
        request(SlotMode::BetStartRecept);
        return true;
    }
    return false;
}

void SlotModeDemoSlotSpin::update()
{
    // Checked ahead of the steps, so the demo can be left at any point. The frame ends here, and
    // no step can make a second request after this one.
    if (leaveForCredit()) {
        step_.advance();
        return;
    }
    updateLockouts();
    lampsOff();
    // Spin time for titles without their own reel stop: the first stop, four gaps for the stops
    // after it, then the settling time.
    const std::uint32_t spin = slot_timing::FirstReelStop + 4 * slot_timing::ReelStopGap + slot_timing::ReelSettle;
    switch (step()) {
    case 1:
        // The answer decides how step 2 ends: true waits for the title's own reel stop, false for
        // the time worked out above.
        titleStop_ = title().startReelStop();
        music_ = title().demoSpinMusic();
        title().playSound(music_);
        setStep(2);
        break;
    case 2:
        if (titleStop_ ? title().isReelStopDone() : isDisplayWaitOver(DisplayState::Absent, frames(), spin)) {
            title().stopSound(music_);
            setStep(3);
        }
        break;
    case 3:
        // The equality makes this happen on one frame of the step. A losing game goes straight to
        // the end, without the wait for the count-up.
        if (row().spinWinShowFrame != 0 && frames() == row().spinWinShowFrame) {
            if (win_ == 0) {
                setStep(6);
                break;
            }
            const std::uint32_t total = cab().totalBet();
            // The win is shown as a multiple of the total bet: 250 on a bet of 50 shows 5. A zero
            // bet shows 0 instead of dividing by it.
            title().showSpinWin(total != 0 ? win_ / total : 0);
        }
        if (frames() >= row().demoCountDelay) {
            if (win_ != 0) {
                shown_ = 0;
                playCue(row().winCountCue);
            }
            setStep(win_ != 0 ? 4 : 6);
        }
        break;
    case 4: {
        // The count-up at the title's demo pace; START is not taken in a demo.
        const SlotCountPace& pace = row().demoCount;
        const std::uint32_t limit = cab().doubleUpTryLimit();
        // The last step is cut to the win: with 90 shown, a win of 100 and a step of 25, the count
        // ends on 100 and not 115.
        if (isCountFrame(pace, win_, limit, frames()))
            shown_ = std::min(win_, shown_ + countStep(pace, win_, limit));
        title().showWinCount(shown_, win_);
        if (shown_ >= win_) {
            stopCue(row().winCountCue);
            playCue(row().winCountEndCue);
            // A triggered feature skips both the rest and the remaining games of the visit.
            setStep(title().isFeatureTriggered() ? 6 : 5);
        }
        break;
    }
    case 5:
        if (frames() < row().demoRestFrames)
            break;
        // Counted before the test: with demoGames at 3, two more games follow the first one, and
        // the third rest ends the visit.
        if (++game_ < row().demoGames) {
            // The next game of the visit starts on a screen cleared of the last one's win.
            title().clearWinDisplays();
            title().showDemoDisplays();
            nextGame();
            setStep(1);
        } else {
            setStep(6);
        }
        break;
    case 6:
        if (title().isFeatureTriggered()) {
            // endDemo is not called on this path, so the demo's game stays in place for the
            // feature and the last real game is not yet restored.
            request(SlotMode::DemoFeature);
        } else {
            endDemo();
            request(SlotMode::Logo);
        }
        break;
    default:
        break;
    }
    finishFrame();
}

} // namespace app
