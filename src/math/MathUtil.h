// Scalar helpers: the fixed-tolerance comparison, the tangent and single-precision wrappers.
#pragma once

namespace agate {

constexpr float kFloatEpsilon = 1.1920929e-7f; // 2^-23
constexpr double kPi = 3.141592653589793;

// |a - b| <= 2^-23, the difference taken in double and rounded to float.
bool nearlyEqual(float a, float b);

// tan by range reduction to |v| <= 1/4 of a half turn and a Maclaurin kernel.
float tangent(float angle);

// The C library's double functions, rounded back to float.
float log(float value);
float log10(float value);
float exp(float value);
float floor(float value);
float acos(float value);
float atan2(float y, float x);
void sinCos(float* sine, float* cosine, float angle);

} // namespace agate
