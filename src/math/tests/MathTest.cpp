// Tests of the math types: matrix product and inverse, quaternion rotation, tangent, comparison.
#include "math/MathUtil.h"
#include "math/Matrix34.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

#include <gtest/gtest.h>

#include <cmath>

using agate::Matrix34;
using agate::Quaternion;
using agate::Vector3;

namespace {
// Compares element by element with an absolute tolerance and names the index that differs, so one
// call can report several wrong elements.
void expectMatrixNear(const Matrix34& actual, const Matrix34& expected, float tolerance = 1e-5f)
{
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}
} // namespace

TEST(Matrix34Test, InverseOfAGeneralMatrixMatchesTheAdjugate)
{
    // Determinant 1, so the inverse's linear part is the integer adjugate.
    const Matrix34 m{{1, 2, 3, 4, 0, 1, 4, 5, 5, 6, 0, 6}};
    // The non-zero products give 2 * 4 * 5 - 1 * 4 * 6 - 3 * 1 * 5 = 40 - 24 - 15 = 1.
    EXPECT_FLOAT_EQ(m.determinant(), 1.0f);
    Matrix34 inv;
    inv.inverse(m);
    // The first translation element is -(-24 * 4 + 18 * 5 + 5 * 6) = -24.
    expectMatrixNear(inv, Matrix34{{-24, 18, 5, -24, 20, -15, -4, 19, -5, 4, 1, -6}});
    Matrix34 product;
    // Both orders are multiplied out, because the inverse has to cancel m from the left and from
    // the right, translation included.
    product.setMul(inv, m);
    expectMatrixNear(product, Matrix34::identity());
    product.setMul(m, inv);
    expectMatrixNear(product, Matrix34::identity(), 1e-4f);
}

TEST(Matrix34Test, InverseOfScaledRotationAndOfATranslation)
{
    // 90 degrees about z, scale 2, translation (1, 2, 3).
    const Matrix34 m{{0, -2, 0, 1, 2, 0, 0, 2, 0, 0, 2, 3}};
    // A uniform scale of 2 multiplies volume by 2 * 2 * 2 = 8, and the rotation leaves it
    // unchanged.
    EXPECT_FLOAT_EQ(m.determinant(), 8.0f);
    Matrix34 inv;
    inv.inverse(m);
    // The linear part turns back by 90 degrees and scales by 0.5. The translation follows from it:
    // -(0.5 * 2) = -1, -(-0.5 * 1) = 0.5 and -(0.5 * 3) = -1.5.
    expectMatrixNear(inv, Matrix34{{0, 0.5f, 0, -1, -0.5f, 0, 0, 0.5f, 0, 0, 0.5f, -1.5f}});

    const Matrix34 t{{1, 0, 0, 7, 0, 1, 0, -2, 0, 0, 1, 0.5f}};
    inv.inverse(t);
    expectMatrixNear(inv, Matrix34{{1, 0, 0, -7, 0, 1, 0, 2, 0, 0, 1, -0.5f}});
    Matrix34 product;
    product.setMul(t, inv);
    expectMatrixNear(product, Matrix34::identity());

    inv = m;
    inv.inverse(inv); // in place
    expectMatrixNear(inv, Matrix34{{0, 0.5f, 0, -1, -0.5f, 0, 0, 0.5f, 0, 0, 0.5f, -1.5f}});
}

TEST(Matrix34Test, SingularInverseGivesIdentityWithNegatedTranslation)
{
    // The second row of the linear part is twice the first, which makes the determinant 0 and
    // takes the singular path.
    const Matrix34 flat{{1, 2, 3, 4, 2, 4, 6, 5, 0, 0, 1, 6}};
    EXPECT_FLOAT_EQ(flat.determinant(), 0.0f);
    Matrix34 inv;
    inv.inverse(flat);
    expectMatrixNear(inv, Matrix34{{1, 0, 0, -4, 0, 1, 0, -5, 0, 0, 1, -6}});
}

TEST(Matrix34Test, ProductComposesTransforms)
{
    const Matrix34 a{{0, -1, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0}};  // rotate z 90, then +x
    const Matrix34 b{{2, 0, 0, 0, 0, 2, 0, 3, 0, 0, 2, 0}};   // scale 2, then +3y
    Matrix34 c;
    c.setMul(a, b);
    Vector3 p(1, 1, 1), viaB, viaBoth, direct;
    viaB.setTransform(b, p);
    viaBoth.setTransform(a, viaB);
    direct.setTransform(c, p);
    // By hand, b takes (1, 1, 1) to (2, 5, 2), and a takes that to (-5 + 1, 2, 2) = (-4, 2, 2).
    // The values are small integers, so exact equality holds.
    EXPECT_EQ(direct, viaBoth);
    EXPECT_EQ(direct, Vector3(-4, 2, 2));
}

TEST(QuaternionTest, ToMatrix)
{
    Matrix34 r;
    Quaternion().toMatrix(r);
    expectMatrixNear(r, Matrix34::identity());
    // Half of 90 degrees is 45, whose sine and cosine are both sqrt(0.5), so h serves for z and
    // for w.
    const float h = std::sqrt(0.5f);
    Quaternion(0, 0, h, h).toMatrix(r); // 90 degrees about z
    Vector3 v;
    v.setTransform(r, Vector3(1, 0, 0));
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v.y, 1.0f, 1e-6f);
    EXPECT_NEAR(v.z, 0.0f, 1e-6f);
    EXPECT_EQ(r.m[3], 0.0f);
    EXPECT_EQ(r.m[11], 0.0f);
    // Not normalised first: (1, 1, 0, 0) has length sqrt 2.
    Quaternion(1, 1, 0, 0).toMatrix(r);
    EXPECT_FLOAT_EQ(r.m[0], -1.0f); // 1 - 2(1 + 0)
}

