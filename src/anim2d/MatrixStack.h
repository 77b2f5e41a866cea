// The players' stack of transform states: the current state, up to 32 saved ones, translate, rotate and scale.
#pragma once

#include "anim2d/TransformState.h"

namespace mica {

class MatrixStack : public obsidian::Core {
public:
    static constexpr obsidian::s32 kDepth = 32;

    MatrixStack() = default;
    MatrixStack(const MatrixStack&) = delete;
    MatrixStack& operator=(const MatrixStack&) = delete;
    virtual ~MatrixStack() = default;

    void reset();
    // Null (and no change) at a full or an empty stack.
    TransformState* push();
    TransformState* pop();
    // The top saved state (kept saved), or the identity at depth 0.
    TransformState* loadTop();
    void translate(float x, float y);
    void rotate(float degrees);
    void scale(float x, float y);

    TransformState& current() { return _current; }
    const TransformState& current() const { return _current; }
    obsidian::s32 depth() const { return _depth; }

    obsidian::u8 needRotationTrack = 0; // some cast does not inherit rotation
    obsidian::u8 needScaleTrack = 0;    // some cast does not inherit scale

private:
    TransformState _current;
    TransformState _saved[kDepth];
    obsidian::s32 _depth = 0;
};

} // namespace mica
