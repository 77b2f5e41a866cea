// Anti-aliased scan conversion: cell cover and area records, their sort and the coverage sweep.
#include "glyphs/fit/CoverageConverter.h"

#include "glyphs/fit/ContourList.h"
#include "glyphs/fit/CoverageScale_c.h"
#include "glyphs/fit/FitArray.h"
#include "glyphs/fit/OutlineWalk_c.h"
#include "glyphs/fit/PixelWriter.h"
#include "glyphs/fit/RadixExchangeSort.h"
#include "glyphs/fit/ScanRecords.h"
#include "glyphs/fit/StyleObjects.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h> // the coverage sweep, four cells at a time
#endif

namespace garnet::fit {
namespace {

std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
// Floor division by 64 and by 2: arithmetic shifts round toward minus infinity.
constexpr std::int64_t floor64(std::int64_t a) { return a >> 6; }
constexpr std::int64_t floorHalf(std::int64_t a) { return a >> 1; }
std::int32_t floorDiv32(std::int32_t a, std::int32_t b)
{
    const std::int32_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// round(a_k / d) with halves away from zero for a_k = a + k·s, d > 0, one
// step at a time: the exact remainder replaces a division per row or cell.
class RoundStepper {
public:
    RoundStepper(std::int64_t a, std::int64_t s, std::int64_t d) : a_(a), s_(s), d_(d)
    {
        // Glyph-sized values divide in 32 bits, which is several times faster.
        const bool narrow = a > -0x7FFFFFFF && a < 0x7FFFFFFF && s > -0x7FFFFFFF && s < 0x7FFFFFFF && d < 0x7FFFFFFF;
        q_ = narrow ? floorDiv32(std::int32_t(a), std::int32_t(d)) : floorDiv(a, d);
        r_ = a - q_ * d;
        sq_ = narrow ? floorDiv32(std::int32_t(s), std::int32_t(d)) : floorDiv(s, d);
        sr_ = s - sq_ * d;
    }
    std::int64_t value() const { return q_ + (a_ >= 0 ? (2 * r_ >= d_) : (2 * r_ > d_)); }
    void step()
    {
        a_ += s_;
        q_ += sq_;
        r_ += sr_;
        if (r_ >= d_) {
            r_ -= d_;
            ++q_;
        }
    }

private:
    std::int64_t a_, s_, d_, q_, r_, sq_, sr_;
};

// The first value of a RoundStepper(a, ., d): one division for pieces that cross a single boundary.
std::int64_t roundOnce(std::int64_t a, std::int64_t d)
{
    const bool narrow = a > -0x7FFFFFFF && a < 0x7FFFFFFF && d < 0x7FFFFFFF;
    const std::int64_t q = narrow ? floorDiv32(std::int32_t(a), std::int32_t(d)) : floorDiv(a, d);
    const std::int64_t r = a - q * d;
    return q + (a >= 0 ? (2 * r >= d) : (2 * r > d));
}

// Called by the walk directly, not through EdgeSink: a chord is a few
// cells' work, and a call through the table cost a fifth of it.
class CellSink final {
public:
    CellSink(FitArray& records, const EmboldenRecord* embolden, CellGrid* grid)
        : records_(records), embolden_(embolden), grid_(grid)
    {
    }

    void beginContour() { open_ = false; }

    void edge(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, bool)
    {
        // The grid's box keeps every coordinate inside 16-bit pixels; edges
        // shorter than 256 pixels each way then cut and sum in 32 bits.
        constexpr std::int32_t kNarrow = 1 << 14;
        if (grid_ != nullptr && x2 - x1 < kNarrow && x1 - x2 < kNarrow && y2 - y1 < kNarrow && y1 - y2 < kNarrow) {
            if (embolden_ && y1 < y2) {
                x1 += embolden_->offset;
                x2 += embolden_->offset;
            }
            gridEdge(*grid_, x1, y1, x2, y2);
            return;
        }
        coverageEdge(x1, y1, x2, y2);
    }

    bool endContour()
    {
        appendCell();
        return records_.error() == 0;
    }

    // coverageEdge for a glyph-sized edge into the grid: the same cuts and
    // roundings, x at each row boundary x1 ± (2|dx|·dist + |dy|) / (2|dy|).
    [[gnu::always_inline]] static void gridEdge(CellGrid& grid, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                                std::int32_t y2)
    {
        if (y1 == y2)
            return;
        // The rows' and cells' sides in flags, not branches: the direction of
        // a glyph's chords follows no pattern a predictor could learn.
        const bool up = y2 > y1;
        const std::int32_t rowFirst = (y1 - !up) >> 6, rowLast = (y2 - up) >> 6;
        const bool leftward = x2 < x1;
        const std::uint32_t adx = std::uint32_t(leftward ? x1 - x2 : x2 - x1);
        if (adx == 0) {
            gridColumn(grid, x1, y1, y2, rowFirst, rowLast);
            return;
        }
        if (rowFirst == rowLast) {
            gridRow(grid, rowFirst, x1, y1 - rowFirst * 64, x2, y2 - rowFirst * 64);
            return;
        }
        const std::int32_t step = up ? 1 : -1, entry = up ? 0 : 64;
        // The x of each row boundary crossed: q the quotient, r its remainder.
        const std::uint32_t ady = std::uint32_t(up ? y2 - y1 : y1 - y2);
        const std::int32_t boundary = (rowFirst + up) * 64;
        const std::uint32_t den = 2 * ady;
        const std::uint32_t num = 2 * adx * std::uint32_t(up ? boundary - y1 : y1 - boundary) + ady;
        if (rowLast - rowFirst == step) {
            // Two rows, most chords that leave their row: one crossing.
            const std::uint32_t q = num / den;
            const std::int32_t xb = leftward ? x1 - std::int32_t(q) : x1 + std::int32_t(q);
            gridRow(grid, rowFirst, x1, y1 - rowFirst * 64, xb, 64 - entry);
            gridRow(grid, rowLast, xb, entry, x2, y2 - rowLast * 64);
            return;
        }
        gridRows(grid, x1, y1, x2, y2, rowFirst, rowLast, adx, num, den);
    }

    // gridEdge's chords across three rows or more, out of line: the few
    // there are would cost every chord the registers they need.
    [[gnu::noinline]] static void gridRows(CellGrid& grid, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                           std::int32_t y2, std::int32_t rowFirst, std::int32_t rowLast,
                                           std::uint32_t adx, std::uint32_t num, std::uint32_t den)
    {
        const bool up = y2 > y1, leftward = x2 < x1;
        const std::int32_t step = up ? 1 : -1, entry = up ? 0 : 64;
        std::uint32_t q = num / den, r = num % den;
        const std::uint32_t sq = 128 * adx / den, sr = 128 * adx % den;
        std::int32_t xa = x1, fa = y1 - rowFirst * 64;
        for (std::int32_t row = rowFirst;; row += step) {
            if (row == rowLast) {
                gridRow(grid, row, xa, fa, x2, y2 - row * 64);
                return;
            }
            const std::int32_t xb = leftward ? x1 - std::int32_t(q) : x1 + std::int32_t(q);
            gridRow(grid, row, xa, fa, xb, 64 - entry);
            xa = xb;
            fa = entry;
            q += sq;
            r += sr;
            if (r >= den) {
                r -= den;
                ++q;
            }
        }
    }

    // A vertical edge, the stem of most glyphs: one cell per row, in one
    // column, with nothing to divide.
    [[gnu::always_inline]] static void gridColumn(CellGrid& grid, std::int32_t x, std::int32_t y1, std::int32_t y2,
                                                  std::int32_t rowFirst, std::int32_t rowLast)
    {
        const std::int32_t column = (x >> 6) - grid.left, f = x & 63;
        const std::int32_t low = std::min(rowFirst, rowLast) - grid.low, high = std::max(rowFirst, rowLast) - grid.low;
        if (column < 0 || column >= grid.width - 1 || low < 0 || high >= grid.rows) {
            grid.outside = true;
            return;
        }
        // The rows bottom to top whichever way the edge runs (the sums do not
        // depend on their order): each gets the height of the edge inside it,
        // signed by its direction, a whole row's between the first and last.
        const std::int32_t sign = y2 > y1 ? 1 : -1;
        std::int32_t* at = grid.sums + std::int64_t(low) * grid.width + column;
        const std::int32_t width = grid.width;
        grid.pieces += std::uint32_t(high - low + 1);
        // A piece of height d: area f × d, so (f - 64) × d here and -f × d right of it.
        if (low == high) {
            const std::int32_t d = y2 - y1;
            at[0] += (f - 64) * d;
            at[1] -= f * d;
            reach(grid, low, column);
            return;
        }
        const std::int32_t d0 = sign * ((low + grid.low + 1) * 64 - std::min(y1, y2));
        const std::int32_t dn = sign * (std::max(y1, y2) - (high + grid.low) * 64);
        at[0] += (f - 64) * d0;
        at[1] -= f * d0;
        const std::int32_t here = (f - 64) * 64 * sign, right = f * 64 * sign;
        for (std::int32_t y = low + 1; y < high; ++y) {
            at += width;
            at[0] += here;
            at[1] -= right;
        }
        at[width] += (f - 64) * dn;
        at[width + 1] -= f * dn;
        for (std::int32_t y = low; y <= high; ++y)
            reach(grid, y, column);
    }

    // coverageRow for a glyph-sized piece into the grid. Most pieces of a
    // small glyph stay in one cell, which is summed here inline.
    [[gnu::always_inline]] static void gridRow(CellGrid& grid, std::int32_t row, std::int32_t xa, std::int32_t fa,
                                               std::int32_t xb, std::int32_t fb)
    {
        const std::int32_t d = fb - fa;
        if (d == 0)
            return;
        const std::int32_t y = row - grid.low;
        // A piece that runs left from exactly a boundary starts in the cell
        // to its left, one that runs right ends in the cell left of its end.
        const std::int32_t cx = (xa - (xb < xa)) >> 6, cxLast = (xb - (xb > xa)) >> 6;
        if (cx != cxLast) {
            gridRowCells(grid, y, xa, fa, xb, fb, cx, cxLast);
            return;
        }
        const std::int32_t column = cx - grid.left;
        if (std::uint32_t(y) >= std::uint32_t(grid.rows) || std::uint32_t(column) >= std::uint32_t(grid.width - 1)) {
            grid.outside = true;
            return;
        }
        std::int32_t* const at = grid.sums + std::int64_t(y) * grid.width + column;
        const std::int32_t left = cx * 64;
        const std::int32_t area = ((xa - left) + (xb - left)) * d >> 1;
        at[0] += area - 64 * d;
        at[1] -= area;
        ++grid.pieces;
        reach(grid, y, column);
    }

    // A piece across several cells: y at each cell boundary
    // fa ± (2|d|·dist + |dx|) / (2|dx|).
    [[gnu::always_inline]] static void gridRowCells(CellGrid& grid, std::int32_t y, std::int32_t xa, std::int32_t fa,
                                                    std::int32_t xb, std::int32_t fb, std::int32_t cx,
                                                    std::int32_t cxLast)
    {
        const std::int32_t d = fb - fa;
        const bool right = xb > xa;
        const std::int32_t from = std::min(cx, cxLast) - grid.left, to = std::max(cx, cxLast) - grid.left;
        if (std::uint32_t(y) >= std::uint32_t(grid.rows) || from < 0 || to >= grid.width - 1) {
            grid.outside = true;
            return;
        }
        std::int32_t* const sums = grid.sums + std::int64_t(y) * grid.width - grid.left;
        ++grid.pieces;
        const std::uint32_t adx = std::uint32_t(right ? xb - xa : xa - xb), ad = std::uint32_t(d < 0 ? -d : d);
        const std::int32_t boundary = right ? (cx + 1) * 64 : cx * 64;
        const std::uint32_t den = 2 * adx;
        const std::uint32_t num = 2 * ad * std::uint32_t(right ? boundary - xa : xa - boundary) + adx;
        if (to - from == 1) {
            // Two cells, almost every piece that leaves its cell: the one
            // crossing without the stepping loop.
            const std::uint32_t q = num / den;
            const std::int32_t nf = d < 0 ? fa - std::int32_t(q) : fa + std::int32_t(q);
            const std::int32_t piece = nf - fa, piece2 = fb - nf;
            const std::int32_t inner = right ? 64 : 0; // x of the crossing in the first cell
            const std::int32_t area = ((xa - cx * 64) + inner) * piece >> 1;
            const std::int32_t area2 = ((64 - inner) + (xb - cxLast * 64)) * piece2 >> 1;
            // The left cell's sums, the right cell's, and what the right one passes on.
            const std::int32_t leftArea = right ? area : area2, leftCover = right ? piece : piece2;
            const std::int32_t rightArea = right ? area2 : area, rightCover = right ? piece2 : piece;
            std::int32_t* const at = sums + std::min(cx, cxLast);
            at[0] += leftArea - 64 * leftCover;
            at[1] += rightArea - 64 * rightCover - leftArea;
            at[2] -= rightArea;
            // The last cell that gets some height: one of the two may get none.
            const std::int32_t a = piece != 0 ? cx : cxLast, b = piece2 != 0 ? cxLast : cx;
            reach(grid, y, std::max(a, b) - grid.left);
            return;
        }
        gridCells(grid, y, sums, xa, fa, xb, fb, cx, cxLast, ad, num, den);
    }

    // gridRowCells' pieces across three cells or more, out of line.
    [[gnu::noinline]] static void gridCells(CellGrid& grid, std::int32_t y, std::int32_t* sums, std::int32_t xa,
                                            std::int32_t fa, std::int32_t xb, std::int32_t fb, std::int32_t cx,
                                            std::int32_t cxLast, std::uint32_t ad, std::uint32_t num, std::uint32_t den)
    {
        const std::int32_t d = fb - fa;
        const bool right = xb > xa;
        std::uint32_t q = num / den, r = num % den;
        const std::uint32_t sq = 128 * ad / den, sr = 128 * ad % den;
        const std::int32_t step = right ? 1 : -1, entry = right ? 0 : 64;
        std::int32_t x = xa - cx * 64, f = fa; // x from the current cell's left edge
        // The last cell that gets some height: a shallow piece leaves some with none.
        std::int32_t hitLast = -0x7FFFFFFF;
        for (std::int32_t c = cx;; c += step) {
            const bool last = c == cxLast;
            const std::int32_t nf = last ? fb : d < 0 ? fa - std::int32_t(q) : fa + std::int32_t(q);
            const std::int32_t nx = last ? xb - c * 64 : 64 - entry;
            const std::int32_t piece = nf - f;
            const std::int32_t area = (x + nx) * piece >> 1;
            sums[c] += area - 64 * piece;
            sums[c + 1] -= area;
            if (piece != 0)
                hitLast = std::max(hitLast, c);
            if (last)
                break;
            x = entry;
            f = nf;
            q += sq;
            r += sr;
            if (r >= den) {
                r -= den;
                ++q;
            }
        }
        if (hitLast != -0x7FFFFFFF)
            reach(grid, y, hitLast - grid.left);
    }

    // Only a row's last cell is kept: the sweep finds its first sum that is
    // not 0, and every cell before that has coverage 0.
    [[gnu::always_inline]] static void reach(CellGrid& grid, std::int32_t y, std::int32_t to)
    {
        grid.last[y] = std::max(grid.last[y], to);
    }

private:

    // One edge cut at the row boundaries into row pieces.
    void coverageEdge(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
    {
        if (y1 == y2)
            return;
        if (embolden_ && y1 < y2) {
            x1 += embolden_->offset;
            x2 += embolden_->offset;
        }
        const bool up = y2 > y1;
        const std::int64_t dx = std::int64_t(x2) - x1, dy = std::int64_t(y2) - y1;
        // Rows the edge passes through, in travel order; an edge that runs
        // down from exactly a boundary starts in the row below it.
        const std::int64_t rowFirst = up ? floor64(y1) : floor64(std::int64_t(y1) - 1);
        const std::int64_t rowLast = up ? floor64(std::int64_t(y2) - 1) : floor64(y2);
        const std::int64_t step = up ? 1 : -1;
        if (rowFirst == rowLast) {
            coverageRow(rowFirst, x1, y1 - rowFirst * 64, x2, y2 - rowFirst * 64);
            return;
        }
        // x where the edge meets each row boundary, in travel order.
        const std::int64_t firstBoundary = up ? (rowFirst + 1) * 64 : rowFirst * 64;
        const std::int64_t sign = dy > 0 ? 1 : -1;
        if (rowLast == rowFirst + step) {
            const std::int64_t xb = x1 + roundOnce(dx * (firstBoundary - y1) * sign, dy * sign);
            coverageRow(rowFirst, x1, y1 - rowFirst * 64, xb, firstBoundary - rowFirst * 64);
            coverageRow(rowLast, xb, firstBoundary - rowLast * 64, x2, y2 - rowLast * 64);
            return;
        }
        RoundStepper cross(dx * (firstBoundary - y1) * sign, dx * 64, dy * sign);
        std::int64_t xa = x1, ya = y1;
        for (std::int64_t row = rowFirst;; row += step) {
            const std::int64_t bottom = row * 64;
            std::int64_t xb, yb;
            if (row == rowLast) {
                xb = x2;
                yb = y2;
            } else {
                yb = up ? bottom + 64 : bottom;
                xb = x1 + cross.value();
                cross.step();
            }
            coverageRow(row, xa, ya - bottom, xb, yb - bottom);
            if (row == rowLast)
                break;
            xa = xb;
            ya = yb;
        }
    }

    // One piece inside a row: entry (xa, fa) to exit (xb, fb), fractions of y in 0..64.
    void coverageRow(std::int64_t row, std::int64_t xa, std::int64_t fa, std::int64_t xb, std::int64_t fb)
    {
        const std::int64_t d = fb - fa;
        if (d == 0)
            return;
        if (xa == xb) {
            const std::int64_t cx = floor64(xa);
            add(cx, row, d, (xa - cx * 64) * d);
            return;
        }
        const bool right = xb > xa;
        const std::int64_t dx = xb - xa;
        std::int64_t cx = right ? floor64(xa) : floor64(xa - 1);
        const std::int64_t cxLast = right ? floor64(xb - 1) : floor64(xb);
        if (cx == cxLast) {
            const std::int64_t left = cx * 64;
            add(cx, row, d, floorHalf(((xa - left) + (xb - left)) * d));
            return;
        }
        // y where the piece meets each cell boundary.
        const std::int64_t adx = right ? dx : -dx;
        const std::int64_t firstBoundary = right ? (cx + 1) * 64 : cx * 64;
        if (cxLast == cx + (right ? 1 : -1)) {
            const std::int64_t ny = fa + roundOnce(d * (right ? firstBoundary - xa : xa - firstBoundary), adx);
            const std::int64_t left = cx * 64, piece = ny - fa;
            add(cx, row, piece, floorHalf(((xa - left) + (firstBoundary - left)) * piece));
            const std::int64_t left2 = cxLast * 64, piece2 = fb - ny;
            add(cxLast, row, piece2, floorHalf(((firstBoundary - left2) + (xb - left2)) * piece2));
            return;
        }
        RoundStepper cross(d * (right ? firstBoundary - xa : xa - firstBoundary), d * 64, adx);
        std::int64_t x = xa, y = fa;
        for (;;) {
            const std::int64_t left = cx * 64;
            std::int64_t nx, ny;
            if (cx == cxLast) {
                nx = xb;
                ny = fb;
            } else {
                nx = right ? left + 64 : left;
                ny = fa + cross.value();
                cross.step();
            }
            const std::int64_t piece = ny - y;
            add(cx, row, piece, floorHalf(((x - left) + (nx - left)) * piece));
            if (cx == cxLast)
                break;
            x = nx;
            y = ny;
            cx += right ? 1 : -1;
        }
    }

    [[gnu::always_inline]] void add(std::int64_t cx, std::int64_t cy, std::int64_t cover, std::int64_t area)
    {
        if (grid_ != nullptr) {
            const std::int64_t x = cx - grid_->left, y = cy - grid_->low;
            if (x < 0 || x >= grid_->width - 1 || y < 0 || y >= grid_->rows) {
                grid_->outside = true;
                return;
            }
            std::int32_t* const at = grid_->sums + y * grid_->width + x;
            at[0] += std::int32_t(area) - 64 * std::int32_t(cover);
            at[1] -= std::int32_t(area);
            ++grid_->pieces;
            if (cover != 0 || area != 0) {
                grid_->last[y] = std::max<std::int32_t>(grid_->last[y], std::int32_t(x));
            }
            return;
        }
        if (!open_ || cx != cellX_ || cy != cellY_) {
            appendCell();
            open_ = true;
            cellX_ = cx;
            cellY_ = cy;
        }
        cover_ += cover;
        area_ += area;
    }

    // The open cell, to the grid or as records.
    void appendCell()
    {
        if (open_ && (cover_ != 0 || area_ != 0) && cellX_ >= -32768 && cellX_ <= 32767 && cellY_ >= -32768
            && cellY_ <= 32767) {
            // Records hold 16 bits each; a crowded cell takes several.
            while (cover_ != 0 || area_ != 0) {
                CellRecord r;
                r.x = std::int16_t(cellX_);
                r.y = std::int16_t(cellY_);
                r.cover = std::int16_t(std::clamp<std::int64_t>(cover_, -32768, 32767));
                r.area = std::int16_t(std::clamp<std::int64_t>(area_, -32768, 32767));
                cover_ -= r.cover;
                area_ -= r.area;
                if (!records_.appendRecord(r))
                    break;
            }
        }
        open_ = false;
        cover_ = area_ = 0;
    }

    FitArray& records_;
    const EmboldenRecord* embolden_;
    CellGrid* grid_;
    bool open_ = false;
    std::int64_t cellX_ = 0, cellY_ = 0, cover_ = 0, area_ = 0;
};

// The sink of a box less than 256 pixels each way: every edge in it (its
// points lie in the box) is short enough to cut in 32 bits. Emboldening is
// known when the walk is made, not asked at each chord.
template <bool kEmbolden> class GridSink final {
public:
    // The box's coordinates are 16-bit pixels in 26.6: two of them add up in 32 bits.
    static constexpr bool kNarrowPoints = true;

    GridSink(CellGrid& grid, const EmboldenRecord* embolden) : grid_(grid), embolden_(embolden) {}

    void beginContour() {}
    // A horizontal chord adds nothing, and is dropped in the walk before the
    // call: the cuts' set-up costs more than it.
    [[gnu::always_inline]] void edge(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, bool)
    {
        if (y1 != y2)
            cut(x1, y1, x2, y2);
    }
    bool endContour() { return true; }

private:
    [[gnu::noinline]] void cut(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
    {
        if (kEmbolden && y1 < y2) {
            x1 += embolden_->offset;
            x2 += embolden_->offset;
        }
        CellSink::gridEdge(grid_, x1, y1, x2, y2);
    }

    CellGrid& grid_;
    const EmboldenRecord* embolden_;
};

std::uint32_t keyOf(const CellRecord& r) { return recordKey(r.y, r.x); }

// The coverage walk: every curve split once, then a piece is a chord once its
// ends are less than a pixel and a half apart each way.
template <class Sink> void walkCoverage(const ContourList& outline, Sink& sink, PixelBounds* bounds, const SlantShift* slant)
{
    WalkOptions options;
    options.flatLimit = 96;
    options.splitOnce = true;
    options.slant = slant;
    options.bounds = bounds;
    walkOutlineWith(outline, sink, options);
}

// Cells by row, then by column. A glyph spans few rows and each row holds few
// cells, so the rows are counted out into the array's spare room and each row
// is finished by straight insertion. The sorted cells lie in the spare room,
// past the count; none when the array spans too many rows or has no room,
// and sortAll must sort.
const CellRecord* quickSortCells(FitArray& records)
{
    const std::int32_t count = records.count();
    auto* cells = static_cast<CellRecord*>(records.at(0));
    std::int32_t low = 32767, high = -32768;
    for (std::int32_t i = 0; i < count; ++i) {
        low = std::min<std::int32_t>(low, cells[i].y);
        high = std::max<std::int32_t>(high, cells[i].y);
    }
    constexpr std::int32_t kMaxRows = 1024;
    if (high - low >= kMaxRows || !records.reserve(2 * count))
        return nullptr;
    cells = static_cast<CellRecord*>(records.at(0)); // reserve may move the storage
    CellRecord* spare = cells + count;
    std::int32_t starts[kMaxRows + 1];
    std::fill(starts, starts + (high - low + 2), 0);
    for (std::int32_t i = 0; i < count; ++i)
        ++starts[cells[i].y - low + 1];
    for (std::int32_t r = 1; r <= high - low + 1; ++r)
        starts[r] += starts[r - 1];
    std::int32_t next[kMaxRows];
    std::copy(starts, starts + (high - low + 1), next);
    for (std::int32_t i = 0; i < count; ++i)
        spare[next[cells[i].y - low]++] = cells[i];
    // The sweep sums the records of one cell, so their order among themselves does not matter.
    const auto byColumn = [](const CellRecord& a, const CellRecord& b) { return a.x < b.x; };
    for (std::int32_t r = 0; r <= high - low; ++r) {
        CellRecord* row = spare + starts[r];
        const std::int32_t n = starts[r + 1] - starts[r];
        if (n > 16) {
            std::sort(row, row + n, byColumn);
            continue;
        }
        for (std::int32_t a = 1; a < n; ++a) {
            const CellRecord moving = row[a];
            std::int32_t b = a;
            for (; b > 0 && row[b - 1].x > moving.x; --b)
                row[b] = row[b - 1];
            row[b] = moving;
        }
    }
    return spare;
}

// The sort that always finishes: the whole array by key, in place.
const CellRecord* sortAll(ScanConverter& converter, FitArray& records)
{
    radixExchangeSort<CellRecord>(converter, records, 0, records.count(), [](const CellRecord& r) { return keyOf(r); });
    return static_cast<const CellRecord*>(records.at(0));
}

// With fewer than 2^17 pieces summed no running sum reaches 2^31 (each piece
// adds at most 64 × 64 to a cell's area and 64 to its cover), and the grid
// sums in 32 bits; a glyph with more is recorded cell by cell instead.
constexpr std::uint32_t kNarrowPieces = 1u << 17;

// The first cell of a row whose sum is not 0, or one past last: every cell
// before it has a running sum of 0, coverage 0, which leaves its pixel, as
// the cells before the first one a piece reached do. It may read three
// cells past last, which the grid's layout keeps inside its storage.
[[gnu::always_inline]] inline std::int32_t firstSum(const std::int32_t* row, std::int32_t last)
{
    std::int32_t x = 0;
#if defined(__SSE2__)
    for (; x <= last; x += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        const unsigned zero = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi32(four, _mm_setzero_si128())));
        if (zero != 0xFFFFu)
            return std::min(x + __builtin_ctz(~zero) / 4, last + 1);
    }
    return last + 1;
#else
    while (x <= last && row[x] == 0)
        ++x;
    return x;
#endif
}

#if !defined(__SSE2__)
// One row's coverage, 0 to 4095: the magnitude of its running sum.
void rowCoverage(const std::int32_t* sums, std::int32_t n, std::uint16_t* values)
{
    std::int32_t running = 0;
    for (std::int32_t x = 0; x < n; ++x) {
        running += sums[x];
        const std::int32_t v = running < 0 ? -running : running;
        values[x] = std::uint16_t(v >= 4096 ? 4095 : v);
    }
}
#else
// rowCoverage eight cells at a time, four to a vector. The last eight may
// reach up to seven cells past the row, which the grid's layout keeps inside
// its storage (see render); the values past n are not used. The eight values
// go out in one store, which the writer's eight-value load then takes whole.

// Four cells' magnitudes from the sum before them in every lane of running,
// which then holds the sum after them. The caller packs two fours into
// eight 16-bit lanes, which saturates, and clamps them to 4095 there in one
// step.
[[gnu::always_inline]] inline __m128i coverageFour(const std::int32_t* sums, __m128i& running)
{
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums));
    v = _mm_add_epi32(v, _mm_slli_si128(v, 4));
    v = _mm_add_epi32(v, _mm_slli_si128(v, 8));
    v = _mm_add_epi32(v, running);
    running = _mm_shuffle_epi32(v, 0xFF);
    const __m128i sign = _mm_srai_epi32(v, 31);
    return _mm_sub_epi32(_mm_xor_si128(v, sign), sign);
}

// Eight cells' coverage, 0 to 4095, in 16-bit lanes.
[[gnu::always_inline]] inline __m128i coverageEight(const std::int32_t* sums, __m128i& running)
{
    const __m128i low = coverageFour(sums, running);
    const __m128i high = coverageFour(sums + 4, running);
    return _mm_min_epi16(_mm_packs_epi32(low, high), _mm_set1_epi16(4095));
}

void rowCoverageNarrow(const std::int32_t* sums, std::int32_t n, std::uint16_t* values)
{
    __m128i running = _mm_setzero_si128(); // the sum before these eight, in every lane
    for (std::int32_t x = 0; x < n; x += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(values + x), coverageEight(sums + x, running));
}

// rowCoverageNarrow scaled straight into a row of bytes, as the writer's
// padded span would write it: eight at a time, the lanes past n keeping
// their bytes, which the caller has checked lie inside the rows. The
// result has a bit for each of the first 64 bytes made non-zero; lo and hi
// take the first and last byte past those made non-zero.
template <bool kMax255>
[[gnu::always_inline]] inline std::uint64_t rowBytesNarrow(const std::int32_t* sums, std::int32_t n, std::uint8_t* out,
                                                           std::int32_t max, std::int32_t& lo, std::int32_t& hi)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i running = zero;
    std::uint64_t ink = 0; // the first 64 bytes' non-zero ones, gathered for one scan a row
    // v: eight values of which those past the span are 0, which keep their bytes.
    const auto store = [&](std::int32_t x, __m128i v) {
        const __m128i bytes = scaleCoverageEight(v, kMax255 ? 255 : max);
        const __m128i keep = _mm_packs_epi16(_mm_cmpeq_epi16(v, zero), zero);
        const __m128i old = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(out + x));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x),
                         _mm_or_si128(_mm_and_si128(keep, old), _mm_andnot_si128(keep, bytes)));
        const unsigned eight = ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero))) & 0xFFu;
        if (x < 64) {
            ink |= std::uint64_t(eight) << x;
        } else if (eight != 0) {
            lo = std::min(lo, x + __builtin_ctz(eight));
            hi = std::max(hi, x + 31 - __builtin_clz(eight));
        }
    };
    std::int32_t x = 0;
    for (; x + 8 <= n; x += 8)
        store(x, coverageEight(sums + x, running));
    if (x < n) {
        const __m128i used = _mm_cmpgt_epi16(_mm_set1_epi16(std::int16_t(n - x)), _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7));
        store(x, _mm_and_si128(coverageEight(sums + x, running), used));
    }
    return ink;
}

