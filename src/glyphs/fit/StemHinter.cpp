// Grid-fits FWJ outlines with their stem hints: stems snapped to whole pixels, other points following.
#include "glyphs/fit/StemHinter.h"

#include "glyphs/fit/ContourList.h"
#include "glyphs/fit/HintData.h"
#include "glyphs/fit/WideMath.h"

#include <algorithm>
#include <new>
#include <vector>

namespace garnet::fit {

// Snaps the stem edges of an outline to a pixel grid and carries the other points and the curve
// handles along with them. transform hands a hinted outline to hintOutline, which builds stem and
// point records, attaches points to edges, has matchStemSegments confirm the stems and fitStems
// place them, and then picks references for the remaining points; applyHints comes last because it
// overwrites the coordinates the earlier steps read. The steps share one HintWork, whose arrays
// index each other and which is reused from glyph to glyph. Dimension 0 is y and dimension 1 is x
// throughout. Design coordinates are in 1/64 font unit, scaled and fitted ones in 1/64 pixel.
Grid makeGrid(std::int32_t v)
{
    // A step does not exceed one pixel, 64 units, however large v is.
    if (v >= 64)
        return {64, 32, -64};
    // Zero and negative values get a step of 1, so the grid still has a usable step and rounding
    // to it changes nothing.
    if (v <= 0)
        return {1, 0, -1};
    // The largest power of two not above v: 40 gives k = 5, so a step of 32, a half of 16 and a
    // mask of -32 that clears the bits below the step. For v = 1 the half is 0.
    int k = 0;
    while ((2 << k) <= v)
        ++k;
    return {1 << k, k > 0 ? 1 << (k - 1) : 0, -(1 << k)};
}

// An em size of zero or less becomes 1000, which keeps upem_ usable as a divisor in the scaling
// below. The tolerance is how far a point may lie from an edge and still be a candidate for it:
// 1000 units per em give 320, which is 5 units in 1/64, and 2048 give 655, rounded up to 704 or 11
// units.
StemHinter::StemHinter(std::int32_t unitsPerEm, std::int32_t ascent, const std::int32_t standardWidths[16][2])
    : upem_(std::int16_t(unitsPerEm > 0 ? unitsPerEm : 1000)), ascent_(std::int16_t(ascent))
{
    // One pair of standard widths per dictionary, indexed by dimension. The values are copied, so
    // the caller's table need not outlive the constructor.
    for (int i = 0; i < 16; ++i) {
        standard_[i][0] = standardWidths[i][0];
        standard_[i][1] = standardWidths[i][1];
    }
    // 1/200 em rounded up to a whole font unit.
    tolerance_ = (upem_ * 320 / 1000 + 63) & ~63;
}

// A divisor of 0 is taken as 1 because prepareGrids divides by it. The offset is added to
// coordinates as applyHints writes them; the fitted values kept in the records do not include it.
std::int32_t StemHinter::configure(std::uint32_t widthDivisor, std::uint32_t, std::uint32_t offset)
{
    widthDivisor_ = widthDivisor ? std::int32_t(widthDivisor) : 1;
    offset_ = std::int32_t(offset);
    // The width grid depends on the divisor, so the cached grids are marked stale and the next
    // prepareGrids builds them again.
    cachedDictionary_ = -1;
    return 0;
}

// Sizes are whole pixels per em. The grids and the scaled standard widths depend on them, hence
// the reset of the cache.
std::int32_t StemHinter::setSize(std::uint16_t ppemX, std::uint16_t ppemY)
{
    sizeX_ = std::int16_t(ppemX);
    sizeY_ = std::int16_t(ppemY);
    cachedDictionary_ = -1;
    return 0;
}

// Fills the two grids and the standard width in pixels for both dimensions, once per dictionary
// until configure or setSize resets the cache. It has to run before fitDesign, which reads these
// fields without checking them.
void StemHinter::prepareGrids(std::uint32_t dictionary)
{
    // Dictionaries beyond the 16 the hinter keeps use the widths of dictionary 0.
    const std::uint32_t d = dictionary < 16 ? dictionary : 0;
    if (cachedDictionary_ == std::int64_t(d))
        return;
    cachedDictionary_ = d;
    for (int dim = 0; dim < 2; ++dim) {
        const std::int32_t s = size(dim);
        // From one pixel per em upwards this value is at least 64, so positions round to whole
        // pixels.
        positionGrid_[dim] = makeGrid(s * 64);
        // Widths may round more finely than positions: at 12 pixels per em a divisor of 24 gives
        // 768 / 24 = 32, a half-pixel step, while a divisor of 1 gives whole pixels.
        widthGrid_[dim] = makeGrid(s * 64 / widthDivisor_);
        // The product is formed in 64 bits before the division. The unrounded value is kept beside
        // the rounded one because fitDesign measures closeness against the unrounded width.
        scaledStandard_[dim] = std::int32_t(std::int64_t(s) * standard_[d][dim] / upem_);
        roundedStandard_[dim] = widthGrid_[dim].round(scaledStandard_[dim]);
    }
}

// Turns the design edges of one stem into fitted pixel edges. Matched stems get a controlled width
// and are placed by their centre; the others have their edges rounded one by one, so their width
// is whatever the two roundings leave.
void StemHinter::fitDesign(std::int32_t low, std::int32_t high, bool matched, int dim, std::int32_t& fittedLow,
                           std::int32_t& fittedHigh) const
{
    const std::int32_t s = size(dim);
    const Grid& pos = positionGrid_[dim];
    const Grid& wg = widthGrid_[dim];
    auto scaled = [&](std::int64_t v) { return std::int32_t(v * s / upem_); };
    // A stem without width, such as a ghost, has one position, and both edges must share it. Going
    // on would widen it to at least one width step.
    if (low == high) {
        fittedLow = fittedHigh = pos.round(scaled(low));
        return;
    }
    if (!matched) {
        fittedLow = pos.round(scaled(low));
        fittedHigh = pos.round(scaled(high));
        return;
    }
    const std::int32_t w = high - low;
    const std::int32_t ws = scaled(w);
    // A stem whose scaled width is within half a width step of the standard takes the rounded
    // standard width, so that stems of nearly equal design width come out equally thick.
    const std::int32_t diff = scaledStandard_[dim] > ws ? scaledStandard_[dim] - ws : ws - scaledStandard_[dim];
    std::int32_t fitted = diff <= wg.half ? roundedStandard_[dim] : wg.round(ws);
    // A matched stem does not vanish at small sizes: it keeps at least one step.
    if (fitted < wg.step)
        fitted = wg.step;
    // The low edge is rounded from the centre and the high edge follows from the width. With 1000
    // units per em, size 20 and whole-pixel grids, edges 7040 and 12160 scale to a width of 102,
    // which rounds to 128 when the standard is not close; the centre 192 less 64 gives a low edge
    // of 128 and a high edge of 256.
    fittedLow = pos.round(scaled(std::int64_t(low) + w / 2) - fitted / 2);
    fittedHigh = fittedLow + fitted;
}

// Fits a single stem hint as if both its edges had matching segments, apart from any outline. It
// prepares the grids itself, so it can be called without a glyph.
FittedStem StemHinter::fitStem(std::int32_t position, std::int32_t width, int dim, std::uint32_t dictionary)
{
    prepareGrids(dictionary);
    FittedStem f{};
    if (width >= 0) {
        f.designLow = position;
        f.designHigh = position + width;
    } else {
        // A negative width marks a ghost, a stem with one real edge: kGhostWidth makes the high
        // edge the ghost, and other negative widths the low one. Both designs are the position, so
        // fitDesign takes its zero-width path.
        f.designLow = f.designHigh = position;
        f.highGhost = width == kGhostWidth;
        f.lowGhost = !f.highGhost;
    }
    fitDesign(f.designLow, f.designHigh, true, dim, f.fittedLow, f.fittedHigh);
    return f;
}

// Classifies how interval a lies against interval b. Swapping the intervals negates the code, and
// 0 means they are equal. fitStems compares the code of two stems before and after fitting to see
// whether rounding changed their arrangement, and it relies on the numeric order: codes below 5
// share some length.
int intervalRelation(std::int32_t a0, std::int32_t a1, std::int32_t b0, std::int32_t b1)
{
    // With a starting lower: 6 is apart, 5 touching, 4 partly overlapping, 3 means b lies inside a
    // with the same top, 2 that b lies strictly inside a. For instance 0 to 10 against 5 to 20
    // gives 4, and against 10 to 20 gives 5.
    if (a0 < b0) {
        if (a1 < b1)
            return a1 < b0 ? 6 : a1 == b0 ? 5 : 4;
        return a1 == b1 ? 3 : 2;
    }
    // With equal starts the longer interval decides: 1 when a reaches further, -1 when b does.
    if (a0 == b0)
        return a1 > b1 ? 1 : a1 == b1 ? 0 : -1;
    if (a1 < b1)
        return -2;
    if (a1 == b1)
        return -3;
    // The mirror of the first group, with a above b: -4 overlapping, -5 touching, -6 apart.
    return b1 > a0 ? -4 : b1 == a0 ? -5 : -6;
}

namespace {

// Bits of StemEdge::kind. The ghost bit keeps points from attaching to an edge and keeps the edge
// from serving as a limit.
constexpr std::uint16_t kHighEdge = 1;
constexpr std::uint16_t kGhostEdge = 2;
// Set in PointRecord::shape beside the two low bits that mark the dimensions.
constexpr std::uint16_t kSmooth = 0x8000;
constexpr std::uint8_t kNoPartner = 0xFF;
// Both partner marks lie at the top of the range, so fitStems rejects them with a single
// comparison against this one.
constexpr std::uint8_t kSeveralPartners = 0xFE;
// Stands for no edge, no list position and no limit. Edge ids and list positions start at 0, so it
// cannot collide with one.
constexpr std::int32_t kNone = -1;

// One side of a stem. The number of attached points decides in fitStems whether the edge is real
// for this glyph, and the segments decide whether the stem counts as matched.
struct StemEdge {
    std::int32_t design = 0;
    std::int32_t fitted = 0;
    std::uint16_t kind = 0;
    std::int32_t points = 0;        // attached
    // Indexes into HintWork::points; the ranges themselves are stored in the points.
    std::vector<std::int32_t> segments; // point records, sorted by (start, end) once all are in
    std::int32_t stem = 0;
};

// A stem hint with its low edge at index 0 and its high edge at index 1. Records are reused
// between glyphs, so prepareHints has to reset whatever a later step reads.
struct StemRecord {
    std::int32_t index = 0; // in hint order within the dimension
    // A position in the byLow list, not a stem index, or one of the two marks.
    std::uint8_t partner = kNoPartner;
    bool active = false;
    StemEdge edge[2];
    // The range along the other axis that the matched segments cover. It starts inverted, so until
    // matchStemSegments widens it no coordinate lies inside and the stem limits no point.
    std::int32_t extentStart = 0x7FFFFFFF;
    std::int32_t extentEnd = std::int32_t(0x80000000u);
    bool zeroWidth() const { return edge[0].design == edge[1].design; }
};

// Where a coordinate lies among the stems of one sorted list.
struct ListPosition {
    // Both searches include a stem exactly at the coordinate, so the nearest one below and the
    // nearest one above are the same entry when a single active edge lies there.
    std::int32_t atOrBelowCount = 0; // stems whose edge <= the coordinate
    std::int32_t belowCount = 0;     // stems whose edge < the coordinate
    std::int32_t nearestBelow = kNone; // nearest active at or below (list index)
    std::int32_t nearestAbove = kNone;
};

// What is known of a point in one dimension: its three coordinates, its relation to stem edges and
// its segment. The type says how many of the references hold: one for an attached point or one
// that goes with an edge, two for a point between edges.
struct PointDimension {
    std::int32_t design = 0, scaled = 0, fitted = 0;
    std::int32_t type = kFree;
    std::int32_t ref[2] = {kNone, kNone}; // edge ids: stem * 2 + high
    // The nearest matched stems around the point, as edge ids: the high edge of the one below and
    // the low edge of the one above.
    std::int32_t limitLow = kNone, limitHigh = kNone;
    std::int32_t segmentStart = 0, segmentEnd = 0;
    bool hasSegment = false;
    ListPosition byLow, byHigh;
};

// One distinct on-curve point. The point that closes a contour by repeating the first has no
// record of its own; pointAt wraps round to record 0 for it.
struct PointRecord {
    std::uint8_t neighbours = 0; // bit 0 arriving cubic, bit 1 leaving cubic
    std::uint8_t handles = 0;    // bit 0 incoming from a real handle, bit 1 outgoing
    // Bit 0 means the outline turns or runs flat in y here, bit 1 the same in x. These bits let a
    // point attach before the other dimension holds it.
    std::uint16_t shape = 0;
    std::int8_t xDirection = 0, yDirection = 0; // y stored negated
    std::int32_t contour = 0, index = 0;
    std::int32_t inX = 0, inY = 0, outX = 0, outY = 0; // the points the directions were taken from
    PointDimension d[2];
    // The design coordinate across from the given dimension, which runs along a stem's edge.
    std::int32_t other(int dim) const { return d[1 - dim].design; }
};

// The points of one contour lie together in HintWork::points from first on. count leaves out a
// repeated closing point, while elements includes it, because the outline's elements must all be
// written back.
struct ContourRecord {
    std::int32_t first = 0, count = 0, elements = 0;
    bool closed = false;
    std::int32_t attached[2] = {0, 0};
    // Contour-relative indexes of the attached points, in ascending order, which lets the
    // reference pass walk them with a single moving index.
    std::vector<std::int32_t> ring[2];
};

// Depends on the order of the type values: the types from kOnEdge up to kSoftNearEdge hold a valid
// edge in ref[0], and applyHints puts such points exactly on that edge.
bool attachedType(std::int32_t t) { return t >= kOnEdge && t <= kSoftNearEdge; }

int sign(std::int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// Directions within about 5 degrees of an axis count as on it.
void snapToAxis(std::int64_t& x, std::int64_t& y)
{
    // With 100 along one axis, 8 along the other is dropped (640 is less than 700) and 9 stays
    // (720). A zero vector passes unchanged, since neither test holds.
    const std::int64_t ax = x < 0 ? -x : x, ay = y < 0 ? -y : y;
    if (ax * 80 < ay * 7)
        x = 0;
    else if (ay * 80 < ax * 7)
        y = 0;
}

// Reduces the directions into and out of a point to one sense of travel along an axis: -1, 0 or 1.
// The two flags say whether the movement across the axis is zero on the way in and on the way out.
// The sense later decides whether the point belongs to a low or a high edge.
int travel(int in, int out, bool otherInZero, bool otherOutZero, bool xAxis)
{
    if (in == out)
        return in;
    // A side that does not move along the axis has no say: arriving straight up and leaving to the
    // right counts as travelling right.
    if (in == 0 || out == 0)
        return in != 0 ? in : out;
    // A turn: the outgoing sense when it leaves along this axis.
    if (xAxis)
        return (otherOutZero && !otherInZero) ? out : in;
    return (!otherInZero && otherOutZero) ? out : in;
}

// Bits count from the top of each byte: stem 10 is tested with 0x20 in byte 1. The mask holds 64
// stems, so stems from 64 on read as inactive and no byte past the eighth is touched.
bool stemBit(const std::uint8_t mask[8], std::int32_t i) { return i < 64 && (mask[i / 8] & (0x80 >> (i % 8))); }

// A multiply-divide that leaves the value alone when the quotient fails.
bool scaleBy(std::int32_t& v, std::int32_t num, std::int32_t den)
{
    std::int32_t r = 0;
    if (muldiv(v, num, den, r) != 0)
        return false;
    v = r;
    return true;
}

// Runs of neighbouring segments along one edge: segments [from, to) spanning start to end.
struct Cluster {
    // Positions in the edge's sorted segment list, not point indexes. Because that list is sorted
    // by start, a cluster is one unbroken stretch of it.
    std::size_t from, to;
    std::int32_t start, end;
};

// A list whose records outlive a shorter glyph: the lists inside them keep their room, so a glyph
// no larger than the ones before allocates nothing.
template <class T> class KeptList {
public:
    std::size_t size() const { return count_; }
    // The store grows but does not shrink, and records keep their old contents, including those
    // that come back into use. Whoever calls this must reset the fields it relies on. Growing may
    // move the records, so references from before do not hold afterwards.
    void resize(std::size_t n)
    {
        if (store_.size() < n)
            store_.resize(n);
        count_ = n;
    }
    T& operator[](std::size_t i) { return store_[i]; }
    const T& operator[](std::size_t i) const { return store_[i]; }
    T* begin() { return store_.data(); }
    T* end() { return store_.data() + count_; }
    const T* begin() const { return store_.data(); }
    const T* end() const { return store_.data() + count_; }

private:
    std::vector<T> store_;
    std::size_t count_ = 0;
};

// Orders stem indexes by a comparison, equal ones kept in their order (a handful of stems a glyph,
// and no buffer the way std::stable_sort takes one).
template <class Less> void insertionSort(std::vector<std::int32_t>& v, Less less)
{
    // An entry moves past its predecessor only while it is strictly less, which leaves equal
    // entries in their order. The comparison must therefore be strict.
    for (std::size_t i = 1; i < v.size(); ++i) {
        const std::int32_t x = v[i];
        std::size_t j = i;
        for (; j > 0 && less(x, v[j - 1]); --j)
            v[j] = v[j - 1];
        v[j] = x;
    }
}

} // namespace

// The working data of one glyph, kept by the hinter so that the next glyph reuses its storage. The
// parts refer to each other by index: edge ids to stems, segments to points, list positions to
// stem indexes.
struct HintWork {
    KeptList<StemRecord> stems[2];
    // Two orders are needed because stems may overlap, and then the order by low edge differs from
    // the order by high edge.
    std::vector<std::int32_t> byLow[2], byHigh[2]; // stem indexes in list order
    std::vector<PointRecord> points;
    KeptList<ContourRecord> contours;
    // False once two stems overlap or touch, in design or after fitting. It chooses how the
    // remaining points find their references.
    bool noOverlap[2] = {true, true};
    std::vector<std::int32_t> scratch;
    std::vector<Cluster> lowClusters, highClusters;
    std::vector<char> keepLow, keepHigh;

