// The help window and the idle balloons of the game frame.
#pragma once

#include <cstdint>

namespace app {

class HelpManager {
public:
    HelpManager() = default;
    virtual ~HelpManager() = default;

    // Needs "ObjectGameFrame", "ObjectHelpFrame" and "ObjectButtomFrame";
    // without them the state stays.
    virtual void update() {}
    void reset() { state_ = 0; }
    bool isOpen() const { return state_ != 0; }
    void resetIdleCounters()
    {
        idleFrames_ = 0;
        balloonFrames_ = 0;
    }

private:
    std::uint32_t state_ = 0;
    std::uint32_t openFrames_ = 0;
    std::uint32_t idleFrames_ = 0;
    std::uint32_t balloonFrames_ = 0;
};

} // namespace app
