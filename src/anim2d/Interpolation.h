// The two key-frame segment formulas, with their rounding points.
#pragma once

namespace mica {

// s + (e - s) * dt / span in double, rounded to float once.
float lerpSegment(float dt, float span, float e, float s);
// The cubic Hermite from s (slope m0) to e (slope m1), slopes per frame.
float hermiteSegment(float dt, float span, float e, float s, float m0, float m1);

} // namespace mica
