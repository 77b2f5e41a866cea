// The easing curves of screen motion: a ratio in [0, 1] for frame t of T.
#include "framework/screen/Easing.h"

#include "framework/FastMath.h"

namespace app {

float easeRatio(std::uint32_t kind, float T, float t)
{
    if (T == 0.0f)
        return 0.0f;
    constexpr float kPi = 3.14159265358979f;
    switch (kind) {
    case 0:
        return t / T;
    case 1:
        return (fastCos((t / T * 180.0f + 180.0f) * kPi / 180.0f) + 1.0f) * 0.5f;
    case 2:
        return (t / T) * (t / T);
    case 3:
        return 1.0f - ((T - t) / T) * ((T - t) / T);
    default:
        return 0.0f;
    }
}

} // namespace app
