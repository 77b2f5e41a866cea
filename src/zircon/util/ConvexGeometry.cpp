// The convex-geometry tests, their size-scaled tolerances, polygon clipping and frustum construction.
#include "zircon/util/ConvexGeometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "math/MathUtil.h"

namespace zircon::util {

namespace {

// The ray and plane tests multiply this by a sum of squares of their inputs, so the slack grows
// with the numbers being compared: a sum of 1000 gives an eps of about 0.012. Clipping uses the
// same factor but scales it by the largest vertex distance.
constexpr float kTolerance = 1.1920929e-05f; // FLT_EPSILON x 100

float squared(const Vector3& v) { return v.dot(v); }

Vector3 cross(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float component(const Vector3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// Corner k takes far from bit 2, +x from bit 1 and +y from bit 0, so 0..3 are the near quad and
// 4..7 the far one. The face tables and perspectiveQuads index by this order. The depths are
// passed positive and negated here because the camera looks down -z.
void buildFrustum(Vector3* out, float nearW, float nearH, float farW, float farH, float nearZ, float farZ)
{
    const float w[2] = {nearW, farW}, h[2] = {nearH, farH}, z[2] = {nearZ, farZ};
    for (int k = 0; k < 2; ++k) {
        out[4 * k + 0] = {-w[k], -h[k], -z[k]};
        out[4 * k + 1] = {-w[k], h[k], -z[k]};
        out[4 * k + 2] = {w[k], -h[k], -z[k]};
        out[4 * k + 3] = {w[k], h[k], -z[k]};
    }
}

// Each face lists its corners so that (B - A) × (C - A) of its first three points into the solid.
// PlaneSet::fromHull depends on that winding to get planes whose positive side is inside.
void hullFromPoints(ConvexHull& out, const Vector3* points, const std::uint32_t (*faces)[4])
{
    out.count = 6;
    for (int f = 0; f < 6; ++f)
        out.faces[f].setFromIndexed(points, faces[f], 4);
}

} // namespace

void BoundingBox::fromPoints(const Vector3* points, std::uint32_t n)
{
    // The starting bounds also limit the range: coordinates are expected within ±1e10.
    Vector3 lo{1e10f, 1e10f, 1e10f}, hi{-1e10f, -1e10f, -1e10f};
    for (std::uint32_t i = 0; i < n; ++i) {
        lo = {std::min(lo.x, points[i].x), std::min(lo.y, points[i].y), std::min(lo.z, points[i].z)};
        hi = {std::max(hi.x, points[i].x), std::max(hi.y, points[i].y), std::max(hi.z, points[i].z)};
    }
    if (n == 0) {
        center = {0, 0, 0};
        halfSize = {-1e10f, -1e10f, -1e10f};
        return;
    }
    center = (hi + lo) * 0.5f;
    halfSize = (hi - lo) * 0.5f;
}

std::uint32_t BoundingBox::getCorners(Vector3* out) const
{
    const Vector3 lo = center - halfSize, hi = center + halfSize;
    // For example k = 5 (binary 101) gives maximum x, minimum y and maximum z. The face table in
    // toHull is written against this numbering.
    for (std::uint32_t k = 0; k < 8; ++k)
        out[k] = {(k & 4) != 0 ? hi.x : lo.x, (k & 2) != 0 ? hi.y : lo.y, (k & 1) != 0 ? hi.z : lo.z};
    return 8;
}

// The normals point inward, minimum faces first and then maximum faces. With centre x 3 and half
// size 1, plane 0 is x - 2 and plane 3 is 4 - x, both positive between 2 and 4.
void BoundingBox::toPlanes(PlaneSet& out) const
{
    out.count = 6;
    out.planes[0].set(1, 0, 0, -(center.x - halfSize.x));
    out.planes[1].set(0, 1, 0, -(center.y - halfSize.y));
    out.planes[2].set(0, 0, 1, -(center.z - halfSize.z));
    out.planes[3].set(-1, 0, 0, center.x + halfSize.x);
    out.planes[4].set(0, -1, 0, center.y + halfSize.y);
    out.planes[5].set(0, 0, -1, center.z + halfSize.z);
}

void BoundingBox::toHull(ConvexHull& out) const
{
    // Faces run x min, x max, y min, y max, z min, z max, which is not the plane order of
    // toPlanes.
    static const std::uint32_t kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                               {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    Vector3 corners[8];
    getCorners(corners);
    hullFromPoints(out, corners, kFaces);
}

// The direction need not be a unit vector, since t counts in multiples of it. From the centre of a
// box at 0 with half sizes 1, direction (2, 1, 0) gives distances 0.5, 1 and FLT_MAX, so the ray
// leaves at (1, 0.5, 0). Without a hit, point is left as it was.
void BoundingBox::rayExit(const Vector3& origin, const Vector3& direction, bool& hit, Vector3& point) const
{
    const float eps = kTolerance * (squared(center) + squared(halfSize) + squared(origin) + squared(direction));
    float distances[3];
    for (int i = 0; i < 3; ++i) {
        const float v = component(direction, i), c = component(center, i), h = component(halfSize, i),
                    o = component(origin, i);
        // A positive component heads for the maximum face and a negative one for the minimum face.
        // A zero component never reaches either, and FLT_MAX keeps that axis from being chosen and
        // avoids a division by zero.
        distances[i] = v > 0.0f ? ((c + h) - o) / v : (v < 0.0f ? ((c - h) - o) / v : FLT_MAX);
    }
    float t = distances[0] > -eps && distances[0] <= FLT_MAX ? distances[0] : FLT_MAX;
    for (int i = 1; i < 3; ++i)
        if (distances[i] > -eps && distances[i] <= t)
            t = distances[i];
    hit = -eps < t && t < FLT_MAX;
    if (hit)
        point = origin + direction * t;
}

void OrientedBox::set(const Vector3& center, const Vector3& half)
{
    const float identity[12] = {1, 0, 0, center.x, 0, 1, 0, center.y, 0, 0, 1, center.z};
    std::copy(identity, identity + 12, matrix);
    halfSize = half;
    radiusDirty = 1;
}

float OrientedBox::getRadius()
{
    if (radiusDirty != 0) {
        // This is the offset from the centre to the (+, +, +) corner. With perpendicular axes each
        // corner is equally far away, so one is enough: half sizes (1, 2, 2) on unit axes give 3.
        const Vector3 r{matrix[0] * halfSize.x + matrix[1] * halfSize.y + matrix[2] * halfSize.z,
                        matrix[4] * halfSize.x + matrix[5] * halfSize.y + matrix[6] * halfSize.z,
                        matrix[8] * halfSize.x + matrix[9] * halfSize.y + matrix[10] * halfSize.z};
        radius = std::sqrt(squared(r));
        radiusDirty = 0;
    }
    return radius;
}

void OrientedBox::setEmpty()
{
    radius = 0.0f;
    radiusDirty = 0;
    halfSize.x = 0.0f;
    halfSize.y = 0.0f;
}

// The axes are replaced, not multiplied, so an earlier rotation of the box is lost; a box fresh
// from set() ends up as that box placed by m. The radius is marked stale because the new axes may
// carry scale.
void OrientedBox::transform(const float m[12])
{
    const Vector3 moved = transformPoint(m, getCenter());
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            matrix[4 * row + col] = m[4 * row + col];
    matrix[3] = moved.x;
    matrix[7] = moved.y;
    matrix[11] = moved.z;
    radiusDirty = 1;
}

void OrientedBox::toMinMax(Vector3& min, Vector3& max) const
{
    Vector3 e;
    float* out[3] = {&e.x, &e.y, &e.z};
    // Row j of the axes weighted by the half sizes: the box's true extent along world axis j.
    for (int j = 0; j < 3; ++j)
        *out[j] = std::fabs(matrix[4 * j]) * halfSize.x + std::fabs(matrix[4 * j + 1]) * halfSize.y +
                  std::fabs(matrix[4 * j + 2]) * halfSize.z;
    min = getCenter() - e;
    max = getCenter() + e;
}

// The normal follows the order of the points: (0,0,0), (1,0,0), (0,1,0) give +z, and swapping the
// last two flips the inside. The length compared is twice the triangle's area, so very small
// triangles count as degenerate too.
bool Plane::fromPoints(const Vector3& A, const Vector3& B, const Vector3& C)
{
    Vector3 n = cross(B - A, C - A);
    const float length = std::sqrt(squared(n));
    const bool degenerate = std::fabs(length) <= FLT_EPSILON;
    if (!degenerate)
        n = n * (1.0f / length);
    a = n.x;
    b = n.y;
    c = n.z;
    d = -n.dot(A);
    return degenerate;
}

// straddles is set only when the centre is outside and the sphere still reaches the plane; a
// centre inside reports false even if part of the sphere sticks out. For the plane z = 0 with +z
// inside and radius 2, a centre at z = -1 straddles and one at z = -3 is rejected.
bool Plane::testSphere(const Sphere& s, bool& straddles) const
{
    const float e = distance(s.center);
    const float eps = kTolerance * (s.radius * s.radius + squared(s.center) + a * a + b * b + c * c + d * d);
    if (e > -eps) {
        straddles = false;
        return true;
    }
    if (e + s.radius > -eps) {
        straddles = true;
        return true;
    }
    straddles = false;
    return false;
}

bool Plane::testOrientedBox(const OrientedBox& box) const
{
    const Vector3 normal{a, b, c};
    Vector3 p = box.getCenter();
    const float half[3] = {box.halfSize.x, box.halfSize.y, box.halfSize.z};
    for (std::uint32_t i = 0; i < 3; ++i) {
        const Vector3 axis = box.getAxis(i);
        // Each axis is followed in the direction that agrees with the normal, so p ends at the
        // corner deepest on the inside. If even that corner is outside, the whole box is.
        p = p + axis * (axis.dot(normal) < 0.0f ? -half[i] : half[i]);
    }
    const float eps = kTolerance * (a * a + b * b + c * c + d * d + squared(p));
    return distance(p) > -eps;
}

void PlaneSet::fromHull(const ConvexHull& hull)
{
    count = hull.count;
    for (std::uint32_t k = 0; k < count; ++k) {
        const ConvexPolygon& face = hull.faces[k];
        // Only the first three vertices are read, so each face needs at least three that are not
        // in one line.
        planes[k].fromPoints(face.vertices[0], face.vertices[1], face.vertices[2]);
    }
}

bool PlaneSet::testSphere(const Sphere& s, bool& straddles) const
{
    straddles = false;
    if (count == 0)
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        bool across = false;
        if (!planes[i].testSphere(s, across))
            return false;
        straddles = straddles || across;
    }
    return true;
}

// The sphere settles most of the clear cases before the corner tests. It uses the box's cached
// radius, so call getRadius() on the box after set() or transform() and before this test.
bool PlaneSet::testOrientedBox(const OrientedBox& box) const
{
    if (count == 0)
        return false;
    Sphere sphere;
    box.getBoundingSphere(sphere);
    bool straddles = false;
    if (!testSphere(sphere, straddles))
        return false;
    // No straddling means the centre is inside each plane, so the box certainly touches the
    // volume.
    if (!straddles)
        return true;
    // Planes are asked one at a time, so a box just outside an edge where two planes meet can
    // still pass.
    for (std::uint32_t i = 0; i < count; ++i)
        if (!planes[i].testOrientedBox(box))
            return false;
    return true;
}

void ConvexPolygon::setFromIndexed(const Vector3* points, const std::uint32_t* indices, std::uint32_t n)
{
    count = std::min(n, kMax);
    for (std::uint32_t i = 0; i < count; ++i)
        vertices[i] = points[indices[i]];
}

// Walks the edges from prev to i, writing into a separate buffer because the old vertices are
// still being read. A crossing is emitted before the vertex it leads to, which keeps the winding.
// A polygon wholly outside ends with count 0.
void ConvexPolygon::clip(const Plane& plane)
{
    if (count == 0)
        return;
    float d[kMax];
    float largest = 0.0f;
    for (std::uint32_t i = 0; i < count; ++i) {
        d[i] = plane.distance(vertices[i]);
        largest = std::max(largest, std::fabs(d[i]));
    }
    const float eps = largest * FLT_EPSILON * 100.0f;
    Vector3 out[kMax];
    std::uint32_t n = 0;
    auto emit = [&](const Vector3& v) {
        if (n < kMax)
            out[n++] = v;
    };
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t prev = i == 0 ? count - 1 : i - 1;
        const bool inside = d[i] > -eps, prevInside = d[prev] > -eps;
        // With distances 3 and -1, t is 0.75, three quarters of the way to vertex i. Equal
        // distances divide by zero, but the result is then unused, as a crossing is emitted only
        // between opposite sides.
        const float t = d[prev] / (d[prev] - d[i]);
        const Vector3 crossing = vertices[prev] + (vertices[i] - vertices[prev]) * t;
        // The previous vertex must be clearly inside; one within eps of the plane already stands
        // for the crossing, and a second point there would be a near duplicate.
        if (!inside && prevInside && d[prev] > eps)
            emit(crossing);
        if (inside && !prevInside && d[i] > eps)
            emit(crossing);
        if (inside)
            emit(vertices[i]);
    }
    std::copy(out, out + n, vertices);
    count = n;
}

// Only the existing faces are trimmed: no new face closes the cut, and a face clipped away stays
// in the list with no vertices.
void ConvexHull::clip(const PlaneSet& planes)
{
    for (std::uint32_t p = 0; p < planes.count; ++p)
        for (std::uint32_t f = 0; f < count; ++f)
            faces[f].clip(planes.planes[p]);
}

std::uint32_t ConvexHull::getPoints(Vector3* out) const
{
    std::uint32_t n = 0;
    // Corners shared by faces are repeated, so an unclipped box yields 24 points, not 8.
    for (std::uint32_t f = 0; f < count; ++f)
        for (std::uint32_t v = 0; v < faces[f].count; ++v)
            out[n++] = faces[f].vertices[v];
    return n;
}

Vector3 transformPoint(const float m[12], const Vector3& p)
{
    return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
            m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
}

void transformPoints(const float m[12], Vector3* points, std::uint32_t n)
{
    for (std::uint32_t i = 0; i < n; ++i)
        points[i] = transformPoint(m, points[i]);
}

// The last row gives w, which must not be zero for any point, since the division is unguarded.
void transformPointsProjective(const float m[16], Vector3* points, std::uint32_t n)
{
    for (std::uint32_t i = 0; i < n; ++i) {
        const Vector3 p = points[i];
        const float w = m[12] * p.x + m[13] * p.y + m[14] * p.z + m[15];
        const float inverse = 1.0f / w;
        points[i] = {(m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3]) * inverse,
                     (m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7]) * inverse,
                     (m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]) * inverse};
    }
}

