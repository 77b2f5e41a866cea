// A number display: one digit track per decimal place, shown at once or counted towards a target.
#pragma once

#include "framework/screen/MultiFrameMicaHandle.h"

namespace app {

class ObjNumberMicaHandle : public MultiFrameMicaHandle {
public:
    void update() override;
    // Looping off on the current track; one digit per track of the scene.
    void setupFromScene() override;

    void setValueImmediate(std::uint32_t v);
    // Counts from the shown value towards v, step by step.
    void setValue(std::uint32_t v);
    std::uint32_t limitToDigits(std::uint32_t v) const;

    void setStep(std::uint32_t step) { _step = step == 0 ? 1 : step; }
    void setInterval(std::uint32_t frames) { _interval = frames; }
    void setMinimumDigits(std::uint32_t n) { _minimumDigits = n; }
    void setZeroFill(bool on) { _zeroFill = on ? 1 : 0; }
    void setDigitCount(std::uint32_t n) { _digits = n; }

    std::uint32_t digitCount() const { return _digits; }
    std::uint32_t targetValue() const { return _target; }
    std::uint32_t shownValue() const { return _shown; }
    bool isCounting() const { return _counting != 0; }

private:
    std::uint32_t _digits = 0;
    std::uint32_t _target = 0;
    std::uint32_t _shown = 0;
    std::uint8_t _counting = 0;
    std::uint32_t _minimumDigits = 0;
    std::uint32_t _step = 1;
    std::uint32_t _interval = 1;
    std::uint32_t _framesLeft = 0;
    std::uint8_t _zeroFill = 0;
    std::uint8_t _redraw = 1;
};

// Decimal digits of v (1 for 0).
std::uint32_t decimalDigitCount(std::uint32_t v);
// Digit i of v, 0 the units.
std::uint32_t decimalDigit(std::uint32_t v, std::uint32_t i);

} // namespace app
