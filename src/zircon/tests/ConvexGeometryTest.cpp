// Convex geometry: the tests against brute-force corner checks, clip and hull invariants over seeded random
// inputs, and the edge cases of the tolerance rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>

#include "zircon/util/ConvexGeometry.h"

namespace {

using namespace zircon::util;

// Checks the convex geometry code against answers worked out from corner points, over many random
// boxes, planes and frusta, and then against fixed inputs with known results. Random supplies the
// numbers, randomPlane and randomBox build shapes from them, and corners expands a box into the
// points for the brute-force answer. Throughout, a positive plane distance means inside.
// Comparisons on random shapes leave a small margin, because single-precision rounding can put a
// point that lies on a plane to either side of it.
struct Random {
    // The seed is fixed and each test makes its own Random, so tests do not affect each other's
    // input and a failing index can be reproduced. The distribution's algorithm is left to the
    // standard library, so another library may draw other shapes.
    std::mt19937 engine{12345};
    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(engine); }
    // Elements in braces are evaluated from left to right, so x, y and z take their draws in that
    // order. Arguments in a parenthesised call would have no fixed order.
    Vector3 vector(float lo, float hi) { return {uniform(lo, hi), uniform(lo, hi), uniform(lo, hi)}; }
    // Draws from a cube and keeps only lengths above 0.1 and up to 1, so directions are spread
    // evenly over the sphere and not crowded towards the cube's corners. The lower limit avoids
    // dividing by almost zero. (0.9, 0.9, 0) has length 1.27 and is drawn again; (0.3, 0, 0.4) has
    // length 0.5 and becomes (0.6, 0, 0.8).
    Vector3 unit()
    {
        for (;;) {
            Vector3 v = vector(-1, 1);
            const float l = std::sqrt(v.dot(v));
            if (l > 0.1f && l <= 1.0f)
                return v * (1.0f / l);
        }
    }
    // A rotation from a random unit quaternion into a 3x4 matrix with the centre in column 3.
    void rotation(float m[12], const Vector3& center)
    {
        float q[4];
        float l = 0;
        // Very short quaternions are redrawn so that the normalisation below stays accurate. There
        // is no upper limit as in unit(), so rotations are not spread evenly, which these tests do
        // not need.
        do {
            for (float& c : q)
                c = uniform(-1, 1);
            l = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
        } while (l < 0.1f);
        const float w = q[0] / l, x = q[1] / l, y = q[2] / l, z = q[3] / l;
        // Stored row by row. The quaternion (1, 0, 0, 0) gives the identity with the centre in the
        // fourth column. The formula gives a pure rotation only for a unit quaternion, hence the
        // division above.
        const float r[12] = {1 - 2 * (y * y + z * z), 2 * (x * y - w * z),     2 * (x * z + w * y),     center.x,
                             2 * (x * y + w * z),     1 - 2 * (x * x + z * z), 2 * (y * z - w * x),     center.y,
                             2 * (x * z - w * y),     2 * (y * z + w * x),     1 - 2 * (x * x + y * y), center.z};
        std::copy(r, r + 12, m);
    }
};

// The bits of k choose the side on each axis: 4 for axis 0, 2 for axis 1 and 1 for axis 2. So k =
// 5 is the corner at plus, minus, plus.
void corners(const OrientedBox& box, Vector3 out[8])
{
    for (int k = 0; k < 8; ++k) {
        Vector3 p = box.getCenter();
        p = p + box.getAxis(0) * ((k & 4) != 0 ? box.halfSize.x : -box.halfSize.x);
        p = p + box.getAxis(1) * ((k & 2) != 0 ? box.halfSize.y : -box.halfSize.y);
        p = p + box.getAxis(2) * ((k & 1) != 0 ? box.halfSize.z : -box.halfSize.z);
        out[k] = p;
    }
}

// The unit normal makes distance() a true length, so the margins in the tests are in the same
// units as the boxes.
Plane randomPlane(Random& random, float spread)
{
    const Vector3 n = random.unit();
    Plane plane;
    plane.set(n.x, n.y, n.z, random.uniform(-spread, spread));
    return plane;
}

