// The composed 2D transform of a cast (full, scale-only and rotation-only matrices, colour, visible flag) and its products.
#include "anim2d/TransformState.h"

namespace mica {

// Composes parent and child transforms: the matrices are multiplied in double, colours per byte,
// and visibility by a logical and. multiplyTransform handles the full matrix only, while
// multiplyTransformChannels also carries the scale and rotation matrices. Both finish their
// products in locals before writing out, so out may be one of the inputs.
Matrix33 multiplyMatrix(const Matrix33& a, const Matrix33& b)
{
    Matrix33 p;
    const double b00 = b.m[0][0], b01 = b.m[0][1], b02 = b.m[0][2];
    const double b10 = b.m[1][0], b11 = b.m[1][1], b12 = b.m[1][2];
    const double b20 = b.m[2][0], b21 = b.m[2][1], b22 = b.m[2][2];
    for (int r = 0; r < 3; ++r) {
        const double a0 = a.m[r][0], a1 = a.m[r][1], a2 = a.m[r][2];
        p.m[r][0] = float(a0 * b00 + a1 * b10 + a2 * b20);
        p.m[r][1] = float(a0 * b01 + a1 * b11 + a2 * b21);
        // Column 2 holds the translation: for two pure shifts by 10 and 5 in x, row 0 gives 1 * 5
        // + 0 * 0 + 10 * 1 = 15.
        p.m[r][2] = float(a0 * b02 + a1 * b12 + a2 * b22);
    }
    return p;
}

namespace {
void combineColor(Color& color, obsidian::u8& visible, const TransformState& a, const TransformState& b,
                  bool withColor)
{
    if (withColor) {
        multiplyColor(color, a.color, b.color);
        // Any nonzero flag counts as visible, and the result is exactly 0 or 1.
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
    // Rotation is also multiplied when only scaleFlag is set. With scaleFlag 1, rotateFlag 0,
    // doScale 0 and doRotate 1, the scale matrix becomes the identity and the rotation matrix the
    // product.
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

} // namespace mica
