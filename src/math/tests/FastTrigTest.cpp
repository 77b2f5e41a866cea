/*
 * Checks the fast cosine and sine against the standard library and at known angles, and checks the
 * affine matrix product on a worked case. The angle tests go from a dense sweep over several turns
 * to exact quarter points, then to huge and NaN input. The matrix test multiplies two 3x4 arrays
 * into a separate result and then repeats the product with the output laid over the left operand.
 * The tests share no state, so they can run in any order.
 */
#include "math/FastTrig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The polynomials hold single precision over several turns, both signs.
TEST(FastTrig, CosineMatchesLibraryToSinglePrecisionOverSeveralTurns)
{
    // The sweep reaches 4000 * 0.00913 = 36.52 radians, nearly six turns each way.
    for (int i = -4000; i <= 4000; ++i) {
        const float a = float(i) * 0.00913f;
        // The reference is taken in double from the already rounded float a, so rounding of the
        // angle itself does not count as an error.
        EXPECT_NEAR(agate::fastCos(a), std::cos(double(a)), 2e-7) << a;
        EXPECT_NEAR(agate::fastSin(a), std::sin(double(a)), 2e-7) << a;
    }
}

TEST(FastTrig, QuarterPointsAndEvenness)
{
    const float pi = 3.14159265f;
    struct Case {
        float a;
        float cosine;
    } cases[] = {{0.0f, 1.0f}, {pi, -1.0f}, {2 * pi, 1.0f}, {-pi, -1.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(agate::fastCos(c.a), c.cosine, 1e-7) << c.a;
    // Exact equality: an angle and its negative must give the same bits, not just close values.
    EXPECT_EQ(agate::fastCos(0.7f), agate::fastCos(-0.7f));
    EXPECT_NEAR(agate::fastCos(pi / 2), 0.0f, 1e-7);
    EXPECT_NEAR(agate::fastSin(pi / 2), 1.0f, 1e-7);
    EXPECT_NEAR(agate::fastSin(-pi / 2), -1.0f, 1e-7);
}

TEST(FastTrig, HugeAndNotANumberAnglesStayDefined)
{
    // Neighbouring floats near 1e30 lie many turns apart, so only the bound is checked. A NaN
    // result would fail too, because it compares false.
    EXPECT_LE(std::fabs(agate::fastCos(1e30f)), 1.0f);
    EXPECT_TRUE(std::isnan(agate::fastCos(std::nanf(""))));
    EXPECT_TRUE(std::isnan(agate::fastSin(std::nanf(""))));
}

TEST(FastTrig, AffineProductComposesWithImpliedLastRow)
{
    // a: translate (1, 2, 3) after a scale of 2 in x; b: rotate 90 degrees in
    // the xy plane with translation (10, 0, 0).
    const float a[12] = {2, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3};
    const float b[12] = {0, -1, 0, 10, 1, 0, 0, 0, 0, 0, 1, 0};
    float r[12];
    // The result is the middle argument, between the left operand a and the right operand b.
    agate::multiplyAffineMatrix(a, r, b);
    // For example, element 3 is 2 * 10 + 1 = 21 and element 1 is 2 * -1 = -2. Small integers are
    // exact in float, hence the exact comparison.
    const float expected[12] = {0, -2, 0, 21, 1, 0, 0, 2, 0, 0, 1, 3};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(r[i], expected[i]) << i;
    float inPlace[12];
    for (int i = 0; i < 12; ++i)
        inPlace[i] = a[i];
    // The output is also the left operand, so the function must not read elements that it has
    // already overwritten.
    agate::multiplyAffineMatrix(inPlace, inPlace, b);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(inPlace[i], expected[i]) << i;
}

} // namespace
