// The main-game spin of Nocturne: the reels started, stopped one after another on the drawn outcome,
// the bonus chain's sparkles and stop sounds.
#pragma once

#include <cstdint>

#include "framework/GameDTI.h"
#include "framework/GameEvent.h"

namespace app {

class GameLogicNCT;
class SlotLogic;

// What the spin needs of the reel window (the symbol object implements it).
class NocturneReelView {
public:
    virtual ~NocturneReelView() = default;
    virtual void resetAllCells() = 0;
    virtual void startAllReels() = 0;
    virtual void requestReelStop(const SlotLogic& logic, std::int32_t reel) = 0;
    virtual void setReelResult(const SlotLogic& logic, std::int32_t reel) = 0;
    virtual bool isReelIdle(std::int32_t reel) const = 0;
    virtual bool isReelStopped(std::int32_t reel) const = 0;
    virtual void playCellSparkle(std::int32_t cell) = 0;
};

class EventNCT_SlotSpin : public GameEvent {
    APP_GAME_CLASS(EventNCT_SlotSpin)
public:
    static constexpr std::int32_t kReels = 5;
    // Frames after the start to the first stop, between stops, and between stops once skipped.
    static constexpr std::int32_t kFirstWait = 8, kGap = 12, kSkipGap = 1;
    static constexpr std::uint32_t kBonusSymbol = 10;
    enum Sound : std::int32_t { kChainSound = 20, kChainEndSound = 24, kReelStopSound = 122 };

    EventNCT_SlotSpin();
    ~EventNCT_SlotSpin() override;

    bool onStart() override;
    void update() override;

    // START during the spin: the reels already stopping land at once, the rest two frames apart.
    // Acts once per spin.
    void skipToStops();
    bool isSkipping() const { return skip_ != 0; }
    std::int32_t bonusCountOnReel(std::int32_t reel) const;

    // The core and reels to use instead of the running program's (null: the program's).
    void useCore(GameLogicNCT* core) { givenCore_ = core; }
    void useReels(NocturneReelView* reels) { givenReels_ = reels; }
    // The stop sound each reel got this spin (-1 before its stop).
    std::int32_t stopSoundOf(std::int32_t reel) const { return reel >= 0 && reel < kReels ? played_[reel] : -1; }

private:
    GameLogicNCT* core() const;
    void playSparkles(const SlotLogic& main);
    void playStopSounds();

    NocturneReelView* givenReels_ = nullptr;
    GameLogicNCT* givenCore_ = nullptr;
    NocturneReelView* reels_ = nullptr; // found again at every start: the symbol object may have gone
    std::uint8_t skip_ = 0;
    std::int32_t next_ = 0;
    std::int32_t wait_ = 30;
    std::uint8_t chain_[kReels] = {};
    std::int32_t sparkleReel_ = 0;
    std::int32_t soundReel_ = 0;
    std::uint8_t soundsDone_ = 0;
    std::uint8_t previousChained_ = 0;
    std::int32_t played_[kReels] = {-1, -1, -1, -1, -1};
};

} // namespace app
