// Walks a scaled outline, flattening curves into chords, for both scan converters.
#include "glyphs/fit/OutlineWalk.h"

#include "glyphs/fit/ContourList.h"
#include "glyphs/fit/StyleObjects.h"

namespace garnet::fit {
namespace {

constexpr int kDepth = 5; // at most 32 chords per curve

struct Point {
    std::int32_t x, y;
};

// (a + b) >> 1 without overflow: the sum in 64 bits.
Point mid(Point a, Point b)
{
    return {std::int32_t((std::int64_t(a.x) + b.x) >> 1), std::int32_t((std::int64_t(a.y) + b.y) >> 1)};
}

// The state of one walk, on the caller's stack: the sink and options, the
// pixel box (empty when the walk starts, as initScanState leaves it) and the
// subdivision, at most kDepth levels deep.
class ScanState {
public:
    ScanState(EdgeSink& sink, const WalkOptions& options) : sink_(sink), options_(options) {}

    void line(Point a, Point b, bool first)
    {
        std::int32_t x1 = a.x, x2 = b.x;
        if (options_.slant) {
            x1 += options_.slant->offset(a.y);
            x2 += options_.slant->offset(b.y);
        }
        if (options_.bounds) {
            options_.bounds->addToBounds(x1, a.y);
            options_.bounds->addToBounds(x2, b.y);
        }
        sink_.edge(x1, a.y, x2, b.y, first);
    }

    bool flat(Point a, Point b) const
    {
        const std::int32_t dx = a.x > b.x ? a.x - b.x : b.x - a.x;
        const std::int32_t dy = a.y > b.y ? a.y - b.y : b.y - a.y;
        return dx < options_.flatLimit && dy < options_.flatLimit;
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
            if (level == kDepth || (flat(p0, end) && !(options_.splitOnce && level == 0))) {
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
            if (level == kDepth || (flat(p0, end) && !(options_.splitOnce && level == 0))) {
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
    EdgeSink& sink_;
    const WalkOptions& options_;
};

} // namespace

void PixelBounds::addToBounds(std::int32_t x, std::int32_t y)
{
    const std::int32_t fx = x >> 6, fy = y >> 6, cx = (x + 63) >> 6, cy = (y + 63) >> 6;
    auto clamp = [](std::int32_t v) { return std::int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v); };
    if (clamp(cy) > top)
        top = clamp(cy);
    if (clamp(fx) < left)
        left = clamp(fx);
    if (clamp(fy) < bottom)
        bottom = clamp(fy);
    if (clamp(cx) > right)
        right = clamp(cx);
}

void walkOutline(const ContourList& outline, EdgeSink& sink, const WalkOptions& options)
{
    ScanState walker(sink, options);
    for (std::int32_t c = 0; c < outline.contourCount(); ++c) {
        sink.beginContour();
        const OutlineElement* e = outline.contourElements(c);
        Point current{0, 0};
        for (std::int32_t i = 0; i < outline.contourLength(c); ++i, ++e) {
            const Point end{e->x, e->y};
            bool first = true;
            if (e->type == kLine)
                walker.line(current, end, true);
            else if (e->type == kQuadratic)
                walker.quadratic(current, {e->c1x, e->c1y}, end, first);
            else if (e->type == kCubic)
                walker.cubic(current, {e->c1x, e->c1y}, {e->c2x, e->c2y}, end, first);
            current = end;
        }
        if (!sink.endContour())
            return;
    }
}

bool outlineCellBox(const ContourList& outline, const SlantShift* slant, std::int32_t widen, CellBox& box)
{
    std::int64_t x0 = 0, x1 = 0, y0 = 0, y1 = 0; // every contour starts from the origin
    auto take = [&](std::int32_t x, std::int32_t y) {
        x0 = x < x0 ? x : x0;
        x1 = x > x1 ? x : x1;
        y0 = y < y0 ? y : y0;
        y1 = y > y1 ? y : y1;
    };
    for (std::int32_t c = 0; c < outline.contourCount(); ++c) {
        const OutlineElement* e = outline.contourElements(c);
        for (std::int32_t i = 0; i < outline.contourLength(c); ++i, ++e) {
            take(e->x, e->y);
            if (e->type == kQuadratic || e->type == kCubic)
                take(e->c1x, e->c1y);
            if (e->type == kCubic)
                take(e->c2x, e->c2y);
        }
    }
    if (slant) {
        const std::int64_t a = slant->offset(std::int32_t(y0)), b = slant->offset(std::int32_t(y1));
        x0 += a < b ? a : b;
        x1 += a < b ? b : a;
    }
    const std::int64_t w = widen < 0 ? -std::int64_t(widen) : widen;
    x0 -= w;
    x1 += w;
    const std::int64_t left = (x0 >> 6) - 1, low = (y0 >> 6) - 1;
    const std::int64_t width = (x1 >> 6) + 2 - left, rows = (y1 >> 6) + 2 - low;
    if (left < -32768 || low < -32768 || width > kBoxWidth || rows > kBoxRows || width * rows > kBoxCells ||
        (x1 >> 6) + 1 > 32767 || (y1 >> 6) + 1 > 32767)
        return false;
    box.left = std::int32_t(left);
    box.low = std::int32_t(low);
    box.width = std::int32_t(width);
    box.rows = std::int32_t(rows);
    return true;
}

} // namespace garnet::fit
