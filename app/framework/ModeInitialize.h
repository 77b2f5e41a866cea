// The initialize mode: the start-up error check, then the hand-over to the selected title's loading mode.
#pragma once

#include <cstdint>

#include "framework/GameDTI.h"
#include "framework/GameMode.h"
#include "framework/StepCounter.h"

namespace app {

class ObjectErrorMessage;

class ModeInitialize final : public GameMode {
    APP_GAME_CLASS(ModeInitialize)

public:
    static constexpr std::uint32_t kWaitFrames = 46;
    // Logical inputs of the check.
    static constexpr std::int32_t kResetKey = 153, kService = 162;

    // The loading mode of a selected title; Zephyr's for an unknown value.
    static const char* titleLoadingModeName(std::uint32_t title);

    ModeInitialize() { _steps.init(1, 6); }
    bool load() override;
    void onStart() override;
    void update() override;
    void draw() override;
    bool unload() override;

    std::int32_t step() const { return _steps.current(); }
    bool resetKeyWarning() const { return _resetKeyWarning != 0; }

private:
    void showResetKeyWarning(bool on);

    StepCounter _steps;
    ObjectErrorMessage* _errorMessage = nullptr; // of the mode's own "SceneErrorMessage"
    std::uint32_t _frameCounter = 0;
    std::uint8_t _resetKeyWarning = 0;
};

} // namespace app
