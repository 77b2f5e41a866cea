// A per-frame value generator: linear, accelerated, sine, blink and chunked motions.
#pragma once

#include <cstdint>

namespace app {

class MoveCalc {
public:
    enum Mode : std::uint32_t { kIdle = 0, kLinear = 1, kAccelerated = 2, kSine = 3, kBlink = 4, kChunked = 5 };
    // Modes 1 to 3 read the parameters as floats, 4 and 5 as integers.
    union Param {
        float f;
        std::int32_t i;
    };

    virtual ~MoveCalc() = default;

    void startLinear(float start, float distance, std::int32_t frames);
    void startChunked(std::int32_t total, std::int32_t steps);
    void step()
    {
        if (mode != kIdle)
            ++frame;
    }
    // Writes this frame's value (left as it was where the mode gives none);
    // 1 once the motion has reached its end.
    std::int32_t getValue(float& out);
    std::int32_t getValue(std::int32_t& out);

    std::uint32_t mode = kIdle;
    std::int32_t frames = 0;
    std::int32_t frame = 0;
    std::uint32_t looping = 0; // modes 3 and 4
    Param a{0.0f}, b{0.0f}, c{0.0f};
};

} // namespace app
