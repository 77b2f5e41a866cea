// Light-space helpers of the shadow camera: look-at matrices, frustum corners, projected ranges, point transforms, boxes.
#include "zircon/cjasper/ShadowMath.h"

#include <cmath>

namespace zircon::cjasper {

namespace {

// Normalised unless nearly zero in length.
agate::Vector3 normalised(agate::Vector3 v)
{
    v.normalize();
    return v;
}

agate::Vector3 cross(const agate::Vector3& a, const agate::Vector3& b)
{
    agate::Vector3 r;
    r.setCross(a, b);
    return r;
}

} // namespace

// The rows are the camera's axes, with z pointing from the target back to the eye, so the view
// looks down -z. For eye (0, 0, 5), target at the origin and up (0, 1, 0), the origin maps to (0,
// 0, -5). The up vector must not be parallel to the view direction, or the cross product for x
// vanishes.
agate::Matrix44 makeLookAt(const agate::Vector3& eye, const agate::Vector3& target, const agate::Vector3& up)
{
    constexpr float kEpsilon = 1.1920929e-7f;
    agate::Vector3 u = up;
    if (std::fabs(u.x) < kEpsilon && std::fabs(u.y) < kEpsilon && std::fabs(u.z) < kEpsilon)
        u = agate::Vector3(0, 1, 0);
    const agate::Vector3 z = normalised(eye - target);
    const agate::Vector3 x = normalised(cross(u, z));
    // Needs no normalising, as z and x are already perpendicular unit vectors.
    const agate::Vector3 y = cross(z, x);
    agate::Matrix44 m;
    const agate::Vector3 rows[3] = {x, y, z};
    for (int r = 0; r < 3; ++r) {
        m.m[4 * r + 0] = rows[r].x;
        m.m[4 * r + 1] = rows[r].y;
        m.m[4 * r + 2] = rows[r].z;
        // Moves the eye itself to the origin of view space.
        m.m[4 * r + 3] = -rows[r].dot(eye);
    }
    m.m[12] = 0, m.m[13] = 0, m.m[14] = 0, m.m[15] = 1;
    return m;
}

void getFrustumCorners(agate::Vector3 nearSet[4], std::uint32_t* nearCount, agate::Vector3 farSet[4],
                       std::uint32_t* farCount, float fov, float aspect, float nearDistance, float farDistance,
                       const agate::Matrix34& placement)
{
    // fov is the full vertical angle in radians. At 90 degrees, aspect 2 and distance 10, the
    // corners lie at y = ±10, x = ±20 and z = -10 before placement is applied.
    const float h = std::tan(fov / 2);
    struct Set {
        agate::Vector3* points;
        std::uint32_t* count;
        float z;
    } sets[2] = {{nearSet, nearCount, nearDistance}, {farSet, farCount, farDistance}};
    for (const Set& s : sets) {
        const float y = h * s.z, x = y * aspect;
        // The order is lower left, upper left, lower right, upper right, which does not run round
        // the rectangle's edge.
        const agate::Vector3 corners[4] = {{-x, -y, -s.z}, {-x, y, -s.z}, {x, -y, -s.z}, {x, y, -s.z}};
        for (int i = 0; i < 4; ++i)
            s.points[i].setTransform(placement, corners[i]);
        if (s.count != nullptr)
            *s.count = 4;
    }
}

void getProjectedRange(float* minimum, float* maximum, const agate::Vector3& axis, const agate::Vector3* points,
                       std::uint32_t count)
{
    // With no points these starting values are returned as they are, so the minimum is above the
    // maximum.
    float lo = 3.4028235e38f, hi = -3.4028235e38f;
    for (std::uint32_t i = 0; i < count; ++i) {
        const float d = axis.dot(points[i]);
        lo = std::fmin(lo, d);
        hi = std::fmax(hi, d);
    }
    if (minimum != nullptr)
        *minimum = lo;
    if (maximum != nullptr)
        *maximum = hi;
}

void transformPoints(const agate::Matrix44& m, agate::Vector3* points, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        // The point is copied first because the result overwrites it in place. Row 3 must not
        // yield 0: a raw result of (2, 4, 6, 2) becomes (1, 2, 3).
        const float q[4] = {points[i].x, points[i].y, points[i].z, 1.0f};
        float r[4];
        for (int row = 0; row < 4; ++row)
            r[row] = m.m[4 * row] * q[0] + m.m[4 * row + 1] * q[1] + m.m[4 * row + 2] * q[2] + m.m[4 * row + 3] * q[3];
        points[i] = agate::Vector3(r[0] / r[3], r[1] / r[3], r[2] / r[3]);
    }
}

agate::Vector3 transformVector(const agate::Matrix34& m, const agate::Vector3& v)
{
    agate::Vector3 r;
    r.setTransform(m, v);
    return r;
}

void BoundingBox::setFromPoints(const agate::Vector3* points, std::uint32_t count)
{
    // With no points the box comes out centred on the origin with half sizes of -1e10, so a
    // negative half size marks an empty box. Coordinates are expected within ±1e10.
    float lo[3] = {1e10f, 1e10f, 1e10f}, hi[3] = {-1e10f, -1e10f, -1e10f};
    for (std::uint32_t i = 0; i < count; ++i) {
        const float p[3] = {points[i].x, points[i].y, points[i].z};
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::fmin(lo[a], p[a]);
            hi[a] = std::fmax(hi[a], p[a]);
        }
    }
    // For x values from -2 to 6 the centre is 2 and the half size 4.
    center = agate::Vector3((lo[0] + hi[0]) * 0.5f, (lo[1] + hi[1]) * 0.5f, (lo[2] + hi[2]) * 0.5f);
    halfSize = agate::Vector3((hi[0] - lo[0]) * 0.5f, (hi[1] - lo[1]) * 0.5f, (hi[2] - lo[2]) * 0.5f);
}

} // namespace zircon::cjasper
