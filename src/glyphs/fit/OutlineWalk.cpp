// Walks a scaled outline, flattening curves into chords, for both scan converters.
#include "glyphs/fit/OutlineWalk.h"

#include "glyphs/fit/ContourList.h"
#include "glyphs/fit/OutlineWalk_c.h"
#include "glyphs/fit/StyleObjects.h"

namespace garnet::fit {

// Measures outlines in whole pixels and hands them to an edge sink. addToBounds grows a pixel box
// point by point, rounding outward, while outlineCellBox finds in one pass a cell box for a whole
// outline, or refuses it. walkOutline forwards to the shared walkOutlineWith.
void PixelBounds::addToBounds(std::int32_t x, std::int32_t y)
{
    // Coordinates are 64ths of a pixel: 100 gives floor 1 and ceiling 2, while 128 gives 2 for
    // both.
    const std::int32_t fx = x >> 6, fy = y >> 6, cx = (x + 63) >> 6, cy = (y + 63) >> 6;
    // Saturating before the comparison keeps a far coordinate from wrapping round in 16 bits.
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
    walkOutlineWith(outline, sink, options);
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
    // The contours lie one after another in the store.
    const OutlineElement* e = outline.contourElements(0);
    for (const OutlineElement* end = e + outline.totalElements(); e != end; ++e) {
        take(e->x, e->y);
        // Control points count too: a curve stays within the hull of its points, so it needs no
        // flattening here.
        if (e->type == kQuadratic || e->type == kCubic)
            take(e->c1x, e->c1y);
        if (e->type == kCubic)
            take(e->c2x, e->c2y);
    }
    if (slant) {
        // Taking the smaller and larger offset handles either direction of slant.
        const std::int64_t a = slant->offset(std::int32_t(y0)), b = slant->offset(std::int32_t(y1));
        x0 += a < b ? a : b;
        x1 += a < b ? b : a;
    }
    const std::int64_t w = widen < 0 ? -std::int64_t(widen) : widen;
    x0 -= w;
    x1 += w;
    // One spare cell is kept on each side: x from 0 to 640 gives left -1 and width 13, cells -1 to
    // 11.
    const std::int64_t left = (x0 >> 6) - 1, low = (y0 >> 6) - 1;
    const std::int64_t width = (x1 >> 6) + 2 - left, rows = (y1 >> 6) + 2 - low;
    // The sums are 64-bit, so they can be tested before narrowing. On refusal box is left
    // untouched.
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
