// The debug test mode: the 3D and 2D test scenes with every event of the screen.
#pragma once

#include "framework/GameDTI.h"
#include "framework/GameMode.h"
#include "framework/StepCounter.h"

namespace app {

// Registered for the debug builds' own use; no path-table row holds it.
class ModeTest final : public GameMode {
    APP_GAME_CLASS(ModeTest)

public:
    ModeTest() { _steps.init(0, 2); }
    bool load() override;
    bool unload() override;
    void update() override;
    void draw() override;

    std::int32_t step() const { return _steps.current(); }

private:
    StepCounter _steps;
};

} // namespace app
