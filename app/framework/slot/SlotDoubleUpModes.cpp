// The slot flow's double-up: the choice (double up, half double, collect), the pick and the reveal.
#include "framework/slot/SlotDisplayWait.h"
#include "framework/slot/SlotFlowMode.h"

namespace app {

namespace {

// The count-up of a collected amount: step amount / 50 every 3 frames, so at most 150 frames.
constexpr std::uint32_t kCollectCount = 150;

// The five button displays of the choice, and of the pick and the reveal.
constexpr const char* kChoiceTexts[5] = {"DOUBLE U", "HALF DOU", "        ", "        ", "COLLECT "};
constexpr const char* kPickTexts[5] = {"        ", "LEFT    ", "MIDDLE  ", "RIGHT   ", "        "};

void setButtonTexts(SlotCabinet& cab, const char* const (&texts)[5])
{
    for (std::uint32_t d = 0; d < 5; ++d)
        cab.setButtonText(d, texts[d]);
}

// The state a wait follows: the live state of slides that were running when they started,
// else the frame count (absent or not ready at the start).
DisplayState slideWait(SlotTitle& title, DisplayState latched)
{
    if (latched == DisplayState::Absent || latched == DisplayState::NotReady)
        return latched;
    return title.dupSlideState();
}

// Frame 5 of the leaving: the reels from the main slot.
constexpr std::uint32_t kLeaveReelsFrame = 5;
// Frame 10 of the entering: the reels from the double-up slot.
constexpr std::uint32_t kEnterReelsFrame = 10;

// Frame 0 of the leaving (select and stop-spin modes alike).
DisplayState startLeaving(SlotTitle& title)
{
    title.driveDupScreen(SlotTitle::DupScreen::Leave);
    return title.dupSlideState();
}

} // namespace

// ---- Select ---------------------------------------------------------------------------------

bool SlotModeDupSelect::load()
{
    lampsOff();
    halfAllowed_ = title().dupStake() >= 2;
    setButtonTexts(cab(), kChoiceTexts);
    step_.init(title().dupTries() == 0 ? 2 : 4, 9);
    // A stake above the try limit is collected without a choice.
    if (title().dupStake() > cab().doubleUpTryLimit())
        step_.init(5, 9);
    return true;
}

void SlotModeDupSelect::onStart()
{
    title().showMessage(10);
    title().showDupMeters();
}

bool SlotModeDupSelect::collectPressed(bool withStart)
{
    return hit(slot_input::Select5) || hit(slot_input::Soft35) || hit(slot_input::Payout) ||
           (withStart && hit(slot_input::Start));
}

void SlotModeDupSelect::update()
{
    updateLockouts();
    const auto choiceLamps = [this] {
        lampsOff();
        cab().setLamp(slot_input::LampStart, 1);
        cab().setLamp(1, 1);
        cab().setLamp(slot_input::LampPayout, 1);
        cab().setLamp(5, 1);
        if (halfAllowed_)
            cab().setLamp(2, 1);
    };
    const std::uint32_t total = title().dupStake() + title().dupBanked();
    switch (step()) {
    case 2:
    case 4: {
        choiceLamps();
        const bool dup = hit(slot_input::Select1) || hit(slot_input::Soft33);
        const bool halfKey = halfAllowed_ && (hit(slot_input::Select2) || hit(slot_input::Soft34));
        // Auto play always collects.
        const bool autoCollect = isAutoPlay();
        if ((dup || halfKey) && !autoCollect) {
            half_ = halfKey && !dup;
            if (step() == 2) {
                setStep(3);
            } else {
                title().startDoubleUpRound(half_);
                request(SlotMode::DupPlayerSelect);
                setStep(0);
            }
        } else if (autoCollect || collectPressed(true)) {
            title().playSound(18);
            if (step() == 2) {
                // COLLECT by START: the next bet reception starts the next game at once.
                if (hit(slot_input::Start) && !autoCollect)
                    setStartRequest(true);
                request(SlotMode::GameResult);
                setStep(0);
            } else {
                setStep(5);
            }
        }
        break;
    }
    case 3:
        lampsOff();
        if (frames() == 0) {
            title().driveDupScreen(SlotTitle::DupScreen::Enter);
            title().playSound(36);
            slides_ = title().dupSlideState();
        }
        if (frames() == kEnterReelsFrame)
            title().driveDupScreen(SlotTitle::DupScreen::EnterReels);
        if (frames() >= kEnterReelsFrame &&
            isDisplayWaitOver(slideWait(title(), slides_), frames(), slot_timing::DupEnter)) {
            title().driveDupScreen(SlotTitle::DupScreen::EnterDone);
            title().startDoubleUpRound(half_);
            request(SlotMode::DupPlayerSelect);
            setStep(0);
        }
        break;
    case 5:
        if (frames() == 0)
            title().playSound(32);
        if (hit(slot_input::Start) || frames() >= kCollectCount) {
            title().stopSound(32);
            title().playSound(33);
            setStep(total > cab().doubleUpTryLimit() ? 6 : 7);
        }
        break;
    case 6:
        if (hit(slot_input::Start) || hit(slot_input::Select1) || hit(slot_input::Select2) ||
            isDisplayWaitOver(DisplayState::Absent, frames(), slot_timing::BigWinShow))
            setStep(7);
        break;
    case 7:
        lampsOff();
        if (frames() == 0)
            slides_ = startLeaving(title());
        if (frames() == kLeaveReelsFrame)
            title().driveDupScreen(SlotTitle::DupScreen::LeaveReels);
        if (frames() >= kLeaveReelsFrame &&
            isDisplayWaitOver(slideWait(title(), slides_), frames(), slot_timing::DupLeave)) {
            request(SlotMode::GameResult);
            setStep(0);
        }
        break;
    default:
        break;
    }
    finishFrame();
}

// ---- Player select --------------------------------------------------------------------------

bool SlotModeDupPlayerSelect::load()
{
    lampsOff();
    setButtonTexts(cab(), kPickTexts);
    return true;
}

void SlotModeDupPlayerSelect::onStart()
{
    title().showMessage(9);
    title().showDupMeters();
    title().restoreDoubleUpReels();
}

void SlotModeDupPlayerSelect::update()
{
    updateLockouts();
    lampsOff();
    switch (step()) {
    case 1:
        title().playSound(8 + title().dupTries() % 6);
        setStep(2);
        break;
    case 2:
        if (isDisplayWaitOver(DisplayState::Absent, frames(), 10 + slot_timing::DupDealer)) {
            title().playDupDealer();
            setStep(3);
        }
        break;
    case 3: {
        for (std::int32_t lamp = 2; lamp <= 4; ++lamp)
            cab().setLamp(lamp, 2);
        std::uint8_t pick = 0;
        if (hit(slot_input::Select2) || hit(slot_input::ZoneLeft))
            pick = 1;
        else if (hit(slot_input::Select3) || hit(slot_input::ZoneMiddle))
            pick = 2;
        else if (hit(slot_input::Select4) || hit(slot_input::ZoneRight))
            pick = 3;
        if (pick != 0) {
            title().setDupPick(pick);
            title().playSound(37);
            request(SlotMode::DupStopSpin);
            setStep(4);
        }
        break;
    }
    default:
        break;
    }
    finishFrame();
}

// ---- Stop spin (the reveal) -----------------------------------------------------------------

bool SlotModeDupStopSpin::load()
{
    lampsOff();
    setButtonTexts(cab(), kPickTexts);
    title().dupOutcome(comparison_, lineBonus_, amount_);
    return true;
}

void SlotModeDupStopSpin::onStart()
{
    title().showMessage(7);
    title().showDupMeters();
}

void SlotModeDupStopSpin::update()
{
    updateLockouts();
    lampsOff();
    switch (step()) {
    case 1:
        setStep(3);
        break;
    case 3:
        // The two other reels, 15 frames apart.
        if (isDisplayWaitOver(DisplayState::Absent, frames(), 15 + slot_timing::ReelSettle))
            setStep(4);
        break;
    case 4:
        if (isDisplayWaitOver(DisplayState::Absent, frames(), 10 + slot_timing::ReelSettle)) {
            for (std::uint32_t id = 8; id <= 13; ++id)
                title().stopSound(id);
            if (lineBonus_ != 0 || comparison_ == 2) {
                title().playSound(39);
                title().showMessage(lineBonus_ != 0 ? 14 : 12);
            } else if (comparison_ == 1) {
                title().playSound(41);
                title().showMessage(13);
            } else {
                title().playSound(40);
                title().showMessage(15);
            }
            setStep(5);
        }
        break;
    case 5:
        if (frames() >= slot_timing::RevealHold) {
            if (amount_ != 0) {
                // Settled with the request: the new stake and the select mode's row in one frame.
                title().settleDoubleUpRound();
                request(SlotMode::DupSelect);
                setStep(0);
            } else {
                setStep(title().dupBanked() == 0 ? 7 : 6);
            }
        }
        break;
    case 6:
        if (hit(slot_input::Start) || frames() >= kCollectCount)
            setStep(7);
        break;
    case 7:
        if (frames() == 0)
            slides_ = startLeaving(title());
        if (frames() == kLeaveReelsFrame)
            title().driveDupScreen(SlotTitle::DupScreen::LeaveReels);
        if (frames() >= kLeaveReelsFrame &&
            isDisplayWaitOver(slideWait(title(), slides_), frames(), slot_timing::DupLeave)) {
            title().settleDoubleUpRound();
            request(SlotMode::GameResult);
            setStep(0);
        }
        break;
    default:
        break;
    }
    finishFrame();
}

} // namespace app
