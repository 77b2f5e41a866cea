// The composed 2D transform of a cast (full, scale-only and rotation-only matrices, colour, visible flag) and its products.
#include "anim2d/TransformState.h"

namespace mica {

Matrix33 multiplyMatrix(const Matrix33& a, const Matrix33& b)
{
    Matrix33 p;
    for (int r = 0; r < 3; ++r)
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
    TransformState r;
    r.matrix = multiplyMatrix(a.matrix, b.matrix);
    if (scaleFlag != 0 && doScale != 0)
        r.scaleMatrix = multiplyMatrix(a.scaleMatrix, b.scaleMatrix);
    if (doRotate != 0 && (rotateFlag != 0 || scaleFlag != 0))
        r.rotateMatrix = multiplyMatrix(a.rotateMatrix, b.rotateMatrix);
    combineColor(r.color, r.visible, a, b, withColor);
    out = r;
}

void transformPoint(PointFloat& p, const TransformState& state)
{
    Matrix33 t;
    t.m[0][2] = p.x;
    t.m[1][2] = p.y;
    const Matrix33 q = multiplyMatrix(state.matrix, t);
    p.x = q.m[0][2];
    p.y = q.m[1][2];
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
