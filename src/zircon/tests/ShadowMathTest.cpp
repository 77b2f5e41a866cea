// Light-space helpers: look-at rows, frustum corners, projected ranges, projective point transforms, boxes.
#include <gtest/gtest.h>

#include <cmath>

#include "zircon/cjasper/ShadowMath.h"

using agate::Vector3;
using namespace zircon::cjasper;

TEST(ShadowMath, LookAtMapsTheEyeToTheOriginAndTheTargetDownMinusZ)
{
    const Vector3 eye(0, 0, 10), target(0, 0, 0);
    for (const Vector3& up : {Vector3(0, 1, 0), Vector3(0, 0, 0)}) { // a zero up counts as (0, 1, 0)
        const agate::Matrix44 m = makeLookAt(eye, target, up);
        Vector3 points[2] = {eye, target};
        transformPoints(m, points, 2);
        EXPECT_NEAR(points[0].z, 0, 1e-6);
        EXPECT_NEAR(points[1].z, -10, 1e-6);
        EXPECT_FLOAT_EQ(m.m[0], 1); // x axis = up × z = (1, 0, 0)
        EXPECT_FLOAT_EQ(m.m[5], 1);
        EXPECT_FLOAT_EQ(m.m[15], 1);
    }
}

TEST(ShadowMath, FrustumCornersRangesAndBoxes)
{
    Vector3 nearSet[4], farSet[4];
    std::uint32_t nearCount = 0, farCount = 0;
    agate::Matrix34 placement = agate::Matrix34::identity();
    placement(0, 3) = 100; // the camera stands at x 100
    getFrustumCorners(nearSet, &nearCount, farSet, &farCount, 2 * std::atan(0.5f), 2.0f, 1.0f, 10.0f, placement);
    EXPECT_EQ(nearCount, 4u);
    EXPECT_EQ(farCount, 4u);
    // y = tan(fov / 2) · z, x = y · aspect; corner order (-x,-y), (-x,y), (x,-y), (x,y).
    EXPECT_FLOAT_EQ(farSet[0].x, 100 - 10);
    EXPECT_FLOAT_EQ(farSet[0].y, -5);
    EXPECT_FLOAT_EQ(farSet[3].x, 100 + 10);
    EXPECT_FLOAT_EQ(nearSet[1].y, 0.5f);
    EXPECT_FLOAT_EQ(nearSet[2].z, -1);

    float lo = 0, hi = 0;
    getProjectedRange(&lo, &hi, Vector3(1, 0, 0), farSet, 4);
    EXPECT_FLOAT_EQ(lo, 90);
    EXPECT_FLOAT_EQ(hi, 110);
    getProjectedRange(&lo, nullptr, Vector3(1, 0, 0), nullptr, 0);
    EXPECT_FLOAT_EQ(lo, 3.4028235e38f);

    // Points all at negative coordinates keep a negative centre.
    const Vector3 points[2] = {Vector3(-4, -2, -8), Vector3(-2, -1, -6)};
    BoundingBox box;
    box.setFromPoints(points, 2);
    EXPECT_FLOAT_EQ(box.center.x, -3);
    EXPECT_FLOAT_EQ(box.halfSize.z, 1);

    // A projective row divides.
    agate::Matrix44 w;
    w.m[15] = 0, w.m[14] = 1; // w = z
    Vector3 p(2, 4, 2);
    transformPoints(w, &p, 1);
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(transformVector(placement, Vector3(1, 2, 3)).x, 101);
}
