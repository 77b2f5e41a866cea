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

void MatrixStack::translate(float x, float y)
{
    TransformState t;
    t.matrix.m[0][2] = x;
    t.matrix.m[1][2] = y;
    multiplyTransform(_current, _current, t, true);
}

void MatrixStack::rotate(float degrees)
{
    // The single-precision 3.14159 / 180, the product taken in double.
    const float a = float(double(degrees) * 0.017453279346227646);
    // At a zero angle cos is 1 and sin the angle itself (keeping its sign),
    // the library's exact answers, without the call.
    const float c = a == 0.0f ? 1.0f : float(std::cos(double(a)));
    const float s = a == 0.0f ? a : float(std::sin(double(a)));
    TransformState r;
    r.matrix.m[0][0] = c;
    r.matrix.m[0][1] = s;
    r.matrix.m[1][0] = -s;
    r.matrix.m[1][1] = c;
    r.rotateMatrix = r.matrix;
    multiplyTransformChannels(_current, _current, r, needScaleTrack, needRotationTrack, true, 0, 1);
}

void MatrixStack::scale(float x, float y)
{
    TransformState s;
    s.matrix.m[0][0] = x;
    s.matrix.m[1][1] = y;
    s.scaleMatrix = s.matrix;
    multiplyTransformChannels(_current, _current, s, needScaleTrack, needRotationTrack, true, 1, 0);
}

} // namespace mica
