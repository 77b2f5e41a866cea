// Product, determinant and inverse of the affine matrix, and the quaternion rotation.
#include "math/Matrix34.h"

#include "math/MathUtil.h"
#include "math/Quaternion.h"

#include <cmath>

namespace agate {

// Each element is a row of a times a column of b. b's implied fourth row is (0, 0, 0, 1), so a's
// fourth column adds nothing to columns 0 to 2 and is added once, unscaled, to column 3.
Matrix34& Matrix34::setMul(const Matrix34& a, const Matrix34& b)
{
    // Filled apart from this, since a or b may be this and a row written early would feed changed
    // elements into later sums.
    Matrix34 c;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j)
            c(i, j) = a(i, 0) * b(0, j) + a(i, 1) * b(1, j) + a(i, 2) * b(2, j);
        c(i, 3) += a(i, 3);
    }
    *this = c;
    return *this;
}

float Matrix34::determinant() const
{
    return m[0] * m[5] * m[10] + m[1] * m[6] * m[8] + m[2] * m[4] * m[9] - m[0] * m[6] * m[9] -
           m[1] * m[4] * m[10] - m[2] * m[5] * m[8];
}

Matrix34& Matrix34::inverse(const Matrix34& source)
{
    const Matrix34 s = source; // source may be this
    const float d = s.determinant();
    Matrix34 i = identity();
    // When this test fails, the linear part of i stays the identity and the lines below only
    // negate the translation.
    if (std::fabs(d) > kFloatEpsilon) {
        const float r = 1.0f / d;
        // The nine elements are the transposed cofactors of the linear part, divided by the
        // determinant.
        i.m[0] = (s.m[5] * s.m[10] - s.m[6] * s.m[9]) * r;
        i.m[1] = (s.m[2] * s.m[9] - s.m[1] * s.m[10]) * r;
        i.m[2] = (s.m[1] * s.m[6] - s.m[2] * s.m[5]) * r;
        i.m[4] = (s.m[6] * s.m[8] - s.m[4] * s.m[10]) * r;
        i.m[5] = (s.m[0] * s.m[10] - s.m[2] * s.m[8]) * r;
        i.m[6] = (s.m[2] * s.m[4] - s.m[0] * s.m[6]) * r;
        i.m[8] = (s.m[4] * s.m[9] - s.m[5] * s.m[8]) * r;
        i.m[9] = (s.m[1] * s.m[8] - s.m[0] * s.m[9]) * r;
        i.m[10] = (s.m[0] * s.m[5] - s.m[1] * s.m[4]) * r;
    }
    // The new translation is minus the inverted linear part times the old translation, so it must
    // follow the block above. With scale 2 and translation 3 it is -0.5 * 3 = -1.5.
    i.m[3] = -i.m[0] * s.m[3] - i.m[1] * s.m[7] - i.m[2] * s.m[11];
    i.m[7] = -i.m[4] * s.m[3] - i.m[5] * s.m[7] - i.m[6] * s.m[11];
    i.m[11] = -i.m[8] * s.m[3] - i.m[9] * s.m[7] - i.m[10] * s.m[11];
    *this = i;
    return *this;
}

void Quaternion::toMatrix(Matrix34& out) const
{
    // The terms assume unit length. For (0, 0, h, h) with h * h = 0.5, m[0] = 1 - 2 * 0.5 = 0 and
    // m[4] = 2 * 0.5 = 1, so the x axis turns onto y.
    out.m[0] = 1.0f - 2.0f * (y * y + z * z);
    out.m[1] = 2.0f * (x * y - w * z);
    out.m[2] = 2.0f * (x * z + w * y);
    out.m[3] = 0.0f;
    out.m[4] = 2.0f * (x * y + w * z);
    out.m[5] = 1.0f - 2.0f * (x * x + z * z);
    out.m[6] = 2.0f * (y * z - w * x);
    out.m[7] = 0.0f;
    out.m[8] = 2.0f * (x * z - w * y);
    out.m[9] = 2.0f * (y * z + w * x);
    out.m[10] = 1.0f - 2.0f * (x * x + y * y);
    out.m[11] = 0.0f;
}

} // namespace agate
