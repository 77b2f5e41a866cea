// Covers: rectangles a frame writes whole later on into one target, and the drawers that leave out what they hide.
#include "jasper/scene/CoverSet.h"

namespace jasper::scene {

bool CoverSet::covers(const CoverRect& r) const
{
    for (int i = 0; i < _count; ++i)
        if (_rects[i].contains(r))
            return true;
    return false;
}

void CoverSet::add(const CoverRect& r)
{
    if (r.isEmpty())
        return;
    for (int i = 0; i < _count; ++i)
        if (_rects[i].contains(r))
            return;
    if (_count < kRoom) {
        _rects[_count++] = r;
        return;
    }
    int smallest = 0;
    for (int i = 1; i < kRoom; ++i)
        if (_rects[i].area() < _rects[smallest].area())
            smallest = i;
    if (_rects[smallest].area() < r.area())
        _rects[smallest] = r;
}

} // namespace jasper::scene
