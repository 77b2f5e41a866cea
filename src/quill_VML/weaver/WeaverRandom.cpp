// Random draws and polynomial sine and cosine over 1/65536 turns.
#include "quill_VML/weaver/WeaverRandom.h"

#include <cmath>

#include "quill_VML/common/QlkHostServices.h"

namespace quill {

// Keeps one shared 64-bit random state and computes sine and cosine for angles of 65536 units per
// turn. The bounded and float draws go through nextRandom(), so each one moves the sequence for
// all users of instance(). toAngle16() converts degrees to these units.
WeaverRandom& WeaverRandom::instance()
{
    static WeaverRandom source;
    return source;
}

std::uint32_t WeaverRandom::nextRandom()
{
    std::uint64_t x = (static_cast<std::uint64_t>(s1) << 32) | (s0 ^ (0xac897965u << (s0 & 3)));
    x = x ^ ((x ^ (x >> 1)) >> 2) ^ ((x ^ (x << 1)) << 2);
    s0 = static_cast<std::uint32_t>(x);
    s1 = static_cast<std::uint32_t>(x >> 32);
    return s0 & 0x7fffffffu;
}

std::uint32_t WeaverRandom::randomUpTo(std::uint32_t n)
{
    // n itself can be drawn, and the 64-bit sum keeps n = 0xffffffff from turning into a division
    // by zero.
    return static_cast<std::uint32_t>(nextRandom() % (static_cast<std::uint64_t>(n) + 1));
}

float WeaverRandom::randomFloat(float m)
{
    // The factor is 1 / 2^31, so a 31-bit draw is spread from 0 to m.
    return static_cast<float>(static_cast<double>(nextRandom()) * m * 4.656612873077393e-10);
}

void WeaverRandom::seedRandom(std::uint32_t v)
{
    flag = 1;
    s0 = v;
    s1 = 0;
}

void WeaverRandom::reseedFromClock()
{
    flag = 0;
    s0 = static_cast<std::uint32_t>(microseconds());
    s1 = 0;
}

std::int32_t toAngle16(float degrees)
{
    double d = degrees;
    if (!(d == d) || std::fabs(d) > 1e9)
        return 0;  // no angle for values without a defined integer part
    // Whole turns go first, in both directions, so the product below stays inside 32 bits.
    if (d > 360.0 || d < -360.0)
        d -= static_cast<double>(static_cast<std::int64_t>(std::trunc(d)) / 360) * 360.0;
    // 90 degrees gives 16384 and -90 gives -16384, which sin16() masks to 49152.
    return static_cast<std::int32_t>(d * 182.04444885253906);
}

namespace {
constexpr double kStep = 9.58738019107841e-5;

float sinPoly(double x)
{
    float xf = static_cast<float>(x);
    float x2 = xf * xf;
    return static_cast<float>(xf * (1.0 + x2 * (-0.1666666716337204 + 0.008333333767950535 * x2)));
}

float cosPoly(double x)
{
    float xf = static_cast<float>(x);
    float x2 = xf * xf;
    return static_cast<float>(1.0 + x2 * (-0.5 + x2 * (0.0416666679084301 - 0.0013888889225199819 * x2)));
}
} // namespace

float sin16(std::int32_t angle)
{
    std::int32_t d = angle & 0xFFFF;
    // Each eighth of a turn uses the polynomial centred nearest to it, which keeps x within 45
    // degrees of zero, where the short series hold. Angle 20000 is in eighth 2 and becomes
    // cosPoly(3616 * kStep).
    switch ((d >> 13) & 7) {
    case 0: return sinPoly(d * kStep);
    case 1:
    case 2: return cosPoly((d - 16384) * kStep);
    case 3:
    case 4: return -sinPoly((d - 32768) * kStep);
    case 5:
    case 6: return -cosPoly((d - 49152) * kStep);
    default: return sinPoly((d - 65536) * kStep);
    }
}

float cos16(std::int32_t angle) { return sin16(angle + 16384); }

} // namespace quill
