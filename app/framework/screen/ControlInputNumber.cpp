// A number typed on a keypad, kept between a minimum and a maximum.
#include "framework/screen/ControlInputNumber.h"

namespace app {

bool ControlInputNumber::setValue(std::uint32_t v)
{
    if (v > maximum || v < minimum)
        return false;
    value = v;
    return true;
}

bool ControlInputNumber::appendDigit(std::uint32_t d)
{
    // 64-bit so that a long entry cannot wrap under the maximum.
    const std::uint64_t next = std::uint64_t(value) * 10 + d;
    if (d >= 10 || next > maximum)
        return false;
    value = std::uint32_t(next);
    return true;
}

bool ControlInputNumber::appendDoubleZero(std::uint32_t dd)
{
    const std::uint64_t next = std::uint64_t(value) * 100 + dd;
    if (dd >= 100 || next > maximum)
        return false;
    value = std::uint32_t(next);
    return true;
}

bool ControlInputNumber::deleteDigit()
{
    if (value / 10 < minimum)
        return false;
    value /= 10;
    return true;
}

} // namespace app
