// The float comparison, the tangent and the single-precision C library wrappers.
#include "math/MathUtil.h"

#include <cmath>

namespace agate {
namespace {

// Maclaurin coefficients of tan after the linear one (y^3 .. y^23), each the
// nearest double to the exact fraction.
constexpr double kTanCoefficients[11] = {
    1.0 / 3.0,
    2.0 / 15.0,
    17.0 / 315.0,
    62.0 / 2835.0,
    1382.0 / 155925.0,
    21844.0 / 6081075.0,
    929569.0 / 638512875.0,
    6404582.0 / 10854718875.0,
    443861162.0 / 1856156927625.0,
    18888466084.0 / 194896477400625.0,
    113927491862.0 / 2900518163668125.0,
};

// tan(pi v) for |v| <= 1/4.
double tanKernel(double v)
{
    const double y = kPi * v;
    const double t = y * y;
    // Horner's scheme, from the y^23 coefficient down, in powers of y squared. The single factor y
    // at the end keeps the result odd, so negative v needs no case of its own.
    double sum = kTanCoefficients[10];
    for (int k = 9; k >= 0; --k)
        sum = kTanCoefficients[k] + t * sum;
    return y * (1.0 + t * sum);
}

} // namespace

bool nearlyEqual(float a, float b)
{
    // The tolerance does not grow with the operands: neighbouring floats between 1 and 2 still
    // compare equal, while from 2 upwards only identical values do. A NaN operand gives false.
    const float d = static_cast<float>(static_cast<double>(a) - static_cast<double>(b));
    return std::fabs(d) <= kFloatEpsilon;
}

float tangent(float angle)
{
    const double f = static_cast<double>(angle) / kPi;
    // The tangent repeats every half turn, so whole half turns can be dropped.
    const double u = f - std::trunc(f); // -1 < u < 1
    double r;
    // Each branch brings the kernel argument within a quarter, using the reciprocal near the pole
    // at 0.5. For u = 0.6 the kernel gets 0.1 and yields about 0.325, so r is about -3.08.
    if (u >= 0.0) {
        if (u > 0.75)
            r = tanKernel(u - 1.0);
        else if (u > 0.5)
            r = -1.0 / tanKernel(u - 0.5);
        else if (u > 0.25)
            r = 1.0 / tanKernel(0.5 - u);
        else
            r = tanKernel(u);
    } else {
        // Mirrors the positive side: u = -0.4 gives 1 / tanKernel(-0.1), about -3.08.
        if (u < -0.75)
            r = tanKernel(u + 1.0);
        else if (u < -0.5)
            r = -1.0 / tanKernel(u + 0.5);
        else if (u < -0.25)
            r = 1.0 / tanKernel(-0.5 - u);
        else
            r = tanKernel(u);
    }
    return static_cast<float>(r);
}

float log(float value) { return static_cast<float>(std::log(static_cast<double>(value))); }
float log10(float value) { return static_cast<float>(std::log10(static_cast<double>(value))); }
float exp(float value) { return static_cast<float>(std::exp(static_cast<double>(value))); }
float floor(float value) { return static_cast<float>(std::floor(static_cast<double>(value))); }
float acos(float value) { return static_cast<float>(std::acos(static_cast<double>(value))); }
float atan2(float y, float x)
{
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

void sinCos(float* sine, float* cosine, float angle)
{
    const double a = static_cast<double>(angle);
    // Either pointer may be null when the caller wants only the other value.
    if (sine != nullptr)
        *sine = static_cast<float>(std::sin(a));
    if (cosine != nullptr)
        *cosine = static_cast<float>(std::cos(a));
}

} // namespace agate
