// The slot flow's double-up: the choice (double up, half double, collect), the pick and the reveal.
#include "framework/screen/ControlCountUp.h"
#include "framework/screen/SlotSymbolWindow.h"
#include "framework/slot/SlotDisplayWait.h"
#include "framework/slot/SlotFlowMode.h"

namespace app {

namespace {

// The five button displays of the choice, and of the pick and the reveal (the game frame's pick
// faces and reel labels name the same keys: ORDER PICKKEYS).
constexpr const char* kChoiceTexts[5] = {"DOUBLE U", "HALF DOU", "        ", "        ", "COLLECT "};
constexpr const char* kPickTexts[5] = {"        ", "LEFT    ", "MIDDLE  ", "RIGHT   ", "        "};

// Logical game-frame buttons of the double-up: DOUBLE UP, HALF DOUBLE, COLLECT; and the ones
// the leaving switches off.
constexpr std::uint32_t kSoftDouble = 8, kSoftHalf = 9, kSoftCollect = 10;
constexpr std::uint32_t kLeaveDisabled[3] = {4, 6, 7};

// A cue of the title's row (kNoCue: none).
void playRowCue(SlotTitle& title, std::uint32_t cue)
{
    if (cue != kNoCue)
        title.playSound(cue);
}
void stopRowCue(SlotTitle& title, std::uint32_t cue)
{
    if (cue != kNoCue)
        title.stopSound(cue);
}

// Frame 5 of the leaving: the reels from the main slot.
constexpr std::uint32_t kLeaveReelsFrame = 5;
// Frame 10 of the entering: the reels from the double-up slot.
constexpr std::uint32_t kEnterReelsFrame = 10;
// The frame of a step at which the dealer's (and, revealing, the chosen) reel is asked to stop,
// and the one at which the second of the two other reels is.
constexpr std::uint32_t kStopRequestFrame = 10, kSecondOtherFrame = 15;

void setButtonTexts(SlotCabinet& cab, const char* const (&texts)[5])
{
    for (std::uint32_t d = 0; d < 5; ++d)
        cab.setButtonText(d, texts[d]);
}

void setChoiceButtons(SlotCabinet& cab, bool on, bool halfAllowed)
{
    cab.setSoftButtonEnabled(kSoftDouble, on);
    cab.setSoftButtonEnabled(kSoftHalf, on && halfAllowed);
    cab.setSoftButtonEnabled(kSoftCollect, on);
}

// The state a wait follows: the live state of slides that were running when they started,
// else the frame count (absent or not ready at the start).
DisplayState slideWait(SlotTitle& title, DisplayState latched)
{
    if (latched == DisplayState::Absent || latched == DisplayState::NotReady)
        return latched;
    return title.dupSlideState();
}

// A reel stop asked for now, and the wait it latches.
SlotDupWait requestStop(SlotTitle& title, std::uint32_t reel, std::uint32_t nominal)
{
    title.requestDupReelStop(reel);
    return SlotDupWait{title.dupReelState(reel), nominal};
}

bool isReelWaitOver(SlotTitle& title, std::uint32_t reel, const SlotDupWait& wait, std::uint32_t frames)
{
    const bool latchedLive = wait.latched == DisplayState::Running || wait.latched == DisplayState::Ended;
    return isDisplayWaitOver(latchedLive ? title.dupReelState(reel) : wait.latched, frames, wait.nominal);
}

// The dealer's reel and the reels that stop with it.
SlotDupWait stopDealerReels(SlotTitle& title, std::uint32_t nominal)
{
    const SlotDupLayout& reels = title.profile().dupLayout;
    const SlotDupWait wait = requestStop(title, reels.dealer, nominal);
    for (std::uint32_t i = 0; i < reels.fillerCount && i < 5; ++i)
        title.requestDupReelStop(reels.fillers[i]);
    return wait;
}

// Frame 0 of the leaving (select and stop-spin modes alike).
DisplayState startLeaving(SlotTitle& title)
{
    SlotCabinet& cab = title.cabinet();
    cab.setSoftButtonsShown(false);
    for (std::uint32_t b : kLeaveDisabled)
        cab.setSoftButtonEnabled(b, false);
    cab.setBottomButtonDisplayShown(false);
    title.driveDupScreen(SlotTitle::DupScreen::Leave);
    return title.dupSlideState();
}

// One frame of the leaving; true when it is over (the reels rebuilt and the slides ended).
// The double-up's meters and, on the bottom frame's WIN, the amount at stake.
void showStake(SlotTitle& title)
{
    title.showDupMeters();
    title.cabinet().showBottomValue(3, title.dupStake());
}

bool leave(SlotTitle& title, DisplayState& slides, std::uint32_t frames)
{
    if (frames == 0) {
        stopRowCue(title, title.profile().dupSelectMusic);
        slides = startLeaving(title);
    }
    if (frames == kLeaveReelsFrame)
        title.driveDupScreen(SlotTitle::DupScreen::LeaveReels);
    return frames >= kLeaveReelsFrame && isDisplayWaitOver(slideWait(title, slides), frames, slot_timing::DupLeave);
}

// One frame of a collected amount's count-up (START completes it), shown on the bottom frame's
// display 3; true on the frame it completes, after its end cue.
bool countUpFrame(SlotTitle& title, ControlCountUp& count, bool start, std::uint32_t frames)
{
    if (frames == 0) {
        playRowCue(title, title.profile().winTuneCue);
        playRowCue(title, title.profile().dupCountCue);
    }
    if (start)
        count.finish();
    else
        count.update();
    title.cabinet().showBottomValue(3, count.shown());
    if (!count.isFinished())
        return false;
    stopRowCue(title, title.profile().dupCountCue);
    stopRowCue(title, title.profile().winTuneCue);
    playRowCue(title, title.profile().dupCountEndCue);
    return true;
}

} // namespace

// ---- Select ---------------------------------------------------------------------------------

SlotModeDupSelect::SlotModeDupSelect(TitleOf<SlotTitle> t)
    : SlotFlowMode(std::move(t), 1, 9)
{
}

SlotModeDupSelect::~SlotModeDupSelect() = default;

bool SlotModeDupSelect::load()
{
    setOperationMode(false);
    lampsOff();
    halfAllowed_ = title().dupStake() >= 2;
    setButtonTexts(cab(), kChoiceTexts);
    presentFirst_ = true;
    firstChoice_ = title().dupTries() == 0;
    step_.init(firstChoice_ ? 2 : 4, 9);
    // A stake above the try limit is collected without a choice.
    if (title().dupStake() > cab().doubleUpTryLimit()) {
        startCollect();
        step_.init(5, 9);
    }
    return true;
}

void SlotModeDupSelect::startCollect()
{
    stopCue(row().dupSelectMusic);
    countUp_.start(title().dupStake() + title().dupBanked());
}

void SlotModeDupSelect::onStart()
{
    title().showMessage(row().msgChoice);
    cab().clearBottomExtraDisplays();
    cab().restartBlinkPhases();
    showStake(title());
    title().resetDupDealer();
    if (firstChoice_) {
        title().showDupView(SlotTitle::DupView::ChoiceMain);
        cab().setSoftButtonsShown(true);
        setChoiceButtons(cab(), true, halfAllowed_);
        presenting_ = true;
        return;
    }
    title().showDupView(SlotTitle::DupView::ChoiceStanding);
    title().playDupPickMarker(title().dupPick());
    // The last try, read again from the restored double-up slot.
    std::uint32_t comparison = 0, lineBonus = 0, amount = 0;
    title().dupOutcome(comparison, lineBonus, amount);
    if (lineBonus != 0) {
        title().showDupMeterWin(0);
        title().clearDupPayHighlights();
        title().playDupFlash();
    } else if (comparison == 2) {
        title().showDupMeterWin(0);
    }
}

void SlotModeDupSelect::choice()
{
    lampsOff();
    cab().setLamp(slot_input::LampStart, 1);
    cab().setLamp(1, 1);
    cab().setLamp(slot_input::LampPayout, 1);
    cab().setLamp(5, 1);
    if (halfAllowed_)
        cab().setLamp(2, 1);
    const bool first = step() == 2;
    if (first) {
        cab().clearBottomExtraDisplays();
        cab().showBottomValue(3, title().dupStake());
    } else if (frames() == 0) {
        cab().setSoftButtonsShown(true);
        setChoiceButtons(cab(), true, halfAllowed_);
        title().stopDupMeterWin();
        title().showDupMeterWin(2);
    }
    const bool softDouble = hit(slot_input::Soft33);
    const bool softHalf = halfAllowed_ && hit(slot_input::Soft34);
    const bool dup = hit(slot_input::Select1) || softDouble;
    const bool halfKey = halfAllowed_ && (hit(slot_input::Select2) || softHalf);
    // Auto play always collects.
    const bool autoCollect = isAutoPlay();
    if ((dup || halfKey) && !autoCollect) {
        half_ = halfKey && !dup;
        if (half_ ? softHalf : softDouble)
            cab().playSoftButtonEffect(half_ ? kSoftHalf : kSoftDouble);
        setChoiceButtons(cab(), false, halfAllowed_);
        title().clearDupPayHighlights();
        if (first) {
            presenting_ = false;
            title().clearWinDisplays();
            setStep(3);
        } else {
            title().startDoubleUpRound(half_);
            playCue(row().dupRetryCue);
            request(SlotMode::DupPlayerSelect);
            setStep(0);
        }
        return;
    }
    const bool softCollect = hit(slot_input::Soft35);
    const bool byStart = hit(slot_input::Start);
    if (!(autoCollect || softCollect || byStart || hit(slot_input::Select5) || hit(slot_input::Payout)))
        return;
    if (softCollect || (first && autoCollect))
        cab().playSoftButtonEffect(kSoftCollect);
    if (first)
        title().stopWinVoices();
    // A later COLLECT of a title with select music is heard as the music's end and the count-up.
    if (first || row().dupSelectMusic == kNoCue)
        playCue(row().dupCollectCue);
    title().clearDupPayHighlights();
    if (!first) {
        startCollect();
        setStep(5);
        return;
    }
    // COLLECT by START: the next bet reception starts the next game at once.
    if (byStart && !softCollect && !autoCollect)
        setStartRequest(true);
    presenting_ = false;
    title().clearWinDisplays();
    // The result mode shows the normal game frame: the double-up's button faces go with the choice.
    setChoiceButtons(cab(), false, halfAllowed_);
    cab().setSoftButtonsShown(false);
    request(SlotMode::GameResult);
    setStep(0);
}

void SlotModeDupSelect::countCollect()
{
    const std::uint32_t total = title().dupStake() + title().dupBanked();
    if (frames() == 0) {
        title().setDupMeter(3, total);
        title().stopDupMeterWin();
        setChoiceButtons(cab(), false, halfAllowed_);
    }
    if (!countUpFrame(title(), countUp_, hit(slot_input::Start), frames()))
        return;
    if (total > cab().doubleUpTryLimit()) {
        cab().startBigWinShow(total);
        bigWin_ = cab().bigWinState();
        setStep(6);
    } else {
        setStep(7);
    }
}

void SlotModeDupSelect::update()
{
    updateLockouts();
    if (presenting_) {
        title().dupChoicePresentation(presentFirst_);
        presentFirst_ = false;
    }
    switch (step()) {
    case 2:
    case 4:
        choice();
        break;
    case 3:
        lampsOff();
        if (frames() == 0) {
            stopCue(row().winTuneCue);
            playCue(row().dupEnterCue);
            title().driveDupScreen(SlotTitle::DupScreen::Enter);
            playCue(row().dupStageCue);
            slides_ = title().dupSlideState();
        }
        if (frames() == kEnterReelsFrame) {
            title().driveDupScreen(SlotTitle::DupScreen::EnterReels);
            playCue(row().dupSelectMusic);
        }
        if (frames() >= kEnterReelsFrame &&
            isDisplayWaitOver(slideWait(title(), slides_), frames(), slot_timing::DupEnter)) {
            cab().setSoftButtonsShown(true);
            setChoiceButtons(cab(), false, halfAllowed_);
            title().driveDupScreen(SlotTitle::DupScreen::EnterDone);
            // The first try starts under the stage's sounds; only a further one has its cue.
            title().startDoubleUpRound(half_);
            request(SlotMode::DupPlayerSelect);
            setStep(0);
        }
        break;
    case 5:
        countCollect();
        break;
    case 6: {
        // A show that was there and ready ends itself when asked; a missing one at its length,
        // or at once when asked.
        const bool live = bigWin_ == DisplayState::Running || bigWin_ == DisplayState::Ended;
        if (hit(slot_input::Start) || hit(slot_input::Select1) || hit(slot_input::Select2)) {
            cab().endBigWinShow();
            if (!live) {
                setStep(7);
                break;
            }
        }
        if (isDisplayWaitOver(live ? cab().bigWinState() : bigWin_, frames(), slot_timing::BigWinShow))
            setStep(7);
        break;
    }
    case 7:
        lampsOff();
        if (leave(title(), slides_, frames())) {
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
    setOperationMode(false);
    lampsOff();
    setButtonTexts(cab(), kPickTexts);
    // The tries choose one of the title's pick tunes (none: the music before it goes on).
    const SlotTitleProfile& p = row();
    music_ = p.dupPickMusicCount == 0 ? kNoCue : p.dupPickMusicFirst + title().dupTries() % p.dupPickMusicCount;
    return true;
}

void SlotModeDupPlayerSelect::onStart()
{
    title().showMessage(row().msgSelectReel);
    cab().clearBottomExtraDisplays();
    cab().restartBlinkPhases();
    cab().showPickSoftButtons();
    setChoiceButtons(cab(), false, true);
    showStake(title());
    title().showDupView(SlotTitle::DupView::PickStanding);
    // Also after a power failure: the reels spin again towards the stored try.
    title().spinDupReels();
}

void SlotModeDupPlayerSelect::update()
{
    updateLockouts();
    lampsOff();
    switch (step()) {
    case 1:
        playCue(music_);
        setStep(2);
        break;
    case 2: {
        if (frames() == kStopRequestFrame)
            dealerWait_ = stopDealerReels(title(), kStopRequestFrame + slot_timing::DupDealer);
        if (frames() >= kStopRequestFrame &&
            isReelWaitOver(title(), row().dupLayout.dealer, dealerWait_, frames())) {
            title().playDupDealer();
            setStep(3);
        }
        break;
    }
    case 3: {
        for (std::int32_t lamp = 2; lamp <= 4; ++lamp)
            cab().setLamp(lamp, row().pickLampMode);
        std::uint8_t pick = 0;
        if (hit(slot_input::Select2) || hit(slot_input::ZoneLeft))
            pick = 1;
        else if (hit(slot_input::Select3) || hit(slot_input::ZoneMiddle))
            pick = 2;
        else if (hit(slot_input::Select4) || hit(slot_input::ZoneRight))
            pick = 3;
        if (pick != 0) {
            title().setDupPick(pick);
            title().playDupPickMarker(pick);
            request(SlotMode::DupStopSpin);
            playCue(row().dupPickCue);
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

SlotModeDupStopSpin::SlotModeDupStopSpin(TitleOf<SlotTitle> t)
    : SlotFlowMode(std::move(t), 1, 9)
{
}

SlotModeDupStopSpin::~SlotModeDupStopSpin() = default;

bool SlotModeDupStopSpin::load()
{
    setOperationMode(false);
    lampsOff();
    setButtonTexts(cab(), kPickTexts);
    title().dupOutcome(comparison_, lineBonus_, amount_);
    return true;
}

void SlotModeDupStopSpin::onStart()
{
    // The picked reel, then the other two: LEFT's are MIDDLE and RIGHT, the others' LEFT first.
    // A pick outside 1..3 counts as LEFT, as the title's settle does.
    std::uint8_t pick = title().dupPick();
    if (pick < 1 || pick > 3)
        pick = 1;
    const SlotDupLayout& reels = row().dupLayout;
    chosen_ = reels.picks[pick - 1];
    std::uint32_t n = 0;
    for (std::uint32_t p = 0; p < 3; ++p)
        if (p != std::uint32_t(pick - 1))
            others_[n++] = reels.picks[p];

    title().showMessage(row().msgGoodLuck);
    cab().clearBottomExtraDisplays();
    cab().showPickSoftButtons();
    setChoiceButtons(cab(), false, true);
    title().showDupView(SlotTitle::DupView::PickStanding);
    showStake(title());
    title().playDupPickMarker(pick);
    title().showDupDealerLoop();

    // Reels that all stand were built at rest after a power failure: they spin again, and the
    // dealer's reel stops first as in the pick.
    bool allIdle = title().dupReelState(reels.dealer) == DisplayState::Ended;
    for (std::uint32_t p : reels.picks)
        allIdle = allIdle && title().dupReelState(p) == DisplayState::Ended;
    for (std::uint32_t i = 0; i < reels.fillerCount && i < 5; ++i)
        allIdle = allIdle && title().dupReelState(reels.fillers[i]) == DisplayState::Ended;
    if (allIdle) {
        title().spinDupReels();
        step_.init(2, 9);
    }
}

void SlotModeDupStopSpin::reveal()
{
    const SlotTitleProfile& p = row();
    for (std::uint32_t i = 0; i < p.dupPickMusicCount; ++i)
        title().stopSound(p.dupPickMusicFirst + i);
    if (lineBonus_ != 0 || comparison_ == 2) {
        title().showDupMeterWin(0);
        title().setDupMeter(0, amount_);
        playCue(p.dupWinCue);
    }
    if (lineBonus_ != 0)
        title().showMessage(p.msgBonusWin);
    else
        title().showMessage(comparison_ == 2 ? p.msgWinner : comparison_ == 1 ? p.msgPush : p.msgGameOver);
    if (lineBonus_ != 0) {
        title().highlightDupLineBonusRow();
        title().playDupFlash();
    }
    if (comparison_ == 1)
        playCue(p.dupPushCue);
    if (comparison_ == 0 && lineBonus_ == 0) {
        title().setDupMeter(0, 0);
        title().setDupMeter(2, 0);
        playCue(p.dupLoseCue);
    }
}

void SlotModeDupStopSpin::update()
{
    updateLockouts();
    lampsOff();
    switch (step()) {
    case 1:
        setStep(3);
        break;
    case 2:
        if (frames() == kStopRequestFrame)
            waits_[0] = stopDealerReels(title(), kStopRequestFrame + slot_timing::ReelSettle);
        if (frames() >= kStopRequestFrame &&
            isReelWaitOver(title(), row().dupLayout.dealer, waits_[0], frames()))
            setStep(3);
        break;
    case 3: {
        // The two other reels, 15 frames apart.
        const std::uint32_t nominal = kSecondOtherFrame + slot_timing::ReelSettle;
        if (frames() == 0)
            waits_[0] = requestStop(title(), others_[0], nominal);
        if (frames() == kSecondOtherFrame)
            waits_[1] = requestStop(title(), others_[1], nominal);
        if (frames() >= kSecondOtherFrame && isReelWaitOver(title(), others_[0], waits_[0], frames()) &&
            isReelWaitOver(title(), others_[1], waits_[1], frames()))
            setStep(4);
        break;
    }
    case 4:
        if (frames() == kStopRequestFrame)
            waits_[0] = requestStop(title(), chosen_, kStopRequestFrame + slot_timing::ReelSettle);
        if (frames() >= kStopRequestFrame && isReelWaitOver(title(), chosen_, waits_[0], frames())) {
            reveal();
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
                title().resetDupDealer();
                if (title().dupBanked() == 0) {
                    setStep(7);
                } else {
                    countUp_.start(title().dupBanked());
                    setStep(6);
                }
            }
        }
        break;
    case 6:
        if (countUpFrame(title(), countUp_, hit(slot_input::Start), frames()))
            setStep(7);
        break;
    case 7:
        if (leave(title(), slides_, frames())) {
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

void SlotTitle::spinDupReels()
{
    SlotReelWindow* reels = dupReelWindow();
    const SlotLogic* slot = dupReelSlot();
    // The reels leave from where the last try left them and land on this try's stops.
    if (reels && slot) {
        restorePreviousDoubleUpReels();
        reels->buildReels(*slot);
    }
    restoreDoubleUpReels();
    if (reels == nullptr || slot == nullptr)
        return;
    reels->stillSymbols();
    reels->startAllReels();
    reels->setReelStopSounds(profile().dupStopSounds);
}

void SlotTitle::requestDupReelStop(std::uint32_t reel)
{
    SlotReelWindow* reels = dupReelWindow();
    const SlotLogic* slot = dupReelSlot();
    if (reels && slot)
        reels->requestReelStop(*slot, std::int32_t(reel));
}

DisplayState SlotTitle::dupReelState(std::uint32_t reel)
{
    SlotReelWindow* reels = dupReelWindow();
    if (reels == nullptr)
        return DisplayState::Absent;
    if (reels->state() != GameObject::kStarted)
        return DisplayState::NotReady;
    return reels->isReelIdle(std::int32_t(reel)) ? DisplayState::Ended : DisplayState::Running;
}

} // namespace app
