// 4x4 float matrix: 16 elements in row-major order, used with column vectors.
#pragma once

namespace agate {

struct Matrix44 {
    // Row r is m[4r] .. m[4r + 3]; the translation is in m[3], m[7], m[11].
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Matrix44 identity() { return Matrix44{}; }

    constexpr float& operator()(int row, int column) { return m[4 * row + column]; }
    constexpr float operator()(int row, int column) const { return m[4 * row + column]; }
    constexpr bool operator==(const Matrix44&) const = default;

    // this = a · b (b is applied first to a column vector); this may be a or b.
    constexpr Matrix44& setMul(const Matrix44& a, const Matrix44& b)
    {
        Matrix44 r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                r.m[4 * i + j] = (a.m[4 * i + 3] * b.m[12 + j] + a.m[4 * i + 2] * b.m[8 + j]) +
                                 (a.m[4 * i + 1] * b.m[4 + j] + a.m[4 * i] * b.m[j]);
        *this = r;
        return *this;
    }
};

static_assert(sizeof(Matrix44) == 64);

} // namespace agate
