// Rectangles, points and sizes in window coordinates.
#pragma once

#include "win32/Types.h"

struct RECT {
    LONG left, top, right, bottom;
};

struct POINT {
    LONG x, y;
};

struct SIZE {
    LONG cx, cy;
};
