// The player's game-setting window: credit rate and the title's options.
#pragma once

#include <cstdint>

namespace app {

class GameSettingManager {
public:
    GameSettingManager() = default;
    virtual ~GameSettingManager() = default;

    // state 0; the chosen rate := block 0's rate index.
    void init(std::uint32_t rateIndex);
    // Needs "ObjectGameFrame", "ObjectSettingFrame" and "ObjectButtomFrame";
    // without them the state stays.
    virtual void update(std::uint32_t creditRateChoice);
    void reset() { state_ = 0; }
    bool isOpen() const { return state_ != 0; }
    void resetIdle() { idleFrames_ = 0; }
    void nearIdleEnd() { idleFrames_ = 299; }
    std::uint32_t idleFrames() const { return idleFrames_; }
    std::uint32_t chosenRate() const { return chosenRate_; }

private:
    std::uint32_t state_ = 0;
    std::uint32_t openFrames_ = 0;
    std::uint32_t idleFrames_ = 0;
    std::uint32_t chosenRate_ = 0;
};

} // namespace app
