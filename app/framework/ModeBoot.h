// The boot mode: the first mode of every screen, which prepares the start mode and hands over to it.
#pragma once

#include <cstdint>

#include "framework/GameDTI.h"
#include "framework/GameMode.h"

namespace app {

class ModeBoot final : public GameMode {
    APP_GAME_CLASS(ModeBoot)

public:
    // "ModeOnlyTest" for a test start, "ModeMicaViewer" for the 2D animation
    // viewer, else "ModeInitialize".
    static const char* startModeName(bool testStart, bool micaViewer);

    bool load() override;
    void update() override;
    void draw() override;

private:
    const char* _startMode = nullptr;
    std::uint8_t _requested = 0;
};

} // namespace app
