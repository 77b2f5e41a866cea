// A clock display: hours, minutes and seconds as digit tracks around two separator tracks.
#pragma once

#include "framework/screen/MultiFrameMicaHandle.h"

namespace app {

class ObjTimeMicaHandle : public MultiFrameMicaHandle {
public:
    void update() override;
    void setupFromScene() override;

    // 99:59:59 for 100 hours or more.
    void setSeconds(std::uint32_t seconds);
    void setShortForm(bool on) { _shortForm = on ? 1 : 0; }
    std::uint32_t value() const { return _value; }
    std::uint32_t digitCount() const { return _digits; }

private:
    std::uint32_t _digits = 0;
    std::uint8_t _shortForm = 0;
    std::uint32_t _value = 0; // hhmmss as a decimal number
};

} // namespace app