// The bytes rowBytesNarrow made non-zero, as lo and hi, from its result.
inline void inkSpan(std::uint64_t ink, std::int32_t& lo, std::int32_t& hi)
{
    if (ink != 0) {
        lo = std::min(lo, __builtin_ctzll(ink));
        hi = std::max(hi, 63 - __builtin_clzll(ink));
    }
}

// The grid's box maps whole into the byte rows, with no sum wrapping in 16
// bits, and every row's last eight bytes lie inside them: the rows are
// swept into the bytes with a step a row and no check. A box of at most
// 64 columns keeps its ink by column in one word, its rows by their ends.
template <bool kMax255, bool kNarrowBox>
bool sweepCellsInto(const CellGrid& grid, const ByteRows& rows, PixelWriter& writer)
{
    const std::int32_t yFirst = rows.originY + grid.low, yLast = yFirst + grid.rows - 1;
    const std::int32_t xFirst = rows.originX + grid.left, xLast = xFirst + grid.width - 1;
    if (yFirst < -32768 || yLast > 32767 || xFirst < -32768 || xLast > 32767)
        return false;
    const std::int32_t rowFirst = rows.row(grid.low), rowLast = rows.row(grid.low + grid.rows - 1);
    const std::int32_t column = xFirst;
    const std::int32_t lowest = std::min(rowFirst, rowLast), highest = std::max(rowFirst, rowLast);
    if (lowest < 0 || highest >= rows.height || column < 0 || xLast >= rows.width ||
        std::int64_t(highest) * rows.width + xLast + 8 > std::int64_t(rows.width) * rows.height)
        return false;
    const std::int64_t step = rows.bottomUp ? rows.width : -std::int64_t(rows.width);
    std::uint8_t* out = rows.bytes + std::int64_t(rowFirst) * rows.width + column;
    const std::int32_t* sums = grid.sums;
    std::int32_t top = 0x7FFFFFFF, bottom = -1, left = 0x7FFFFFFF, right = -1;
    std::uint64_t columns = 0;
    std::int32_t inkFirst = -1, inkLast = -1;
    for (std::int32_t y = 0; y < grid.rows; ++y, out += step, sums += grid.width) {
        if (grid.last[y] < 0)
            continue;
        const std::int32_t first = firstSum(sums, grid.last[y]), n = grid.last[y] - first + 1;
        if (n <= 0)
            continue;
        std::int32_t lo = 0x7FFFFFFF, hi = -1;
        const std::uint64_t ink = rowBytesNarrow<kMax255>(sums + first, n, out + first, rows.max, lo, hi);
        if (kNarrowBox) {
            // Every byte lies in the first 64: the rows' bits gathered by column, the rows by their ends.
            if (ink != 0) {
                columns |= ink << first;
                inkFirst = inkFirst < 0 ? y : inkFirst;
                inkLast = y;
            }
            continue;
        }
        inkSpan(ink, lo, hi);
        if (lo <= hi) {
            const std::int32_t row = rowFirst + (rows.bottomUp ? y : -y);
            top = std::min(top, row);
            bottom = std::max(bottom, row);
            left = std::min(left, column + first + lo);
            right = std::max(right, column + first + hi);
        }
    }
    if (kNarrowBox && columns != 0) {
        const std::int32_t a = rowFirst + (rows.bottomUp ? inkFirst : -inkFirst);
        const std::int32_t b = rowFirst + (rows.bottomUp ? inkLast : -inkLast);
        top = std::min(a, b);
        bottom = std::max(a, b);
        left = column + __builtin_ctzll(columns);
        right = column + 63 - __builtin_clzll(columns);
    }
    if (top <= bottom)
        writer.addInk(top, bottom, left, right);
    return true;
}