TEST(Vector3Test, NormalizeCrossAndZeroLength)
{
    Vector3 v(3, 0, 4);
    v.normalize();
    // The length is sqrt(9 + 16) = 5, giving 3 / 5 and 4 / 5.
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
    Vector3 zero;
    zero.normalize();
    EXPECT_EQ(zero, Vector3());
    Vector3 tiny(1e-8f, 0, 0);
    tiny.normalize(); // length within the tolerance of 0: unchanged
    EXPECT_EQ(tiny.x, 1e-8f);
    Vector3 c;
    c.setCross(Vector3(1, 0, 0), Vector3(0, 1, 0));
    EXPECT_EQ(c, Vector3(0, 0, 1));
    // Here c is both output and left operand, holding (0, 0, 1). Storing y = 1 before computing z
    // would make z = 0 * 0 - 1 * 1 = -1 instead of 0.
    c.setCross(c, Vector3(1, 0, 0)); // aliasing
    EXPECT_EQ(c, Vector3(0, 1, 0));
}

TEST(MathUtilTest, NearlyEqualUsesTheFloatEpsilon)
{
    // The bound is inclusive: a difference of exactly 2^-23, one float step above 1, still counts
    // as equal, and two steps do not.
    EXPECT_TRUE(agate::nearlyEqual(1.0f, 1.0f + std::ldexp(1.0f, -23)));
    EXPECT_FALSE(agate::nearlyEqual(1.0f, 1.0f + std::ldexp(1.0f, -22)));
    // The tolerance is an absolute difference of about 1.19e-7, so 1e-7 is inside it and 2e-7
    // outside, whatever the sign.
    EXPECT_TRUE(agate::nearlyEqual(0.0f, -1e-7f));
    EXPECT_FALSE(agate::nearlyEqual(0.0f, 2e-7f));
}

TEST(MathUtilTest, TangentKnownValues)
{
    const float pi = static_cast<float>(agate::kPi);
    EXPECT_EQ(agate::tangent(0.0f), 0.0f);
    EXPECT_NEAR(agate::tangent(pi / 4), 1.0f, 1e-6f);
    EXPECT_NEAR(agate::tangent(-pi / 4), -1.0f, 1e-6f);
    EXPECT_NEAR(agate::tangent(3 * pi / 4), -1.0f, 1e-6f);
    EXPECT_NEAR(agate::tangent(pi), 0.0f, 1e-6f);
    EXPECT_NEAR(agate::tangent(pi / 6), 0.57735027f, 1e-6f);
    EXPECT_NEAR(agate::tangent(pi / 3), 1.7320508f, 1e-5f);
    // The tangent repeats every pi, so -2 * pi / 3 has the same value as pi / 3.
    EXPECT_NEAR(agate::tangent(-2 * pi / 3), 1.7320508f, 1e-5f);
    // Large and of opposite signs on either side of a quarter turn.
    EXPECT_GT(agate::tangent(pi / 2 - 1e-3f), 900.0f);
    // At 1e-3 from the pole the tangent is about 1 / 1e-3 = 1000 in size; the limit of 900 leaves
    // room for the rounding of the angle.
    EXPECT_LT(agate::tangent(pi / 2 + 1e-3f), -900.0f);
}

TEST(MathUtilTest, TangentKernelMatchesTheLibraryOverTheRange)
{
    // The range covers a little over six periods of pi on each side of zero.
    for (double a = -20.0; a <= 20.0; a += 0.0137) {
        const float angle = static_cast<float>(a);
        // Taken from the rounded float, not from a, so both sides see the same angle.
        const double expected = std::tan(static_cast<double>(angle));
        if (std::fabs(expected) > 1e4)
            continue; // too near a pole for a float angle to pin down
        // The tolerance is absolute up to a tangent of 1 and relative beyond it: an expected value
        // of 100 allows 2e-4.
        ASSERT_NEAR(agate::tangent(angle), expected, 2e-6 * std::max(1.0, std::fabs(expected))) << a;
    }
}

TEST(MathUtilTest, SinglePrecisionWrappers)
{
    float s = 0, c = 0;
    agate::sinCos(&s, &c, static_cast<float>(agate::kPi / 6));
    EXPECT_FLOAT_EQ(s, 0.5f);
    EXPECT_FLOAT_EQ(c, std::sqrt(3.0f) / 2);
    EXPECT_FLOAT_EQ(agate::acos(0.0f), static_cast<float>(agate::kPi / 2));
    // The arguments are y, then x. The point (-1, 1) lies in the second quadrant, which a plain
    // arctangent of y / x would lose.
    EXPECT_FLOAT_EQ(agate::atan2(1.0f, -1.0f), static_cast<float>(3 * agate::kPi / 4));
    EXPECT_FLOAT_EQ(agate::log10(1000.0f), 3.0f);
    EXPECT_FLOAT_EQ(agate::exp(agate::log(5.0f)), 5.0f);
    // Rounds towards minus infinity; cutting off the fraction would give -1.
    EXPECT_EQ(agate::floor(-1.5f), -2.0f);
}

TEST(MathTypesTest, LayoutsArePackedFloats)
{
    static_assert(sizeof(agate::Vector4) == 16 && sizeof(Quaternion) == 16 && sizeof(Matrix34) == 48);
    const Quaternion q;
    EXPECT_EQ(q, Quaternion(0, 0, 0, 1));
    const agate::Color white(1, 1, 1, 1);
    EXPECT_EQ(white.w, 1.0f);
}
