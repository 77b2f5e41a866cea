// The stop of the five main reels of every spin, with the bonus anticipation's long wait and its sounds.
#pragma once

#include <cstdint>

#include "framework/GameDTI.h"
#include "framework/GameEvent.h"

namespace app {

class GameLogicZPR;

// What the spin needs of the reels (the symbol object implements it): each reel stops on the
// main result that the core holds.
class ZephyrReelView {
public:
    virtual ~ZephyrReelView() = default;
    virtual void resetSymbolAnimations() = 0;
    virtual void startAllReels() = 0;
    virtual void setReelStopSound(std::uint32_t reel, std::int32_t sound) = 0;
    virtual void requestReelStop(std::uint32_t reel) = 0;
    virtual void setReelAtRest(std::uint32_t reel) = 0;
    virtual bool isReelIdle(std::uint32_t reel) const = 0;
};

// Bonus symbols in the main window on reels 0 to count - 1.
std::uint32_t bonusSymbolsOnFirstReels(const GameLogicZPR& core, std::uint32_t count);
// The stop sound of each main reel: "REELSTOP", or "WILD_01".. in stop order for a reel that
// shows its bonus symbol while the trigger is still possible.
void selectReelStopSounds(const GameLogicZPR& core, std::int32_t out[5]);

class EventZPR_SlotSpin : public GameEvent {
    APP_GAME_CLASS(EventZPR_SlotSpin)
public:
    static constexpr std::uint32_t kReels = 5;
    // Frames to the first reel's stop, between two stops, and after a stop that leaves
    // exactly two bonus symbols standing (the anticipation).
    static constexpr std::uint32_t kFirstWait = 8, kGap = 12, kAnticipationGap = 54;
    // A reel without a symbol object counts as idle this many frames after its stop.
    static constexpr std::uint32_t kSettleFrames = 10;

    EventZPR_SlotSpin();
    ~EventZPR_SlotSpin() override;

    void update() override;
    bool onStart() override;

    // START during the spin (see the source for the anticipation's rule).
    void skipReels();

    // The core and reels to use instead of the running program's (null: the program's).
    void useCore(GameLogicZPR* core) { _core = core; }
    void useReels(ZephyrReelView* reels) { _givenReels = reels; }

    bool isSkipped() const { return _skip != 0; }
    std::uint32_t nextReel() const { return _next; }
    std::int32_t anticipationReel() const { return _anticipation; }
    std::int32_t triggerReel() const { return _trigger; }
    bool isLongSpinStarted() const { return _longSpin != 0; }
    bool isTriggerSoundPlayed() const { return _triggerSound != 0; }
    bool wasStopRequested(std::uint32_t reel) const { return reel < kReels && _requestedAt[reel] >= 0; }

private:
    void requestStop(std::uint32_t reel);
    void setAtRest(std::uint32_t reel);
    bool isIdle(std::uint32_t reel) const;

    ZephyrReelView* _givenReels = nullptr;
    ZephyrReelView* _reels = nullptr; // found again at every start: the symbol object may have gone
    GameLogicZPR* _core = nullptr;
    std::uint8_t _skip = 0;
    std::uint32_t _next = 0;
    std::uint32_t _wait = 30;
    std::uint8_t _longSpin = 0;
    std::int32_t _anticipation = -1;
    std::int32_t _trigger = -1;
    std::uint8_t _triggerSound = 0;
    // Own clock for the reels' fallback idle test.
    std::int64_t _clock = 0;
    std::int64_t _requestedAt[kReels] = {-1, -1, -1, -1, -1};
    std::uint8_t _atRest[kReels] = {};
};

} // namespace app
