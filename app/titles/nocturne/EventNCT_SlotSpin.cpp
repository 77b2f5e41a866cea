// The main-game spin of Nocturne: reels stopped on the drawn outcome, the bonus chain's sparkles and sounds.
#include "nocturne/EventNCT_SlotSpin.h"

#include "framework/GameObject.h"
#include "framework/GameObjectManager.h"
#include "framework/Random.h"
#include "framework/Screen.h"
#include "framework/SlotLogic.h"
#include "media/GameSound.h"
#include "nocturne/GameLogicNCT.h"
#include "nocturne/NocturneSlotTitle.h"

namespace app {

namespace {
enum State : std::uint32_t { kDone = 3, kStart = 5, kStopping = 6, kEnding = 7 };
constexpr std::int32_t kRows = 3;
// The fourth reel's sparkle draws from the generator, as the cabinet always did.
constexpr std::int32_t kDrawingReel = 3;
constexpr std::uint32_t kDrawRange = 3;
} // namespace

EventNCT_SlotSpin::EventNCT_SlotSpin() = default;
EventNCT_SlotSpin::~EventNCT_SlotSpin() = default;

// The symbol object is used only while it is started. With no reel view the spin still runs to its
// end without a picture, since update counts an absent reel as idle.
bool EventNCT_SlotSpin::onStart()
{
    reels_ = givenReels_;
    if (reels_ == nullptr) {
        GameObjectManager* objects = objectManager();
        GameObject* symbols = objects != nullptr ? objects->find("ObjectNCT_SlotSymbol") : nullptr;
        if (symbols != nullptr && symbols->state() == GameObject::kStarted)
            reels_ = dynamic_cast<NocturneReelView*>(symbols);
    }
    return true;
}

GameLogicNCT* EventNCT_SlotSpin::core() const { return givenCore_ != nullptr ? givenCore_ : NocturneSlotTitle::core(); }

std::int32_t EventNCT_SlotSpin::bonusCountOnReel(std::int32_t reel) const
{
    const GameLogicNCT* c = core();
    if (c == nullptr || reel < 0 || reel >= kReels)
        return 0;
    std::int32_t n = 0;
    for (std::int32_t row = 0; row < kRows; ++row)
        n += c->mainSlot().cellSymbol(row * kReels + reel) == kBonusSymbol ? 1 : 0;
    return n;
}

void EventNCT_SlotSpin::skipToStops()
{
    if (skip_ != 0)
        return;
    wait_ = 0;
    // Reels below next_ have had their stop request and are set on their result now; the rest
    // follow from update. With next_ at 2, reels 0 and 1 land here and 2 to 4 are still to come.
    if (GameLogicNCT* c = core(); c != nullptr && reels_ != nullptr)
        for (std::int32_t r = 0; r < next_; ++r)
            reels_->setReelResult(c->mainSlot(), r);
    skip_ = 1;
}

void EventNCT_SlotSpin::playSparkles(const SlotLogic& main)
{
    const std::int32_t r = sparkleReel_;
    // A reel outside the chain returns here without moving sparkleReel_ on, so no later reel
    // sparkles either. Idle counts as well as stopped, so a reel already past its stop still gets
    // its sparkle.
    if (chain_[r] == 0 || reels_ == nullptr || !(reels_->isReelStopped(r) || reels_->isReelIdle(r)))
        return;
    for (std::int32_t row = 0; row < kRows; ++row)
        if (main.cellSymbol(row * kReels + r) == kBonusSymbol)
            reels_->playCellSparkle(row * kReels + r);
    // The number is not used, but the draw moves on the generator that mainSpin shares, so
    // dropping it or moving it changes later outcomes for the same seed.
    if (r == kDrawingReel)
        if (GameLogicNCT* c = core())
            c->random().nextBelow(kDrawRange);
    // Clearing the entry makes the sparkle play once; on the last reel, where the index stays at
    // 4, it is what ends the run.
    chain_[r] = 0;
    if (sparkleReel_ < kReels - 1)
        ++sparkleReel_;
}

void EventNCT_SlotSpin::playStopSounds()
{
    while (soundsDone_ == 0 && reels_ != nullptr && reels_->isReelStopped(soundReel_)) {
        const std::int32_t r = soundReel_;
        // The chain is worked out again because playSparkles may already have cleared chain_.
        // Bonus symbols on reels 0, 1 and 3 give the sounds 20, 20, 122, 122, 122; on all five
        // reels, 20 four times and then 24.
        const bool chained = (r == 0 || previousChained_ != 0) && bonusCountOnReel(r) > 0;
        previousChained_ = chained ? 1 : 0;
        played_[r] = !chained ? kReelStopSound : (r == kReels - 1 ? kChainEndSound : kChainSound);
        playSound(played_[r]);
        if (++soundReel_ == kReels)
            soundsDone_ = 1;
    }
}

void EventNCT_SlotSpin::update()
{
    GameLogicNCT* c = core();
    switch (state()) {
    case kStart: {
        if (reels_ != nullptr) {
            reels_->resetAllCells();
            reels_->startAllReels();
        }
        // The chain runs from reel 0 over every reel that shows a bonus symbol, up to the first that does not.
        bool chained = true;
        for (std::int32_t r = 0; r < kReels; ++r) {
            chained = chained && bonusCountOnReel(r) > 0;
            chain_[r] = chained ? 1 : 0;
            played_[r] = -1;
        }
        next_ = 0;
        skip_ = 0;
        wait_ = kFirstWait;
        sparkleReel_ = 0;
        soundReel_ = 0;
        soundsDone_ = 0;
        previousChained_ = 0;
        setNextState(kStopping);
        break;
    }
    case kStopping:
        if (std::int32_t(framesInState()) >= wait_ && next_ < kReels) {
            if (c != nullptr && reels_ != nullptr) {
                if (skip_ != 0)
                    reels_->setReelResult(c->mainSlot(), next_);
                else
                    reels_->requestReelStop(c->mainSlot(), next_);
            }
            if (++next_ == kReels) {
                setNextState(kEnding);
            } else {
                wait_ = skip_ != 0 ? kSkipGap : kGap;
                // Entering the same state again restarts framesInState, so wait_ counts from this
                // stop and not from the start of the spin.
                setNextState(kStopping);
            }
        }
        break;
    case kEnding: {
        bool idle = true;
        for (std::int32_t r = 0; r < kReels; ++r)
            idle = idle && (reels_ == nullptr || reels_->isReelIdle(r));
        if (idle)
            setNextState(kDone);
        break;
    }
    default:
        break;
    }
    // A reel can land after the last stop request, in kEnding, so both states must look for landed
    // reels.
    if ((state() == kStopping || state() == kEnding) && c != nullptr) {
        playSparkles(c->mainSlot());
        playStopSounds();
    }
    stepState();
}

} // namespace app
