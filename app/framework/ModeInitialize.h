// The initialize mode: hands over from start-up to the selected title's loading mode.
#pragma once

#include <cstdint>

#include "framework/GameDTI.h"
#include "framework/GameMode.h"

namespace app {

// For now only the hand-over: the start-up error check and its reset-key
// steps come with the error manager and the panel.
class ModeInitialize final : public GameMode {
    APP_GAME_CLASS(ModeInitialize)

public:
    // The loading mode of a selected title; Zephyr's for an unknown value.
    static const char* titleLoadingModeName(std::uint32_t title);

    void update() override;
};

} // namespace app
