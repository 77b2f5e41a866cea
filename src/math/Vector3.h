// Three-component float vector.
#pragma once

namespace agate {

struct Matrix34;

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    // The matrix applied to the point (w = 1).
    Vector3& setTransform(const Matrix34& matrix, const Vector3& point);
    // Scales to length 1; a vector of nearly zero length is left unchanged.
    void normalize();
    Vector3& setCross(const Vector3& a, const Vector3& b);

    constexpr float dot(const Vector3& o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr bool operator==(const Vector3&) const = default;
};

static_assert(sizeof(Vector3) == 12);

} // namespace agate
