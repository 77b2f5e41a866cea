// Two numeric routines of the game layer: the 4 x 4 matrix product and decimal truncation.
#pragma once

namespace app {

// result = a x b, rows of four. result may not alias a or b.
void multiplyMatrix(float result[4][4], const float a[4][4], const float b[4][4]);

// floor(value x 10^digits) / 10^digits; the test pages' percentages.
double truncateDecimals(double value, int digits);

} // namespace app
