// A number typed on a keypad, kept between a minimum and a maximum.
#pragma once

#include <cstdint>

namespace app {

class ControlInputNumber {
public:
    virtual ~ControlInputNumber() = default;

    // Each returns false when the change is refused.
    bool setValue(std::uint32_t v);
    bool appendDigit(std::uint32_t d);
    bool appendDoubleZero(std::uint32_t dd);
    bool deleteDigit();

    std::uint32_t value = 0;
    std::uint32_t maximum = 0; // the owner writes both limits
    std::uint32_t minimum = 0;
};

} // namespace app
