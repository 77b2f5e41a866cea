// The players' stack of transform states: the current state, up to 32 saved ones, translate, rotate and scale.
#pragma once

#include "anim2d/TransformState.h"

#include <cmath>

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
    // (Inline: every cast takes these steps, and the caller reads the matrix
    // straight after.)
    inline void translate(float x, float y);
    inline void rotate(float degrees);
    inline void scale(float x, float y);
    // rotate then scale, and the current matrix's 2x3 part after them.
    [[gnu::always_inline]] inline Affine2x3 rotateScale(float degrees, float x, float y);

    TransformState& current() { return _current; }
    const TransformState& current() const { return _current; }
    obsidian::s32 depth() const { return _depth; }

    obsidian::u8 needRotationTrack = 0; // some cast does not inherit rotation
    obsidian::u8 needScaleTrack = 0;    // some cast does not inherit scale

private:
    bool channelsUsed() const { return (needRotationTrack | needScaleTrack) != 0; }
    void copyState(TransformState& to, const TransformState& from) const;

    TransformState _current;
    TransformState _saved[kDepth];
    obsidian::s32 _depth = 0;
};

// The three steps in closed form. Each element is what the full product in
// double with the step's matrix gives, less the terms that multiply by its
// zeros and ones (those change at most the sign of a zero result). The step's
// own colour is white and its visible flag set, so colour and flag stay.
// Only the 2x3 part changes: the third row of an affine matrix stays 0 0 1
// (at most a zero's sign would move, and no point or product reads it).
namespace matrix_steps {

inline void translated(Matrix33& m, double x, double y)
{
    for (int r = 0; r < 2; ++r) {
        float* row = m.m[r];
        row[2] = float(double(row[0]) * x + double(row[1]) * y + double(row[2]));
    }
}

inline void rotated(Matrix33& m, double c, double s)
{
    for (int r = 0; r < 2; ++r) {
        float* row = m.m[r];
        const double a0 = row[0], a1 = row[1];
        row[0] = float(a0 * c + a1 * -s);
        row[1] = float(a0 * s + a1 * c);
    }
}

inline void scaled(Matrix33& m, double x, double y)
{
    for (int r = 0; r < 2; ++r) {
        float* row = m.m[r];
        row[0] = float(double(row[0]) * x);
        row[1] = float(double(row[1]) * y);
    }
}

} // namespace matrix_steps

inline void MatrixStack::translate(float x, float y) { matrix_steps::translated(_current.matrix, x, y); }

inline void MatrixStack::rotate(float degrees)
{
    // The single-precision 3.14159 / 180, the product taken in double.
    const float a = float(double(degrees) * 0.017453279346227646);
    // At a zero angle cos is 1 and sin the angle itself (keeping its sign),
    // the library's exact answers, without the call.
    const float c = a == 0.0f ? 1.0f : float(std::cos(double(a)));
    const float s = a == 0.0f ? a : float(std::sin(double(a)));
    matrix_steps::rotated(_current.matrix, c, s);
    if (!channelsUsed())
        return;
    // The scale channel starts again from the identity at a rotation, and the
    // rotation channel follows only where some cast asks for it.
    _current.scaleMatrix = Matrix33();
    matrix_steps::rotated(_current.rotateMatrix, c, s);
}

[[gnu::always_inline]] inline Affine2x3 MatrixStack::rotateScale(float degrees, float x, float y)
{
    rotate(degrees);
    scale(x, y);
    // Read back element by element: a wide load straddling the narrow stores
    // just made would wait for them to reach the cache.
    const Matrix33& m = _current.matrix;
    Affine2x3 a;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            a.m[r][c] = m.m[r][c];
    return a;
}

inline void MatrixStack::scale(float x, float y)
{
    matrix_steps::scaled(_current.matrix, x, y);
    if (!channelsUsed())
        return;
    _current.rotateMatrix = Matrix33();
    if (needScaleTrack != 0)
        matrix_steps::scaled(_current.scaleMatrix, x, y);
    else
        _current.scaleMatrix = Matrix33();
}

} // namespace mica
