// The slot flow's money modes: the game result's booking, the hopper pay-out and the hand pay.
#include "framework/GameModeManager.h"
#include "framework/ModeBackupLink.h"
#include "framework/Screen.h"
#include "framework/slot/SlotDisplayWait.h"
#include "framework/slot/SlotFlowMode.h"

namespace app {

// ---- Result ---------------------------------------------------------------------------------

bool SlotModeGameResult::load()
{
    setOperationMode(false);
    lampsOff();
    betTexts();
    return true;
}

// Also the screen of a game resumed here after a power cut: its reels at the stored stops.
void SlotModeGameResult::onStart()
{
    cab().clearBottomExtraDisplays();
    title().showReelsAtStops();
}

void SlotModeGameResult::update()
{
    if (step() == 1 && frames() == 0 && step_.requested() < 0) {
        // The whole booking in one frame, with the next mode's request: after a power cut
        // it is either all done or not begun.
        updateLockouts();
        lampsOff();
        if (cab().lastWin() != 0)
            cab().setLastWin(0);
        const std::uint32_t win = cab().gameWin();
        const bool toAttendant = cab().exceedsCreditLimit(win);
        if (toAttendant)
            title().recordAttendantPay(1, win * cab().rate());
        title().recordFeatureMeters();
        title().recordDoubleUpMeters();
        title().recordGameMeters(toAttendant);
        if (toAttendant)
            request(SlotMode::AttendantPay);
        else if (!cab().hasPlayableCredit() && cab().exchangeCoins() == 0)
            request(SlotMode::AdvertiseWait);
        else
            request(SlotMode::BetStartRecept);
        setStep(2);
    }
    finishFrame();
}

// ---- Pay-out --------------------------------------------------------------------------------

bool SlotModePayout::load()
{
    setOperationMode(false);
    lampsOff();
    betTexts();
    inhibitSelectors();
    counter_ = 0;
    restToAttendant_ = false;
    // The pay-out is not resumable, and block 0 still names the bet reception that asked for
    // it: after a power cut here the title comes back in its attract wait, with the credit the
    // hopper had not paid.
    GameModeManager* modes = modeManager();
    if (modes != nullptr && modes->backup() != nullptr)
        if (const std::uint32_t wait = modes->modeIdOf(title().modeName(SlotMode::AdvertiseWait)); wait != 0)
            modes->backup()->setResumeModeId(wait);
    return true;
}

void SlotModePayout::onStart() { showSettlingScreen(16); }

// The I/O board's hopper errors open the error page over this mode; once it has been reset,
// a hopper that no longer runs will not pay the rest.
void SlotModePayout::onChildPop(std::string_view name)
{
    if (name == "ModeError")
        errorCleared_ = true;
}

void SlotModePayout::update()
{
    inhibitSelectors();
    lampsOff();
    SlotCabinet& c = cab();
    switch (step()) {
    case 1:
        if (counter_ >= slot_timing::PayoutStart)
            setStep(2);
        break;
    case 2: {
        c.setLamp(slot_input::LampPayout, 2);
        std::uint32_t m = c.creditMedals();
        const std::uint32_t h = c.hopperSize();
        const std::uint32_t p = c.paidCount();
        if (m == 0) {
            setStep(5);
            counter_ = 0;
            break;
        }
        restToAttendant_ = false;
        if (p >= h || (m > h && c.hopperSizeMode() == 1)) {
            title().recordAttendantPay(3, c.creditHundredths());
            request(SlotMode::AttendantPay);
            setStep(0);
            break;
        }
        if (p + m > h) {
            m = h - p;
            restToAttendant_ = true;
        }
        if (m > c.hopperLimit()) {
            m = c.hopperLimit();
            restToAttendant_ = false;
        }
        c.startPayout(std::uint16_t(m));
        setStep(3);
        counter_ = 0;
        break;
    }
    case 3: {
        c.setLamp(slot_input::LampPayout, 2);
        const bool running = c.isHopperRunning();
        if (c.payoutInterrupt() && running && hit(slot_input::Payout)) {
            c.requestPayoutStop();
            setStep(4);
            counter_ = 0;
            break;
        }
        // A hopper that stands while medals remain (empty, jammed, or its error reset on
        // the error page) ends the pay-out whatever PAYOUT INTERRUPT says: the credit
        // keeps what was not paid, and the mode never waits for medals that cannot come.
        if (!running && c.payoutRemaining() != 0 && (errorCleared_ || counter_ >= slot_timing::HopperStopped)) {
            c.requestPayoutStop();
            setStep(4);
            counter_ = 0;
            break;
        }
        if (running || c.payoutRemaining() != 0)
            break;
        if (!restToAttendant_ || c.paidCount() < c.hopperSize()) {
            request(SlotMode::AdvertiseWait);
        } else {
            title().recordAttendantPay(3, c.creditHundredths());
            request(SlotMode::AttendantPay);
        }
        setStep(0);
        break;
    }
    case 4:
        if (!(c.isHopperRunning() && counter_ < slot_timing::HopperStopped)) {
            setStep(5);
            counter_ = 0;
        }
        break;
    case 5:
        if (counter_ >= slot_timing::PayoutEnd)
            request(SlotMode::AdvertiseWait);
        break;
    default:
        break;
    }
    ++counter_;
    finishFrame();
}

// ---- Hand pay -------------------------------------------------------------------------------

bool SlotModeAttendantPay::load()
{
    setOperationMode(false);
    stopAutoPlay();
    lampsOff();
    betTexts();
    inhibitSelectors();
    cab().requestPayoutStop();
    return true;
}

void SlotModeAttendantPay::onStart() { showSettlingScreen(2); }

void SlotModeAttendantPay::update()
{
    inhibitSelectors();
    const std::uint8_t cause = cab().handPayCause();
    if (cause == 0) {
        request(SlotMode::AdvertiseWait);
        finishFrame();
        return;
    }
    const char* cue = cause == 4 ? "ERROR" : "SE_ATTENDANT_JINGLE";
    if (!cab().isCuePlayingByName(cue))
        cab().playCueByName(cue);
    if (step() == 1) {
        lampsOff();
        setStep(2);
    } else if (step() == 2 && (hit(slot_input::ResetKey) || hit(slot_input::Service))) {
        title().completeAttendantPay();
        request(SlotMode::AdvertiseWait);
        setStep(3);
    }
    finishFrame();
}

} // namespace app
