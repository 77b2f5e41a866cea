// The 2D animation viewer mode: the viewer object stepped from the keyboard.
#pragma once

#include <cstdint>

#include "framework/GameDTI.h"
#include "framework/GameMode.h"
#include "framework/StepCounter.h"

namespace app {

class ModeMicaViewer final : public GameMode {
    APP_GAME_CLASS(ModeMicaViewer)

public:
    // Keyboard key indexes of the viewer's commands, each acting on its press.
    enum Key : std::uint32_t {
        kKeyC = 12, kKeyV = 31, kUp = 61, kDown = 62, kLeft = 63, kRight = 64,
        kKey0 = 66, kKey1 = 67, kKey2 = 68, kKey4 = 70, kKey5 = 71, kKey6 = 72, kKey7 = 73, kKey8 = 74, kKey9 = 75,
    };

    ModeMicaViewer() { _steps.init(0, 1); }
    bool load() override;
    bool unload() override;
    void update() override;
    void draw() override;

private:
    StepCounter _steps;
    std::uint8_t _flags[2] = {};
};

} // namespace app