template <bool kMax255> bool sweepCellsInto(const CellGrid& grid, const ByteRows& rows, PixelWriter& writer)
{
    return grid.width <= 64 ? sweepCellsInto<kMax255, true>(grid, rows, writer)
                            : sweepCellsInto<kMax255, false>(grid, rows, writer);
}
#endif

// Each row from its first cell to its last: a pixel between two cells takes
// the value a cell with neither cover nor area would, as a gap between
// sorted records is filled. Rows with no cell and pixels past a row's last
// cell stay unwritten.
void sweepCells(const CellGrid& grid, PixelWriter& writer)
{
    std::uint16_t values[kBoxWidth + 8]; // rowCoverageNarrow writes up to a multiple of eight
#if defined(__SSE2__)
    // Rows that lie whole inside the writer's byte rows are scaled into them
    // here, with no values between and no call a row.
    ByteRows rows;
    const bool direct = writer.byteRows(rows);
    if (direct && (rows.max == 255 ? sweepCellsInto<true>(grid, rows, writer) : sweepCellsInto<false>(grid, rows, writer)))
        return;
    const std::uint8_t* const end = rows.bytes + std::int64_t(rows.width) * rows.height;
    std::int32_t top = 0x7FFFFFFF, bottom = -1, left = 0x7FFFFFFF, right = -1;
#endif
    for (std::int32_t y = 0; y < grid.rows; ++y) {
        if (grid.last[y] < 0)
            continue;
        const std::int32_t first = firstSum(grid.sums + std::int64_t(y) * grid.width, grid.last[y]);
        const std::int32_t* const sums = grid.sums + std::int64_t(y) * grid.width + first;
        const std::int32_t n = grid.last[y] - first + 1;
        if (n <= 0)
            continue;
#if defined(__SSE2__)
        if (direct) {
            const std::int32_t row = rows.row(grid.low + y), column = rows.column(grid.left + first);
            if (row < 0 || row >= rows.height)
                continue; // the writer drops it
            std::uint8_t* out = rows.bytes + std::int64_t(row) * rows.width + column;
            if (column >= 0 && column + n <= rows.width && out + ((n + 7) & ~7) <= end) {
                std::int32_t lo = 0x7FFFFFFF, hi = -1;
                inkSpan(rows.max == 255 ? rowBytesNarrow<true>(sums, n, out, rows.max, lo, hi)
                                        : rowBytesNarrow<false>(sums, n, out, rows.max, lo, hi),
                        lo, hi);
                if (lo <= hi) {
                    top = std::min(top, row);
                    bottom = std::max(bottom, row);
                    left = std::min(left, column + lo);
                    right = std::max(right, column + hi);
                }
                continue;
            }
        }
        rowCoverageNarrow(sums, n, values);
#else
        rowCoverage(sums, n, values);
#endif
        writer.putCoverageSpanPadded(grid.left + first, grid.low + y, values, n);
    }
#if defined(__SSE2__)
    if (top <= bottom)
        writer.addInk(top, bottom, left, right);
#endif
}

} // namespace

