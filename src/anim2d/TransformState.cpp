// The composed 2D transform of a cast (full, scale-only and rotation-only matrices, colour, visible flag) and its products.
#include "anim2d/TransformState.h"

#include <cmath>

namespace mica {

Matrix33 multiplyMatrix(const Matrix33& a, const Matrix33& b)
{
    Matrix33 p;
    // Every 2D transform keeps the last row (0, 0, 1); its product row is
    // then (0, 0, 1) again, bit for bit, and needs no arithmetic.
    // (Infinite entries of b would make 0 x inf in that row: those take
    // the full product.)
    bool affine = a.m[2][0] == 0.0f && a.m[2][1] == 0.0f && a.m[2][2] == 1.0f && b.m[2][0] == 0.0f &&
                  b.m[2][1] == 0.0f && b.m[2][2] == 1.0f && !std::signbit(b.m[2][0]) && !std::signbit(b.m[2][1]);
    for (int r = 0; r < 2 && affine; ++r)
        for (int c = 0; c < 3; ++c)
            affine = affine && std::isfinite(b.m[r][c]);
    const int rows = affine ? 2 : 3;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 3; ++c)
            p.m[r][c] = float(double(a.m[r][0]) * double(b.m[0][c]) + double(a.m[r][1]) * double(b.m[1][c]) +
                              double(a.m[r][2]) * double(b.m[2][c]));
    return p;
}

namespace {
void combineColor(Color& color, obsidian::u8& visible, const TransformState& a, const TransformState& b,
                  bool withColor)
{
    if (withColor) {
        multiplyColor(color, a.color, b.color);
        visible = (a.visible != 0 && b.visible != 0) ? 1 : 0;
    } else {
        color = 0xFFFFFFFFu;
        visible = 1;
    }
}
} // namespace

void multiplyTransform(TransformState& out, const TransformState& a, const TransformState& b, bool withColor)
{
    const Matrix33 p = multiplyMatrix(a.matrix, b.matrix);
    Color color;
    obsidian::u8 visible = 1;
    combineColor(color, visible, a, b, withColor);
    out.matrix = p;
    out.color = color;
    out.visible = visible;
}

void multiplyTransformChannels(TransformState& out, const TransformState& a, const TransformState& b,
                               obsidian::u8 scaleFlag, obsidian::u8 rotateFlag, bool withColor, obsidian::u8 doScale,
                               obsidian::u8 doRotate)
{
    // Every input is read before out (which may be a or b) is written.
    const Matrix33 m = multiplyMatrix(a.matrix, b.matrix);
    const bool scale = scaleFlag != 0 && doScale != 0;
    const bool rotate = doRotate != 0 && (rotateFlag != 0 || scaleFlag != 0);
    const Matrix33 s = scale ? multiplyMatrix(a.scaleMatrix, b.scaleMatrix) : Matrix33();
    const Matrix33 r = rotate ? multiplyMatrix(a.rotateMatrix, b.rotateMatrix) : Matrix33();
    Color color;
    obsidian::u8 visible = 1;
    combineColor(color, visible, a, b, withColor);
    out.matrix = m;
    out.scaleMatrix = s;
    out.rotateMatrix = r;
    out.color = color;
    out.visible = visible;
}

void transformPoint(PointFloat& p, const TransformState& state)
{
    // Column 2 of state.matrix x T(p), the one column the point needs.
    const Matrix33& m = state.matrix;
    const double x = double(p.x), y = double(p.y);
    const float qx = float(double(m.m[0][0]) * x + double(m.m[0][1]) * y + double(m.m[0][2]) * 1.0);
    const float qy = float(double(m.m[1][0]) * x + double(m.m[1][1]) * y + double(m.m[1][2]) * 1.0);
    p.x = qx;
    p.y = qy;
}

void multiplyColor(Color& out, Color a, Color b)
{
    obsidian::u32 v = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const obsidian::u32 x = (a.value >> shift) & 0xFF;
        const obsidian::u32 y = (b.value >> shift) & 0xFF;
        v |= (x * y / 255) << shift;
    }
    out.value = v;
}

} // namespace mica
