// A rolling number: each digit track scrolls towards its digit, wrapping past 9.
#pragma once

#include <vector>

#include "framework/screen/MultiFrameMicaHandle.h"

namespace app {

class ObjScrollNumMicaHandle : public MultiFrameMicaHandle {
public:
    void update() override;
    void setupFromScene() override;

    void setValueImmediate(std::uint32_t v);
    // A lower value is set at once; a higher one rolls.
    void setValue(std::uint32_t v);
    void setMinimumDigits(std::uint32_t n) { _minimumDigits = n; }
    void setZeroFill(bool on) { _zeroFill = on ? 1 : 0; }

    std::uint32_t value() const { return _value; }
    std::uint32_t digitCount() const { return _digits; }
    std::uint32_t digitPosition(std::uint32_t i) const { return i < _positions.size() ? _positions[i] : 0; }

private:
    std::uint32_t digitsToHandle() const;

    std::uint32_t _digits = 0;
    std::vector<std::uint32_t> _positions;
    std::vector<std::uint8_t> _changed;
    std::uint32_t _value = 0;
    std::uint32_t _minimumDigits = 2;
    std::uint32_t _framesPerDigit = 30;
    std::uint32_t _scrollStep = 5;
    std::uint8_t _zeroFill = 0;
};

} // namespace app