std::int32_t CoverageConverter::render(const ContourList& outline, PixelBounds* bounds)
{
    records_.clear();
    records_.clearError();
    PixelBounds reached;
    // A glyph-sized outline is summed into a grid of its box held in the
    // records' storage; a larger one, or one that leaves its box, is
    // recorded cell by cell and sorted.
    gridded_ = false;
    CellGrid grid;
    CellBox box;
    if (outlineCellBox(outline, slant_, embolden_ ? embolden_->offset : 0, box) &&
        records_.reserve(box.width * box.rows + box.rows + 2)) {
        grid.left = box.left;
        grid.low = box.low;
        grid.width = box.width;
        grid.rows = box.rows;
        const std::int64_t plane = std::int64_t(grid.width) * grid.rows;
        grid.sums = static_cast<std::int32_t*>(records_.at(0));
        std::fill(grid.sums, grid.sums + plane, 0);
        // The plane ends in the rows' last cells, at least three, and the
        // records' spare room: a sweep reading eight cells past a row stays
        // inside.
        grid.last = grid.sums + plane;
        std::fill(grid.last, grid.last + grid.rows, -32768);
        // Its edges' lengths each way are less than its size.
        constexpr std::int32_t kNarrowCells = 256;
        if (grid.width <= kNarrowCells && grid.rows <= kNarrowCells) {
            if (embolden_) {
                GridSink<true> sink(grid, embolden_);
                walkCoverage(outline, sink, bounds ? &reached : nullptr, slant_);
            } else {
                GridSink<false> sink(grid, embolden_);
                walkCoverage(outline, sink, bounds ? &reached : nullptr, slant_);
            }
        } else {
            CellSink sink(records_, embolden_, &grid);
            walkCoverage(outline, sink, bounds ? &reached : nullptr, slant_);
        }
        if (!grid.outside && grid.pieces < kNarrowPieces) {
            gridded_ = true;
            grid_ = grid;
            if (bounds)
                *bounds = reached;
            return 0;
        }
        reached = PixelBounds();
    }
    CellSink sink(records_, embolden_, nullptr);
    walkCoverage(outline, sink, bounds ? &reached : nullptr, slant_);
    if (bounds)
        *bounds = reached;
    return records_.error();
}

