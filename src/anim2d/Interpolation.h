// The two key-frame segment formulas, with their rounding points.
#pragma once

namespace mica {

// Inline: every track evaluation of every cast runs through one of them.

// s + (e - s) * dt / span in double, rounded to float once.
inline float lerpSegment(float dt, float span, float e, float s)
{
    return float(double(s) + (double(e) - double(s)) * double(dt) / double(span));
}

// The cubic Hermite from s (slope m0) to e (slope m1), slopes per frame;
// u and the three coefficients rounded to float, the result once.
inline float hermiteSegment(float dt, float span, float e, float s, float m0, float m1)
{
    const double u = double(float(double(dt) / double(span)));
    const double d = double(e) - double(s);
    const double a = double(float((double(m0) + double(m1)) * double(span) - 2.0 * d));
    const double b = double(float(3.0 * d - (2.0 * double(m0) + double(m1)) * double(span)));
    const double c = double(float(double(m0) * double(span)));
    return float(double(s) + u * (c + u * (b + u * a)));
}

} // namespace mica
