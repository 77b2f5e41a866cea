// Deca poker's double-up: the offer (collect, DOUBLE UP, HALF DOUBLE), the pick of one of four cards, the reveal against the dealer's.
#include <cstdint>

#include "decapoker/DecaModeIds_c.h"
#include "decapoker/DecaPokerModes.h"
#include "decapoker/DecaPokerTitle.h"

namespace app {

namespace {

using namespace deca_ids;
namespace in = slot_input;
// Input numbers tested with hit(). The four card zones are consecutive from kFirstCardZone, so
// card k is zone 182 + k - 1, and card 4 is zone 185.
constexpr std::int32_t kSoftDouble = 33, kSoftHalf = 34, kSoftCollect = 35, kFirstCardZone = 182;
// The collect's count-up: 50 steps, one every 3 frames (30 a second).
constexpr std::uint32_t kCountSteps = 50, kCountInterval = 3;
// Frames of the reveal: the result shown, then settled (WIN 15, PUSH 20; a LOSE shows at 5 and
// closes at 75).
constexpr std::uint32_t kWinSettle = 15, kPushSettle = 20, kLoseShown = 5, kLoseOthers = 15, kLoseClose = 75;
// Frames the pick waits, with lamps off and no input read, before the four cards can be chosen.
constexpr std::uint32_t kPickShown = 4;

// The step grows with the amount, so that large and small collects take about the same time: a
// target of 1000 counts by 20, and 50 steps at 3 frames each take 150 frames.
void startCount(ControlCountUp& count, std::uint32_t target)
{
    count.start(target);
    count.setStep(target / kCountSteps);
    count.setInterval(kCountInterval);
}

} // namespace

// ---- The offer ------------------------------------------------------------------------------

bool DecaModeDupSelect::load()
{
    setOperationMode(false);
    DecaPokerTitle& t = deca();
    // A stake of 1 cannot be halved, so HALF DOUBLE needs at least 2.
    half_ = t.dupStake() >= 2;
    first_ = t.dupTries() == 0;
    lampsOff();
    const char* const texts[5] = {"DOUBLE UP         ", "HALF DOUBLE       ", "        ", "        ", "COLLECT "};
    for (std::uint32_t d = 0; d < 5; ++d)
        cab().setButtonText(d, texts[d]);
    // The steps of this mode: 2 is the first offer, 3 opens the panel, 4 is a later offer, 5
    // counts up the collect, 6 is the big win show and 7 closes the panel.
    step_.init(first_ ? 2 : 4, 8);
    // A stake above the try limit is not offered again: all of it is collected.
    if (t.dupStake() > cab().doubleUpTryLimit()) {
        startCount(count_, t.dupStake() + t.dupBanked());
        step_.init(5, 8);
    }
    return true;
}

void DecaModeDupSelect::onStart()
{
    title().showMessage(kDupOffer);
    cab().clearBottomExtraDisplays();
    cab().setSoftButtonsShown(true);
    cab().setSoftButtonEnabled(8, true);
    cab().setSoftButtonEnabled(9, half_);
    cab().setSoftButtonEnabled(10, true);
    // A first offer keeps the normal music, which step 3 stops when the player doubles. Later
    // offers start the double-up music only if it is not already playing.
    if (!first_ && !deca().isSoundPlaying(kBgmDoubleUp))
        deca().playSound(kBgmDoubleUp);
    // The first offer shows the judged game (again, after a power cut); the panel opens with the stage.
    if (first_)
        deca().showFirstDoubleUpOffer();
    else
        deca().showLaterDoubleUpOffer();
}

// Called on each frame of steps 2, 4 and 5. The second button's lamp follows half_, just like its
// soft button and its input.
void DecaModeDupSelect::offerLamps()
{
    lampsOff();
    for (const std::int32_t l : {in::LampStart, in::Select1, in::LampPayout, in::Select5})
        cab().setLamp(l, 1);
    cab().setLamp(in::Select2, half_ ? 1 : 0);
}

void DecaModeDupSelect::startCollect()
{
    DecaPokerTitle& t = deca();
    startCount(count_, t.dupStake() + t.dupBanked());
    setStep(5);
}

void DecaModeDupSelect::update()
{
    // Once a step change or a mode request is pending, input is ignored and the frame is only
    // finished. Without this a second press could start another try or collect on top of the
    // first.
    if (step_.requested() >= 0 || lastRequest() != SlotMode::Count) {
        finishFrame();
        return;
    }
    DecaPokerTitle& t = deca();
    switch (step()) {
    case 2:
    case 4: {
        offerLamps();
        if (step() == 4 && frames() == 0) {
            cab().setSoftButtonsShown(true);
            cab().setSoftButtonEnabled(8, true);
            cab().setSoftButtonEnabled(9, half_);
            cab().setSoftButtonEnabled(10, true);
            t.showDoubleUpChoiceLit();
        }
        // Auto play collects the first offer by itself; it has no such effect on a later one.
        const bool touchCollect = hit(kSoftCollect) || (step() == 2 && isAutoPlay());
        const bool start = hit(in::Start);
        const bool doubleUp = hit(in::Select1) || hit(kSoftDouble);
        const bool half = half_ && (hit(in::Select2) || hit(kSoftHalf));
        const bool collect = start || touchCollect || hit(in::Payout) || hit(in::Select5);
        // Doubling is tested before collecting, and DOUBLE UP wins over HALF DOUBLE when both are
        // hit in one frame.
        if (doubleUp || half) {
            halfChosen_ = !doubleUp;
            t.highlightDoubleUpChoice(halfChosen_);
            cab().playSoftButtonEffect(doubleUp ? 8 : 9);
            for (const std::uint32_t b : {8u, 9u, 10u})
                cab().setSoftButtonEnabled(b, false);
            // On the first offer the panel is not open yet, so the try starts from step 3 once the
            // panel has settled. On a later offer it starts at once.
            if (step() == 2) {
                setStep(3);
            } else {
                t.startDoubleUpTry(halfChosen_);
                request(SlotMode::DupPlayerSelect);
            }
        } else if (collect) {
            cab().playCueByName("SE_100YEN_COUNT_END");
            // At the first offer nothing has been doubled, so there is no amount to count up and
            // the mode goes straight to the result. A later collect counts up through steps 5 to
            // 7.
            if (step() == 2) {
                // Collected by START at once: the next game starts as if START were pressed again.
                if (start && !touchCollect)
                    setStartRequest(true);
                t.closeDoubleUpPanel();
                request(SlotMode::GameResult);
            } else {
                startCollect();
            }
        }
        break;
    }
    case 3:
        lampsOff();
        if (frames() == 0) {
            t.playSound(kDoubleStage);
            deca().stopSound(kBgmNormal);
            t.openDoubleUpPanel(true);
        }
        // The try starts only when the panel has settled. The request made with it trips the guard
        // at the top, so it cannot start twice.
        if (t.isDoubleUpPanelSettled()) {
            t.startDoubleUpTry(halfChosen_);
            request(SlotMode::DupPlayerSelect);
        }
        break;
    case 5:
        offerLamps();
        if (frames() == 0) {
            for (const std::uint32_t b : {8u, 9u, 10u})
                cab().setSoftButtonEnabled(b, false);
            deca().stopSound(kBgmDoubleUp);
            t.playSound(kCountUp);
        }
        // START jumps to the end of the count; the check below then sees the target reached.
        if (hit(in::Start))
            count_.finish();
        else
            count_.update();
        cab().showBottomValue(3, count_.shown());
        if (count_.shown() >= count_.target()) {
            t.stopSound(kCountUp);
            t.playSound(kCountUpEnd);
            // The total decides here, not the stake alone. With a limit of 1000, a stake of 400
            // and 700 banked give 1100 and bring the big win show.
            if (count_.target() > cab().doubleUpTryLimit()) {
                cab().startBigWinShow(count_.target());
                setStep(6);
            } else {
                setStep(7);
            }
        }
        break;
    case 6:
        // A press ends the show early; otherwise the display wait ends it. Step 7 follows once the
        // wait is reported over.
        if (hit(in::Start) || hit(in::Select1) || hit(in::Select2))
            cab().endBigWinShow();
        if (isDisplayWaitOver(cab().bigWinState(), frames(), slot_timing::BigWinShow)) {
            cab().endBigWinShow();
            setStep(7);
        }
        break;
    case 7:
        lampsOff();
        if (frames() == 0) {
            lockSoftButtons();
            t.closeDoubleUpPanel();
        }
        // The result mode is requested only after the panel has finished closing.
        if (t.isDoubleUpPanelSettled())
            request(SlotMode::GameResult);
        break;
    default:
        break;
    }
    finishFrame();
}

// ---- The pick -------------------------------------------------------------------------------

bool DecaModeDupPlayerSelect::load()
{
    setOperationMode(false);
    lampsOff();
    cab().setButtonText(0, "        ");
    for (std::uint32_t d = 1; d < 5; ++d)
        cab().setButtonText(d, "SELECT  ");
    return true;
}

void DecaModeDupPlayerSelect::onStart()
{
    title().showMessage(kSelectCard);
    deca().resumeDoubleUpPanel();
    deca().showDoubleUpDeal();
    cab().setSoftButtonsShown(true);
    // The offer's buttons stay visible but dead while a card is being picked.
    for (const std::uint32_t b : {8u, 9u, 10u})
        cab().setSoftButtonEnabled(b, false);
    // If the double-up music is not running when this mode starts, the normal music is stopped and
    // it takes over.
    if (!deca().isSoundPlaying(kBgmDoubleUp)) {
        deca().stopSound(kBgmNormal);
        deca().playSound(kBgmDoubleUp);
    }
}

void DecaModeDupPlayerSelect::update()
{
    if (step_.requested() >= 0 || lastRequest() != SlotMode::Count) {
        finishFrame();
        return;
    }
    if (step() == 1) {
        lampsOff();
        if (frames() >= kPickShown) {
            deca().showDoubleUpChoices();
            // Relies on the inputs Select2 to Select5 being consecutive, as the pick below does
            // too.
            for (std::int32_t l = in::Select2; l <= in::Select5; ++l)
                cab().setLamp(l, 1);
            setStep(2);
        }
    } else if (step() == 2) {
        // Card k answers to its touch zone or to button Select1 + k: card 3 is zone 184 or
        // Select4. The first button has no card. If several are hit in one frame, the lowest k is
        // taken.
        for (std::uint32_t k = 1; k <= 4; ++k)
            if (hit(kFirstCardZone + std::int32_t(k) - 1) || hit(in::Select1 + std::int32_t(k))) {
                lampsOff();
                // If the title refuses the card, no mode is requested and step 2 reads the inputs
                // again on the next frame.
                if (deca().chooseDoubleUpCard(k))
                    request(SlotMode::DupStopSpin);
                break;
            }
    }
    finishFrame();
}

// ---- The reveal -----------------------------------------------------------------------------

bool DecaModeDupGamePlaying::load()
{
    setOperationMode(false);
    lampsOff();
    cab().setButtonText(0, "        ");
    for (std::uint32_t d = 1; d < 5; ++d)
        cab().setButtonText(d, "SELECT  ");
    return true;
}

void DecaModeDupGamePlaying::onStart()
{
    if (!deca().isSoundPlaying(kBgmDoubleUp))
        deca().playSound(kBgmDoubleUp);
    title().showMessage(kGoodLuck);
    deca().resumeDoubleUpPanel();
}

void DecaModeDupGamePlaying::update()
{
    if (step_.requested() >= 0 || lastRequest() != SlotMode::Count) {
        finishFrame();
        return;
    }
    DecaPokerTitle& t = deca();
    switch (step()) {
    case 1:
        lampsOff();
        setStep(2);
        break;
    case 2: {
        const std::uint32_t judge = t.judgeDoubleUp();
        t.revealDoubleUpPick();
        t.showDoubleUpResult(judge);
        // Judge 2 is a win, 1 a push, and any other value a loss. This step runs once, so the
        // result is judged and shown a single time.
        setStep(judge == 2 ? 3 : judge == 1 ? 4 : 5);
        break;
    }
    case 3:
        if (frames() == 0) {
            title().showMessage(kWinner);
            t.playSound(kDoubleWin);
        } else if (frames() == 1) {
            t.revealDoubleUpOthers();
        }
        if (frames() >= kWinSettle) {
            // Settle before the request: the offer that follows reads the stake and the number of
            // tries as it loads, so it must find them updated.
            t.settleDoubleUpTry();
            request(SlotMode::DupSelect);
        }
        break;
    case 4:
        if (frames() == 0) {
            title().showMessage(kPush);
            t.playSound(kDoublePush);
        } else if (frames() == 1) {
            t.revealDoubleUpOthers();
        }
        if (frames() >= kPushSettle) {
            t.settleDoubleUpTry();
            request(SlotMode::DupSelect);
        }
        break;
    case 5:
        if (frames() == kLoseShown) {
            title().showMessage(kGameOver);
            t.playSound(kDoubleLose);
        } else if (frames() == kLoseOthers) {
            t.revealDoubleUpOthers();
        }
        if (frames() >= kLoseClose) {
            // After a loss only the banked credits remain, and they are counted up first. With
            // nothing banked the panel closes at once.
            if (t.dupBanked() > 0) {
                startCount(count_, t.dupBanked());
                setStep(6);
            } else {
                setStep(7);
            }
        }
        break;
    case 6:
        if (frames() == 0) {
            t.playSound(kCountUp);
            deca().stopSound(kBgmDoubleUp);
        }
        if (hit(in::Start))
            count_.finish();
        else
            count_.update();
        cab().showBottomValue(3, count_.shown());
        if (count_.shown() >= count_.target()) {
            t.stopSound(kCountUp);
            t.playSound(kCountUpEnd);
            setStep(7);
        }
        break;
    case 7:
        if (frames() == 0)
            t.closeDoubleUpPanel();
        if (t.isDoubleUpPanelSettled()) {
            // A lost try is settled last, after the banked amount has been counted and the panel
            // has closed.
            t.settleDoubleUpTry();
            request(SlotMode::GameResult);
        }
        break;
    default:
        break;
    }
    finishFrame();
}

} // namespace app