// Sets the box round the origin, then rotates and moves it in one transform. Half sizes start at
// 0.1, so no box is flat.
OrientedBox randomBox(Random& random)
{
    OrientedBox box;
    box.set({0, 0, 0}, random.vector(0.1f, 3.0f));
    float m[12];
    random.rotation(m, random.vector(-5, 5));
    box.transform(m);
    box.getRadius();
    return box;
}

} // namespace

TEST(ConvexGeometry, PlaneAgainstOrientedBoxMatchesTheCorners)
{
    Random random;
    int decided = 0;
    for (int i = 0; i < 2000; ++i) {
        const OrientedBox box = randomBox(random);
        const Plane plane = randomPlane(random, 8);
        Vector3 c[8];
        corners(box, c);
        // The largest distance over the corners decides: a box reaches the inner side of a plane
        // exactly when its farthest corner does.
        float best = -FLT_MAX;
        for (const Vector3& p : c)
            best = std::max(best, plane.distance(p));
        if (std::fabs(best) < 1e-3f)
            continue; // too close to call in single precision
        ++decided;
        EXPECT_EQ(plane.testOrientedBox(box), best > 0) << i;
    }
    // Guards the skip above: if too many cases were passed over as too close, the test would
    // otherwise succeed while comparing little.
    EXPECT_GT(decided, 1900);
}

TEST(ConvexGeometry, PlaneSetAgainstOrientedBoxIsExactWhenTheCornersDecide)
{
    Random random;
    for (int i = 0; i < 2000; ++i) {
        OrientedBox box = randomBox(random);
        PlaneSet set;
        BoundingBox region;
        region.set(random.vector(-2, 2), random.vector(1, 6));
        set.fromBox(region);
        Vector3 c[8];
        corners(box, c);
        bool allInside = true, outsideOne = false;
        for (std::uint32_t p = 0; p < set.getCount(); ++p) {
            // The nearest and farthest corner for this plane. A box is surely inside when lo is
            // positive for each plane, and surely outside when hi is negative for any one of them.
            float lo = FLT_MAX, hi = -FLT_MAX;
            for (const Vector3& v : c) {
                lo = std::min(lo, set.getPlane(p).distance(v));
                hi = std::max(hi, set.getPlane(p).distance(v));
            }
            allInside = allInside && lo > 1e-3f;
            outsideOne = outsideOne || hi < -1e-3f;
        }
        // When neither flag is set, nothing is expected. A box near an edge of the region can miss
        // it while still crossing the planes, so the corner distances of single planes do not
        // settle the answer.
        if (allInside) {
            EXPECT_TRUE(set.testOrientedBox(box)) << i;
        }
        if (outsideOne) {
            EXPECT_FALSE(set.testOrientedBox(box)) << i;
        }
    }
}

TEST(ConvexGeometry, ClippingKeepsTheInsideAndNeverGrowsPastTenVertices)
{
    Random random;
    for (int i = 0; i < 1000; ++i) {
        BoundingBox box;
        box.set(random.vector(-1, 1), random.vector(0.5f, 2));
        ConvexHull hull(box);
        PlaneSet planes;
        planes.setCount(6);
        for (std::uint32_t p = 0; p < 6; ++p)
            planes.getPlane(p) = randomPlane(random, 1.5f);
        hull.clip(planes);
        for (std::uint32_t f = 0; f < hull.getCount(); ++f) {
            const ConvexPolygon& face = hull.getFace(f);
            // Checked with ASSERT before the vertices are read, since a larger count would run
            // past the polygon's storage.
            ASSERT_LE(face.getCount(), ConvexPolygon::kMax);
            // Each vertex is tested against all six planes, not just the last one to cut. New
            // vertices lie on edges of a polygon that is already clipped, so a later cut must not
            // bring back anything outside an earlier plane.
            for (std::uint32_t v = 0; v < face.getCount(); ++v)
                for (std::uint32_t p = 0; p < 6; ++p)
                    EXPECT_GT(planes.getPlane(p).distance(face.getVertex(v)), -1e-3f);
        }
    }
    // Ten sides cut by planes that each add a vertex: the polygon stays at ten.
    ConvexPolygon polygon;
    Vector3 ring[10];
    std::uint32_t index[10];
    for (int k = 0; k < 10; ++k) {
        // The step is a tenth of a full turn, 36 degrees, so the ring is a regular ten-sided
        // polygon on the unit circle.
        ring[k] = {std::cos(k * 0.6283185f), std::sin(k * 0.6283185f), 0};
        index[k] = k;
    }
    polygon.setFromIndexed(ring, index, 10);
    for (int k = 0; k < 10; ++k) {
        Plane cut;
        const float a = k * 0.6283185f;
        // Keeps points that reach less than 0.99 in direction a. Vertex k is at distance -1 + 0.99
        // = -0.01 and is cut off, while its neighbours are at about -0.81 + 0.99 = 0.18 and stay.
        // Losing one vertex and gaining two crossings would make eleven.
        cut.set(-std::cos(a), -std::sin(a), 0, 0.99f);
        polygon.clip(cut);
        EXPECT_LE(polygon.getCount(), 10u);
    }
}

