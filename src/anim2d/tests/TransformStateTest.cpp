// Transform products, colour products and the matrix stack.
#include "anim2d/MatrixStack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace mica;

namespace {

// Pins down the arithmetic of transform products, colour products and the matrix stack, mostly
// with exact comparisons, so a change in rounding fails as surely as a wrong formula. This sample
// state differs from the default in matrix, scale, rotation, colour and visibility, which makes it
// visible when a product drops or resets one of them. The stack tests change the current state and
// compare it with what push saved.
TransformState sample()
{
    TransformState s;
    s.matrix.m[0][0] = 2.0f, s.matrix.m[0][1] = 0.5f, s.matrix.m[0][2] = 7.0f;
    s.matrix.m[1][0] = -1.0f, s.matrix.m[1][1] = 3.0f, s.matrix.m[1][2] = -4.0f;
    s.scaleMatrix.m[0][0] = 5.0f;
    s.rotateMatrix.m[1][0] = 0.25f;
    s.color = 0x80FF4020u;
    s.visible = 0;
    return s;
}

// Compares exactly, without a tolerance, so results must agree to the last bit apart from the sign
// of zero.
bool same(const Matrix33& a, const Matrix33& b)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (a.m[r][c] != b.m[r][c])
                return false;
    return true;
}

TEST(TransformStateTest, ProductWithIdentityAndWithoutColour)
{
    const TransformState a = sample();
    TransformState out = a;
    // The output is also the first operand, so the product must not overwrite elements it still
    // has to read.
    multiplyTransform(out, out, TransformState(), true);
    EXPECT_TRUE(same(out.matrix, a.matrix));
    EXPECT_EQ(out.color.value, a.color.value);
    EXPECT_EQ(out.visible, 0);
    EXPECT_TRUE(same(out.scaleMatrix, a.scaleMatrix)); // left as a's
    // Without colour, the output gets opaque white and visible 1, even though both operands are
    // hidden.
    multiplyTransform(out, a, sample(), false);
    EXPECT_EQ(out.color.value, 0xFFFFFFFFu);
    EXPECT_EQ(out.visible, 1);
}

TEST(TransformStateTest, ChannelProductsResetWhatTheyDoNotMultiply)
{
    const TransformState a = sample();
    TransformState b = sample();
    TransformState out;
    // Across these three calls, scale is multiplied only where the first flag and the second-last
    // are both set. Rotation needs the last flag and either of the first two. A channel that isn't
    // multiplied becomes the identity instead of keeping its old value.
    multiplyTransformChannels(out, a, b, 0, 1, true, 1, 1);
    EXPECT_TRUE(same(out.scaleMatrix, Matrix33())); // scale flag clear
    EXPECT_TRUE(same(out.rotateMatrix, multiplyMatrix(a.rotateMatrix, b.rotateMatrix)));
    multiplyTransformChannels(out, a, b, 1, 0, true, 0, 1);
    EXPECT_TRUE(same(out.rotateMatrix, multiplyMatrix(a.rotateMatrix, b.rotateMatrix))); // scale flag carries it
    EXPECT_TRUE(same(out.scaleMatrix, Matrix33()));
    multiplyTransformChannels(out, a, b, 1, 1, true, 1, 0);
    EXPECT_TRUE(same(out.rotateMatrix, Matrix33()));
    EXPECT_EQ(out.scaleMatrix.m[0][0], 25.0f);
}

TEST(TransformStateTest, ProductRoundsOnceFromDouble)
{
    // 1 + 2^-24 + 2^-24 rounds up to 1 + 2^-23 in double, down twice in float.
    Matrix33 a, b;
    a.m[0][0] = 1.0f, a.m[0][1] = 1.0f, a.m[0][2] = 1.0f;
    // In float, 1 + 2^-24 lies halfway between two values and rounds to the even one, 1, so both
    // small terms would vanish if each step were rounded.
    b.m[0][0] = 1.0f, b.m[1][0] = 5.9604645e-08f, b.m[2][0] = 5.9604645e-08f;
    EXPECT_EQ(multiplyMatrix(a, b).m[0][0], 1.00000012f);
}

