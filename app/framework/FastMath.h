// The game's polynomial cosine and sine and its affine product under the framework's names.
#pragma once

#include "math/FastTrig.h"

namespace app {
using agate::fastCos;
using agate::fastSin;
using agate::multiplyAffineMatrix;
} // namespace app