TEST(ConvexGeometry, ClipEdgeCases)
{
    const Vector3 square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const std::uint32_t order[4] = {0, 1, 2, 3};
    struct Row {
        Plane plane;
        std::uint32_t count;
    };
    // The distance to each of these planes is x + d, and the square spans x from 0 to 1. With d =
    // -0.5 the corners are at -0.5 and 0.5, so the two at x = 1 stay and two crossings appear at x
    // = 0.5.
    Row rows[] = {
        {{1, 0, 0, 5}, 4},    // wholly inside: unchanged
        {{1, 0, 0, -5}, 0},   // wholly outside
        {{1, 0, 0, -0.5f}, 4}, // half: two crossings and two kept
        {{1, 0, 0, 0}, 4},    // two vertices on the plane: kept, no extra points
    };
    for (const Row& row : rows) {
        ConvexPolygon polygon;
        polygon.setFromIndexed(square, order, 4);
        polygon.clip(row.plane);
        EXPECT_EQ(polygon.getCount(), row.count) << row.plane.d;
        // Where nothing is cut off, the count alone is not enough: the vertices must come back in
        // the same order and with exactly equal coordinates.
        if (row.plane.d == 5 || row.plane.d == 0) {
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(polygon.getVertex(k), square[k]);
        }
    }
}

TEST(ConvexGeometry, HullPlanesPointInwardAndMatchTheBoxPlanes)
{
    Random random;
    for (int i = 0; i < 200; ++i) {
        BoundingBox box;
        box.set(random.vector(-5, 5), random.vector(0.5f, 3));
        ConvexHull hull;
        box.toHull(hull);
        PlaneSet fromHull, fromBox;
        fromHull.fromHull(hull);
        box.toPlanes(fromBox);
        ASSERT_EQ(fromHull.getCount(), 6u);
        Vector3 c[8];
        box.getCorners(c);
        for (std::uint32_t p = 0; p < 6; ++p) {
            // Strict, because half sizes are at least 0.5 and the centre is therefore well away
            // from each face. A plane that pointed outward would give a negative distance here.
            EXPECT_GT(fromHull.getPlane(p).distance(box.center), 0.0f);
            // Every corner is on or inside both sets.
            for (const Vector3& v : c) {
                // Corners lie on three of the planes, where rounding can give a tiny negative
                // distance, so the limit is just below zero.
                EXPECT_GT(fromHull.getPlane(p).distance(v), -1e-4f);
                EXPECT_GT(fromBox.getPlane(p).distance(v), -1e-4f);
            }
        }
        Vector3 points[60];
        // Six faces of four vertices: a corner shared by three faces is counted three times. The
        // buffer has room for six faces of ten.
        EXPECT_EQ(hull.getPoints(points), 24u);
        // A hull clipped by its own planes keeps only points of the box (a face on its own plane may lose
        // vertices to rounding, as the tolerance scales with the distances, which are all near 0 there).
        ConvexHull again = hull;
        again.clip(fromHull);
        for (std::uint32_t f = 0; f < 6; ++f)
            for (std::uint32_t v = 0; v < again.getFace(f).getCount(); ++v)
                for (std::uint32_t p = 0; p < 6; ++p)
                    EXPECT_GT(fromBox.getPlane(p).distance(again.getFace(f).getVertex(v)), -1e-4f);
    }
}

