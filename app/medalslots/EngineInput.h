// The cabinet's keyboard and mouse sources read through the engine's input library (keyboard handle 0, mouse handle 0).
#pragma once

#include "cabinet/InputDevices.h"

namespace app {

// Each query asks the input controller for its handle, so the devices may
// come and go with the controller; without one every query answers false or -1.
class EngineInput final : public KeyboardSource, public MouseSource {
public:
    bool isKeyDown(int code) const override;
    bool isKeyPressed(int code) const override;
    bool isButtonDown(int button) const override;
    bool isButtonPressed(int button) const override;
    bool isButtonReleased(int button) const override;
    int pointerX() const override;
    int pointerY() const override;
};

} // namespace app
