// A counter that climbs to a target by steps every few frames (win and payout count-ups).
#include "framework/screen/ControlCountUp.h"

namespace app {

void ControlCountUp::start(std::uint32_t target)
{
    _target = target;
    _shown = 0;
    _frameCounter = 0;
    _step = target / 50 == 0 ? 1 : target / 50;
    _active = 1;
}

void ControlCountUp::finish()
{
    _lastIncrement = _target - _shown;
    _shown = _target;
}

void ControlCountUp::update()
{
    _stepped = 0;
    if (_active == 0)
        return;
    if (_frameCounter % _interval == 0) {
        const std::uint32_t left = _target - _shown;
        _lastIncrement = _step < left ? _step : left;
        _shown += _lastIncrement;
        _stepped = 1;
        if (_shown >= _target)
            _active = 0;
    }
    ++_frameCounter;
}

} // namespace app
