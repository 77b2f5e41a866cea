// The error overlay: locks the cabinet while an error is latched or a door is open, and clears them with the reset key or SERVICE.
#pragma once

#include <cstdint>

#include "framework/GameDTI.h"
#include "framework/GameMode.h"
#include "framework/StepCounter.h"

namespace app {

class ModeError final : public GameMode {
    APP_GAME_CLASS(ModeError)

public:
    static constexpr std::int32_t kResetKey = 153, kService = 162, kMainDoor = 154, kBellyBox = 156,
                                  kSelectorPanel = 158;

    ModeError() { _steps.init(1, 4); }
    bool load() override;
    void update() override;
    void draw() override;

    std::int32_t step() const { return _steps.current(); }
    // The overlay ended the pay-out in progress (a latched error or an open door); one opened
    // for a backup that cannot store only holds it, and the pay-out goes on when it closes.
    bool stoppedPayout() const { return _payoutStopped; }

private:
    void stopPayoutUnlessHeld(bool opening);

    StepCounter _steps;
    bool _payoutStopped = false;
};

} // namespace app
