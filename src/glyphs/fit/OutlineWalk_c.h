// The outline walk's body, private to the library, for converters that inline their edge sink into it.
#pragma once

#include "glyphs/fit/ContourList.h"
#include "glyphs/fit/OutlineWalk.h"
#include "glyphs/fit/StyleObjects.h"

namespace garnet::fit::walk {

constexpr int kDepth = 5; // at most 32 chords per curve

struct Point {
    std::int32_t x, y;
};

// (a + b) >> 1 without overflow: the sum in 64 bits.
inline Point mid(Point a, Point b)
{
    return {std::int32_t((std::int64_t(a.x) + b.x) >> 1), std::int32_t((std::int64_t(a.y) + b.y) >> 1)};
}

// The state of one walk, on the caller's stack: the sink and options, the
// pixel box (empty when the walk starts, as initScanState leaves it) and the
// subdivision, at most kDepth levels deep. The options are copied: the
// sink's stores could otherwise change them for all the compiler knows.
template <class Sink> class ScanState {
public:
    ScanState(Sink& sink, const WalkOptions& options)
        : sink_(sink), flatLimit_(options.flatLimit), splitOnce_(options.splitOnce), slant_(options.slant),
          bounds_(options.bounds)
    {
    }

    void line(Point a, Point b, bool first)
    {
        std::int32_t x1 = a.x, x2 = b.x;
        if (slant_) {
            x1 += slant_->offset(a.y);
            x2 += slant_->offset(b.y);
        }
        if (bounds_) {
            bounds_->addToBounds(x1, a.y);
            bounds_->addToBounds(x2, b.y);
        }
        sink_.edge(x1, a.y, x2, b.y, first);
    }

    bool flat(Point a, Point b) const
    {
        const std::int32_t dx = a.x > b.x ? a.x - b.x : b.x - a.x;
        const std::int32_t dy = a.y > b.y ? a.y - b.y : b.y - a.y;
        return dx < flatLimit_ && dy < flatLimit_;
    }

    // Depth first, the first half before the second: the second halves wait
    // on a stack, at most one per level.
    void quadratic(Point p0, Point p1, Point p2, bool& first)
    {
        struct Pending {
            Point control, end;
            int level;
        };
        Pending stack[kDepth];
        int pending = 0;
        Point control = p1, end = p2;
        for (int level = 0;;) {
            if (level == kDepth || (flat(p0, end) && !(splitOnce_ && level == 0))) {
                line(p0, end, first);
                first = false;
                if (pending == 0)
                    return;
                --pending;
                p0 = end;
                control = stack[pending].control;
                end = stack[pending].end;
                level = stack[pending].level;
                continue;
            }
            const Point a = mid(p0, control), b = mid(control, end), m = mid(a, b);
            stack[pending++] = {b, end, level + 1};
            control = a;
            end = m;
            ++level;
        }
    }

    void cubic(Point p0, Point p1, Point p2, Point p3, bool& first)
    {
        struct Pending {
            Point control1, control2, end;
            int level;
        };
        Pending stack[kDepth];
        int pending = 0;
        Point control1 = p1, control2 = p2, end = p3;
        for (int level = 0;;) {
            if (level == kDepth || (flat(p0, end) && !(splitOnce_ && level == 0))) {
                line(p0, end, first);
                first = false;
                if (pending == 0)
                    return;
                --pending;
                p0 = end;
                control1 = stack[pending].control1;
                control2 = stack[pending].control2;
                end = stack[pending].end;
                level = stack[pending].level;
                continue;
            }
            const Point a = mid(p0, control1), b = mid(control1, control2), c = mid(control2, end);
            const Point d = mid(a, b), e = mid(b, c), m = mid(d, e);
            stack[pending++] = {e, c, end, level + 1};
            control1 = a;
            control2 = d;
            end = m;
            ++level;
        }
    }

private:
    Sink& sink_;
    const std::int32_t flatLimit_;
    const bool splitOnce_;
    const SlantShift* const slant_;
    PixelBounds* const bounds_;
};

} // namespace garnet::fit::walk

namespace garnet::fit {

// walkOutline with the sink's calls resolved at compile time.
template <class Sink> void walkOutlineWith(const ContourList& outline, Sink& sink, const WalkOptions& options)
{
    walk::ScanState<Sink> walker(sink, options);
    const std::int32_t contours = outline.contourCount();
    const OutlineElement* e = outline.contourElements(0);
    for (std::int32_t c = 0; c < contours; ++c) {
        sink.beginContour();
        walk::Point current{0, 0};
        // The contours lie one after another in the store.
        for (const OutlineElement* end = e + outline.contourLength(c); e != end; ++e) {
            const walk::Point to{e->x, e->y};
            bool first = true;
            if (e->type == kLine)
                walker.line(current, to, true);
            else if (e->type == kQuadratic)
                walker.quadratic(current, {e->c1x, e->c1y}, to, first);
            else if (e->type == kCubic)
                walker.cubic(current, {e->c1x, e->c1y}, {e->c2x, e->c2y}, to, first);
            current = to;
        }
        if (!sink.endContour())
            return;
    }
}

} // namespace garnet::fit
