// Shows a button track pressed for some frames and keeps the button on a locator of another animation.
#pragma once

#include <cstdint>

namespace app {

class MultiFrameMicaHandle;

class PushDrawControl {
public:
    virtual ~PushDrawControl() = default;

    void press(std::uint32_t hold);
    void setEnabled(bool on);
    void update();

    // The owner fills these directly.
    MultiFrameMicaHandle* handle = nullptr;
    std::uint32_t track = 0;
    float normalFrame = 0.0f;
    float pressedFrame = 0.0f;
    float disabledFrame = 0.0f;
    std::uint32_t holdFrames = 0;
    MultiFrameMicaHandle* parent = nullptr;
    std::int32_t parentPart = 0; // cast of the parent
    std::uint32_t parentTrack = 0;
};

} // namespace app
