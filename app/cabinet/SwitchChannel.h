// Eight board inputs of one byte with edges, inversion and press, release and hold counters.
#pragma once

#include <cstdint>

namespace app {

class SwitchChannel {
public:
    // Feeds this update's raw byte.
    void update(std::uint8_t raw);
    // Bits that are active low; the mask also becomes the current and previous state.
    void setInvertMask(std::uint8_t mask);

    bool isOn(unsigned bit) const { return bit < 8 && (current >> bit & 1) != 0; }
    bool isPressed(unsigned bit) const { return bit < 8 && (pressed >> bit & 1) != 0; }
    bool isReleased(unsigned bit) const { return bit < 8 && (released >> bit & 1) != 0; }
    std::uint8_t value() const { return current; }
    std::uint32_t pressCountOf(unsigned bit) const { return bit < 8 ? pressCount[bit] : 0; }
    std::uint32_t releaseCountOf(unsigned bit) const { return bit < 8 ? releaseCount[bit] : 0; }
    std::uint32_t holdCountOf(unsigned bit) const { return bit < 8 ? holdCount[bit] : 0; }

private:
    std::uint8_t current = 0;
    std::uint8_t previous = 0;
    std::uint8_t pressed = 0;
    std::uint8_t released = 0;
    std::uint8_t invertMask = 0;
    std::uint32_t pressCount[8] = {};
    std::uint32_t releaseCount[8] = {};
    std::uint32_t holdCount[8] = {}; // consecutive updates with the input on
};

} // namespace app
