// The players' stack of transform states: the current state, up to 32 saved ones, translate, rotate and scale.
#include "anim2d/MatrixStack.h"

#include <cmath>

namespace mica {

void MatrixStack::reset()
{
    _depth = 0;
    TransformState::setIdentity(_current);
}

TransformState* MatrixStack::push()
{
    if (_depth >= kDepth)
        return nullptr;
    _saved[_depth++] = _current;
    return &_current;
}

TransformState* MatrixStack::pop()
{
    if (_depth < 1)
        return nullptr;
    _current = _saved[--_depth];
    return &_current;
}

TransformState* MatrixStack::loadTop()
{
    if (_depth > 0)
        _current = _saved[_depth - 1];
    else
        TransformState::setIdentity(_current);
    return &_current;
}

// The three steps in closed form. Each element is what the full product in
// double with the step's matrix gives, less the terms that multiply by its
// zeros and ones (those change at most the sign of a zero result). The step's
// own colour is white and its visible flag set, so colour and flag stay.
namespace {

void translated(Matrix33& m, double x, double y)
{
    for (auto& row : m.m)
        row[2] = float(double(row[0]) * x + double(row[1]) * y + double(row[2]));
}

void rotated(Matrix33& m, double c, double s)
{
    for (auto& row : m.m) {
        const double a0 = row[0], a1 = row[1];
        row[0] = float(a0 * c + a1 * -s);
        row[1] = float(a0 * s + a1 * c);
    }
}

void scaled(Matrix33& m, double x, double y)
{
    for (auto& row : m.m) {
        row[0] = float(double(row[0]) * x);
        row[1] = float(double(row[1]) * y);
    }
}

} // namespace

void MatrixStack::translate(float x, float y) { translated(_current.matrix, x, y); }

void MatrixStack::rotate(float degrees)
{
    // The single-precision 3.14159 / 180, the product taken in double.
    const float a = float(double(degrees) * 0.017453279346227646);
    // At a zero angle cos is 1 and sin the angle itself (keeping its sign),
    // the library's exact answers, without the call.
    const float c = a == 0.0f ? 1.0f : float(std::cos(double(a)));
    const float s = a == 0.0f ? a : float(std::sin(double(a)));
    rotated(_current.matrix, c, s);
    // The scale channel starts again from the identity at a rotation, and the
    // rotation channel follows only where some cast asks for it.
    _current.scaleMatrix = Matrix33();
    if (needRotationTrack != 0 || needScaleTrack != 0)
        rotated(_current.rotateMatrix, c, s);
    else
        _current.rotateMatrix = Matrix33();
}

void MatrixStack::scale(float x, float y)
{
    scaled(_current.matrix, x, y);
    _current.rotateMatrix = Matrix33();
    if (needScaleTrack != 0)
        scaled(_current.scaleMatrix, x, y);
    else
        _current.scaleMatrix = Matrix33();
}

} // namespace mica