TEST(TransformStateTest, PointsAndColours)
{
    PointFloat p;
    // The point starts at the origin, so only the translation in the third column remains.
    transformPoint(p, sample());
    EXPECT_EQ(p.x, 7.0f);
    EXPECT_EQ(p.y, -4.0f);
    p = {1.0f, 2.0f};
    transformPoint(p, sample());
    EXPECT_EQ(p.x, 2.0f + 1.0f + 7.0f);
    EXPECT_EQ(p.y, -1.0f + 6.0f - 4.0f);
    // Channels multiply separately as a x b / 255, rounded down: 0x80 with 0x80 gives 16384 / 255
    // = 64, or 0x40. In the last case the low bytes 1 x 1 / 255 give 0.
    struct Case {
        uint32_t a, b, out;
    } cases[] = {{0x80808080u, 0x80808080u, 0x40404040u},
                 {0xFFFFFFFFu, 0x12345678u, 0x12345678u},
                 {0x00000000u, 0x9ABCDEF0u, 0u},
                 {0xFF7F0001u, 0x01FFFF01u, 0x017F0000u}};
    for (const Case& c : cases)
        EXPECT_EQ(multipliedColor(c.a, c.b).value, c.out) << std::hex << c.a << " " << c.b;
}

TEST(MatrixStackTest, DepthBoundsAndLoadTop)
{
    MatrixStack stack;
    EXPECT_EQ(stack.pop(), nullptr);
    stack.translate(3.0f, 4.0f);
    // The stack holds 32 saved states. One more push returns null and leaves the depth at 32.
    for (int i = 0; i < 32; ++i)
        ASSERT_NE(stack.push(), nullptr) << i;
    EXPECT_EQ(stack.push(), nullptr);
    EXPECT_EQ(stack.depth(), 32);
    stack.translate(1.0f, 1.0f);
    // Copies the topmost saved state back without popping it: the extra translation is lost, x
    // returns from 4 to 3, and the depth stays the same.
    stack.loadTop();
    EXPECT_EQ(stack.current().matrix.m[0][2], 3.0f);
    EXPECT_EQ(stack.depth(), 32);
    stack.reset();
    EXPECT_EQ(stack.depth(), 0);
    // With nothing saved, loading the top gives the identity.
    stack.loadTop();
    EXPECT_TRUE(same(stack.current().matrix, Matrix33()));
}

TEST(MatrixStackTest, RotateUsesTheSinglePrecisionDegreeAndScaleTheDiagonal)
{
    MatrixStack stack;
    stack.needRotationTrack = 1;
    stack.rotate(90.0f);
    // The angle is narrowed to float before the double-precision cosine and sine, and each result
    // is narrowed again. At 90 degrees the cosine is therefore a tiny nonzero value, and comparing
    // with 0 would fail.
    const float a = float(90.0 * 0.017453279346227646);
    EXPECT_EQ(stack.current().matrix.m[0][0], float(std::cos(double(a))));
    EXPECT_EQ(stack.current().matrix.m[0][1], float(std::sin(double(a))));
    EXPECT_EQ(stack.current().matrix.m[1][0], -float(std::sin(double(a))));
    EXPECT_TRUE(same(stack.current().rotateMatrix, stack.current().matrix));
    stack.scale(2.0f, 3.0f);
    // Scale after rotation: the rotation channel resets, the scale channel
    // holds only with needScaleTrack.
    EXPECT_TRUE(same(stack.current().rotateMatrix, Matrix33()));
    EXPECT_TRUE(same(stack.current().scaleMatrix, Matrix33()));
    stack.reset();
    stack.needScaleTrack = 1;
    stack.scale(2.0f, 3.0f);
    EXPECT_EQ(stack.current().scaleMatrix.m[1][1], 3.0f);
}

} // namespace
