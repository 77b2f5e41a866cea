// The stop of the five main reels of every spin, with the bonus anticipation's long wait and its sounds.
#include "zephyr/EventZPR_SlotSpin.h"

#include "framework/GameObject.h"
#include "framework/GameEventManager.h"
#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "framework/slot/SlotSpinEvent.h"
#include "media/GameSound.h"
#include "zephyr/GameLogicZPR.h"
#include "zephyr/ObjectZPR_BonusOdds.h"
#include "zephyr/ZephyrSlotTitle.h"

namespace app {

namespace {
// The states update() runs through. kStopping is entered again after a stop request that leaves
// reels to stop, so framesInState() counts from that stop and _wait is the gap to the next one.
enum State : std::uint32_t { kDone = 3, kStart = 5, kStopping = 6, kEnding = 7 };
enum Sound : std::int32_t { kTrigger = 19, kZephyr = 23, kLongSpin = 25, kReelStop = 26, kFirstWild = 27 };
} // namespace

// A count of 0 gives 0 and a count above five ends at the last reel. Asking with r counts what
// stands before reel r, with r + 1 what stands once it has landed.
std::uint32_t bonusSymbolsOnFirstReels(const GameLogicZPR& core, std::uint32_t count)
{
    std::uint32_t n = 0;
    for (std::uint32_t r = 0; r < count && r < EventZPR_SlotSpin::kReels; ++r)
        n += std::uint32_t(core.bonusSymbolsOnReel(std::int32_t(r)));
    return n;
}

// With bonus symbols on reels 0, 2 and 4 the sounds are 27, 26, 28, 26, 29. With symbols on reels
// 1 and 4 alone, reel 4 has one before it where two are needed and keeps 26.
void selectReelStopSounds(const GameLogicZPR& core, std::int32_t out[5])
{
    // A bonus symbol counts while three can still stand: reel 3 needs one before it, reel 4 two.
    static constexpr std::uint32_t kNeededBefore[5] = {0, 0, 0, 1, 2};
    std::int32_t wild = kFirstWild;
    for (std::uint32_t r = 0; r < EventZPR_SlotSpin::kReels; ++r) {
        const bool counts = core.bonusSymbolsOnReel(std::int32_t(r)) > 0 &&
                            bonusSymbolsOnFirstReels(core, r) >= kNeededBefore[r];
        out[r] = counts ? wild++ : kReelStop;
    }
}

EventZPR_SlotSpin::EventZPR_SlotSpin() = default;
EventZPR_SlotSpin::~EventZPR_SlotSpin() = default;

bool EventZPR_SlotSpin::onStart()
{
    _reels = _givenReels;
    if (_reels == nullptr) {
        // Only a started object is updated, so only its reels ever come to rest.
        GameObjectManager* objects = objectManager();
        GameObject* symbols = objects != nullptr ? objects->find("ObjectZPR_SlotSymbol") : nullptr;
        if (symbols != nullptr && symbols->state() == GameObject::kStarted)
            _reels = dynamic_cast<ZephyrReelView*>(symbols);
    }
    return true;
}

void EventZPR_SlotSpin::requestStop(std::uint32_t reel)
{
    _requestedAt[reel] = _clock;
    if (_reels != nullptr)
        _reels->requestReelStop(reel);
}

void EventZPR_SlotSpin::setAtRest(std::uint32_t reel)
{
    if (_requestedAt[reel] < 0)
        _requestedAt[reel] = _clock;
    _atRest[reel] = 1;
    if (_reels != nullptr)
        _reels->setReelAtRest(reel);
}

bool EventZPR_SlotSpin::isIdle(std::uint32_t reel) const
{
    if (_reels != nullptr)
        return _reels->isReelIdle(reel);
    // Without a view a landed reel is idle at once, a requested one after ten frames: asked at
    // clock 20, idle from clock 30.
    return _atRest[reel] != 0 || (_requestedAt[reel] >= 0 && _clock - _requestedAt[reel] >= kSettleFrames);
}

// A press before the anticipation reel's stop lands the reels up to it and leaves _skip at 0, so a
// second press can land the rest. With the anticipation on reel 1, the first press lands reels 0
// and 1, and reel 2 follows 54 frames later.
void EventZPR_SlotSpin::skipReels()
{
    if (_skip != 0 || state() != kStopping)
        return;
    const std::int32_t a = _anticipation;
    if (a >= 0 && a < 4 && _requestedAt[a] < 0) {
        // The reels up to the anticipation's land at once; its long wait still plays out.
        for (std::int32_t r = 0; r <= a; ++r)
            setAtRest(std::uint32_t(r));
        _next = std::uint32_t(a) + 1;
        _wait = kAnticipationGap;
        // Restarts the frame count, so the long wait runs from the press and not from the last
        // stop.
        setNextState(kStopping);
        return;
    }
    for (std::uint32_t r = 0; r < kReels; ++r)
        setAtRest(r);
    _skip = 1;
}

void EventZPR_SlotSpin::update()
{
    GameLogicZPR* core = zephyrDisplayCore(_core);
    switch (state()) {
    case kStart: {
        std::int32_t sounds[kReels] = {kReelStop, kReelStop, kReelStop, kReelStop, kReelStop};
        _anticipation = _trigger = -1;
        if (core != nullptr) {
            selectReelStopSounds(*core, sounds);
            for (std::uint32_t k = 1; k <= kReels; ++k) {
                const std::uint32_t n = bonusSymbolsOnFirstReels(*core, k);
                // Bonus symbols on reels 0, 2 and 3 give n = 1, 1, 2, 3, 3: the anticipation is
                // reel 2 and the trigger reel 3.
                if (n == 2 && _anticipation < 0)
                    _anticipation = std::int32_t(k) - 1;
                if (n == 3 && _trigger < 0)
                    _trigger = std::int32_t(k) - 1;
            }
        }
        if (_reels != nullptr) {
            _reels->resetSymbolAnimations();
            _reels->startAllReels();
            for (std::uint32_t r = 0; r < kReels; ++r)
                _reels->setReelStopSound(r, sounds[r]);
        }
        for (std::uint32_t r = 0; r < kReels; ++r) {
            // Reset to not requested. _clock runs on across spins, because only differences of it
            // are used.
            _requestedAt[r] = -1;
            _atRest[r] = 0;
        }
        _longSpin = 0;
        _triggerSound = 0;
        _skip = 0;
        _next = 0;
        _wait = kFirstWait;
        setNextState(kStopping);
        break;
    }
    case kStopping:
        if (_skip != 0) {
            setNextState(kEnding);
            break;
        }
        // Frames in the state count from 1: a wait of w asks for the stop w frames after the last.
        if (framesInState() + 1 >= _wait && _next < kReels) {
            requestStop(_next);
            if (_next < 4) {
                // Reel _next is included in the count. With symbols on reels 0 and 1 alone, the
                // stops of reels 2, 3 and 4 each wait 54 frames.
                const bool two = core != nullptr && bonusSymbolsOnFirstReels(*core, _next + 1) == 2;
                _wait = two ? kAnticipationGap : kGap;
                setNextState(kStopping);
            } else {
                setNextState(kEnding);
            }
            ++_next;
        }
        if (_longSpin == 0 && _anticipation >= 0 && _requestedAt[_anticipation] >= 0 && isIdle(std::uint32_t(_anticipation))) {
            playSound(kLongSpin);
            _longSpin = 1;
        }
        break;
    case kEnding: {
        // Tested before the idle check below: when the reels land together, the trigger sounds
        // still play before the event is done.
        if (_triggerSound == 0 && _trigger >= 0 && isIdle(std::uint32_t(_trigger))) {
            playSound(kZephyr);
            playSound(kTrigger);
            _triggerSound = 1;
        }
        bool idle = true;
        for (std::uint32_t r = 0; r < kReels; ++r)
            idle = idle && isIdle(r);
        if (idle) {
            stopSound(kLongSpin);
            setNextState(kDone);
        }
        break;
    }
    default:
        break;
    }
    ++_clock;
    stepState();
}

} // namespace app

namespace app {

namespace {
constexpr const char* kSpinEvent = "EventZPR_SlotSpin";
} // namespace

bool ZephyrSlotTitle::startReelStop() { return startSlotSpinEvent(kSpinEvent); }

// True when there is no event or a skip has landed the five reels. A press that landed just the
// reels up to the anticipation returns false.
bool ZephyrSlotTitle::skipReelStop()
{
    auto* spin = dynamic_cast<EventZPR_SlotSpin*>(findSlotSpinEvent(kSpinEvent, false));
    if (spin == nullptr)
        return true;
    spin->skipReels();
    return spin->isSkipped();
}

bool ZephyrSlotTitle::isReelStopDone() { return isSlotSpinEventDone(kSpinEvent); }

void ZephyrSlotTitle::endReelStop() { releaseSlotSpinEvent(kSpinEvent); }

} // namespace app
