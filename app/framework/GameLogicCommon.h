// The common slot core: the coin-exchange bonus reel with its own generator.
#pragma once

#include <cstdint>
#include <memory>

namespace app {

class GameLogicContext;
class Random;
class SlotData100Bonus;
class SlotLogic;

class GameLogicCommon {
public:
    explicit GameLogicCommon(const GameLogicContext& context);
    ~GameLogicCommon();
    GameLogicCommon(const GameLogicCommon&) = delete;
    GameLogicCommon& operator=(const GameLogicCommon&) = delete;

    // Loads the record of the current coin bonus slot setting when it has
    // changed since the last load, or always with force.
    void reloadBonusRecord(bool force);
    // One round of the bonus reel; the results stay in the engine.
    void playRound();

    SlotLogic& getEngine() { return *engine_; }
    Random& getRandom() { return *random_; }
    uint32_t loadedSetting() const { return loadedSetting_; }

private:
    const GameLogicContext& context_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<SlotData100Bonus> bonusData_;
    std::unique_ptr<SlotLogic> engine_;
    uint32_t loadedSetting_ = 0;
};

}  // namespace app
