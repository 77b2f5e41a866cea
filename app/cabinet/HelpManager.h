// The help window and the idle balloons of the game frame.
#pragma once

#include <cstdint>

namespace app {

class GameSettingManager;

class HelpManager {
public:
    // Logical inputs the window reads (touch and mouse areas of the common screen).
    static constexpr std::int32_t kClose = 31, kIndex = 32, kPrevious = 34, kNext = 35, kOpen = 36, kTopic = 37,
                                  kAnyTouch = 46;
    // Frame counts at 30 fps: the bet range after 10 s idle, the info balloons 20 s after it
    // (medal bank on), the bet range again 30 s later; the window closes after 60 s untouched.
    static constexpr std::uint32_t kBetRangeIdle = 300, kInfoBalloon = 600, kBackToBetRange = 900,
                                   kOpenFrames = 1800;

    // The game-setting manager whose idle balloon these idle rules reset (may be null).
    explicit HelpManager(GameSettingManager* gameSetting = nullptr) : gameSetting_(gameSetting) {}
    virtual ~HelpManager() = default;

    // Needs "ObjectGameFrame", "ObjectHelpFrame" and "ObjectButtomFrame";
    // without them the state stays.
    virtual void update();
    void reset() { state_ = 0; }
    bool isOpen() const { return state_ != 0; }
    void resetIdleCounters()
    {
        idleFrames_ = 0;
        balloonFrames_ = 0;
    }
    std::uint32_t idleFrames() const { return idleFrames_; }
    std::uint32_t balloonFrames() const { return balloonFrames_; }

private:
    void idleBalloons(bool othersOpen);

    GameSettingManager* gameSetting_;
    std::uint32_t state_ = 0;
    std::uint32_t openFrames_ = 0;
    std::uint32_t idleFrames_ = 0;
    std::uint32_t balloonFrames_ = 0;
};

} // namespace app
