// Bilevel scan conversion: row and column crossings, their sort and the non-zero sweep with dropout control.
#include "glyphs/fit/MonoConverter.h"

#include "glyphs/fit/ContourList.h"
#include "glyphs/fit/FitArray.h"
#include "glyphs/fit/FitTypes.h"
#include "glyphs/fit/PixelWriter.h"
#include "glyphs/fit/RadixExchangeSort.h"
#include "glyphs/fit/StyleObjects.h"

#include <algorithm>

namespace garnet::fit {
namespace {

// Turns an outline into one-bit pixels, in coordinates of 64 units to the pixel with pixel centres
// at 32. render walks the outline and stores where edges cross the centre lines; sortAndSweep then
// draws the spans whose winding is not zero. renderRuns is the short path, which sums row
// crossings into a grid. The record path keeps row and column crossings, so that thin parts
// between centres can be filled too. Both live in the storage of records_, which must stay
// untouched between render and sortAndSweep.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Saturates so that a far crossing stays on its own side: 40000 becomes 32767, where a plain cast
// would give -25536.
std::int16_t clamp16(std::int32_t v) { return std::int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

// Produces the crossings of one direction (rows, or columns with the axes swapped).
class CrossingCollector {
public:
    CrossingCollector(FitArray& records, std::uint16_t flags) : records_(records), flags_(flags) {}

    void beginContour() { first_ = -1; }

    // Crossings are stored in travel order, which lets the first one of an edge be compared with
    // the last one before it. An edge that is level or lies between two centre lines stores none.
    void monoEdge(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, bool pairCheck)
    {
        const std::int64_t dy = std::int64_t(y2) - y1;
        if (dy == 0)
            return;
        const std::int64_t dx = std::int64_t(x2) - x1;
        const bool up = dy > 0;
        // Sample lines c = 64k + 32 with min < c <= max.
        const std::int64_t lo = up ? y1 : y2, hi = up ? y2 : y1;
        std::int64_t k = floorDiv(lo - 32, 64) + 1; // first line above lo
        const std::int64_t kEnd = floorDiv(hi - 32, 64); // last line at or below hi
        if (k > kEnd)
            return;
        const std::int64_t adx = dx < 0 ? -dx : dx, ady = up ? dy : -dy;
        for (std::int64_t i = 0; i <= kEnd - k; ++i) {
            const std::int64_t line = up ? k + i : kEnd - i;
            const std::int64_t c = 64 * line + 32;
            const std::int64_t dist = c > y1 ? c - y1 : y1 - c;
            // Both directions take x at height c - 1/2, so t is twice the distance less or plus 1.
            // The edge (0,0) to (64,64) meets one line, c = 32, with t = 63 and r = (64 * 63 + 64)
            // / 128 = 32: pixel 0, fraction 32.
            const std::int64_t t = up ? 2 * dist - 1 : 2 * dist + 1;
            const std::int64_t r = (adx * t + ady) / (2 * ady); // halves away from x1
            const std::int64_t x = x1 + (dx < 0 ? -r : r);
            CrossingRecord rec;
            // Shift and mask agree below zero: x = -1 is pixel -1, fraction 63.
            rec.position = clamp16(std::int32_t(x >> 6));
            rec.line = clamp16(std::int32_t(line));
            rec.fraction = std::uint8_t(x & 63);
            rec.direction = up ? 1 : -1;
            rec.flags = flags_;
            const std::int32_t index = records_.count();
            if (first_ < 0) {
                first_ = index;
            } else if (pairCheck && i == 0 && isDropoutPair(last_, rec)) {
                // first_ was already set, so last_ belongs to this contour. Both partners are
                // flagged, the earlier one in its stored copy.
                rec.flags |= kDropoutPair;
                static_cast<CrossingRecord*>(records_.at(lastIndex_))->flags |= kDropoutPair;
            }
            if (!records_.appendRecord(rec))
                return;
            ++produced_;
            last_ = rec;
            lastIndex_ = index;
        }
    }

    // After a contour: its first and last crossings may bound a dropout.
    void closeContour()
    {
        // A contour is a loop, so its last crossing is also a neighbour of its first, a pair that
        // monoEdge does not compare.
        if (produced_ > 2 && first_ >= 0 && first_ < records_.count()) {
            auto* first = static_cast<CrossingRecord*>(records_.at(first_));
            if (isDropoutPair(*first, last_)) {
                first->flags |= kDropoutPair;
                static_cast<CrossingRecord*>(records_.at(lastIndex_))->flags |= kDropoutPair;
            }
        }
    }

private:
    FitArray& records_;
    std::uint16_t flags_;
    std::int32_t produced_ = 0;
    std::int32_t first_ = -1;
    std::int32_t lastIndex_ = -1;
    CrossingRecord last_{};
};

// Feeds each edge to two collectors that append to one array, rows as given and columns with x and
// y exchanged. kRowCrossing tells their records apart later.
class MonoSink final : public EdgeSink {
public:
    explicit MonoSink(FitArray& records) : records_(records), rows_(records, kRowCrossing), columns_(records, 0) {}
    void beginContour() override
    {
        rows_.beginContour();
        columns_.beginContour();
    }
    void edge(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, bool first) override
    {
        rows_.monoEdge(x1, y1, x2, y2, first);
        columns_.monoEdge(y1, x1, y2, x2, first);
    }
    bool endContour() override
    {
        if (records_.error())
            return false;
        rows_.closeContour();
        columns_.closeContour();
        return true;
    }

private:
    FitArray& records_;
    CrossingCollector rows_;
    CrossingCollector columns_;
};

// Row crossings summed into a RunGrid. A crossing at x (26.6) changes the
// winding from the first pixel whose centre lies past it, ((x - 32) >> 6) + 1,
// so a pixel is on where the sum along its row is not 0. The crossing x is
// the record walk's, to the same rounding.
class RunSink final : public EdgeSink {
public:
    explicit RunSink(RunGrid& grid) : grid_(grid) {}
    void beginContour() override {}
    bool endContour() override { return true; }

    void edge(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, bool) override
    {
        if (y1 == y2)
            return;
        const bool up = y2 > y1;
        const std::int32_t lo = up ? y1 : y2, hi = up ? y2 : y1;
        // Lines above lo and up to hi count, so an outline that passes through a vertex lying on a
        // centre line is counted there once.
        const std::int32_t lineFirst = ((lo - 32) >> 6) + 1, lineLast = (hi - 32) >> 6;
        if (lineFirst > lineLast)
            return;
        const std::int32_t direction = up ? 1 : -1;
        const std::int32_t adx = x2 > x1 ? x2 - x1 : x1 - x2, ady = up ? y2 - y1 : y1 - y2;
        if (adx == 0) {
            for (std::int32_t line = lineFirst; line <= lineLast; ++line)
                add(line, x1, direction);
            return;
        }
        // Glyph-sized edges divide in 32 bits, which is several times faster.
        if (adx < (1 << 14) && ady < (1 << 14))
            crossings<std::uint32_t>(x1, y1, x2 < x1, up, adx, ady, lineFirst, lineLast, direction);
        else
            crossings<std::uint64_t>(x1, y1, x2 < x1, up, adx, ady, lineFirst, lineLast, direction);
    }

private:
    // |R| = (|dx|·t + |dy|) / (2|dy|) with t = 2·|c − y1| ∓ 1 at the first
    // line in travel order and 128 more per line: an exact remainder in
    // place of a division per line.
    template <class U>
    void crossings(std::int32_t x1, std::int32_t y1, bool leftward, bool up, std::int32_t adx, std::int32_t ady,
                   std::int32_t lineFirst, std::int32_t lineLast, std::int32_t direction)
    {
        std::int32_t line = up ? lineFirst : lineLast;
        const std::int64_t c = 64 * std::int64_t(line) + 32;
        const U t = up ? U(2 * (c - y1) - 1) : U(2 * (y1 - c) + 1);
        // Each further line adds stride to num, split into a quotient and a remainder step, and a
        // carry keeps q exact. For a rising edge from y1 = 0 with adx = 20 and ady = 192, q = 3
        // and r = 300 at first; the next line gives 9 and 556, which carries to 10 and 172.
        const U den = 2 * U(ady), num = U(adx) * t + U(ady), stride = 128 * U(adx);
        U q = num / den, r = num % den;
        const U sq = stride / den, sr = stride % den;
        for (std::int32_t n = lineLast - lineFirst;; --n) {
            add(line, leftward ? std::int64_t(x1) - std::int64_t(q) : std::int64_t(x1) + std::int64_t(q), direction);
            if (n == 0)
                return;
            line += up ? 1 : -1;
            q += sq;
            r += sr;
            if (r >= den) {
                r -= den;
                ++q;
            }
        }
    }

    [[gnu::always_inline]] void add(std::int32_t line, std::int64_t x, std::int32_t direction)
    {
        // A crossing at x = 31 changes the winding from pixel 0 on, one at x = 32 only from pixel
        // 1 on, before left is taken off.
        const std::int64_t row = std::int64_t(line) - grid_.low, column = ((x - 32) >> 6) + 1 - grid_.left;
        if (row < 0 || row >= grid_.rows || column < 0 || column >= grid_.width) {
            // Dropping a crossing would falsify the winding of its row, so the flag makes
            // renderRuns give up and the records take over.
            grid_.outside = true;
            return;
        }
        const std::int32_t y = std::int32_t(row), p = std::int32_t(column);
        grid_.cells[std::int64_t(y) * grid_.width + p] += direction;
        grid_.first[y] = p < grid_.first[y] ? p : grid_.first[y];
        grid_.last[y] = p > grid_.last[y] ? p : grid_.last[y];
        grid_.total[y] += direction;
    }

    RunGrid& grid_;
};

// The mono walk: a curve piece is a chord once its ends are less than a pixel apart each way.
void walkMono(const ContourList& outline, EdgeSink& sink, PixelBounds* bounds, const SlantShift* slant)
{
    WalkOptions options;
    options.flatLimit = 64;
    options.slant = slant;
    options.bounds = bounds;
    walkOutline(outline, sink, options);
}

CrossingRecord& recordAt(FitArray& a, std::int32_t i) { return *static_cast<CrossingRecord*>(a.at(i)); }
std::uint32_t keyOf(const CrossingRecord& r) { return recordKey(r.line, r.position); }

// Crossings of [first, first + count) by line, then by position. Lines are
// counted out into the array's spare room and each finished by straight
// insertion (it keeps equal keys in order). False when the range spans too
// many lines for the count or the array has no room: radixExchangeSort then
// sorts it.
bool quickSortCrossings(FitArray& records, std::int32_t first, std::int32_t count)
{
    if (count < 2)
        return true;
    auto* r = static_cast<CrossingRecord*>(records.at(first));
    std::int32_t low = 32767, high = -32768;
    for (std::int32_t i = 0; i < count; ++i) {
        low = std::min<std::int32_t>(low, r[i].line);
        high = std::max<std::int32_t>(high, r[i].line);
    }
    constexpr std::int32_t kMaxLines = 1024;
    if (high - low >= kMaxLines || !records.reserve(records.count() + count))
        return false;
    r = static_cast<CrossingRecord*>(records.at(first)); // reserve may move the storage
    CrossingRecord* spare = static_cast<CrossingRecord*>(records.at(records.count()));
    std::int32_t starts[kMaxLines + 1];
    std::fill(starts, starts + (high - low + 2), 0);
    for (std::int32_t i = 0; i < count; ++i)
        ++starts[r[i].line - low + 1];
    for (std::int32_t l = 1; l <= high - low + 1; ++l)
        starts[l] += starts[l - 1];
    std::int32_t next[kMaxLines];
    std::copy(starts, starts + (high - low + 1), next);
    for (std::int32_t i = 0; i < count; ++i)
        spare[next[r[i].line - low]++] = r[i];
    for (std::int32_t l = 0; l <= high - low; ++l) {
        CrossingRecord* line = spare + starts[l];
        const std::int32_t n = starts[l + 1] - starts[l];
        for (std::int32_t a = 1; a < n; ++a)
            for (std::int32_t b = a; b > 0 && line[b - 1].position > line[b].position; --b)
                swapRecords(line[b - 1], line[b]);
    }
    std::copy(spare, spare + count, r);
    return true;
}

} // namespace

// The two must lie on one line and run in opposite directions. How far apart they may be depends
// on the left one: with the left at 10 the right may be at 41 at most, with the left at 40 at 135,
// counted from the same pixel edge.
bool isDropoutPair(const CrossingRecord& a, const CrossingRecord& b)
{
    if (a.line != b.line || a.direction + b.direction != 0)
        return false;
    const std::int32_t pa = 64 * a.position + a.fraction, pb = 64 * b.position + b.fraction;
    const CrossingRecord& left = pa < pb ? a : b;
    const std::int32_t d = pa > pb ? pa - pb : pb - pa;
    return left.fraction < 32 ? d < 32 : d < 96;
}

MonoConverter::MonoConverter(FitArray& records, std::int32_t, const SlantShift* slant, const EmboldenRecord* embolden)
    : ScanConverter(records), slant_(slant), embolden_(embolden)
{
}

std::int32_t MonoConverter::render(const ContourList& outline, PixelBounds* bounds)
{
    records_.clear();
    records_.clearError();
    split_ = 0;
    gridded_ = false;
    if (rowRunsOnly_ && renderRuns(outline, bounds))
        return 0;
    // The failed run attempt may have written grid cells over the storage or left an error, so the
    // record walk starts from a cleared array.
    records_.clear();
    records_.clearError();
    MonoSink sink(records_);
    PixelBounds box;
    walkMono(outline, sink, bounds ? &box : nullptr, slant_);
    if (bounds)
        *bounds = box;
    return records_.error();
}

bool MonoConverter::renderRuns(const ContourList& outline, PixelBounds* bounds)
{
    // Runs widened toward each other could leave a gap the full sweep fills.
    if (embolden_ && (embolden_->words[0] < 0 || embolden_->words[1] < 0))
        return false;
    CellBox box;
    if (!outlineCellBox(outline, slant_, 0, box))
        return false;
    const std::int64_t cells = std::int64_t(box.width) * box.rows;
    // The grid borrows the records' storage, two 32-bit values to a record, rounded up. A box 10
    // wide and 12 high needs 120 cells and 36 row values, 156 in all, so 78 records.
    if (!records_.reserve(std::int32_t((cells + 3 * box.rows + 1) / 2)))
        return false;
    RunGrid grid;
    grid.left = box.left;
    grid.low = box.low;
    grid.width = box.width;
    grid.rows = box.rows;
    grid.cells = static_cast<std::int32_t*>(records_.at(0));
    grid.first = grid.cells + cells;
    grid.last = grid.first + box.rows;
    grid.total = grid.last + box.rows;
    std::fill(grid.cells, grid.cells + cells, 0);
    // An untouched row keeps first above last, so its sweep loop does not run.
    std::fill(grid.first, grid.first + box.rows, 32767);
    std::fill(grid.last, grid.last + box.rows, -32768);
    std::fill(grid.total, grid.total + box.rows, 0);
    RunSink sink(grid);
    PixelBounds reached;
    walkMono(outline, sink, bounds ? &reached : nullptr, slant_);
    if (grid.outside)
        return false;
    // A row whose winding never returns to 0 (an outline left open) draws
    // nothing for its last run: the records keep that rule.
    for (std::int32_t y = 0; y < grid.rows; ++y)
        if (grid.total[y] != 0)
            return false;
    // Set only once the checks have passed, because it makes sortAndSweep read the grid. On a
    // false return bounds is also left as it was.
    gridded_ = true;
    grid_ = grid;
    if (bounds)
        *bounds = reached;
    return true;
}

// A run stops before the cell that brings the winding back to 0: +1 at cell 3 and -1 at cell 7
// draw 3 to 6, and lower 1 with upper 2 widens that to 2 to 8. The length needs no test, because
// renderRuns turns negative words away.
void MonoConverter::sweepRuns(PixelWriter& writer)
{
    const std::int32_t lower = embolden_ ? embolden_->words[0] : 0;
    const std::int32_t upper = embolden_ ? embolden_->words[1] : 0;
    for (std::int32_t y = 0; y < grid_.rows; ++y) {
        const std::int32_t* cell = grid_.cells + std::int64_t(y) * grid_.width;
        std::int32_t winding = 0, start = 0;
        for (std::int32_t p = grid_.first[y]; p <= grid_.last[y]; ++p) {
            const std::int32_t before = winding;
            winding += cell[p];
            if (before == 0) {
                if (winding != 0)
                    start = p;
            } else if (winding == 0) {
                writer.moveTo(grid_.left + start - lower, grid_.low + y);
                writer.setPixelRun(p - start + lower + upper);
            }
        }
    }
}

// A grid serves one call. On the record path the rows are drawn first; the column pass then tests
// pixels before setting them and adds what the rows left blank. split_ is valid only after the
// sort.
void MonoConverter::sortAndSweep(PixelWriter& writer)
{
    if (gridded_) {
        gridded_ = false;
        sweepRuns(writer);
        return;
    }
    sortCrossings();
    const std::int32_t count = records_.count();
    sweepCrossings(writer, true, 0, split_);
    sweepCrossings(writer, false, split_, count - split_);
}

void MonoConverter::sortCrossings()
{
    const std::int32_t count = records_.count();
    split_ = 0;
    if (count == 0)
        return;
    // One index moves up over row crossings, one down over column crossings;
    // where both stop the pair is exchanged.
    auto* all = static_cast<CrossingRecord*>(records_.at(0));
    // For column, row, column, row the outer two are exchanged and the indexes cross at 2, the
    // number of row crossings.
    std::int32_t up = 0, down = count - 1;
    for (;;) {
        while (up <= down && (all[up].flags & kRowCrossing))
            ++up;
        while (down >= up && !(all[down].flags & kRowCrossing))
            --down;
        if (up >= down)
            break;
        swapRecords(all[up], all[down]);
    }
    split_ = up;
    // The key leaves out the fraction; sweepCrossings orders the crossings within one pixel
    // itself.
    const auto key = [](const CrossingRecord& r) { return keyOf(r); };
    if (!quickSortCrossings(records_, 0, split_))
        radixExchangeSort<CrossingRecord>(*this, records_, 0, split_, key);
    if (!quickSortCrossings(records_, split_, count - split_))
        radixExchangeSort<CrossingRecord>(*this, records_, split_, count - split_, key);
}

// The thin part lies between the centres of pixels p - 1 and p. If either is already on, nothing
// is added; otherwise p - 1 is set and then widened, by lower pixels before it and upper pixels
// after it.
void MonoConverter::fillDropout(PixelWriter& writer, bool rowMode, std::int32_t p, std::int32_t line)
{
    auto move = [&](std::int32_t position) {
        if (rowMode)
            writer.moveTo(position, line);
        else
            writer.moveTo(line, position);
    };
    move(p);
    if (writer.isPixelSet())
        return;
    move(p - 1);
    if (writer.isPixelSet())
        return;
    writer.setPixel();
    // Rows take words 0 and 1 as lower and upper, columns words 3 and 2.
    const std::int32_t lower = embolden_ ? embolden_->words[rowMode ? 0 : 3] : 0;
    const std::int32_t upper = embolden_ ? embolden_->words[rowMode ? 1 : 2] : 0;
    for (std::int32_t i = 1; i <= lower; ++i) {
        move(p - 1 - i);
        writer.setPixel();
    }
    for (std::int32_t i = 1; i <= upper; ++i) {
        move(p - 1 + i);
        writer.setPixel();
    }
}

// Goes along each line pixel by pixel and handles the crossings that share a pixel together. A
// centre is inside a span when the entry lies before 32 and the exit at 32 or later. left and
// right count thin spans that miss the centre on either side; they are the candidates for dropout
// filling.
void MonoConverter::sweepCrossings(PixelWriter& writer, bool rowMode, std::int32_t first, std::int32_t count)
{
    struct Tail {
        std::uint8_t fraction;
        std::int8_t direction;
        bool mark;
    };
    Tail tails[kMaxPixelTails];
    const std::int32_t end = first + count;
    std::int32_t i = first;
    while (i < end) {
        const std::int32_t line = recordAt(records_, i).line;
        std::int32_t winding = 0, pendingRight = 0, entryPixel = 0;
        std::int32_t entryFraction = 0;
        bool entryMark = false;
        while (i < end && recordAt(records_, i).line == line) {
            const CrossingRecord& head = recordAt(records_, i);
            const std::int32_t x = head.position;
            const std::uint32_t key = keyOf(head);
            int n = 0;
            for (; i < end && keyOf(recordAt(records_, i)) == key; ++i) {
                const CrossingRecord& r = recordAt(records_, i);
                if (n < kMaxPixelTails)
                    tails[n++] = {r.fraction, r.direction, (r.flags & kDropoutPair) != 0};
            }
            for (int a = 1; a < n; ++a) // straight insertion keeps equal fractions in order
                for (int b = a; b > 0 && tails[b - 1].fraction > tails[b].fraction; --b)
                    std::swap(tails[b - 1], tails[b]);
            std::int32_t fill = 0, start = 0, left = 0, right = 0;
            bool centre = false;
            int t = 0;
            if (winding != 0) {
                // A span is open from an earlier pixel, and the first crossing that brings the
                // winding to 0 is its exit.
                for (; t < n; ++t) {
                    winding += tails[t].direction;
                    if (winding == 0)
                        break;
                }
                if (t == n) {
                    entryMark = false;
                } else {
                    const Tail exit = tails[t++];
                    // fill first covers the pixels before x. An entry at pixel 3, fraction 40, and
                    // an exit at pixel 7, fraction 50, start at 4 with fill 3, and the exit past
                    // the centre then adds pixel 7.
                    if (entryPixel < x - 1) {
                        start = entryFraction < 32 ? entryPixel : entryPixel + 1;
                        fill = x - start;
                    } else if (entryFraction < 32) {
                        start = entryPixel;
                        fill = 1;
                    }
                    if (exit.fraction >= 32) {
                        if (fill == 0)
                            start = x;
                        ++fill;
                        centre = true;
                    } else if (fill == 0 && !(stub_ && entryMark && exit.mark)) {
                        // The span met no centre. With stub_ on and both ends flagged as dropout
                        // pairs it is not counted and stays blank.
                        left = 1;
                    }
                }
            }
            std::int32_t localFraction = 0;
            bool localMark = false;
            // The remaining crossings open and close spans inside this pixel; if the last one
            // stays open, opened shows that its entry has to be kept for later pixels.
            bool opened = false;
            for (; t < n; ++t) {
                if (winding == 0) {
                    localFraction = tails[t].fraction;
                    localMark = tails[t].mark;
                    opened = true;
                }
                winding += tails[t].direction;
                if (winding != 0 || !opened)
                    continue;
                opened = false;
                const Tail& exit = tails[t];
                const bool stub = stub_ && localMark && exit.mark;
                if (exit.fraction < 32) {
                    if (!stub)
                        ++left;
                } else if (localFraction < 32) {
                    if (!centre) {
                        if (fill == 0)
                            start = x;
                        // Adds x once: a fill that ends at x - 1 grows by one, and an empty one
                        // starts at x.
                        if (start + fill - 1 != x)
                            ++fill;
                        centre = true;
                    }
                } else if (!centre && !stub) {
                    // Both ends lie past the centre, so the part sits between pixels x and x + 1.
                    // It is held over, since crossings in the next pixel may lead to a fill there.
                    ++right;
                }
            }
            if (fill > 0) {
                if (rowMode) {
                    const std::int32_t lower = embolden_ ? embolden_->words[0] : 0;
                    const std::int32_t upper = embolden_ ? embolden_->words[1] : 0;
                    writer.moveTo(start - lower, line);
                    // Negative words can shrink a run to nothing, which must not be drawn.
                    if (fill + lower + upper > 0)
                        writer.setPixelRun(fill + lower + upper);
                } else {
                    // Column mode sets just the two ends of a span and leaves the pixels between
                    // them alone.
                    writer.moveTo(line, start);
                    if (!writer.isPixelSet())
                        writer.setPixel();
                    if (fill > 1) {
                        writer.moveTo(line, start + fill - 1);
                        if (!writer.isPixelSet())
                            writer.setPixel();
                    }
                }
            } else if (dropout_ && (left != 0 || pendingRight != 0)) {
                fillDropout(writer, rowMode, x, line);
            }
            if (winding != 0 && opened) {
                entryPixel = x;
                entryFraction = localFraction;
                entryMark = localMark;
            } else if (winding == 0) {
                // A closed span moves entryPixel too, because the held-over dropout below is
                // placed from it.
                entryPixel = x;
            }
            pendingRight = right;
            if (dropout_ && pendingRight != 0) {
                const bool last = i >= end || recordAt(records_, i).line != line;
                // The held-over part is filled now if the line ends, or if the winding is 0 and
                // the next crossing lies beyond the neighbouring pixel. Otherwise it waits for the
                // dropout test at that next crossing.
                if (last || (entryPixel + 1 < recordAt(records_, i).position && winding == 0)) {
                    fillDropout(writer, rowMode, entryPixel + 1, line);
                    pendingRight = 0;
                }
            }
        }
    }
}

} // namespace garnet::fit
