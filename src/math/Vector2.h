// Two-component float vector.
#pragma once

namespace agate {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr bool operator==(const Vector2&) const = default;
};

// Guards against padding or an added member: the vector must stay two adjacent floats.
static_assert(sizeof(Vector2) == 8);

} // namespace agate
