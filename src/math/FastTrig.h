// The game's polynomial cosine and sine and its 3x4 affine product, shared by the engine's 2D players and the game framework.
#pragma once

// Header-only so that engine libraries under src/ and the framework under
// app/ use one definition without the engine linking the framework; the
// framework re-exports these names in namespace app (app/framework/FastMath.h).

#include <cmath>

namespace agate {

namespace fasttrig {
inline constexpr double kPi = 3.14159265358979323846;

// Taylor terms up to x^8 and x^9, in double.
inline double cosPolynomial(double x)
{
    const double x2 = x * x;
    return 1.0 - x2 / 2.0 + x2 * x2 / 24.0 - x2 * x2 * x2 / 720.0 + x2 * x2 * x2 * x2 / 40320.0;
}
inline double sinPolynomial(double x)
{
    const double x2 = x * x;
    return x - x * x2 / 6.0 + x * x2 * x2 / 120.0 - x * x2 * x2 * x2 / 5040.0 + x * x2 * x2 * x2 * x2 / 362880.0;
}

// Quarter-wave reduction: the turn fraction f of |a| + pi/4, shifted into
// [-0.125, 0.875), picks the quarter and keeps every polynomial argument
// within +-pi/4.
inline double cosReduced(double a)
{
    if (a < 0.0)
        a = -a;
    const double x = (a + kPi / 4.0) / (2.0 * kPi);
    const double f = x - std::trunc(x) - 0.125;
    if (f < 0.125)
        return cosPolynomial(2.0 * kPi * f);
    if (f < 0.375)
        return -sinPolynomial(2.0 * kPi * (f - 0.25));
    if (f < 0.625)
        return -cosPolynomial(2.0 * kPi * (f - 0.5));
    return sinPolynomial(2.0 * kPi * (f - 0.75));
}
} // namespace fasttrig

inline float fastCos(float radians) { return float(fasttrig::cosReduced(double(radians))); }

// sin a = cos(a - pi/2), through the same reduction and polynomials.
inline float fastSin(float radians) { return float(fasttrig::cosReduced(double(radians) - fasttrig::kPi / 2.0)); }

// result := a x b for 3x4 row-major affine matrices (rows x, y, z, the last
// column the translation) with the implied fourth row (0, 0, 0, 1). result may
// be a or b.
inline void multiplyAffineMatrix(const float a[12], float result[12], const float b[12])
{
    float p[12];
    for (int r = 0; r < 3; ++r) {
        const float* ar = a + 4 * r;
        for (int c = 0; c < 4; ++c)
            p[4 * r + c] = ar[0] * b[c] + ar[1] * b[4 + c] + ar[2] * b[8 + c];
        p[4 * r + 3] += ar[3];
    }
    for (int i = 0; i < 12; ++i)
        result[i] = p[i];
}

} // namespace agate
