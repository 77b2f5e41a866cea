// Rotation quaternion, w the scalar part.
#pragma once

namespace agate {

struct Matrix34;

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quaternion&) const = default;

    // Writes the rotation, zero translation. The quaternion is used as it is,
    // not normalised first.
    void toMatrix(Matrix34& out) const;
};

static_assert(sizeof(Quaternion) == 16);

} // namespace agate
