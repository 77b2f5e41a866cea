// The out-of-line operations of the three-component vector.
#include "math/Vector3.h"

#include "math/MathUtil.h"
#include "math/Matrix34.h"

#include <cmath>

namespace agate {

Vector3& Vector3::setTransform(const Matrix34& mt, const Vector3& p)
{
    const Vector3 q = p; // p may be this
    // Each row reads all three old components, so x must not be overwritten before y and z are
    // computed; q keeps the old values.
    x = mt.m[0] * q.x + mt.m[1] * q.y + mt.m[2] * q.z + mt.m[3];
    y = mt.m[4] * q.x + mt.m[5] * q.y + mt.m[6] * q.z + mt.m[7];
    z = mt.m[8] * q.x + mt.m[9] * q.y + mt.m[10] * q.z + mt.m[11];
    return *this;
}

void Vector3::normalize()
{
    const float length = std::sqrt(x * x + y * y + z * z);
    // Returning here keeps the divisions below away from a zero length.
    if (nearlyEqual(length, 0.0f))
        return;
    x /= length;
    y /= length;
    z /= length;
}

Vector3& Vector3::setCross(const Vector3& a, const Vector3& b)
{
    // All three components are computed before this changes, so a or b may be this.
    const Vector3 r{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    *this = r;
    return *this;
}

} // namespace agate
