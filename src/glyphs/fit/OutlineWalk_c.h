// The outline walk's body, private to the library, for converters that inline their edge sink into it.
#pragma once

#include "glyphs/fit/ContourList.h"
#include "glyphs/fit/OutlineWalk.h"
#include "glyphs/fit/StyleObjects.h"

#if defined(__SSE2__)
#include <emmintrin.h> // a narrow walk's points, x and y side by side
#endif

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

// A sink whose outlines lie in a box of 16-bit pixels says so with a
// static kNarrowPoints: two of its coordinates then add up in 32 bits, and
// its curves are split two coordinates at a time.
template <class Sink> constexpr bool narrowPoints()
{
    if constexpr (requires { Sink::kNarrowPoints; })
        return Sink::kNarrowPoints;
    else
        return false;
}

// The state of one walk, on the caller's stack: the sink and options, the
// pixel box (empty when the walk starts, as initScanState leaves it) and the
// subdivision, at most kDepth levels deep. The options are copied: the
// sink's stores could otherwise change them for all the compiler knows.
// A plain walk has neither slant nor bounds, and its chords skip both tests.
template <class Sink, bool kPlain = false> class ScanState {
public:
    ScanState(Sink& sink, const WalkOptions& options)
        : sink_(sink), flatLimit_(options.flatLimit), splitOnce_(options.splitOnce), slant_(options.slant),
          bounds_(options.bounds)
    {
    }

    void line(Point a, Point b, bool first)
    {
        std::int32_t x1 = a.x, x2 = b.x;
        if (!kPlain && slant_) {
            x1 += slant_->offset(a.y);
            x2 += slant_->offset(b.y);
        }
        if (!kPlain && bounds_) {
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

#if defined(__SSE2__)
    // quadratic for narrow points, the same splits and chords: the start in
    // the low half of a register, the control and the end side by side in
    // another, so that one add and shift find both first midpoints.
    void quadraticNarrow(Point p0, Point p1, Point p2, bool& first)
    {
        struct Pending {
            __m128i controlEnd;
            int level;
        };
        Pending stack[kDepth];
        int pending = 0;
        __m128i start = _mm_setr_epi32(p0.x, p0.y, 0, 0);
        __m128i controlEnd = _mm_setr_epi32(p1.x, p1.y, p2.x, p2.y);
        const __m128i limit = _mm_set1_epi32(flatLimit_);
        for (int level = 0;;) {
            const __m128i end = _mm_shuffle_epi32(controlEnd, 0xEE);
            if (level == kDepth || (flatNarrow(start, end, limit) && !(splitOnce_ && level == 0))) {
                line({_mm_cvtsi128_si32(start), _mm_cvtsi128_si32(_mm_shuffle_epi32(start, 0x55))},
                     {_mm_cvtsi128_si32(end), _mm_cvtsi128_si32(_mm_shuffle_epi32(end, 0x55))}, first);
                first = false;
                if (pending == 0)
                    return;
                --pending;
                start = end;
                controlEnd = stack[pending].controlEnd;
                level = stack[pending].level;
                continue;
            }
            // a = mid(start, control) and b = mid(control, end) in one, then m = mid(a, b).
            const __m128i ab = _mm_srai_epi32(_mm_add_epi32(_mm_unpacklo_epi64(start, controlEnd), controlEnd), 1);
            const __m128i m = _mm_srai_epi32(_mm_add_epi32(ab, _mm_shuffle_epi32(ab, 0x4E)), 1);
            stack[pending++] = {_mm_unpackhi_epi64(ab, controlEnd), level + 1};
            controlEnd = _mm_unpacklo_epi64(ab, m);
            ++level;
        }
    }

    // flat for the low halves of two registers.
    static bool flatNarrow(__m128i a, __m128i b, __m128i limit)
    {
        const __m128i d = _mm_sub_epi32(a, b), sign = _mm_srai_epi32(d, 31);
        const __m128i distance = _mm_sub_epi32(_mm_xor_si128(d, sign), sign);
        return (_mm_movemask_epi8(_mm_cmplt_epi32(distance, limit)) & 0xFF) == 0xFF;
    }
#endif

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

namespace walk {

template <class Sink, bool kPlain> void walkContours(const ContourList& outline, Sink& sink, const WalkOptions& options)
{
    ScanState<Sink, kPlain> walker(sink, options);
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
            else if (e->type == kQuadratic) {
#if defined(__SSE2__)
                if constexpr (walk::narrowPoints<Sink>()) {
                    walker.quadraticNarrow(current, {e->c1x, e->c1y}, to, first);
                    current = to;
                    continue;
                }
#endif
                walker.quadratic(current, {e->c1x, e->c1y}, to, first);
            } else if (e->type == kCubic) {
                walker.cubic(current, {e->c1x, e->c1y}, {e->c2x, e->c2y}, to, first);
            }
            current = to;
        }
        if (!sink.endContour())
            return;
    }
}

} // namespace walk

// walkOutline with the sink's calls resolved at compile time.
template <class Sink> void walkOutlineWith(const ContourList& outline, Sink& sink, const WalkOptions& options)
{
    if constexpr (walk::narrowPoints<Sink>()) {
        if (!options.slant && !options.bounds) {
            walk::walkContours<Sink, true>(outline, sink, options);
            return;
        }
    }
    walk::walkContours<Sink, false>(outline, sink, options);
}

} // namespace garnet::fit
