// The players' stack of transform states: the current state, up to 32 saved ones, translate, rotate and scale.
#include "anim2d/MatrixStack.h"

namespace mica {

void MatrixStack::reset()
{
    _depth = 0;
    TransformState::setIdentity(_current);
}

// While no cast asks for a channel (the usual case), every state's scale and
// rotation matrices stay the identity, so a copy leaves them out.
void MatrixStack::copyState(TransformState& to, const TransformState& from) const
{
    if (channelsUsed()) {
        to = from;
        return;
    }
    to.matrix = from.matrix;
    to.color = from.color;
    to.visible = from.visible;
}

TransformState* MatrixStack::push()
{
    if (_depth >= kDepth)
        return nullptr;
    copyState(_saved[_depth++], _current);
    return &_current;
}

TransformState* MatrixStack::pop()
{
    if (_depth < 1)
        return nullptr;
    copyState(_current, _saved[--_depth]);
    return &_current;
}

TransformState* MatrixStack::loadTop()
{
    if (_depth > 0)
        copyState(_current, _saved[_depth - 1]);
    else
        TransformState::setIdentity(_current);
    return &_current;
}

} // namespace mica
