// The test-only start: opens the system menu over itself and stays under it.
#pragma once

#include "framework/GameDTI.h"
#include "framework/GameMode.h"
#include "framework/StepCounter.h"

namespace app {

class ModeOnlyTest final : public GameMode {
    APP_GAME_CLASS(ModeOnlyTest)

public:
    ModeOnlyTest() { _steps.init(1, 4); }
    void update() override;
    bool unload() override;

private:
    StepCounter _steps;
};

} // namespace app
