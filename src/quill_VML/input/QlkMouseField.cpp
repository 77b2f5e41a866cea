// The inside/outside count of a mouse rectangle.
#include "quill_VML/input/QlkMouseField.h"

namespace quill {

// Each update moves hold one step further up while the point is inside the edges, or down while
// outside, restarting at 1 or -1 on a crossing.
void QlkMouseRect::update(double px, double py)
{
    bool inside = x <= px && px <= double(x) + width && y <= py && py <= double(y) + height;
    if (inside) {
        hold = hold + 1 < 1 ? 1 : hold + 1;
        if (hold > 100000)
            hold = 100000;
    } else {
        hold = hold - 1 > -1 ? -1 : hold - 1;
        if (hold < -100000)
            hold = -100000;
    }
    if (!primed) {
        // The first count becomes 2 or -2, which isEntered and isLeft do not match.
        hold *= 2;
        primed = 1;
    }
}

} // namespace quill
