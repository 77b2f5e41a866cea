// The library's random source and its 16-bit angle functions.
#pragma once

#include <cstdint>

namespace quill {

class WeaverRandom {
public:
    // The one process-wide source shared by the natives and the spangle commands.
    static WeaverRandom& instance();

    std::uint32_t nextRandom();
    std::uint32_t randomUpTo(std::uint32_t n);
    float randomFloat(float m);
    void seedRandom(std::uint32_t v);
    void reseedFromClock();

    std::uint32_t s0 = 0, s1 = 0, flag = 0;
};

std::int32_t toAngle16(float degrees);
float sin16(std::int32_t angle);
float cos16(std::int32_t angle);

} // namespace quill
