// A counter that climbs to a target by steps every few frames (win and payout count-ups).
#pragma once

#include <cstdint>

namespace app {

class ControlCountUp {
public:
    virtual ~ControlCountUp() = default;

    // Step target / 50, at least 1; the first step comes with the first update.
    void start(std::uint32_t target);
    void setStep(std::uint32_t step) { _step = step == 0 ? 1 : step; }
    void setInterval(std::uint32_t frames)
    {
        if (frames != 0)
            _interval = frames;
    }
    void finish();
    bool isFinished() const { return _shown == _target; }
    bool steppedThisFrame() const { return _stepped != 0; }
    void update();

    bool isActive() const { return _active != 0; }
    std::uint32_t shown() const { return _shown; }
    std::uint32_t target() const { return _target; }
    std::uint32_t step() const { return _step; }
    std::uint32_t lastIncrement() const { return _lastIncrement; }

private:
    std::uint32_t _active = 0;
    std::uint32_t _frameCounter = 0;
    std::uint32_t _target = 0;
    std::uint32_t _step = 1;
    std::uint32_t _shown = 0;
    std::uint32_t _lastIncrement = 0;
    std::uint32_t _interval = 3; // frames between steps, at 30 fps a tenth of a second
    std::uint8_t _stepped = 0;
};

} // namespace app