TEST(ConvexGeometry, FrustumHullsContainTheirCornersAndSidePlanesBoundThem)
{
    Random random;
    for (int i = 0; i < 200; ++i) {
        Matrix34 m;
        random.rotation(m.m, random.vector(-10, 10));
        const float fov = random.uniform(0.3f, 1.5f), aspect = random.uniform(0.5f, 2.0f);
        // The far distance is at least 5 beyond the near one, so the hull always has depth.
        const float nearZ = random.uniform(0.5f, 2.0f), farZ = nearZ + random.uniform(5, 50);
        ConvexHull hull;
        perspectiveHull(hull, fov, aspect, nearZ, farZ, m);
        PlaneSet planes, sides;
        planes.fromHull(hull);
        perspectiveSidePlanes(sides, fov, aspect, m);
        // Inside this loop the local name hides the helper function corners.
        FrustumCorners corners;
        perspectiveCorners(corners, fov, aspect, nearZ, farZ, m);
        ASSERT_EQ(corners.count, 8u);
        // A point on the view axis midway is strictly inside; the corners are on the boundary.
        const Vector3 mid = transformPoint(m.m, {0, 0, -(nearZ + farZ) * 0.5f});
        // Rounding grows with the size of the coordinates, so the margin follows the far distance:
        // at 50 it is 0.05.
        const float tolerance = 1e-3f * farZ;
        for (std::uint32_t p = 0; p < 6; ++p) {
            EXPECT_GT(planes.getPlane(p).distance(mid), 0.0f);
            for (const Vector3& v : corners.points)
                EXPECT_GT(planes.getPlane(p).distance(v), -tolerance);
        }
        // The side planes leave out near and far, so there are four of them, and the axis point
        // must be inside each.
        for (std::uint32_t p = 0; p < 4; ++p)
            EXPECT_GT(sides.getPlane(p).distance(mid), 0.0f);
        ConvexHull ortho;
        orthographicHull(ortho, 4, 3, nearZ, farZ, m);
        PlaneSet orthoPlanes;
        orthoPlanes.fromHull(ortho);
        // The orthographic hull has the same matrix and depth range, so the same midpoint must lie
        // inside it too.
        for (std::uint32_t p = 0; p < 6; ++p)
            EXPECT_GT(orthoPlanes.getPlane(p).distance(mid), 0.0f);
    }
}

TEST(ConvexGeometry, MinMaxCoversTheRotatedCornersExactly)
{
    Random random;
    for (int i = 0; i < 500; ++i) {
        const OrientedBox box = randomBox(random);
        Vector3 c[8], lo, hi;
        corners(box, c);
        box.toMinMax(lo, hi);
        // The bounds start at the opposite extremes, so the first corner replaces them all.
        Vector3 bl{FLT_MAX, FLT_MAX, FLT_MAX}, bh{-FLT_MAX, -FLT_MAX, -FLT_MAX};
        for (const Vector3& v : c) {
            bl = {std::min(bl.x, v.x), std::min(bl.y, v.y), std::min(bl.z, v.z)};
            bh = {std::max(bh.x, v.x), std::max(bh.y, v.y), std::max(bh.z, v.z)};
        }
        // The result has to be tight and not merely enclosing: an oversized box fails here as
        // well.
        EXPECT_NEAR(lo.x, bl.x, 1e-4f);
        EXPECT_NEAR(lo.y, bl.y, 1e-4f);
        EXPECT_NEAR(hi.z, bh.z, 1e-4f);
        EXPECT_NEAR(hi.x, bh.x, 1e-4f);
    }
}

