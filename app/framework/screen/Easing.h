// The easing curves of screen motion: a ratio in [0, 1] for frame t of T.
#pragma once

#include <cstdint>

namespace app {

// 0 linear, 1 sine in-out, 2 quadratic in, 3 quadratic out; other kinds and T 0 give 0.
float easeRatio(std::uint32_t kind, float T, float t);

} // namespace app
