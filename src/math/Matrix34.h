// Affine 3x4 matrix: three rows of four, translation in the fourth column, column vectors.
#pragma once

namespace agate {

struct Matrix34 {
    // Row r is m[4r] .. m[4r + 3]; the implied fourth row is (0, 0, 0, 1).
    // Default construction leaves the elements unset.
    float m[12];

    static constexpr Matrix34 identity()
    {
        return Matrix34{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}};
    }

    constexpr float& operator()(int row, int column) { return m[4 * row + column]; }
    constexpr float operator()(int row, int column) const { return m[4 * row + column]; }

    // this = a · b; this may be a or b.
    Matrix34& setMul(const Matrix34& a, const Matrix34& b);
    // Of the 3x3 linear part.
    float determinant() const;
    // A singular linear part (|determinant| not above 2^-23) gives the
    // identity with the negated translation. source may be this.
    Matrix34& inverse(const Matrix34& source);
};

static_assert(sizeof(Matrix34) == 48);

} // namespace agate
