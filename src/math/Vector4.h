// Four-component float vector; also the colour value of the data schemas.
#pragma once

namespace agate {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Vector4&) const = default;
};

static_assert(sizeof(Vector4) == 16);

// A Vector4 that holds red, green, blue and alpha.
using Color = Vector4;

} // namespace agate
