// MosaicDePico's free spins: each spin decided when it starts, shown by the spin controller, counted into the total.
#include <algorithm>

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSettingVersion.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/SystemContext.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/SlotLogic.h"
#include "media/GameSound.h"
#include "mosaicdepico/ControlMSC_SlotSpin.h"
#include "mosaicdepico/GameLogicMSC.h"
#include "mosaicdepico/MscSounds.h"
#include "mosaicdepico/MosaicDePicoModes.h"
#include "mosaicdepico/MscOperations.h"
#include "mosaicdepico/ObjectMSC_Background.h"
#include "mosaicdepico/ObjectMSC_FreeSpinFrame.h"
#include "mosaicdepico/ObjectMSC_Message.h"
#include "mosaicdepico/ObjectMSC_Pico.h"
#include "mosaicdepico/ObjectMSC_ReelFrame.h"
#include "mosaicdepico/ObjectMSC_SlotSymbol.h"
#include "mosaicdepico/SlotDataMosaicDePico.h"

namespace app {

namespace {
// Runs the free spins as a chain of numbered steps, one steps() call a frame. Steps 1 to 4 present
// the maracas, announce the feature and count the first spins in. Steps 5 to 13 repeat for each
// spin: decide it, wait, turn the reels, count the win and add spins for new maracas. Step 14
// moves the total into the bottom win, step 15 waits for a big win show, and step 16 restores the
// main result and requests the next mode. The core holds the results; the mode's counters hold
// what the screen has reached, so the two differ until a count ends.
constexpr std::uint32_t kMsgGoodLuck = 7, kMsgBonusPays = 17, kBetText = 8, kBigMultiple = 10;
// The presentation covers frames 0 to 99, so a relink on frame 98 still falls inside it; at 100 it
// would not run.
constexpr std::uint32_t kPresentation = 100, kRelink = 98;
// The feature music's fade: 15 frames; ducked to 0.3 for maracas and to 0.1 under a big spin win.
constexpr std::uint32_t kFadeFrames = 15;
constexpr float kMaracasDuck = -0.7f, kBigWinDuck = -0.9f;

// SOUND VOLUME of the settings (the sound functions' own default without a backup).
std::uint32_t soundVolumeSetting()
{
    SystemContext* s = SystemContext::instance();
    BackupUserAppli* backup = s ? s->backup() : nullptr;
    // If the system, the backup or its settings are absent, the volume is 50.
    return backup && backup->settingVersion() ? backup->settingVersion()->getSoundVolume() : 50;
}
} // namespace

// TitleHeld is the first base in the class, so it is constructed before SlotFlowMode and
// heldTitle() can be passed on.
ModeMSC_FreeSpinFeature::ModeMSC_FreeSpinFeature()
    : SlotFlowMode(heldTitle(), 1, 17)
{
}

ModeMSC_FreeSpinFeature::~ModeMSC_FreeSpinFeature() = default;

bool ModeMSC_FreeSpinFeature::load()
{
    title().refreshObjects();
    setOperationMode(false);
    lampsOff();
    cab().setLamp(slot_input::LampStart, 1);
    cab().setBetButtonTexts(kBetText);
    auto b = MosaicDePicoSlotTitle::blocks();
    // Kept apart from the feature's win until step 16 stores the sum of both; without blocks it
    // counts as 0.
    mainWin_ = b ? le::get32(b->title.data() + msc_common::MainWin) : 0;
    newCount_ = 0;
    std::fill(newMaracas_, newMaracas_ + 9, 0);
    std::fill(linked_, linked_ + 9, 0);
    return true;
}

void ModeMSC_FreeSpinFeature::onStart()
{
    startSceneObjects();
    title().refreshObjects();
    lockSoftButtons();
    cab().setBottomButtonDisplayShown(false);
    cab().closeSettingFrame();
    GameLogicMSC* core = MosaicDePicoSlotTitle::core();
    auto b = MosaicDePicoSlotTitle::blocks();
    // spin_ gets no controller on this path, and update() runs no step without one.
    if (core == nullptr || !b)
        return;
    spin_.emplace(*core);
    core->setBet(b->common.getBet());
    ObjectAccessMSC& o = msc().objects();
    if (ObjectMSC_Background* back = o.getBackground())
        back->setLineBets(cab().betPerLine());
    // A stored count of 0 means a new feature, which starts at step 1; any other count resumes at
    // step 5.
    if (msc_ops::storedFreeSpins(b->title) == 0) {
        core->setFreeSpinsLeft(GameLogicMSC::kFirstFreeSpins);
        placeReels(*core);
        step_.init(1, 17);
    } else {
        // Resumed after a power failure: the core was recomputed to the stored count.
        title().playSound(msc_sound::FreeSpinBgm);
        // Both start from the core's sum so that step 7 finds the next spin's part alone: 120 here
        // and 150 after the spin give 30.
        featureTotal_ = winShown_ = core->freeSpinWin();
        spinsShown_ = core->freeSpinsLeft();
        if (spinsShown_ != 0)
            relinkCells(*core);
        // Step 3 is skipped on this path, so the background and window it would open are put up
        // here.
        if (ObjectMSC_Background* back = o.getBackground())
            back->showFreeSpinBackground();
        if (ObjectMSC_FreeSpinFrame* frame = o.getFreeSpinFrame())
            frame->showSpinWindow();
        // Read after the relink and before forLinked, which picks its cells from these flags.
        core->getLinkedFlags(linked_);
        placeReels(*core);
        forLinked([](ObjectAccessMSC& a, std::int32_t c) {
            if (ObjectMSC_ReelFrame* f = a.getReelFrame())
                f->loopCellRainbow(c);
            if (ObjectMSC_SlotSymbol* sym = a.getSlotSymbol())
                sym->setSlowStart(c);
        });
        step_.init(5, 17);
    }
    title().showMessage(kMsgGoodLuck);
}

// Works on countShown_, which step 5 sets to 0 before each spin's count and before the final one.
// A target of 0 is complete on the first call.
bool ModeMSC_FreeSpinFeature::countUp(std::uint32_t target)
{
    const SlotCountPace& pace = row().spinCount;
    const std::uint32_t limit = cab().doubleUpTryLimit();
    if (hit(slot_input::Start))
        countShown_ = target;
    else if (isCountFrame(pace, target, limit, frames()))
        countShown_ = std::min(target, countShown_ + countStep(pace, target, limit));
    return countShown_ >= target;
}

// Frame 0 takes the new maracas from the core, and step 12 leaves that frame out because step 7
// has already taken them.
void ModeMSC_FreeSpinFeature::maracasPresentation(GameLogicMSC& core, std::uint32_t n)
{
    if (n == 0) {
        newCount_ = std::uint32_t(core.markMaracas(newMaracas_));
        startFade(kMaracasDuck);
        title().playSound(msc_sound::FreeSpinJingle);
    } else if (n == kRelink) {
        // The core links the cells first, since placeReels puts the grid on whatever stops the
        // core then has.
        relinkCells(core);
        placeReels(core);
        msc().stopWinDisplays();
        msc().endSpinWinDisplay();
        if (ObjectMSC_Pico* pico = msc().objects().getPico())
            pico->showBalloon(2);
    }
    // Comes last so that on frame 0 newMaracas_ is already filled.
    presentMaracas(n);
}

void ModeMSC_FreeSpinFeature::steps(GameLogicMSC& core)
{
    // Read once: a setStep below takes effect on the next call, and the rest of this one still
    // works with the old frame.
    const std::uint32_t n = frames();
    switch (step()) {
    case 1:
        if (n + 1 >= 10)
            setStep(2);
        break;
    case 2:
        maracasPresentation(core, n);
        if (n + 1 >= kPresentation) {
            title().playSound(msc_sound::FreeSpinBgm);
            setStep(3);
        }
        break;
    case 3: {
        ObjectAccessMSC& o = msc().objects();
        if (n == 0) {
            spinsShown_ = winShown_ = 0;
            firstPresentation_ = true;
            startLamp_ = true;
            jump_ = 0;
            if (ObjectMSC_Background* back = o.getBackground())
                back->openFreeSpinBackground();
            if (ObjectMSC_FreeSpinFrame* frame = o.getFreeSpinFrame())
                frame->openSpinWindow();
        }
        if (ObjectMSC_Message* message = o.getMessage()) {
            // jump_ moves this timeline forward. START on frame 50 sets it to 79, so frame 51
            // reads as 130 and meets the closing test exactly; the step then ends on frame 61. The
            // skip needs a frame above 40, so the events at 10 and 30 have passed.
            if (n + jump_ == 10)
                message->showFreeSpinMessage();
            else if (n + jump_ == 130)
                message->closeFreeSpinMessage();
        }
        if (n + jump_ == 30)
            if (ObjectMSC_Pico* pico = o.getPico())
                pico->closeBalloonOfKind(2);
        // START after 40 frames skips the feature's announcement to its last frames.
        if (n > 40 && n + jump_ < 129 && hit(slot_input::Start))
            jump_ = 129 - n;
        // The core was given the same number in onStart; step 4 raises just the shown counter to
        // match it.
        if (n + jump_ >= 140) {
            spinsToAdd_ = GameLogicMSC::kFirstFreeSpins;
            setStep(4);
        }
        break;
    }
    case 4:
        // Five spins are added on frames 0 to 40 and the step ends on 60. Eight take frames 0 to
        // 70, and it ends on 80.
        if (n % 10 == 0) {
            ObjectAccessMSC& o = msc().objects();
            if (spinsToAdd_ != 0) {
                ++spinsShown_;
                --spinsToAdd_;
                title().playSound(msc_sound::FreeSpinCountUp);
                if (ObjectMSC_FreeSpinFrame* frame = o.getFreeSpinFrame())
                    frame->playPlusOne();
            } else if (n >= 60) {
                if (ObjectMSC_ReelFrame* f = o.getReelFrame())
                    for (std::int32_t c = 0; c < 9; ++c)
                        if (newMaracas_[c] != 0) {
                            // Must match the text presentMaracas put up, so the flag is cleared
                            // after this loop.
                            if (firstPresentation_)
                                f->hideCellFreeSpinText(c);
                            else
                                f->hideCellFreeSpinAddText(c);
                        }
                if (ObjectMSC_FreeSpinFrame* frame = o.getFreeSpinFrame())
                    frame->resetPlusOne();
                firstPresentation_ = false;
                setStep(5);
            }
        }
        break;
    case 5:
        if (ObjectMSC_Pico* pico = msc().objects().getPico())
            pico->playIdle();
        // Both count-ups, in steps 10 and 14, rely on this reset.
        countShown_ = anyShown_ = lineShown_ = 0;
        if (spinsShown_ != 0) {
            // Taken before the spin is played, so the reels turn with the cells linked before it.
            core.getLinkedFlags(linked_);
            if (auto b = MosaicDePicoSlotTitle::blocks())
                msc_ops::playFreeSpin(core, *b);
            setStep(6);
        } else {
            setStep(14);
        }
        break;
    case 6:
        startLamp_ = true;
        if (n + 1 >= 30 || hit(slot_input::Start)) {
            // Cannot go below 0, as step 5 comes here just with spins left.
            --spinsShown_;
            setStep(7);
        }
        break;
    case 7: {
        const SlotLogic& e = core.mainEngine();
        // Asked for with 1 and scaled by the bet in step 10, so the tests against 10 do not move
        // with the bet.
        spinUnits_ = e.totalLineWin(1) + e.totalScatterWin(1);
        // The core sums the feature's win as it spins; the mode counts each spin's part of it.
        spinWin_ = core.freeSpinWin() - featureTotal_;
        // Taken now but presented in step 12, after the win has been counted.
        newCount_ = std::uint32_t(core.markMaracas(newMaracas_));
        forLinked([](ObjectAccessMSC& a, std::int32_t c) {
            if (ObjectMSC_SlotSymbol* sym = a.getSlotSymbol())
                sym->setSlowStart(c);
        });
        spin_->startFreeSpin(linked_);
        startLamp_ = true;
        setStep(8);
        break;
    }
    case 8:
        if (n == 8)
            forLinked([](ObjectAccessMSC& a, std::int32_t c) {
                if (ObjectMSC_ReelFrame* f = a.getReelFrame())
                    f->endCellFreeSpinBase(c);
            });
        // Stops before update(), so the same frame's update already works with the stop.
        if (startLamp_ && hit(slot_input::Start))
            spin_->stopAll();
        spin_->update();
        if (spin_->isFinished()) {
            msc().stopWinDisplays();
            setStep(9);
        }
        break;
    case 9:
        if (n == 15) {
            if (spinWin_ == 0) {
                // Without a win the count is passed over: new maracas are presented next,
                // otherwise the next spin is due.
                setStep(newCount_ != 0 ? 12 : 5);
                break;
            }
            title().playSound(spinUnits_ < 10 ? msc_sound::Win01 : msc_sound::Win03);
            if (spinUnits_ >= 10)
                startFade(kBigWinDuck);
            title().animateWinningCells();
        }
        // A win of 9 units waits 30 frames; one of 10 waits 90, with the louder music ducked
        // meanwhile.
        if (spinWin_ != 0 && n >= (spinUnits_ < 10 ? 30u : 90u))
            setStep(10);
        break;
    case 10: {
        if (n == 0) {
            // The same test as for the duck in step 9, so each duck is followed by its recovery.
            if (spinUnits_ >= 10)
                startFade(-kBigWinDuck);
            title().playSound(msc_sound::FeatureCountUp);
        }
        const std::uint32_t before = winShown_;
        // countUp runs further down, so this adds the count reached on the previous frame; the
        // last frame sets the full total below.
        winShown_ = featureTotal_ + countShown_;
        // "BONUS PAYS" of the last spin is still up: it follows the meter, so both read the same.
        if (featureTotal_ != 0 && winShown_ != before)
            title().showMessage(kMsgBonusPays, winShown_);
        if (spinWin_ != 0) {
            const SlotLogic& e = core.mainEngine();
            const std::uint64_t bet = cab().betPerLine();
            anyShown_ = std::uint32_t(std::uint64_t(countShown_) * bet * e.totalScatterWin(1) / spinWin_);
            lineShown_ = std::uint32_t(std::uint64_t(countShown_) * bet * e.totalLineWin(1) / spinWin_);
        }
        if (countUp(spinWin_)) {
            // Moves on just when the count is complete: until then it is the base the meter adds
            // to, and step 7 subtracts it for the next spin.
            featureTotal_ = core.freeSpinWin();
            winShown_ = featureTotal_;
            title().stopSound(msc_sound::FeatureCountUp);
            title().playSound(msc_sound::FeatureCountUpEnd);
            title().showMessage(kMsgBonusPays, featureTotal_);
            setStep(11);
        }
        break;
    }
    case 11:
        if (n + 1 >= 45) {
            msc().stopWinDisplays();
            msc().endSpinWinDisplay();
            setStep(newCount_ != 0 ? 12 : 5);
        }
        break;
    case 12:
        if (n == 0)
            startFade(kMaracasDuck); // the new maracas were taken in step 7
        // Passing 1 for frame 0 avoids a second markMaracas, so newCount_ keeps its value from
        // step 7 until step 13 reads it.
        maracasPresentation(core, n == 0 ? 1 : n);
        if (n + 1 >= kPresentation) {
            startFade(-kMaracasDuck);
            setStep(13);
        }
        break;
    case 13:
        if (n == 30)
            if (ObjectMSC_Pico* pico = msc().objects().getPico())
                pico->closeBalloonOfKind(2);
        // With 3 spins shown and 2 new maracas, step 4 counts up to 5 before the next spin.
        if (n >= 45) {
            spinsToAdd_ = newCount_;
            setStep(4);
        }
        break;
    case 14: {
        // At least 1, as it divides below. At bet 25 a total of 250 gives 10 and starts the
        // animation; 249 gives 9 and does not.
        const std::uint32_t bet = std::max<std::uint32_t>(cab().betPerLine(), 1);
        if (n == 0) {
            title().stopSound(msc_sound::FreeSpinBgm);
            title().playSound(msc_sound::CountUp);
            if (featureTotal_ / bet >= kBigMultiple)
                cab().setBottomPlayAnimation(true);
        }
        const std::uint32_t before = winShown_;
        const bool done = countUp(featureTotal_);
        // The total moves from the feature's meter, down to 0, into the bottom frame's win; "BONUS
        // PAYS" follows the meter, so both read the same.
        winShown_ = done ? 0 : featureTotal_ - std::min(countShown_, featureTotal_);
        // countUp has already run this frame, so meter and bottom win add up: of a total of 100
        // with 40 counted, 60 stays on the meter.
        cab().showBottomValue(3, mainWin_ + countShown_);
        if (featureTotal_ != 0 && winShown_ != before)
            title().showMessage(kMsgBonusPays, winShown_);
        if (done) {
            title().stopSound(msc_sound::CountUp);
            title().playSound(msc_sound::CountUpEnd);
            if (featureTotal_ / bet >= kBigMultiple)
                cab().setBottomPlayAnimation(false);
            const std::uint32_t total = mainWin_ + featureTotal_;
            if (total > cab().doubleUpTryLimit()) {
                // The state is read before the show is started; unless it is Running or Ended,
                // step 15 waits as for an absent display.
                const DisplayState before = cab().bigWinState();
                bigWin_ = before == DisplayState::Running || before == DisplayState::Ended;
                cab().startBigWinShow(total);
                setStep(15);
            } else {
                setStep(16);
            }
        }
        break;
    }
    case 15: {
        if (hit(slot_input::Start) || hit(slot_input::Select1) || hit(slot_input::Select2))
            cab().endBigWinShow();
        const DisplayState show = bigWin_ ? cab().bigWinState() : DisplayState::Absent;
        if (isDisplayWaitOver(show, n, slot_timing::BigWinShow))
            setStep(16);
        break;
    }
    case 16:
        // Limited to the first frame, so the win is stored and the next mode requested once.
        if (step_.requested() < 0 && n == 0) {
            title().playSound(msc_sound::FreeSpinEndJingle);
            ObjectAccessMSC& o = msc().objects();
            if (ObjectMSC_Background* back = o.getBackground())
                back->closeFreeSpinBackground();
            if (ObjectMSC_FreeSpinFrame* frame = o.getFreeSpinFrame())
                frame->closeSpinWindow();
            if (ObjectMSC_ReelFrame* f = o.getReelFrame())
                f->endAllRainbows();
            // Puts the core back before placeReels draws from it. The feature's win is safe from
            // this, being held in featureTotal_.
            restoreMainResult(core);
            placeReels(core);
            if (ObjectMSC_SlotSymbol* sym = o.getSlotSymbol())
                sym->clearSlowStarts();
            // The win and the next mode's row reach the backup in the same frame.
            cab().setGameWin(mainWin_ + featureTotal_);
            request(title().chooseAfterWinMode());
        }
        break;
    default:
        break;
    }
}

// Replaces a fade still under way. fadeMusic follows the steps in update(), so the first frame of
// the fade falls in the same update.
void ModeMSC_FreeSpinFeature::startFade(float target)
{
    fadeTarget_ = target;
    fadeFrame_ = 0;
    fadeLength_ = kFadeFrames;
}

void ModeMSC_FreeSpinFeature::fadeMusic()
{
    if (fadeFrame_ >= fadeLength_)
        return;
    // Counted up first, so the factor is asked for frames 1 to 15 and the last one reaches the
    // full length.
    ++fadeFrame_;
    const float f = msc_ops::musicFadeFactor(fadeTarget_, fadeFrame_, fadeLength_);
    // The half rounds to the nearest whole: volume 33 at 0.3 gives 9.9, then 10.4, stored as 10.
    // The clamp comes before the cast, which is undefined for values outside the byte's range.
    const float percent = float(soundVolumeSetting()) * f + 0.5f;
    app::setSoundVolume(msc_sound::FreeSpinBgm, std::uint8_t(std::clamp(percent, 0.0f, 100.0f)));
}

void ModeMSC_FreeSpinFeature::update()
{
    updateLockouts();
    lampsOff();
    if (startLamp_ && step() != 11 && step() != 15)
        cab().setLamp(slot_input::LampStart, 1);
    // Runs before the fade and the counters so that both show this frame's changes.
    if (GameLogicMSC* core = MosaicDePicoSlotTitle::core(); core != nullptr && spin_)
        steps(*core);
    fadeMusic();
    showCounters();
    finishFrame();
}

} // namespace app