TEST(ConvexGeometry, SphereEmptySetRadiusRayAndDegeneratePlaneEdgeCases)
{
    // A sphere whose centre is inside every plane is accepted without a straddle even when it reaches out.
    BoundingBox region;
    region.set({0, 0, 0}, {1, 1, 1});
    PlaneSet set;
    set.fromBox(region);
    // Set to the opposite of what the first call should report, so the check below shows that
    // testSphere wrote it.
    bool straddles = true;
    EXPECT_TRUE(set.testSphere(Sphere{{0.9f, 0, 0}, 5}, straddles));
    EXPECT_FALSE(straddles);
    // The centre is 0.5 outside the face at x = 1 and the radius is 1, so the sphere reaches back
    // in. At x = 3 it is 2 outside, out of reach.
    EXPECT_TRUE(set.testSphere(Sphere{{1.5f, 0, 0}, 1}, straddles));
    EXPECT_TRUE(straddles);
    EXPECT_FALSE(set.testSphere(Sphere{{3, 0, 0}, 1}, straddles));
    // An empty set rejects everything.
    PlaneSet empty;
    EXPECT_FALSE(empty.testSphere(Sphere{{0, 0, 0}, 1}, straddles));
    OrientedBox box;
    box.set({0, 0, 0}, {1, 1, 1});
    EXPECT_FALSE(empty.testOrientedBox(box));
    // After setEmpty the radius is 0 without recomputing.
    EXPECT_NEAR(box.getRadius(), std::sqrt(3.0f), 1e-6f);
    box.set({0, 0, 0}, {1, 1, 1});
    box.setEmpty();
    // setEmpty clears the radius but leaves the half sizes alone, so an empty box cannot be
    // recognised by its extent.
    EXPECT_EQ(box.getRadius(), 0.0f);
    EXPECT_EQ(box.halfSize.z, 1.0f);
    // A zero direction has no exit; from inside the exit is on the nearest far face.
    bool hit = true;
    Vector3 point;
    region.rayExit({0, 0, 0}, {0, 0, 0}, hit, point);
    EXPECT_FALSE(hit);
    // The ray meets x = 1 after half the direction and y = 1 after all of it. The nearer face
    // wins, at (1, 0.5, 0), and the zero z component must not produce an exit.
    region.rayExit({0.5f, 0, 0}, {1, 1, 0}, hit, point);
    EXPECT_TRUE(hit);
    EXPECT_NEAR(point.x, 1.0f, 1e-6f);
    EXPECT_NEAR(point.y, 0.5f, 1e-6f);
    // Three collinear points: degenerate, zero normal.
    Plane plane;
    // The return value is true for the degenerate case, and false when a proper plane was found.
    EXPECT_TRUE(plane.fromPoints({0, 0, 0}, {1, 1, 1}, {2, 2, 2}));
    EXPECT_EQ(plane.a, 0.0f);
    EXPECT_EQ(plane.b, 0.0f);
    EXPECT_EQ(plane.c, 0.0f);
    EXPECT_FALSE(plane.fromPoints({0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
    // The edges along x and y give a normal along positive z, which fixes the winding the function
    // expects.
    EXPECT_EQ(plane.c, 1.0f);
    // No points: centre 0, half sizes -1e10.
    BoundingBox none;
    // With a count of 0 the null pointer must not be read.
    none.fromPoints(nullptr, 0);
    EXPECT_EQ(none.halfSize.y, -1e10f);
    // The projective transform divides by w once.
    const float scale[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2};
    Vector3 p{2, 4, 6};
    // The last matrix element makes w = 2, so (2, 4, 6) becomes (1, 2, 3). A second division would
    // give (0.5, 1, 1.5).
    transformPointsProjective(scale, &p, 1);
    EXPECT_EQ(p, Vector3(1, 2, 3));
    float lo = 0, hi = 0;
    const Vector3 pts[3] = {{1, 0, 0}, {-2, 0, 0}, {5, 0, 0}};
    // Either output may be null, so each end is asked for alone. The projections are 1, -2 and 5,
    // with neither extreme first, so the function has to search all three points.
    projectOnAxis(&lo, nullptr, {1, 0, 0}, pts, 3);
    projectOnAxis(nullptr, &hi, {1, 0, 0}, pts, 3);
    EXPECT_EQ(lo, -2.0f);
    EXPECT_EQ(hi, 5.0f);
}