    // An edge id is twice the stem index plus 1 for the high edge: id 7 is the high edge of stem
    // 3.
    StemEdge& edge(int dim, std::int32_t id) { return stems[dim][std::size_t(id >> 1)].edge[id & 1]; }
    std::int32_t edgeDesign(int dim, std::int32_t id) { return edge(dim, id).design; }
    // Point k of a contour, counted round it in either direction.
    PointRecord& pointAt(const ContourRecord& cr, std::int32_t k)
    {
        // The second remainder brings negative positions back into range: -1 in a contour of 4
        // points becomes 3. The contour must have at least one point, since count is the divisor;
        // callers skip empty contours or loop over count.
        return points[std::size_t(cr.first + ((k % cr.count) + cr.count) % cr.count)];
    }
    StemRecord& listed(int dim, bool high, std::int32_t listIndex)
    {
        return stems[dim][std::size_t((high ? byHigh : byLow)[dim][std::size_t(listIndex)])];
    }
};

// Defined here, where HintWork is complete, because destroying the unique_ptr needs the full type.
StemHinter::~StemHinter() = default;

// Reads one stem of the last hinted glyph. Before the first glyph, or for an index out of range,
// the result is all zeros. The designs are those fitStems left, so an edge that held no points
// shows the other edge's position and the ghost mark.
FittedStem StemHinter::lastStem(int dim, std::int32_t stem) const
{
    FittedStem f{};
    if (!work_ || dim < 0 || dim > 1 || stem < 0 || std::size_t(stem) >= work_->stems[dim].size())
        return f;
    const StemRecord& r = work_->stems[dim][std::size_t(stem)];
    f.designLow = r.edge[0].design;
    f.designHigh = r.edge[1].design;
    f.fittedLow = r.edge[0].fitted;
    f.fittedHigh = r.edge[1].fitted;
    f.lowGhost = r.edge[0].kind & kGhostEdge;
    f.highGhost = r.edge[1].kind & kGhostEdge;
    return f;
}

// The point index counts distinct points, so a repeated closing point is out of range and gives
// -1, like any other bad index.
std::int32_t StemHinter::lastPointType(int dim, std::int32_t contour, std::int32_t point) const
{
    if (!work_ || dim < 0 || dim > 1 || contour < 0 || std::size_t(contour) >= work_->contours.size())
        return -1;
    const ContourRecord& c = work_->contours[std::size_t(contour)];
    if (point < 0 || point >= c.count)
        return -1;
    return work_->points[std::size_t(c.first + point)].d[dim].type;
}

bool StemHinter::lastStemsOverlap(int dim) const { return work_ && dim >= 0 && dim < 2 && !work_->noOverlap[dim]; }

// Hints a copy when a destination is given, leaving the source as it was, and otherwise works in
// place. Without hint data the outline is scaled linearly and the write offset is not applied.
std::int32_t StemHinter::transform(ContourList& source, ContourList* destination, const HintData* hints)
{
    if (!hints)
        return scaleOutline(source, destination, sizeX_, sizeY_, upem_);
    ContourList* out = &source;
    if (destination) {
        if (const std::int32_t e = destination->copyFrom(source))
            return e;
        out = destination;
    }
    return hintOutline(*out, *hints);
}

// Runs the steps for one outline whose coordinates are still design units. Its own failure code,
// -108, comes from prepareHints and is returned before the outline is touched.
std::int32_t StemHinter::hintOutline(ContourList& outline, const HintData& hints)
{
    if (prepareHints(hints) != 0)
        return -108;
    HintWork& w = *work_;
    const std::int32_t upem = upem_;

    // Masks: the ones before the first contour hold from the start; without any left every stem is active.
    std::int32_t record = 0;
    // A mask numbers the stems of both dimensions in one run, those of dimension 0 first: with 3
    // of them, stem 2 of dimension 1 is bit 5. Each mask replaces the activity of every stem, so
    // masks do not add up.
    auto applyMask = [&](const HintMaskRecord& r) {
        for (int dim = 0; dim < 2; ++dim)
            for (StemRecord& s : w.stems[dim])
                s.active = stemBit(r.mask, (dim == 0 ? 0 : hints.stemCount(0)) + s.index);
    };
    // The default has to come before the first mask, which would otherwise be overwritten.
    for (int dim = 0; dim < 2; ++dim)
        for (StemRecord& s : w.stems[dim])
            s.active = true;
    while (record < hints.maskCount() && hints.maskRecord(record).contour < 0)
        applyMask(hints.maskRecord(record++));
    
    // Point records with their place among the stems.
    w.points.clear();
    // Reused records keep their old rings and counts; the loops below reset them contour by
    // contour.
    w.contours.resize(std::size_t(outline.contourCount()));
    // Places a coordinate among the low or high edges by binary search, which works because the
    // list is sorted by that same edge. For edges 0, 640, 640 and 1280, all active, the coordinate
    // 640 has 1 edge below and 3 at or below; the nearest below is entry 2 and the nearest above
    // entry 1.
    auto locate = [&](int dim, bool high, std::int32_t v, ListPosition& at) {
        const auto& list = (high ? w.byHigh : w.byLow)[dim];
        const auto& stems = w.stems[dim];
        const int side = high ? 1 : 0;
        auto lt = std::partition_point(list.begin(), list.end(),
                                       [&](std::int32_t s) { return stems[std::size_t(s)].edge[side].design < v; });
        auto le = std::partition_point(lt, list.end(),
                                       [&](std::int32_t s) { return stems[std::size_t(s)].edge[side].design <= v; });
        at.belowCount = std::int32_t(lt - list.begin());
        at.atOrBelowCount = std::int32_t(le - list.begin());
        at.nearestBelow = at.nearestAbove = kNone;
        // Inactive stems stay in the lists, so the search walks outwards past them. An edge at the
        // coordinate itself is considered first.
        for (std::int32_t i = at.atOrBelowCount - 1; i >= 0; --i)
            if (stems[std::size_t(list[std::size_t(i)])].active) {
                at.nearestBelow = i;
                break;
            }
        // Starts at belowCount, not atOrBelowCount, so that equal edges count as above too.
        for (std::int32_t i = at.belowCount; i < std::int32_t(list.size()); ++i)
            if (stems[std::size_t(list[std::size_t(i)])].active) {
                at.nearestAbove = i;
                break;
            }
    };
    for (std::int32_t c = 0; c < outline.contourCount(); ++c) {
        ContourRecord& cr = w.contours[std::size_t(c)];
        const OutlineElement* e = outline.contourElements(c);
        const std::int32_t n = outline.contourLength(c);
        cr.first = std::int32_t(w.points.size());
        cr.elements = n;
        // A contour of one element does not count as closed, though its point is trivially its own
        // start; otherwise its count would drop to 0.
        cr.closed = n > 1 && e[n - 1].x == e[0].x && e[n - 1].y == e[0].y;
        cr.count = n == 0 ? 0 : cr.closed ? n - 1 : n;
        cr.attached[0] = cr.attached[1] = 0;
        for (std::int32_t k = 0; k < cr.count; ++k) {
            // Applies the masks due at or before this point. The loop stops at the first record
            // that is still ahead, so it relies on the records being in contour and element order.
            // The point is located under the mask in force now, and later masks do not change what
            // it found.
            while (record < hints.maskCount()) {
                const HintMaskRecord& r = hints.maskRecord(record);
                if (r.contour > c || (r.contour == c && r.element > k))
                    break;
                applyMask(r);
                ++record;
            }
            PointRecord p;
            p.contour = c;
            p.index = k;
            p.d[0].design = e[k].y;
            p.d[1].design = e[k].x;
            p.d[0].scaled = mulDivRound(e[k].y, sizeY_, upem);
            p.d[1].scaled = mulDivRound(e[k].x, sizeX_, upem);
            for (int dim = 0; dim < 2; ++dim) {
                // Both lists are searched here because the edge side is known only after the
                // shapes have been worked out.
                locate(dim, false, p.d[dim].design, p.d[dim].byLow);
                locate(dim, true, p.d[dim].design, p.d[dim].byHigh);
            }
            w.points.push_back(p);
        }
    }

    // Shapes: the directions of travel through each point and whether it is an extremum.
    for (std::int32_t c = 0; c < outline.contourCount(); ++c) {
        ContourRecord& cr = w.contours[std::size_t(c)];
        const OutlineElement* e = outline.contourElements(c);
        const std::int32_t n = cr.elements, count = cr.count;
        for (std::int32_t k = 0; k < count; ++k) {
            PointRecord& p = w.points[std::size_t(cr.first + k)];
            const OutlineElement& at = e[k];
            // Wraps over the distinct points, so a repeated closing point is not its own
            // neighbour.
            const OutlineElement& prev = e[(k + count - 1) % count];
            const OutlineElement& next = e[(k + 1) % count];
            // An element stores the end of its line or curve, so the curve arriving at point k is
            // element k. At the first point of a closed contour it is the closing element instead.
            const OutlineElement& arriving = e[k == 0 ? (cr.closed ? n - 1 : 0) : k];
            // The curve that leaves a point is stored in the next element; the test on k + 1 below
            // rules out the end of an open contour.
            const OutlineElement& leaving = e[k + 1 < n ? k + 1 : (n > 1 ? 1 : 0)];
            // The neighbouring point is the default origin of the direction, and a real handle
            // replaces it below.
            p.inX = prev.x;
            p.inY = prev.y;
            if (arriving.type == kCubic && !(k == 0 && !cr.closed)) {
                p.neighbours |= 1;
                // A handle lying on the point has no direction, so the curve's other handle is
                // tried next, and failing that the neighbouring point stays.
                if (arriving.c2x != at.x || arriving.c2y != at.y) {
                    p.inX = arriving.c2x, p.inY = arriving.c2y, p.handles |= 1;
                } else if (arriving.c1x != at.x || arriving.c1y != at.y) {
                    p.inX = arriving.c1x, p.inY = arriving.c1y, p.handles |= 1;
                }
            }
            p.outX = next.x;
            p.outY = next.y;
            if (leaving.type == kCubic && (k + 1 < n)) {
                p.neighbours |= 2;
                if (leaving.c1x != at.x || leaving.c1y != at.y) {
                    p.outX = leaving.c1x, p.outY = leaving.c1y, p.handles |= 2;
                } else if (leaving.c2x != at.x || leaving.c2y != at.y) {
                    p.outX = leaving.c2x, p.outY = leaving.c2y, p.handles |= 2;
                }
            }
            // The differences are taken in 64 bits, as two far apart 32-bit coordinates would
            // overflow.
            std::int64_t inX = std::int64_t(at.x) - p.inX, inY = std::int64_t(at.y) - p.inY;
            std::int64_t outX = std::int64_t(p.outX) - at.x, outY = std::int64_t(p.outY) - at.y;
            snapToAxis(inX, inY);
            snapToAxis(outX, outY);
            p.xDirection = std::int8_t(travel(sign(inX), sign(outX), inY == 0, outY == 0, true));
            // Negated so that both dimensions read alike: a negative value means a high edge, for
            // travel to the left in x and for travel upwards in y.
            p.yDirection = std::int8_t(-travel(sign(inY), sign(outY), inX == 0, outX == 0, false));
            // No cross product means the point passes straight through; with at least one real
            // handle that makes it smooth. Bit 1 is set when it runs vertically and bit 0 when it
            // runs horizontally. The test uses the snapped directions, so a tangent a few degrees
            // off an axis counts as on it.
            if (inX * outY - inY * outX == 0 && p.handles) {
                p.shape = std::uint16_t(kSmooth | (inX == 0 ? 2 : inY == 0 ? 1 : 0));
            } else {
                // A point that keeps its sense in one dimension is no extremum there. Arriving
                // with (10, 0) and leaving with (0, 10) keeps neither, since a zero does not count
                // as the same sense, and gives 0x13: a corner marks both dimensions.
                const bool xSame = sign(inX) == sign(outX) && inX != 0;
                const bool ySame = sign(inY) == sign(outY) && inY != 0;
                p.shape = !xSame && !ySame ? 0x13 : std::uint16_t(0x20 | (xSame ? 0 : 2) | (ySame ? 0 : 1));
            }
        }
    }

    // Binds a point to an edge and keeps the two counters in step. fitStems turns an edge with a
    // count of zero into a ghost, so a point attached without this would be lost on the edge.
    auto attach = [&](PointRecord& p, int dim, std::int32_t edgeId, std::int32_t type) {
        p.d[dim].type = type;
        p.d[dim].ref[0] = edgeId;
        p.d[dim].ref[1] = kNone;
        ++w.edge(dim, edgeId).points;
        ++w.contours[std::size_t(p.contour)].attached[dim];
    };

    // Points on stem edges: extrema first, then points the other dimension already holds.
    for (int round = 0; round < 2; ++round)
        for (ContourRecord& cr : w.contours) {
            // pointAt divides by the count.
            if (cr.count == 0)
                continue;
            // Dimension 0 goes first, so x sees what y attached in the same round, and y sees the
            // results for x in the second round.
            for (int dim = 0; dim < 2; ++dim) {
                for (std::int32_t k = 0; k < cr.count; ++k) {
                    PointRecord& p = w.pointAt(cr, k);
                    PointDimension& pd = p.d[dim];
                    if (pd.type != kFree && pd.type != 8)
                        continue;
                    // When the other dimension's type is above 6, the point needs its shape bit
                    // for this dimension: bit 0 for y, bit 1 for x.
                    if (p.d[1 - dim].type > 6 && !(p.shape & (dim == 0 ? 1 : 2)))
                        continue;
                    // An edge in y runs along x, so travel in x tells its side, and the other way
                    // round. A point without travel along the edge cannot be given a side and is
                    // left out.
                    const int side = dim == 0 ? p.xDirection : p.yDirection;
                    if (side == 0)
                        continue;
                    // The filled side lies to the left of the direction of travel: the top of a
                    // stem is travelled leftwards and its right side upwards.
                    const bool high = side < 0;
                    const ListPosition& at = high ? pd.byHigh : pd.byLow;
                    auto edgeOf = [&](std::int32_t listIndex) {
                        return (high ? w.byHigh : w.byLow)[dim][std::size_t(listIndex)] * 2 + (high ? 1 : 0);
                    };
                    // The same entry found from both sides means the point lies exactly on one
                    // active edge, and no neighbour has to confirm it.
                    if (at.nearestBelow != kNone && at.nearestBelow == at.nearestAbove) {
                        const std::int32_t id = edgeOf(at.nearestBelow);
                        if (!(w.edge(dim, id).kind & kGhostEdge)) {
                            attach(p, dim, id, kOnEdge);
                            continue;
                        }
                    }
                    // The edge below is tried first and wins when both are within tolerance. Type
                    // 8 marks a candidate for the pass that follows; the edge's counter is not
                    // raised yet.
                    for (std::int32_t li : {at.nearestBelow, at.nearestAbove}) {
                        if (li == kNone)
                            continue;
                        const std::int32_t id = edgeOf(li);
                        const StemEdge& e = w.edge(dim, id);
                        const std::int32_t d = e.design > pd.design ? e.design - pd.design : pd.design - e.design;
                        if (d <= tolerance_ && !(e.kind & kGhostEdge)) {
                            pd.type = 8;
                            pd.ref[0] = id;
                            break;
                        }
                    }
                }
                // A candidate stays when the other dimension holds it or a neighbour shares its edge.
                for (std::int32_t v = 0; v < cr.count; ++v) {
                    // The walk begins with the last point and goes on from the first, so from then
                    // on each point's predecessor has been decided already. Its successor may
                    // still be a candidate, and two neighbouring candidates for one edge confirm
                    // each other.
                    const std::int32_t k = v == 0 ? cr.count - 1 : v - 1;
                    PointRecord& p = w.pointAt(cr, k);
                    PointDimension& pd = p.d[dim];
                    if (pd.type != 8)
                        continue;
                    const PointDimension& before = w.pointAt(cr, k - 1).d[dim];
                    const PointDimension& after = w.pointAt(cr, k + 1).d[dim];
                    const bool shared = (before.type != kFree && before.ref[0] == pd.ref[0]) ||
                                        (after.type != kFree && after.ref[0] == pd.ref[0]);
                    if (attachedType(p.d[1 - dim].type) || shared)
                        attach(p, dim, pd.ref[0], kNearEdge);
                    else {
                        pd.type = kFree;
                        pd.ref[0] = kNone;
                    }
                }
            }
        }

    // Runs once both rounds are over, because its segments need the final attachment of every
    // point.
    matchStemSegments();

    // Free points close to a stem that matched nothing still follow it.
    for (PointRecord& p : w.points)
        for (int dim = 0; dim < 2; ++dim) {
            PointDimension& pd = p.d[dim];
            if (pd.type != kFree)
                continue;
            // The order matters: the first stem that accepts the point keeps it.
            const std::int32_t tries[4][2] = {{pd.byLow.nearestBelow, 0}, {pd.byLow.nearestAbove, 0},
                                              {pd.byHigh.nearestBelow, 1}, {pd.byHigh.nearestAbove, 1}};
            for (const auto& tr : tries) {
                if (tr[0] == kNone || pd.type != kFree)
                    continue;
                const std::int32_t si = (tr[1] ? w.byHigh : w.byLow)[dim][std::size_t(tr[0])];
                StemRecord& s = w.stems[dim][std::size_t(si)];
                // Stems with segments on either edge are passed over; this is for stems without a
                // matched pair.
                if (!s.edge[0].segments.empty() || !s.edge[1].segments.empty())
                    continue;
                for (int side = 0; side < 2; ++side) {
                    const StemEdge& e = s.edge[side];
                    const std::int32_t d = e.design > pd.design ? e.design - pd.design : pd.design - e.design;
                    // 64 is one font unit, tighter than tolerance_ in the usual range of em sizes.
                    // Attaching raises the edge's count, so fitStems does not turn it into a
                    // ghost, but without segments its edges are still rounded one by one.
                    if (!(e.kind & kGhostEdge) && d <= 64) {
                        attach(p, dim, si * 2 + side, d == 0 ? kSoftOnEdge : kSoftNearEdge);
                        break;
                    }
                }
            }
        }

    // Rings of attached points per contour.
    for (ContourRecord& cr : w.contours)
        for (int dim = 0; dim < 2; ++dim) {
            // The lists are left from the glyph before and must be emptied here.
            cr.ring[dim].clear();
            for (std::int32_t k = 0; k < cr.count; ++k)
                if (attachedType(w.pointAt(cr, k).d[dim].type))
                    cr.ring[dim].push_back(k);
        }

    // Placed between the rings and the references: it settles noOverlap and may move the design of
    // edges without points, and the code below reads both.
    fitStems();

    // References of the remaining points, then the limit edges.
    for (ContourRecord& cr : w.contours)
        for (int dim = 0; dim < 2; ++dim) {
            const auto& ring = cr.ring[dim];
            // When stems overlap or touch, position alone does not tell which of them a point
            // belongs to, so the attached points before and after it on the contour decide.
            // Otherwise the nearest edges by position are enough.
            const bool alongContour = !w.noOverlap[dim] && cr.attached[dim] > 0 && !ring.empty();
            std::size_t next = 0; // ring entry at or after the point
            for (std::int32_t k = 0; k < cr.count; ++k) {
                PointRecord& p = w.pointAt(cr, k);
                PointDimension& pd = p.d[dim];
                // The index moves forward only, since k and the ring both ascend.
                while (next < ring.size() && ring[next] < k)
                    ++next;
                if (attachedType(pd.type))
                    continue;
                if (alongContour) {
                    // The ring is closed: with entries 2 and 5 in a contour of 8 points, point 6
                    // has point 5 before it and point 2 after it, and so has point 0.
                    const std::int32_t after = w.pointAt(cr, ring[next % ring.size()]).d[dim].ref[0];
                    const std::int32_t before = w.pointAt(cr, ring[(next + ring.size() - 1) % ring.size()]).d[dim].ref[0];
                    // Between two points on the same edge there is nothing to interpolate, so the
                    // point goes with that edge.
                    if (ring.size() < 2 || before == after) {
                        pd.type = kWithEdge;
                        pd.ref[0] = after;
                        pd.ref[1] = kNone;
                        continue;
                    }
                    std::int32_t lo = before, hi = after;
                    if (w.edgeDesign(dim, lo) > w.edgeDesign(dim, hi))
                        std::swap(lo, hi);
                    const std::int32_t v = pd.design;
                    // Outside the two edges, interpolation would become extrapolation, so the
                    // point goes with the nearer one.
                    if (v < w.edgeDesign(dim, lo) || v > w.edgeDesign(dim, hi)) {
                        pd.type = kWithEdge;
                        pd.ref[0] = v < w.edgeDesign(dim, lo) ? lo : hi;
                        pd.ref[1] = kNone;
                        continue;
                    }
                    // Two edges of the same side have another edge of one of the stems between
                    // them. With high edges at 100 and 400, the upper stem starting at 300, a
                    // point at 200 is held between 100 and 300 and a point at 350 between 300 and
                    // 400. Without this the gap and the stem would be stretched alike.
                    const bool loHigh = lo & 1, hiHigh = hi & 1;
                    if (loHigh && hiHigh) {
                        const std::int32_t m = (hi & ~1);
                        if (!(w.edge(dim, m).kind & kGhostEdge) && w.edgeDesign(dim, m) > w.edgeDesign(dim, lo)) {
                            if (v < w.edgeDesign(dim, m))
                                hi = m;
                            else
                                lo = m;
                        }
                    } else if (!loHigh && !hiHigh) {
                        // The mirror case: two low edges, with the top of the lower stem between
                        // them.
                        const std::int32_t m = lo | 1;
                        if (!(w.edge(dim, m).kind & kGhostEdge) && w.edgeDesign(dim, m) < w.edgeDesign(dim, hi)) {
                            if (v > w.edgeDesign(dim, m))
                                lo = m;
                            else
                                hi = m;
                        }
                    }
                    pd.type = kBetweenEdges;
                    pd.ref[0] = lo;
                    pd.ref[1] = hi;
                } else {
                    // Keeps the closest edge of either side below and above the point. The stored
                    // list positions name the stems, but the comparison uses the current designs,
                    // which fitStems may have changed for edges without points.
                    std::int32_t below = kNone, above = kNone;
                    auto consider = [&](std::int32_t listIndex, bool high, bool isBelow) {
                        if (listIndex == kNone)
                            return;
                        const std::int32_t id = (high ? w.byHigh : w.byLow)[dim][std::size_t(listIndex)] * 2 + (high ? 1 : 0);
                        std::int32_t& slot = isBelow ? below : above;
                        // On a tie the first edge considered stays, which is the low one.
                        if (slot == kNone || (isBelow ? w.edgeDesign(dim, id) > w.edgeDesign(dim, slot)
                                                      : w.edgeDesign(dim, id) < w.edgeDesign(dim, slot)))
                            slot = id;
                    };
                    consider(pd.byLow.nearestBelow, false, true);
                    consider(pd.byHigh.nearestBelow, true, true);
                    consider(pd.byLow.nearestAbove, false, false);
                    consider(pd.byHigh.nearestAbove, true, false);
                    if (below != kNone && above != kNone) {
                        pd.type = kBetweenEdges;
                        pd.ref[0] = below;
                        pd.ref[1] = above;
                    } else if (below != kNone || above != kNone) {
                        // With no edge on either side the type stays as it was, and applyHints
                        // falls back on the limits or on plain scaling.
                        pd.type = kWithEdge;
                        pd.ref[0] = below != kNone ? below : above;
                        pd.ref[1] = kNone;
                    }
                }
            }
        }
    for (PointRecord& p : w.points)
        for (int dim = 0; dim < 2; ++dim) {
            PointDimension& pd = p.d[dim];
            // An attached point's own stem must not limit it.
            const std::int32_t own = attachedType(pd.type) ? pd.ref[0] >> 1 : kNone;
            const std::int32_t other = p.other(dim);
            const auto& stems = w.stems[dim];
            // Stems that matched nothing have an inverted extent and fail here.
            auto covers = [&](const StemRecord& s) { return s.extentStart <= other && other <= s.extentEnd; };
            pd.limitHigh = pd.limitLow = kNone;
            const auto& low = w.byLow[dim];
            // The first hit is the nearest one: fitStems changes designs only on edges it marks as
            // ghosts, and those are skipped, so the rest are still in order. Hint masks play no
            // part in the limits.
            for (std::size_t i = 0; i < low.size(); ++i) {
                const StemRecord& s = stems[std::size_t(low[i])];
                if (s.edge[0].design <= pd.design || low[i] == own || (s.edge[0].kind & kGhostEdge) || !covers(s))
                    continue;
                pd.limitHigh = low[i] * 2;
                break;
            }
            const auto& high = w.byHigh[dim];
            // Runs from the top down, so the first hit is the highest edge below the point. The
            // index is tested before it is lowered, which suits an unsigned type and an empty
            // list.
            for (std::size_t i = high.size(); i-- > 0;) {
                const StemRecord& s = stems[std::size_t(high[i])];
                if (s.edge[1].design >= pd.design || high[i] == own || (s.edge[1].kind & kGhostEdge) || !covers(s))
                    continue;
                pd.limitLow = high[i] * 2 + 1;
                break;
            }
        }

    return applyHints(outline);
}

// The stem records of both dimensions and their two orders, in the work reused from glyph to glyph.
std::int32_t StemHinter::prepareHints(const HintData& hints)
{
    // Allocated with the first hinted glyph and kept from then on. The non-throwing form turns a
    // failed allocation into the -108 below.
    if (!work_)
        work_ = std::unique_ptr<HintWork>(new (std::nothrow) HintWork);
    if (!work_)
        return -108;
    HintWork& w = *work_;
    // The same fallback as in prepareGrids, so the grids and the standard width that
    // matchStemSegments looks up through dictionary_ belong to one dictionary.
    const std::uint32_t dict = hints.dictionary < 16 ? hints.dictionary : 0;
    dictionary_ = dict;
    prepareGrids(dict);

    // Stems, and the two orders of each dimension.
    for (int dim = 0; dim < 2; ++dim) {
        auto& stems = w.stems[dim];
        stems.resize(std::size_t(hints.stemCount(dim)));
        for (std::int32_t i = 0; i < hints.stemCount(dim); ++i) {
            const Stem& h = hints.stem(dim, i);
            StemRecord& r = stems[std::size_t(i)];
            // The index in hint order is what the masks count by; the sorted lists leave the
            // records where they are.
            r.index = i;
            r.partner = kNoPartner;
            r.active = false;
            r.extentStart = 0x7FFFFFFF;
            r.extentEnd = std::int32_t(0x80000000u);
            for (int side = 0; side < 2; ++side) {
                StemEdge& e = r.edge[side];
                // Clearing the list keeps its room for the next glyph.
                e.points = 0;
                e.segments.clear();
                e.stem = i;
            }
            if (h.width >= 0) {
                r.edge[0].design = h.position;
                r.edge[1].design = h.position + h.width;
                r.edge[0].kind = 0;
                r.edge[1].kind = kHighEdge;
            } else {
                // Both edges of a ghost stand at its position, but only the other side is open to
                // points, since the ghost bit turns them away.
                r.edge[0].design = r.edge[1].design = h.position;
                const bool highGhost = h.width == kGhostWidth;
                r.edge[0].kind = highGhost ? 0 : kGhostEdge;
                r.edge[1].kind = highGhost ? kHighEdge | kGhostEdge : kHighEdge;
            }
        }
        auto& low = w.byLow[dim];
        auto& high = w.byHigh[dim];
        low.resize(stems.size());
        high.resize(stems.size());
        for (std::size_t i = 0; i < stems.size(); ++i)
            low[i] = high[i] = std::int32_t(i);
        // Stems with the same low edge are ordered by their high edge, so among pairs in this list
        // the shorter one comes first, which fitStems sees as code -1.
        insertionSort(low, [&](std::int32_t a, std::int32_t b) {
            const StemRecord &x = stems[std::size_t(a)], &y = stems[std::size_t(b)];
            return x.edge[0].design != y.edge[0].design ? x.edge[0].design < y.edge[0].design
                                                        : x.edge[1].design < y.edge[1].design;
        });
        insertionSort(high, [&](std::int32_t a, std::int32_t b) {
            return stems[std::size_t(a)].edge[1].design < stems[std::size_t(b)].edge[1].design;
        });
        w.noOverlap[dim] = true;
    }
    return 0;
}

// Segments of the attached points on their edges, and the stems whose two edges have segments across from each other.
void StemHinter::matchStemSegments()
{
    // Decides which stems are real in this glyph. Attached points become ranges along their edge,
    // ranges close together form clusters, and a cluster survives only if the opposite edge has
    // one across from it. What survives also sets the stem's extent.
    HintWork& w = *work_;
    const std::uint32_t dict = dictionary_;
    // Segments: each attached point covers a range along the other axis on its edge.
    for (ContourRecord& cr : w.contours)
        for (std::int32_t k = 0; k < cr.count; ++k) {
            PointRecord& p = w.pointAt(cr, k);
            const PointRecord& prev = w.pointAt(cr, k - 1);
            for (int dim = 0; dim < 2; ++dim) {
                PointDimension& pd = p.d[dim];
                if (!attachedType(pd.type))
                    continue;
                // The range starts as the point itself, which may remain its whole length.
                std::int32_t a = p.other(dim), b = a;
                // Two neighbouring points on one edge cover the stretch between them; the later
                // point carries it.
                if (attachedType(prev.d[dim].type) && prev.d[dim].ref[0] == pd.ref[0]) {
                    b = prev.other(dim);
                } else {
                    const bool smooth = (prev.shape & kSmooth) != 0;
                    const std::int32_t inOther = dim == 0 ? p.inX : p.inY;
                    const std::int32_t outOther = dim == 0 ? p.outX : p.outY;
                    // At the start of a stretch the handles show how far a curve runs along the
                    // edge. Handles on both sides count in any case, a single one only when the
                    // previous point is smooth.
                    if ((p.handles == 1 && smooth) || p.handles == 3) {
                        a = std::min(a, inOther);
                        b = std::max(b, inOther);
                    }
                    if ((p.handles == 2 && smooth) || p.handles == 3) {
                        a = std::min(a, outOther);
                        b = std::max(b, outOther);
                    }
                }
                pd.segmentStart = std::min(a, b);
                pd.segmentEnd = std::max(a, b);
                pd.hasSegment = true;
                // Stored as an index into points, which does not grow any more at this stage.
                w.edge(dim, pd.ref[0]).segments.push_back(std::int32_t(&p - w.points.data()));
            }
        }

    // Stem matching: segments of one edge need segments of the other edge across from them.
    for (int dim = 0; dim < 2; ++dim) {
        const std::int64_t standard = standard_[dict][dim];
        // One and a half standard widths is the gap that still counts as close, both within an
        // edge and across the stem.
        const std::int64_t t = standard + standard / 2;
        // Takes a point's segment away but leaves it attached, under the soft type. The first test
        // keeps a second call from changing the type again.
        auto drop = [&](std::int32_t pointIndex) {
            PointDimension& pd = w.points[std::size_t(pointIndex)].d[dim];
            if (!pd.hasSegment)
                return;
            pd.hasSegment = false;
            pd.segmentStart = pd.segmentEnd = 0;
            pd.type = pd.type == kOnEdge ? kSoftOnEdge : kSoftNearEdge;
        };
        for (StemRecord& stem : w.stems[dim]) {
            // clusters needs ascending starts; with them a single pass finds all the groups.
            for (StemEdge& e : stem.edge)
                std::sort(e.segments.begin(), e.segments.end(), [&](std::int32_t x, std::int32_t y) {
                    const PointDimension &a = w.points[std::size_t(x)].d[dim], &b = w.points[std::size_t(y)].d[dim];
                    return a.segmentStart != b.segmentStart ? a.segmentStart < b.segmentStart : a.segmentEnd < b.segmentEnd;
                });
            StemEdge& lo = stem.edge[0];
            StemEdge& hi = stem.edge[1];
            // With one edge empty there is nothing to match. Both lists are cleared, so the stem
            // counts as unmatched, and its points keep their edge because the detaching loop below
            // looks for edges that still have segments.
            if (lo.segments.empty() || hi.segments.empty()) {
                for (StemEdge* e : {&lo, &hi}) {
                    for (std::int32_t s : e->segments)
                        drop(s);
                    e->segments.clear();
                }
                continue;
            }
            auto clusters = [&](const StemEdge& e, std::vector<Cluster>& out) {
                out.clear();
                for (std::size_t i = 0; i < e.segments.size(); ++i) {
                    const PointDimension& pd = w.points[std::size_t(e.segments[i])].d[dim];
                    // For t = 7680, ranges 0 to 1000 and 8000 to 9000 join, as 8000 is within
                    // 8680; one starting at 17000 is past 16680 and opens a new cluster. The end
                    // is a running maximum, since a range that starts later may end earlier.
                    if (!out.empty() && pd.segmentStart <= std::int64_t(out.back().end) + t) {
                        out.back().to = i + 1;
                        out.back().end = std::max(out.back().end, pd.segmentEnd);
                    } else {
                        out.push_back({i, i + 1, pd.segmentStart, pd.segmentEnd});
                    }
                }
            };
            std::vector<Cluster>& cl = w.lowClusters;
            std::vector<Cluster>& ch = w.highClusters;
            clusters(lo, cl);
            clusters(hi, ch);
            std::vector<char>& keepL = w.keepLow;
            std::vector<char>& keepH = w.keepHigh;
            keepL.assign(cl.size(), 0);
            keepH.assign(ch.size(), 0);
            std::size_t i = 0, j = 0;
            while (i < cl.size() && j < ch.size()) {
                // This low cluster ends too far before the high one. Later high clusters start
                // further on still, so it cannot match and is passed over.
                if (std::int64_t(cl[i].end) + t < ch[j].start) {
                    ++i;
                    continue;
                }
                if (std::int64_t(ch[j].end) + t < cl[i].start) {
                    ++j;
                    continue;
                }
                // Clusters are marked in pairs, so after pruning either both edges have segments
                // or neither has.
                keepL[i] = keepH[j] = 1;
                // The extent spans all matched clusters of the stem, including gaps between them.
                stem.extentStart = std::min({stem.extentStart, cl[i].start, ch[j].start});
                stem.extentEnd = std::max({stem.extentEnd, cl[i].end, ch[j].end});
                // Moves past the cluster that ends first, because the longer one may also face the
                // next cluster on the other side. With equal ends both move, so the loop cannot
                // stall.
                const bool lowFirst = cl[i].end <= ch[j].end, highFirst = ch[j].end <= cl[i].end;
                if (lowFirst)
                    ++i;
                if (highFirst)
                    ++j;
            }
            // Copies the survivors out before assigning them back, so the list is not changed
            // while it is read. Their sorted order is kept.
            auto prune = [&](StemEdge& e, const std::vector<Cluster>& cs, const std::vector<char>& keep) {
                w.scratch.clear();
                for (std::size_t c = 0; c < cs.size(); ++c)
                    for (std::size_t s = cs[c].from; s < cs[c].to; ++s) {
                        if (keep[c])
                            w.scratch.push_back(e.segments[s]);
                        else
                            drop(e.segments[s]);
                    }
                e.segments.assign(w.scratch.begin(), w.scratch.end());
            };
            prune(lo, cl, keepL);
            prune(hi, ch, keepH);
        }
        // Points whose segment went while their edge kept others leave it.
        for (PointRecord& p : w.points) {
            PointDimension& pd = p.d[dim];
            // The soft types can only come from drop at this point, as the pass for unmatched
            // stems runs later. The counters are lowered to match; a detached point is not
            // attached again and takes its place from other references.
            if ((pd.type == kSoftOnEdge || pd.type == kSoftNearEdge) && !w.edge(dim, pd.ref[0]).segments.empty()) {
                --w.edge(dim, pd.ref[0]).points;
                --w.contours[std::size_t(p.contour)].attached[dim];
                pd.type = kDetached;
                pd.ref[0] = kNone;
            }
        }
    }
}

// Fitted edges of every stem, then the repair of overlapping stems.
void StemHinter::fitStems()
{
    // Places the stems one at a time, then looks for pairs whose arrangement rounding has changed
    // and shifts one stem of such a pair. Shifts move both edges, so the fitted width is kept.
    HintWork& w = *work_;
    const std::int32_t upem = upem_;
    // Fitting the stems, then their overlaps.
    for (int dim = 0; dim < 2; ++dim) {
        auto& stems = w.stems[dim];
        const auto& list = w.byLow[dim];
        for (std::int32_t si : list) {
            StemRecord& s = stems[std::size_t(si)];
            for (int side = 0; side < 2; ++side) {
                StemEdge& e = s.edge[side];
                // An edge that no point of the glyph lies on collapses onto the other one: a stem
                // from 100 to 200 with points only at 100 becomes a ghost at 100 and gets a single
                // rounded position. If neither edge has points, both end at the former high edge.
                if (e.points == 0 && !(e.kind & kGhostEdge)) {
                    e.kind |= kGhostEdge;
                    e.design = s.edge[1 - side].design;
                }
            }
            // Only stems with segments on both edges get the controlled width.
            const bool matched = !s.edge[0].segments.empty() && !s.edge[1].segments.empty();
            fitDesign(s.edge[0].design, s.edge[1].design, matched, dim, s.edge[0].fitted, s.edge[1].fitted);
        }
        bool pairs = false;
        const std::size_t n = list.size();
        auto at = [&](std::size_t i) -> StemRecord& { return stems[std::size_t(list[i])]; };
        auto partner = [&](StemRecord& s, std::size_t other) {
            // A second partner turns the entry into the mark for several, and the repair then
            // leaves the stem alone.
            s.partner = s.partner == kNoPartner ? std::uint8_t(other) : kSeveralPartners;
        };
        for (std::size_t i = 0; i < n; ++i) {
            StemRecord& a = at(i);
            // Stems without width are not paired for repair; they only settle whether the
            // positions are distinct.
            if (a.zeroWidth()) {
                if (i + 1 < n && at(i + 1).edge[0].design == a.edge[0].design)
                    w.noOverlap[dim] = false;
                continue;
            }
            for (std::size_t j = i + 1; j < n; ++j) {
                StemRecord& b = at(j);
                if (b.zeroWidth()) {
                    if (b.edge[0].design <= a.edge[1].design)
                        w.noOverlap[dim] = false;
                    continue;
                }
                const int r = intervalRelation(a.edge[0].design, a.edge[1].design, b.edge[0].design, b.edge[1].design);
                // Code 5, stems that touch, already rules out picking references by position, but
                // leaves nothing to repair; only lower codes share some length and become pairs.
                if (r <= 5)
                    w.noOverlap[dim] = false;
                if (r < 5) {
                    pairs = true;
                    partner(a, j);
                    partner(b, i);
                }
            }
        }
        if (!pairs) {
            // Stems apart in the design may still meet after rounding, and then the remaining
            // points have to go along the contour as well.
            if (w.noOverlap[dim])
                for (std::size_t i = 0; i < n && w.noOverlap[dim]; ++i)
                    for (std::size_t j = i + 1; j < n; ++j)
                        if (at(j).edge[0].fitted <= at(i).edge[1].fitted) {
                            w.noOverlap[dim] = false;
                            break;
                        }
        } else {
            const std::int32_t sz = size(dim);
            auto moveLow = [](StemRecord& s, std::int32_t low) {
                s.edge[1].fitted += low - s.edge[0].fitted;
                s.edge[0].fitted = low;
            };
            auto moveHigh = [](StemRecord& s, std::int32_t high) {
                s.edge[0].fitted += high - s.edge[1].fitted;
                s.edge[1].fitted = high;
            };
            // The scaled height that still lies inside the fitted interval.
            auto kept = [&](const StemRecord& s) {
                // Measures how much of a stem's unrounded place its fitted interval still covers,
                // and gives 0 when they are apart. In a pair, the stem with more to lose stays
                // put.
                const std::int32_t lo = std::int32_t(std::int64_t(s.edge[0].design) * sz / upem);
                const std::int32_t hi = std::int32_t(std::int64_t(s.edge[1].design) * sz / upem);
                return std::max(0, std::min(hi, s.edge[1].fitted) - std::max(lo, s.edge[0].fitted));
            };
            for (std::size_t i = 0; i < n; ++i) {
                StemRecord& a = at(i);
                // Handles each pair once, from its lower position, and leaves out stems with no
                // partner or several.
                if (a.partner >= kSeveralPartners || a.partner < i)
                    continue;
                StemRecord& b = at(a.partner);
                // If b also has a single partner, that partner is a, so the shift cannot upset a
                // third stem's pairing.
                if (b.partner >= kSeveralPartners)
                    continue;
                const int r = intervalRelation(a.edge[0].design, a.edge[1].design, b.edge[0].design, b.edge[1].design);
                // The same code before and after fitting means rounding kept the arrangement.
                const int f = intervalRelation(a.edge[0].fitted, a.edge[1].fitted, b.edge[0].fitted, b.edge[1].fitted);
                if (r == f)
                    continue;
                auto in = [f](std::initializer_list<int> set) { return std::find(set.begin(), set.end(), f) != set.end(); };
                // Stems that shared a low edge share it again, and a stem that was inside but has
                // slipped below is brought back to the bottom of the outer one.
                if ((r == 1 && in({-5, -4, 2, 3})) || (r == 2 && in({-5, -4})))
                    moveLow(b, a.edge[0].fitted);
                else if ((r == 2 && in({4, 5})) || (r == 3 && in({1, 2, 4, 5})))
                    moveHigh(b, a.edge[1].fitted);
                else if (r == -1 && in({-3, -2, 4, 5}))
                    moveLow(a, b.edge[0].fitted);
                else if (r == 4 && in({5, 6})) {
                    // Two partly overlapping stems have come apart or merely touch. Twice the
                    // overlap is compared with each width to choose the new arrangement: 0 to 100
                    // with 40 to 200 overlaps by 60, more than half of the first, so the low edges
                    // are aligned; 0 to 100 with 80 to 200 overlaps by 20, less than half of
                    // either, so they are made to touch.
                    const std::int64_t overlap2 = 2 * (std::int64_t(a.edge[1].design) - b.edge[0].design);
                    const int target = overlap2 >= a.edge[1].design - a.edge[0].design   ? 1
                                       : overlap2 >= b.edge[1].design - b.edge[0].design ? 3
                                                                                         : 5;
                    if (target == f)
                        continue;
                    // On a tie b moves.
                    const bool aMoves = kept(a) < kept(b);
                    StemRecord& mover = aMoves ? a : b;
                    const StemRecord& still = aMoves ? b : a;
                    if (target == 1)
                        moveLow(mover, still.edge[0].fitted);
                    else if (target == 3)
                        moveHigh(mover, still.edge[1].fitted);
                    else if (aMoves)
                        moveHigh(a, b.edge[0].fitted);
                    else
                        moveLow(b, a.edge[1].fitted);
                }
            }
        }
    }
}

// Every point's fitted coordinates, written into the outline with the write offset.
std::int32_t StemHinter::applyHints(ContourList& outline)
{
    // Gives each point its fitted place and then writes points and handles back. The outline still
    // holds design coordinates when this starts, and the handles are read from it just before they
    // are replaced.
    HintWork& w = *work_;
    const std::int32_t upem = upem_;
    // Fitted coordinates.
    for (PointRecord& p : w.points)
        for (int dim = 0; dim < 2; ++dim) {
            PointDimension& pd = p.d[dim];
            const std::int32_t v = pd.design;
            if (attachedType(pd.type)) {
                pd.fitted = w.edge(dim, pd.ref[0]).fitted;
                continue;
            }
            std::int32_t r0 = kNone, r1 = kNone;
            std::int32_t type = pd.type;
            // Two references at one design position leave no span to interpolate over, so the
            // point is treated as going with the first.
            if (type == kBetweenEdges && w.edgeDesign(dim, pd.ref[0]) == w.edgeDesign(dim, pd.ref[1]))
                type = kWithEdge;
            if (type == kBetweenEdges) {
                r0 = pd.ref[0];
                r1 = pd.ref[1];
                if (w.edgeDesign(dim, r0) > w.edgeDesign(dim, r1))
                    std::swap(r0, r1);
                // A limit that lies closer to the point than its reference replaces it, so the
                // point is placed against the stem actually next to it.
                if (pd.limitLow != kNone && w.edgeDesign(dim, pd.limitLow) > w.edgeDesign(dim, r0))
                    r0 = pd.limitLow;
                if (pd.limitHigh != kNone && w.edgeDesign(dim, pd.limitHigh) < w.edgeDesign(dim, r1))
                    r1 = pd.limitHigh;
            } else if (type == kWithEdge) {
                r0 = pd.ref[0];
                // The reference lies above the point. The limit above takes over if it is nearer,
                // and a limit below gives a second reference, which turns the shift into an
                // interpolation between the two.
                if (v < w.edgeDesign(dim, r0)) {
                    if (pd.limitHigh != kNone && w.edgeDesign(dim, pd.limitHigh) < w.edgeDesign(dim, r0))
                        r0 = pd.limitHigh;
                    if (pd.limitLow != kNone && w.edgeDesign(dim, pd.limitLow) < w.edgeDesign(dim, r0))
                        r1 = pd.limitLow;
                } else {
                    if (pd.limitLow != kNone && w.edgeDesign(dim, pd.limitLow) > w.edgeDesign(dim, r0))
                        r0 = pd.limitLow;
                    if (pd.limitHigh != kNone && w.edgeDesign(dim, pd.limitHigh) > w.edgeDesign(dim, r0))
                        r1 = pd.limitHigh;
                }
            } else {
                // Points that found no reference use the limits alone; a single one always ends up
                // in r0.
                r0 = pd.limitLow;
                r1 = pd.limitHigh;
                if (r0 == kNone) {
                    r0 = r1;
                    r1 = kNone;
                }
            }
            // Guards the interpolation below against a zero divisor.
            if (r0 != kNone && r1 != kNone && w.edgeDesign(dim, r0) == w.edgeDesign(dim, r1))
                r1 = kNone;
            if (r0 == kNone) {
                pd.fitted = pd.scaled;
            } else if (r1 == kNone) {
                const StemEdge& e = w.edge(dim, r0);
                // Keeps the scaled distance from the one edge: with 1000 units per em and size 20,
                // a point 3200 above an edge fitted at 128 lands at 128 + 64 = 192.
                pd.fitted = e.fitted + mulDivRound(v - e.design, size(dim), upem);
            } else {
                const StemEdge* lo = &w.edge(dim, r0);
                const StemEdge* hi = &w.edge(dim, r1);
                if (lo->design > hi->design)
                    std::swap(lo, hi);
                // Keeps the proportion between the two edges: with 6400 fitted at 128 and 12800 at
                // 256, a point at 8000 lands at 128 + 1600 × 128 / 6400 = 160.
                pd.fitted = lo->fitted + mulDivRound(v - lo->design, hi->fitted - lo->fitted, hi->design - lo->design);
            }
        }

    // Writing: end points, then the handles of cubic elements.
    const bool large = sizeX_ > 128 || sizeY_ > 128;
    for (std::int32_t c = 0; c < outline.contourCount(); ++c) {
        const ContourRecord& cr = w.contours[std::size_t(c)];
        if (cr.count == 0)
            continue;
        OutlineElement* e = outline.contourElements(c);
        for (std::int32_t k = 0; k < cr.elements; ++k) {
            // The closing element of a closed contour has no record of its own and takes point 0.
            const PointRecord& b = w.pointAt(cr, k < cr.count ? k : 0);
            // A curve needs its starting point, which for element k is point k - 1, so the first
            // element is left out.
            if (e[k].type == kCubic && k > 0) {
                const PointRecord& a = w.pointAt(cr, k - 1);
                std::int32_t d1[2], d2[2], chord[2], shift[2];
                const std::int32_t sz[2] = {sizeY_, sizeX_};
                const std::int32_t c1[2] = {e[k].c1y, e[k].c1x}, c2[2] = {e[k].c2y, e[k].c2x};
                for (int dim = 0; dim < 2; ++dim) {
                    // Handles are measured from their own end point, the first from a and the
                    // second from b, so that they can travel with it. All pairs here are in (y, x)
                    // order, as fitHandles expects.
                    d1[dim] = mulDivRound(c1[dim] - a.d[dim].design, sz[dim], upem);
                    d2[dim] = mulDivRound(c2[dim] - b.d[dim].design, sz[dim], upem);
                    chord[dim] = b.d[dim].scaled - a.d[dim].scaled;
                    // How much further fitting moved b than a. If both moved alike this is 0 and
                    // the curve is merely shifted.
                    shift[dim] = (b.d[dim].fitted - b.d[dim].scaled) - (a.d[dim].fitted - a.d[dim].scaled);
                }
                // Above 128 pixels per em in either direction the handles keep their scaled
                // length.
                if (!large)
                    fitHandles(d1, d2, chord, shift);
                std::int32_t n1[2], n2[2];
                for (int dim = 0; dim < 2; ++dim) {
                    n1[dim] = a.d[dim].fitted + d1[dim];
                    n2[dim] = b.d[dim].fitted + d2[dim];
                    const std::int32_t pa = a.d[dim].design, pb = b.d[dim].design;
                    const std::int32_t lo = std::min(pa, pb), hi = std::max(pa, pb);
                    // The clamping below applies when both handles lay between the end points in
                    // the design. A curve that bulged past its ends, or whose ends are level, is
                    // left as computed.
                    if (pa == pb || c1[dim] < lo || c1[dim] > hi || c2[dim] < lo || c2[dim] > hi)
                        continue;
                    const std::int32_t fa = a.d[dim].fitted, fb = b.d[dim].fitted;
                    // Keeps a handle from passing the opposite end point, so the curve does not
                    // double back in this dimension after fitting.
                    if (pb > pa) {
                        n1[dim] = std::min(n1[dim], fb);
                        n2[dim] = std::max(n2[dim], fa);
                    } else {
                        n1[dim] = std::max(n1[dim], fb);
                        n2[dim] = std::min(n2[dim], fa);
                    }
                    std::int32_t floor = kNone, ceiling = kNone;
                    bool hasFloor = false, hasCeiling = false;
                    // A limit edge bounds the handles only if the opposite end is on the right
                    // side of it; otherwise the bound would contradict the curve's own end. Of two
                    // usable limits the looser one counts.
                    auto lowerLimit = [&](const PointRecord& end, std::int32_t otherFitted) {
                        const std::int32_t id = end.d[dim].limitLow;
                        if (id == kNone || w.edge(dim, id).fitted > otherFitted)
                            return;
                        floor = hasFloor ? std::min(floor, w.edge(dim, id).fitted) : w.edge(dim, id).fitted;
                        hasFloor = true;
                    };
                    auto upperLimit = [&](const PointRecord& end, std::int32_t otherFitted) {
                        const std::int32_t id = end.d[dim].limitHigh;
                        if (id == kNone || w.edge(dim, id).fitted < otherFitted)
                            return;
                        ceiling = hasCeiling ? std::max(ceiling, w.edge(dim, id).fitted) : w.edge(dim, id).fitted;
                        hasCeiling = true;
                    };
                    lowerLimit(a, fb);
                    lowerLimit(b, fa);
                    upperLimit(a, fb);
                    upperLimit(b, fa);
                    // The ceiling is applied last and wins if the two bounds cross.
                    for (std::int32_t* cp : {&n1[dim], &n2[dim]}) {
                        if (hasFloor)
                            *cp = std::max(*cp, floor);
                        if (hasCeiling)
                            *cp = std::min(*cp, ceiling);
                    }
                }
                // The offset is added on writing only, so the comparisons above work on fitted
                // values without it.
                e[k].c1y = n1[0] + offset_;
                e[k].c1x = n1[1] + offset_;
                e[k].c2y = n2[0] + offset_;
                e[k].c2x = n2[1] + offset_;
            } else if (e[k].type == kQuadratic) {
                // The control point of a quadratic is just scaled; it does not follow the fitted
                // end points.
                e[k].c1x = mulDivRound(e[k].c1x, sizeX_, upem) + offset_;
                e[k].c1y = mulDivRound(e[k].c1y, sizeY_, upem) + offset_;
            }
        }
        for (std::int32_t k = 0; k < cr.elements; ++k) {
            // The repeated closing point receives the same coordinates as the first point, so a
            // closed contour stays closed.
            const PointRecord& b = w.pointAt(cr, k < cr.count ? k : 0);
            e[k].y = b.d[0].fitted + offset_;
            e[k].x = b.d[1].fitted + offset_;
        }
    }
    return 0;
}

// Handles of a curve whose end points moved apart differently than scaling moved them.
// Vectors are (y, x) pairs in 26.6 pixels.
void StemHinter::fitHandles(std::int32_t d1[2], std::int32_t d2[2], const std::int32_t chord[2],
                            const std::int32_t shift[2]) const
{
    // Products of 26.6 values reach 2^63 for large faces and sizes, and k * k twice that:
    // 128 bits hold every one of them.
    using Wide = __int128;
    auto squared = [](const std::int32_t v[2]) { return Wide(v[0]) * v[0] + Wide(v[1]) * v[1]; };
    // Thresholds are compared with squared lengths, which saves the root. A handle at or below its
    // threshold is set to zero and then lies on its end point.
    const bool live1 = squared(d1) > kHandleThreshold, live2 = squared(d2) > kHandleThreshold;
    if (!live1)
        d1[0] = d1[1] = 0;
    if (!live2)
        d2[0] = d2[1] = 0;
    if (!live1 && !live2)
        return;
    const Wide cy = chord[0], cx = chord[1];
    // The square of the chord's length, despite the name. It is 0 when the end points coincide,
    // which the division below checks for.
    const Wide length = cx * cx + cy * cy;
    // Cross products of each handle with the chord. They are written with opposite senses, so
    // handles on the same side of the chord give opposite signs.
    const Wide k1 = cy * d1[1] - cx * d1[0];
    const Wide k2 = cx * d2[0] - cy * d2[1];
    // k * k / length is the squared distance of the handle's end from the chord, so a handle
    // nearly along the chord counts as collinear; its cross product would be too small to divide
    // by.
    auto collinear = [&](Wide k) { return length != 0 && (k * k) / length < kCollinearThreshold; };
    const Wide dX = shift[1], dY = shift[0];
    if ((dY + dX) * dX <= kChordThreshold)
        return;
    // The chord between the fitted end points, and the same two products against it.
    const Wide fx = cx + dX, fy = cy + dY;
    const Wide f1 = fy * d1[1] - fx * d1[0];
    const Wide f2 = fx * d2[0] - fy * d2[1];
    auto opposite = [](Wide a, Wide b) { return (a > 0 && b < 0) || (a < 0 && b > 0); };
    auto fits = [](Wide v) { return v >= INT32_MIN && v <= INT32_MAX; };
    // Holds for a simple arc, with both handles off the chord and on one side of it before and
    // after fitting. The range checks are needed because the products are narrowed to 32 bits for
    // scaleBy.
    if (live1 && live2 && !collinear(k1) && !collinear(k2) && opposite(k1, k2) && opposite(f1, f2) && fits(k1) &&
        fits(k2) && fits(f1) && fits(f2)) {
        // Works on copies, so that a failed multiply-divide leaves a handle as it was and not with
        // one component scaled. A level chord growing from 100 to 120 makes both ratios 1.2, and a
        // handle (20, 10) becomes (24, 12).
        std::int32_t a[2] = {d1[0], d1[1]}, b[2] = {d2[0], d2[1]};
        if (scaleBy(a[0], std::int32_t(f2), std::int32_t(k2)) && scaleBy(a[1], std::int32_t(f2), std::int32_t(k2)))
            d1[0] = a[0], d1[1] = a[1];
        if (scaleBy(b[0], std::int32_t(f1), std::int32_t(k1)) && scaleBy(b[1], std::int32_t(f1), std::int32_t(k1)))
            d2[0] = b[0], d2[1] = b[1];
        return;
    }
    // For the other shapes, the handles shrink with the chord by its projection on the old
    // direction: from 100 to 80 gives 8000 / 10000, a factor of 0.8. A chord that grew or turned
    // back leaves them unchanged. dot needs no range check of its own, as it lies between 0 and
    // length.
    const Wide dot = cx * fx + cy * fy;
    if (dot > 0 && dot < length && fits(length)) {
        for (std::int32_t* d : {d1, d2}) {
            std::int32_t v[2] = {d[0], d[1]};
            if (scaleBy(v[0], std::int32_t(dot), std::int32_t(length)) && scaleBy(v[1], std::int32_t(dot), std::int32_t(length)))
                d[0] = v[0], d[1] = v[1];
        }
    }
}

} // namespace garnet::fit
