// Matrix product with a fixed summation order, and decimal truncation.
#include "framework/Numeric.h"

#include <cmath>

namespace app {

void multiplyMatrix(float result[4][4], const float a[4][4], const float b[4][4])
{
    // Summed in pairs, high terms first: the order is part of the result,
    // since float addition does not associate.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            result[i][j] = (a[i][3] * b[3][j] + a[i][2] * b[2][j]) + (a[i][1] * b[1][j] + a[i][0] * b[0][j]);
}

double truncateDecimals(double value, int digits)
{
    const double scale = std::pow(10.0, digits);
    return std::floor(value * scale) / scale;
}

} // namespace app
