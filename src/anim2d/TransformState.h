// The composed 2D transform of a cast (full, scale-only and rotation-only matrices, colour, visible flag) and its products.
#pragma once

#include "anim2d/Libmica.h"

namespace mica {

struct Matrix33 {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; // row-major, m[r][c]
};

// The 2x3 part of an affine Matrix33 (its third row is 0 0 1), held apart so
// that a cast's points are transformed from registers.
struct Affine2x3 {
    float m[2][3];
};

struct TransformState {
    Matrix33 matrix;      // M0: the full transform
    Matrix33 scaleMatrix; // M1: updated by scale steps only
    Matrix33 rotateMatrix; // M2: updated by rotation steps only
    Color color = 0xFFFFFFFFu;
    obsidian::u8 visible = 1;

    static void setIdentity(TransformState& state) { state = TransformState(); }
};

// P = a x b, each element's products and sums in double, rounded once.
Matrix33 multiplyMatrix(const Matrix33& a, const Matrix33& b);

// out.matrix := a.matrix x b.matrix; colour and visible combined with
// withColor (else white and 1); out's other two matrices are left alone.
void multiplyTransform(TransformState& out, const TransformState& a, const TransformState& b, bool withColor);
// As multiplyTransform, and the scale and rotation matrices multiplied only
// when their channel is asked for, else reset to the identity.
void multiplyTransformChannels(TransformState& out, const TransformState& a, const TransformState& b,
                               obsidian::u8 scaleFlag, obsidian::u8 rotateFlag, bool withColor, obsidian::u8 doScale,
                               obsidian::u8 doRotate);
// (Inline: every corner and origin of every cast goes through these two.)
inline void transformPoint(PointFloat& p, const TransformState& state)
{
    // Column 2 of state.matrix x T(p), the one column the point needs, and
    // of it only the two rows of the 2x3 part (the third is 1).
    const Matrix33& m = state.matrix;
    const double x = double(p.x), y = double(p.y);
    const float qx = float(double(m.m[0][0]) * x + double(m.m[0][1]) * y + double(m.m[0][2]) * 1.0);
    const float qy = float(double(m.m[1][0]) * x + double(m.m[1][1]) * y + double(m.m[1][2]) * 1.0);
    p.x = qx;
    p.y = qy;
}
// The same products from the 2x3 part.
inline void transformPoint(PointFloat& p, const Affine2x3& m)
{
    const double x = double(p.x), y = double(p.y);
    const float qx = float(double(m.m[0][0]) * x + double(m.m[0][1]) * y + double(m.m[0][2]) * 1.0);
    const float qy = float(double(m.m[1][0]) * x + double(m.m[1][1]) * y + double(m.m[1][2]) * 1.0);
    p.x = qx;
    p.y = qy;
}
// Per byte a * b / 255, truncated. White leaves the other factor as it is
// (x * 255 / 255 == x), and most casts are white, so it skips the products.
inline void multiplyColor(Color& out, Color a, Color b)
{
    if (a.value == 0xFFFFFFFFu || b.value == 0xFFFFFFFFu) {
        out.value = a.value & b.value;
        return;
    }
    obsidian::u32 v = 0;
    for (int shift = 0; shift < 32; shift += 8)
        v |= (((a.value >> shift) & 0xFF) * ((b.value >> shift) & 0xFF) / 255) << shift;
    out.value = v;
}
inline Color multipliedColor(Color a, Color b)
{
    Color out;
    multiplyColor(out, a, b);
    return out;
}

} // namespace mica