void CoverageConverter::sortAndSweep(PixelWriter& writer)
{
    if (gridded_) {
        gridded_ = false;
        sweepCells(grid_, writer);
        return;
    }
    const std::int32_t count = records_.count();
    if (count == 0)
        return;
    const CellRecord* cells = quickSortCells(records_);
    if (cells == nullptr)
        cells = sortAll(*this, records_);
    std::int32_t i = 0;
    while (i < count) {
        const std::int16_t y = cells[i].y;
        std::int64_t cover = 0;
        while (i < count && cells[i].y == y) {
            const std::int16_t x = cells[i].x;
            std::int64_t area = 0;
            for (; i < count && cells[i].y == y && cells[i].x == x; ++i) {
                area += cells[i].area;
                cover += cells[i].cover;
            }
            writer.moveTo(x, y);
            std::int64_t v = area - 64 * cover;
            v = v < 0 ? -v : v;
            if (v >= 4096)
                v = 4095;
            if (v != 0)
                writer.putCoverage(std::int32_t(v));
            if (i < count && cells[i].y == y && cover != 0) {
                const std::int32_t gap = cells[i].x - x - 1;
                if (gap > 0) {
                    std::int64_t u = std::min<std::int64_t>(cover < 0 ? -cover : cover, 64) * 64;
                    if (u == 4096)
                        u = 4095;
                    writer.advance(1);
                    writer.putCoverageRun(std::int32_t(u), gap);
                }
            }
        }
    }
}

} // namespace garnet::fit
