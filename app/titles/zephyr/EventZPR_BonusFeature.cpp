// The stop of a bonus mini-slot's three reels on both odds displays, on the result the game start drew.
#include "zephyr/EventZPR_BonusFeature.h"

#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "framework/SlotLogic.h"
#include "media/GameSound.h"
#include "zephyr/GameLogicZPR.h"
#include "zephyr/ObjectZPR_BigBonusOdds.h"
#include "zephyr/ObjectZPR_BonusOdds.h"

namespace app {

namespace {
// The normal path is kStart, kSpinning once per reel, kEnding, kDone; a skip leaves kSpinning
// early for kEnding.
enum State : std::uint32_t { kDone = 3, kStart = 5, kSpinning = 6, kEnding = 7 };
enum Sound : std::int32_t { kFreeSpin = 22, kFirstWild = 27 };
constexpr std::uint32_t kMiniReels = 3;
} // namespace

// Fills one entry per reel: 27, 28 or 29 for reels 0 to 2 where the core reports anticipation,
// else -1. The array must hold three entries.
void selectMiniStopSounds(GameLogicZPR& core, std::uint32_t m, std::int32_t out[3])
{
    for (std::uint32_t s = 0; s < kMiniReels; ++s)
        out[s] = core.isMiniAnticipation(std::int32_t(m), std::int32_t(s)) ? kFirstWild + std::int32_t(s) : -1;
}

EventZPR_BonusFeature::EventZPR_BonusFeature() = default;
EventZPR_BonusFeature::~EventZPR_BonusFeature() = default;

// Displays handed in beforehand take precedence, and only missing ones are looked up. Either may
// stay null, so each later use checks its pointer.
bool EventZPR_BonusFeature::onStart()
{
    _odds = _givenOdds;
    _bigOdds = _givenBigOdds;
    GameObjectManager* objects = objectManager();
    if (objects == nullptr)
        return true;
    // Only a started object is updated, so only its reels ever come to rest.
    const auto started = [objects](const char* name) {
        GameObject* o = objects->find(name);
        return o != nullptr && o->state() == GameObject::kStarted ? o : nullptr;
    };
    if (_odds == nullptr)
        _odds = dynamic_cast<ObjectZPR_BonusOdds*>(started("ObjectZPR_BonusOdds"));
    if (_bigOdds == nullptr)
        _bigOdds = dynamic_cast<ObjectZPR_BigBonusOdds*>(started("ObjectZPR_BigBonusOdds"));
    return true;
}

// Accepted once per spin, and only while spinning. It sets all three reels to their results on
// both displays, but leaves the change of state to the next update, which sees _skip. Returns
// whether the skip was taken.
bool EventZPR_BonusFeature::skipMiniReels()
{
    if (state() != kSpinning || _skip != 0)
        return false;
    for (std::uint32_t k = 0; k < kMiniReels; ++k) {
        if (_odds != nullptr)
            _odds->setMiniReelResult(k);
        if (_bigOdds != nullptr)
            _bigOdds->setMiniReelResult(k);
    }
    _skip = 1;
    return true;
}

void EventZPR_BonusFeature::update()
{
    GameLogicZPR* core = zephyrDisplayCore(_core);
    SlotLogic* mini = core != nullptr ? core->miniSlot(std::int32_t(_bonusReel)) : nullptr;
    switch (state()) {
    case kStart: {
        if (_odds != nullptr)
            _odds->startMiniReels();
        if (_bigOdds != nullptr)
            _bigOdds->startMiniReels();
        // These stay -1 when there is no core to ask.
        std::int32_t sounds[kMiniReels] = {-1, -1, -1};
        if (core != nullptr)
            selectMiniStopSounds(*core, _bonusReel, sounds);
        if (_odds != nullptr)
            _odds->setMiniReelStopSounds(sounds[0], sounds[1], sounds[2]);
        playSound(kFreeSpin);
        _skip = 0;
        _stage = 0;
        _wait = kStopGap;
        setNextState(kSpinning);
        break;
    }
    case kSpinning:
        // Tested before the timed stop, so no reel is stopped again after a skip has set the
        // results.
        if (_skip != 0) {
            setNextState(kEnding);
            break;
        }
        // Frames in the state count from 1, so the reels stop 45, 90 and 135 frames after the start.
        if (framesInState() + 1 >= _wait && _stage < kMiniReels) {
            // This display needs the mini-slot's logic to stop a reel; the big one takes the reel
            // number alone.
            if (_odds != nullptr && mini != nullptr)
                _odds->stopMiniReels(*mini, _stage);
            if (_bigOdds != nullptr)
                _bigOdds->stopMiniReels(_stage);
            _wait = kStopGap;
            // Asking for kSpinning again restarts the frame count, so each gap runs from the
            // previous stop. _stage still names the reel just stopped: at 2, 2 + 1 == 3 leads to
            // kEnding.
            setNextState(_stage + 1 == kMiniReels ? kEnding : kSpinning);
            ++_stage;
        }
        break;
    case kEnding: {
        // With the odds display present its reels decide when the spin is over; without it a fixed
        // number of frames stands in.
        const bool atRest = _odds != nullptr ? _odds->areMiniReelsStopped() : framesInState() + 1 >= kSettleFrames;
        if (atRest) {
            // The sound started in kStart runs through the whole spin and ends here, after a skip
            // as well.
            stopSound(kFreeSpin);
            setNextState(kDone);
        }
        break;
    }
    default:
        break;
    }
    // Runs last in every state, after the switch has made its request for the next one.
    stepState();
}

} // namespace app