// The axis is not normalised, so the range is in multiples of its length. Without points, min
// receives FLT_MAX and max -FLT_MAX, an inverted range.
void projectOnAxis(float* min, float* max, const Vector3& axis, const Vector3* points, std::uint32_t n)
{
    float lo = FLT_MAX, hi = -FLT_MAX;
    for (std::uint32_t i = 0; i < n; ++i) {
        const float v = axis.dot(points[i]);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    if (min != nullptr)
        *min = lo;
    if (max != nullptr)
        *max = hi;
}

void perspectiveQuads(FrustumQuad& nearQuad, FrustumQuad& farQuad, float fovY, float aspect, float nearZ, float farZ,
                      Matrix34 m)
{
    FrustumCorners corners;
    perspectiveCorners(corners, fovY, aspect, nearZ, farZ, m);
    std::copy(corners.points, corners.points + 4, nearQuad.points);
    std::copy(corners.points + 4, corners.points + 8, farQuad.points);
    nearQuad.count = farQuad.count = 4;
}

void perspectiveCorners(FrustumCorners& out, float fovY, float aspect, float nearZ, float farZ, Matrix34 m)
{
    // Half height is tangent times depth: a fovY of 90 degrees with aspect 2 and near 1 gives half
    // height 1 and half width 2. The matrix then places the corners, so it maps camera space to
    // the target space.
    const float t = agate::tangent(fovY * 0.5f);
    buildFrustum(out.points, t * nearZ * aspect, t * nearZ, t * farZ * aspect, t * farZ, nearZ, farZ);
    transformPoints(m.m, out.points, 8);
    out.count = 8;
}

void orthographicCorners(FrustumCorners& out, float width, float height, float nearZ, float farZ, Matrix34 m)
{
    buildFrustum(out.points, width * 0.5f, height * 0.5f, width * 0.5f, height * 0.5f, nearZ, farZ);
    transformPoints(m.m, out.points, 8);
    out.count = 8;
}

void perspectiveSidePlanes(PlaneSet& out, float fovY, float aspect, Matrix34 m)
{
    const float h = agate::tangent(fovY * 0.5f), w = h * aspect;
    Vector3 p[5] = {{0, 0, 0}, {-w, -h, -1}, {-w, h, -1}, {w, -h, -1}, {w, h, -1}};
    transformPoints(m.m, p, 5);
    out.count = 4;
    // Each plane runs through the eye p[0] and one edge of the quad at depth 1, in the order left,
    // top, right, bottom. There is no near or far plane, so depth is unlimited.
    out.planes[0].fromPoints(p[2], p[0], p[1]);
    out.planes[1].fromPoints(p[4], p[0], p[2]);
    out.planes[2].fromPoints(p[3], p[0], p[4]);
    out.planes[3].fromPoints(p[1], p[0], p[3]);
}

void orthographicSidePlanes(PlaneSet& out, float width, float height, Matrix34 m)
{
    const float w = width * 0.5f, h = height * 0.5f;
    Vector3 p[6] = {{-w, -h, -0.0f}, {w, h, -0.0f}, {-w, -h, -1}, {-w, h, -1}, {w, -h, -1}, {w, h, -1}};
    transformPoints(m.m, p, 6);
    out.count = 4;
    // The order here is bottom, left, top, right, unlike the perspective version. The points at
    // depth 0 and 1 only fix the directions; the planes bound no depth, in front or behind.
    out.planes[0].fromPoints(p[2], p[0], p[4]);
    out.planes[1].fromPoints(p[3], p[0], p[2]);
    out.planes[2].fromPoints(p[5], p[1], p[3]);
    out.planes[3].fromPoints(p[4], p[1], p[5]);
}

void perspectiveHull(ConvexHull& out, float fovY, float aspect, float nearZ, float farZ, Matrix34 m)
{
    // Faces run near, far, left, right, bottom, top, wound inward. A mirroring matrix would
    // reverse the winding and turn planes made from this hull outward.
    static const std::uint32_t kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                               {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    FrustumCorners corners;
    perspectiveCorners(corners, fovY, aspect, nearZ, farZ, m);
    hullFromPoints(out, corners.points, kFaces);
}

void orthographicHull(ConvexHull& out, float width, float height, float nearZ, float farZ, Matrix34 m)
{
    // Same corner numbering as the perspective hull but a different face order: left, top, right,
    // bottom, near, far. Code that picks a face by index must know which hull it holds.
    static const std::uint32_t kFaces[6][4] = {{0, 4, 5, 1}, {1, 5, 7, 3}, {3, 7, 6, 2},
                                               {2, 6, 4, 0}, {0, 1, 3, 2}, {6, 7, 5, 4}};
    FrustumCorners corners;
    orthographicCorners(corners, width, height, nearZ, farZ, m);
    hullFromPoints(out, corners.points, kFaces);
}

} // namespace zircon::util
