// The stop of a bonus mini-slot's three reels on both odds displays, on the result the game start drew.
#pragma once

#include <cstdint>

#include "framework/GameDTI.h"
#include "framework/GameEvent.h"

namespace app {

class GameLogicZPR;
class ObjectZPR_BigBonusOdds;
class ObjectZPR_BonusOdds;
class SlotLogic;

// The odds rows both displays show for mini-slot m at a total bet (row 0 the top odds); the
// number of rows filled.
std::uint32_t bonusOddsRows(const SlotLogic& mini, std::uint32_t m, std::uint32_t bet, std::uint32_t out[10]);
// The odds row that mini-slot m's evaluated result hits, -1 for none.
std::int32_t hitBonusOddsRow(const SlotLogic& mini, std::uint32_t m);

// The stop sound of each mini reel of mini-slot m: "WILD_01".."WILD_03" when the display
// announces a top win at that reel, else none (-1).
void selectMiniStopSounds(GameLogicZPR& core, std::uint32_t m, std::int32_t out[3]);

class EventZPR_BonusFeature : public GameEvent {
    APP_GAME_CLASS(EventZPR_BonusFeature)
public:
    static constexpr std::uint32_t kStopGap = 45;
    // Without the main-screen display the reels count as at rest this many frames after the last stop.
    static constexpr std::uint32_t kSettleFrames = 10;

    EventZPR_BonusFeature();
    ~EventZPR_BonusFeature() override;

    void update() override;
    bool onStart() override;

    // Both displays' mini reels at rest on the result at once: only while they spin, once.
    bool skipMiniReels();

    void setBonusReel(std::uint32_t reel) { _bonusReel = reel; }
    std::uint32_t bonusReel() const { return _bonusReel; }
    std::uint32_t stage() const { return _stage; }
    bool isSkipped() const { return _skip != 0; }

    void useCore(GameLogicZPR* core) { _core = core; }
    void useDisplays(ObjectZPR_BonusOdds* odds, ObjectZPR_BigBonusOdds* bigOdds)
    {
        _givenOdds = odds;
        _givenBigOdds = bigOdds;
    }

private:
    ObjectZPR_BonusOdds* _givenOdds = nullptr;
    ObjectZPR_BigBonusOdds* _givenBigOdds = nullptr;
    // Found again at every start: the objects may have gone with their scene.
    ObjectZPR_BonusOdds* _odds = nullptr;
    ObjectZPR_BigBonusOdds* _bigOdds = nullptr;
    GameLogicZPR* _core = nullptr;
    std::uint8_t _skip = 0;
    std::uint32_t _bonusReel = 0;
    std::uint32_t _stage = 0;
    std::uint32_t _wait = 30;
};

} // namespace app
