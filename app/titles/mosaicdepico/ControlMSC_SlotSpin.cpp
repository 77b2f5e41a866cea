// MosaicDePico's spin and pose-panel controllers: when each reel of a decided spin is shown stopped.
#include "mosaicdepico/ControlMSC_SlotSpin.h"

#include <algorithm>

#include "framework/ModeCabinet.h"
#include "framework/Random.h"
#include "framework/SlotLogic.h"
#include "media/GameSound.h"
#include "mosaicdepico/GameLogicMSC.h"
#include "mosaicdepico/MscSounds.h"
#include "mosaicdepico/ObjectMSC_HitList.h"
#include "mosaicdepico/ObjectMSC_Pico.h"
#include "mosaicdepico/ObjectMSC_ReelFrame.h"
#include "mosaicdepico/ObjectMSC_SlotSymbol.h"
#include "mosaicdepico/SlotDataMosaicDePico.h"

namespace app {

namespace {

constexpr std::uint32_t kReachInterval = 50, kReachEnd = 30, kAnnounceWait = 70, kTouchFramesPerCell = 80;
// A slow-started reel reaches full speed within about 100 frames; a reel that never does (not on screen)
// must not hold the free spin for ever.
constexpr std::uint32_t kLinkedSpinUpLimit = 300;

bool triggered(std::int32_t input)
{
    ModeCabinet* c = modeCabinet();
    return c && c->isInputTriggered(input);
}

// A pose cell as stored in the core, or -1 when it names no cell of the grid.
std::int32_t poseCell(std::uint32_t stored) { return stored < 9 ? std::int32_t(stored) : -1; }

std::int32_t spiralPlace(std::int32_t cell)
{
    for (std::int32_t z = 0; z < ControlMSC_SlotSpin::kCells; ++z)
        if (ControlMSC_SlotSpin::kSpiral[z] == cell)
            return z;
    return -1;
}

} // namespace

// ---- Spin -----------------------------------------------------------------------------------

ControlMSC_SlotSpin::ControlMSC_SlotSpin(GameLogicMSC& core) : core_(core), engine_(core.mainEngine())
{
    objects_.findObjects();
}

bool ControlMSC_SlotSpin::reelsShownStopped() const
{
    const ObjectMSC_SlotSymbol* symbols = objects_.getSlotSymbol();
    if (symbols == nullptr)
        return true;
    for (std::int32_t c = 0; c < kCells; ++c)
        if (!symbols->isReelStopped(c))
            return false;
    return true;
}

void ControlMSC_SlotSpin::startShownReels()
{
    if (ObjectMSC_SlotSymbol* symbols = objects_.getSlotSymbol()) {
        symbols->stopAllSymbolWins();
        symbols->startAllReels();
    }
    if (ObjectMSC_ReelFrame* frame = objects_.getReelFrame()) {
        frame->clearAllHighlights();
        frame->stopWinLines();
        frame->showSpinFrames();
    }
}

bool ControlMSC_SlotSpin::reelsIdle() const
{
    return std::all_of(reelStopped_, reelStopped_ + kCells, [](std::uint8_t s) { return s != 0; });
}

bool ControlMSC_SlotSpin::isMaracas(std::int32_t cell) const { return engine_.cellSymbol(cell) == mosaic::kMaracas; }

std::int32_t ControlMSC_SlotSpin::stoppedMaracas() const
{
    std::int32_t n = 0;
    for (std::int32_t c = 0; c < kCells; ++c)
        n += reelStopped_[c] && isMaracas(c);
    return n;
}

void ControlMSC_SlotSpin::stopReel(std::int32_t cell)
{
    if (cell < 0 || cell >= kCells)
        return;
    reelStopped_[cell] = 1;
    // The reel on screen brakes onto its stop; reels put down together by START land at once.
    if (ObjectMSC_SlotSymbol* symbols = objects_.getSlotSymbol()) {
        if (stopAll_)
            symbols->placeReelStopped(engine_, cell);
        else
            symbols->stopReel(engine_, cell);
    }
}

void ControlMSC_SlotSpin::stopNextInOrder()
{
    if (stopped_ >= kCells)
        return;
    const std::int32_t cell = order_[stopped_++];
    stopReel(cell);
    const std::uint32_t s = engine_.cellSymbol(cell);
    if (s == mosaic::kWild)
        playSound(msc_sound::WildStop);
    else if (s != mosaic::kMaracas && !(free_ && linked_[cell]))
        playSound(msc_sound::Stop);
    if (stopped_ == kCells)
        allStopped_ = true;
}

void ControlMSC_SlotSpin::chooseStopSound(const bool* putNow)
{
    // Of the reels put stopped together only one sounds: the first wild, else the last.
    std::int32_t wild = -1, last = -1;
    for (std::int32_t c = 0; c < kCells; ++c) {
        if (!putNow[c] || isMaracas(c))
            continue;
        if (wild < 0 && engine_.cellSymbol(c) == mosaic::kWild)
            wild = c;
        last = c;
    }
    if (wild >= 0)
        playSound(msc_sound::WildStop);
    else if (last >= 0)
        playSound(msc_sound::Stop);
}

void ControlMSC_SlotSpin::resetCellMarks()
{
    std::fill(handled_, handled_ + kCells, 0);
    std::fill(lit_, lit_ + kCells, 0);
    std::fill(anyCounts_, anyCounts_ + ObjectMSC_HitList::kGroups, 0);
    if (ObjectMSC_HitList* list = objects_.getHitList())
        list->clearList();
}

void ControlMSC_SlotSpin::startMainSpin()
{
    Random& random = core_.random();
    std::int32_t shuffled[kCells];
    for (std::int32_t i = 0; i < kCells; ++i)
        shuffled[i] = i;
    for (std::int32_t i = 0; i < kCells; ++i)
        std::swap(shuffled[i], shuffled[random.nextBelow(std::uint32_t(i + 1))]);
    const MscPose& pose = core_.getPose();
    poseValue_ = pose.value;
    const std::uint32_t v = pose.value;
    interval_ = 8;
    std::int32_t step = 5;
    ObjectMSC_Pico* pico = objects_.getPico();
    pico_ = PicoTimers{};
    if (v == 9 || v == 10 || v >= 14) {
        if (pico != nullptr) {
            pico->strikePoseSilently();
            pico->showBalloon(2);
        }
        playSound(msc_sound::PicoVoice);
        interval_ = 16;
    } else if (v >= 1 && v <= 8) {
        if (pico != nullptr)
            pico->announceSymbol(std::int32_t(v));
        playSound(msc_sound::SymbolInfo);
        step = 3;
    }
    const std::int32_t* order = v == 9 ? kSpiral : v >= 14 ? kReverseSpiral : shuffled;
    std::copy(order, order + kCells, order_);
    secondMaracas_ = core_.maracasOrdinalPosition(order_, kCells - 1, 2);
    std::fill(reelStopped_, reelStopped_ + kCells, 0);
    std::fill(linked_, linked_ + kCells, 0);
    stopped_ = seenStopped_ = seenMaracas_ = 0;
    resetCellMarks();
    poseActive_ = stopAll_ = allStopped_ = touchedNow_ = free_ = false;
    std::fill(zones_, zones_ + 3, -1);
    std::fill(touched_, touched_ + 3, 0);
    poseCells_ = 0;
    if (v >= 11 && v <= 13) {
        poseCells_ = v - 10;
        std::int32_t cells[3] = {-1, -1, -1};
        for (std::uint32_t i = 0; i < poseCells_; ++i) {
            cells[i] = poseCell(pose.cells[i]);
            zones_[i] = cells[i] >= 0 ? kFirstTouchZone + spiralPlace(cells[i]) : -1;
        }
        poseActive_ = true;
        pose_.startTouch(cells[0], cells[1], cells[2]);
        if (pico != nullptr) {
            pico->strikePoseSilently();
            pico->showBalloon(2);
        }
        playSound(msc_sound::PicoVoice);
        step = 2;
    } else if (v >= 14 && v <= 16) {
        for (std::int32_t i = 0; i < 2; ++i) {
            const std::int32_t c = poseCell(pose.cells[i]);
            zones_[i] = c >= 0 ? kFirstTouchZone + spiralPlace(c) : -1;
        }
        step = 1;
    }
    step_ = step;
    nextStep_ = -1;
    frames_ = 0;
    startShownReels();
}

void ControlMSC_SlotSpin::startFreeSpin(const std::uint8_t* linked)
{
    std::int32_t n = 0;
    for (std::int32_t pass = 0; pass < 2; ++pass)
        for (const std::int32_t c : kSpiral)
            if ((linked[c] == 1) == (pass == 1))
                order_[n++] = c;
    unlinked_ = 0;
    for (std::int32_t c = 0; c < kCells; ++c) {
        linked_[c] = linked[c] == 1 ? 1 : 0;
        unlinked_ += linked_[c] == 0;
    }
    free_ = true;
    interval_ = 16;
    std::fill(reelStopped_, reelStopped_ + kCells, 0);
    stopped_ = seenStopped_ = seenMaracas_ = 0;
    resetCellMarks();
    poseActive_ = stopAll_ = allStopped_ = touchedNow_ = false;
    secondMaracas_ = 0;
    poseCells_ = 0;
    step_ = 7;
    nextStep_ = -1;
    frames_ = 0;
    startShownReels();
}

void ControlMSC_SlotSpin::stopAll()
{
    if (stopped_ >= kCells || step_ == 3)
        return;
    stopAll_ = true;
    bool putNow[kCells] = {};
    if (step_ == 7 && stopped_ < unlinked_) {
        while (stopped_ < unlinked_) {
            putNow[order_[stopped_]] = true;
            stopReel(order_[stopped_++]);
        }
        chooseStopSound(putNow);
        return;
    }
    if (step_ == 6) {
        stopSound(msc_sound::ReachSpin);
        pico_.maracas = 0;
        pico_.strike = 1;
        const bool pays = engine_.totalLineWin(1) + engine_.totalScatterWin(1) != 0;
        (core_.isFeatureTriggered() ? pico_.hold : pays ? pico_.release : pico_.reaction) = 20;
    }
    if (step_ == 7 && stoppedMaracas() > 0)
        pico_.hold = 20;
    while (stopped_ < kCells) {
        putNow[order_[stopped_]] = true;
        stopReel(order_[stopped_++]);
    }
    chooseStopSound(putNow);
    allStopped_ = true;
}

void ControlMSC_SlotSpin::touchPose()
{
    if (frames_ >= kTouchFramesPerCell * poseCells_) {
        pose_.finish();
        poseActive_ = false;
        setStep(free_ ? 7 : stoppedMaracas() >= 2 ? 6 : 5);
        return;
    }
    bool untouched = false;
    for (std::uint32_t i = 0; i < poseCells_; ++i) {
        if (zones_[i] < 0 || touched_[i]) {
            continue;
        }
        if (!triggered(zones_[i])) {
            untouched = true;
            continue;
        }
        touched_[i] = 1;
        touchedNow_ = true;
        const std::int32_t cell = kSpiral[zones_[i] - kFirstTouchZone];
        pose_.markTouched(std::int32_t(i), isMaracas(cell));
        if (!reelStopped_[cell]) {
            // The touched cell takes the next place of the order and stops at once.
            std::int32_t* at = std::find(order_ + stopped_, order_ + kCells, cell);
            if (at != order_ + kCells)
                std::swap(*at, order_[stopped_]);
            bool putNow[kCells] = {};
            putNow[cell] = true;
            stopReel(cell);
            ++stopped_;
            chooseStopSound(putNow);
            lightTouchedCell(cell);
        }
    }
    if (stopped_ >= kCells) {
        allStopped_ = true;
        setStep(0);
        return;
    }
    if (untouched || !pose_.isOver())
        return;
    setStep(free_ ? 7 : stoppedMaracas() >= 2 ? 6 : 5);
}

void ControlMSC_SlotSpin::lightTouchedCell(std::int32_t cell)
{
    handled_[cell] = 1;
    if (ObjectMSC_ReelFrame* frame = objects_.getReelFrame())
        frame->playCellStop(cell);
    if (isMaracas(cell))
        lightMaracas(cell);
}

void ControlMSC_SlotSpin::lightMaracas(std::int32_t cell)
{
    if (lit_[cell])
        return;
    lit_[cell] = 1;
    if (ObjectMSC_SlotSymbol* symbols = objects_.getSlotSymbol())
        symbols->playSymbolWin(cell);
    if (ObjectMSC_ReelFrame* frame = objects_.getReelFrame()) {
        frame->loopCellScatter(cell);
        frame->loopCellMaracas(cell);
    }
}

void ControlMSC_SlotSpin::stopEffects()
{
    ObjectMSC_ReelFrame* frame = objects_.getReelFrame();
    const std::uint32_t maracas = std::uint32_t(stoppedMaracas());
    if (stopped_ != seenStopped_ && stopped_ > 0 && !touchedNow_ && frame != nullptr) {
        if (stopAll_) {
            for (std::int32_t c = 0; c < kCells; ++c)
                if (reelStopped_[c] && !handled_[c]) {
                    frame->playCellStop(c);
                    handled_[c] = 1;
                }
        } else {
            const std::int32_t cell = order_[std::min<std::uint32_t>(stopped_, kCells) - 1];
            // In the reach the next cell to stop is announced as this one lands.
            if (step_ == 6 && maracas >= 2) {
                if (stopped_ < kCells)
                    frame->playCellAnticipation(order_[stopped_]);
                frame->playCellStopEffect(cell);
            } else {
                frame->playCellStop(cell);
            }
            handled_[cell] = 1;
        }
    }
    if (maracas != seenMaracas_) {
        if (maracas == 1) {
            playSound(free_ ? msc_sound::MaracasStop3 : msc_sound::MaracasStop);
        } else if (maracas == 2) {
            playSound(free_ ? msc_sound::MaracasStop3 : msc_sound::MaracasStop2);
            if (!free_ && stopped_ < kCells && !stopAll_) {
                if (ObjectMSC_Pico* pico = objects_.getPico()) {
                    pico->closeBalloon();
                    pico->showBalloon(1);
                }
                stopSound(msc_sound::SpinBgm);
                playSound(msc_sound::ReachSpin);
            }
        } else if (maracas >= 3) {
            if (ObjectMSC_Pico* pico = objects_.getPico())
                pico->closeBalloon();
            playSound(msc_sound::MaracasStop3);
        }
        // The main game lights its maracas from the second on (both at once), the free spins each as it lands.
        const std::uint32_t from = free_ ? 1 : 2;
        for (std::int32_t c = 0; c < kCells; ++c)
            if (reelStopped_[c] && isMaracas(c) && maracas >= from)
                lightMaracas(c);
        seenMaracas_ = maracas;
    }
    countAnyGroups();
    seenStopped_ = stopped_;
    touchedNow_ = false;
}

void ControlMSC_SlotSpin::countAnyGroups()
{
    std::uint32_t counts[ObjectMSC_HitList::kGroups] = {};
    for (std::int32_t c = 0; c < kCells; ++c) {
        if (!reelStopped_[c])
            continue;
        const std::uint32_t s = engine_.cellSymbol(c);
        if (s == mosaic::kWild) {
            for (std::uint32_t& n : counts)
                ++n;
        } else if (const std::int32_t g = ObjectMSC_HitList::groupOfSymbol(std::int32_t(s)); g >= 0) {
            ++counts[g];
        }
    }
    ObjectMSC_HitList* list = objects_.getHitList();
    for (std::uint32_t g = 0; g < ObjectMSC_HitList::kGroups; ++g) {
        // The two high groups pay from three cells, the others from four.
        const std::uint32_t least = g < 2 ? 3 : 4;
        if (counts[g] >= least && counts[g] != anyCounts_[g] && list != nullptr)
            list->countUpRow(g, counts[g]);
        anyCounts_[g] = counts[g];
    }
}

void ControlMSC_SlotSpin::runPicoTimers()
{
    ObjectMSC_Pico* pico = objects_.getPico();
    const auto fires = [](std::uint32_t& t) { return t != 0 && --t == 0; };
    const bool maracas = fires(pico_.maracas), strike = fires(pico_.strike), hold = fires(pico_.hold);
    const bool reaction = fires(pico_.reaction), release = fires(pico_.release);
    if (pico == nullptr)
        return;
    if (maracas)
        pico->playMaracas(poseActive_);
    if (strike)
        pico->strikePose();
    if (hold)
        pico->releasePoseAndHold();
    if (reaction)
        pico->playReaction();
    if (release)
        pico->releasePose();
}

void ControlMSC_SlotSpin::update()
{
    const std::uint32_t n = frames_;
    switch (step_) {
    case 0:
        if (n == 0)
            stopSound(msc_sound::ReachSpin);
        if (reelsIdle())
            stopped_ = std::max<std::uint32_t>(stopped_, kCells);
        break;
    case 1:
        if (!reelStopped_[4] && n + 1 >= interval_)
            stopNextInOrder(); // the reverse spiral starts at the centre
        if (reelStopped_[4]) {
            poseActive_ = true;
            poseCells_ = 2;
            pose_.startPose(std::int32_t(poseValue_) - 14, poseCell(core_.getPose().cells[0]),
                            poseCell(core_.getPose().cells[1]));
            setStep(2);
        }
        break;
    case 2:
        if (pose_.done())
            setStep(4);
        break;
    case 3:
        if (n + 1 >= kAnnounceWait)
            setStep(5);
        break;
    case 4:
        touchPose();
        break;
    case 5:
        if (stopped_ < kCells && (n + 1) % interval_ == 0) {
            stopNextInOrder();
            if (secondMaracas_ != 0 && std::int32_t(stopped_) == secondMaracas_) {
                interval_ = kReachInterval;
                pico_.maracas = 20;
                setStep(6);
            }
        }
        if (stopped_ >= kCells && nextStep_ < 0)
            setStep(0);
        break;
    case 6:
        if (stopped_ < kCells) {
            if ((n + 1) % kReachInterval == 0) {
                stopNextInOrder();
                frames_ = 0; // the 30 frames after the ninth count from its stop
                pico_.strike = 25;
                if (stopped_ < kCells)
                    pico_.maracas = 40;
                else if (core_.isFeatureTriggered())
                    pico_.hold = 40;
                else if (engine_.totalLineWin(1) + engine_.totalScatterWin(1) == 0)
                    pico_.reaction = 40;
            }
        } else if (n + 1 >= kReachEnd) {
            setStep(0);
        }
        break;
    case 7:
        if (stopped_ < unlinked_) {
            if ((n + 1) % interval_ == 0)
                stopNextInOrder();
        } else if (stopped_ < kCells) {
            // The linked cells land together once the first of them has spun up.
            ObjectMSC_SlotSymbol* symbols = objects_.getSlotSymbol();
            if (symbols != nullptr && !symbols->isReelAtFullSpeed(order_[stopped_]) && n < kLinkedSpinUpLimit)
                break;
            bool putNow[kCells] = {};
            while (stopped_ < kCells) {
                putNow[order_[stopped_]] = true;
                stopReel(order_[stopped_++]);
            }
            chooseStopSound(putNow);
            allStopped_ = true;
            // Pico holds its pose over a maracas among the linked cells' landing.
            if (stoppedMaracas() > 0)
                pico_.hold = 20;
        } else if (nextStep_ < 0) {
            setStep(0);
        }
        break;
    default:
        break;
    }
    if (nextStep_ >= 0) {
        step_ = nextStep_;
        nextStep_ = -1;
        frames_ = 0;
    } else {
        ++frames_;
    }
    if (poseActive_ && poseCells_ != 0 && stopped_ > poseCells_ + (poseValue_ >= 14 ? 1u : 0u)) {
        pose_.finish();
        poseActive_ = false;
    }
    runPicoTimers();
    pose_.update();
    stopEffects();
}

} // namespace app
