// The start-up check list of the loading screen: five main lines and the network test's sub-lines.
#pragma once

#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace app {

// Holds the state of each check line and a frame counter, and creates its text object in load;
// until then, and after release, draw does nothing while the states can still be set and read.
class ScreenText;

class ObjectInitMessage : public GameObject {
    APP_GAME_CLASS(ObjectInitMessage)
public:
    static constexpr std::uint32_t kLines = 5, kSubLines = 7;

    ObjectInitMessage();
    ~ObjectInitMessage() override;

    bool load() override;
    bool isReady() override { return true; }
    void update() override { ++_frames; }
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void setLineState(std::uint32_t line, std::uint32_t state);
    void setSubLineState(std::uint32_t line, std::uint32_t state);
    // An index out of range reads as 0, the same as a line that was never set.
    std::uint32_t lineState(std::uint32_t line) const { return line < kLines ? _lineStates[line] : 0; }
    std::uint32_t subLineState(std::uint32_t line) const { return line < kSubLines ? _subStates[line] : 0; }

private:
    std::unique_ptr<ScreenText> _text;
    // Counts updates, not draws, so the animation stands still when update is not called.
    std::uint32_t _frames = 0;
    std::uint32_t _lineStates[kLines] = {};
    std::uint32_t _subStates[kSubLines] = {};
};

} // namespace app
