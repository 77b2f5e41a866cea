// Grid-fits FWJ outlines with their stem hints: stems snapped to whole pixels, other points following.
#include "glyphs/fit/StemHinter.h"

#include "glyphs/fit/ContourList.h"
#include "glyphs/fit/HintData.h"
#include "glyphs/fit/WideMath.h"

#include <vector>

namespace garnet::fit {

Grid makeGrid(std::int32_t v)
{
    if (v >= 64)
        return {64, 32, -64};
    if (v <= 0)
        return {1, 0, -1};
    int k = 0;
    while ((2 << k) <= v)
        ++k;
    return {1 << k, k > 0 ? 1 << (k - 1) : 0, -(1 << k)};
}

StemHinter::StemHinter(std::int32_t unitsPerEm, std::int32_t ascent, const std::int32_t standardWidths[16][2])
    : upem_(std::int16_t(unitsPerEm > 0 ? unitsPerEm : 1000)), ascent_(std::int16_t(ascent))
{
    for (int i = 0; i < 16; ++i) {
        standard_[i][0] = standardWidths[i][0];
        standard_[i][1] = standardWidths[i][1];
    }
    // 1/200 em rounded up to a whole font unit.
    tolerance_ = (upem_ * 320 / 1000 + 63) & ~63;
}

std::int32_t StemHinter::configure(std::uint32_t widthDivisor, std::uint32_t, std::uint32_t offset)
{
    widthDivisor_ = widthDivisor ? std::int32_t(widthDivisor) : 1;
    offset_ = std::int32_t(offset);
    cachedDictionary_ = -1;
    return 0;
}

std::int32_t StemHinter::setSize(std::uint16_t ppemX, std::uint16_t ppemY)
{
    sizeX_ = std::int16_t(ppemX);
    sizeY_ = std::int16_t(ppemY);
    cachedDictionary_ = -1;
    return 0;
}

void StemHinter::prepareGrids(std::uint32_t dictionary)
{
    // Dictionaries beyond the 16 the hinter keeps use the widths of dictionary 0.
    const std::uint32_t d = dictionary < 16 ? dictionary : 0;
    if (cachedDictionary_ == std::int64_t(d))
        return;
    cachedDictionary_ = d;
    for (int dim = 0; dim < 2; ++dim) {
        const std::int32_t s = size(dim);
        positionGrid_[dim] = makeGrid(s * 64);
        widthGrid_[dim] = makeGrid(s * 64 / widthDivisor_);
        scaledStandard_[dim] = std::int32_t(std::int64_t(s) * standard_[d][dim] / upem_);
        roundedStandard_[dim] = widthGrid_[dim].round(scaledStandard_[dim]);
    }
}

FittedStem StemHinter::fitStem(std::int32_t position, std::int32_t width, int dim, std::uint32_t dictionary)
{
    prepareGrids(dictionary);
    const std::int32_t s = size(dim);
    const Grid& pos = positionGrid_[dim];
    const Grid& wg = widthGrid_[dim];
    FittedStem f{};
    auto scaled = [&](std::int64_t v) { return std::int32_t(v * s / upem_); };
    if (width >= 0) {
        f.designLow = position;
        f.designHigh = position + width;
    } else {
        f.designLow = f.designHigh = position;
        f.highGhost = width == kGhostWidth;
        f.lowGhost = !f.highGhost;
    }
    if (f.designLow == f.designHigh) {
        f.fittedLow = f.fittedHigh = pos.round(scaled(f.designLow));
        return f;
    }
    const std::int32_t w = f.designHigh - f.designLow;
    const std::int32_t ws = scaled(w);
    const std::int32_t diff = scaledStandard_[dim] > ws ? scaledStandard_[dim] - ws : ws - scaledStandard_[dim];
    std::int32_t fitted = diff <= wg.half ? roundedStandard_[dim] : wg.round(ws);
    if (fitted < wg.step)
        fitted = wg.step;
    f.fittedLow = pos.round(scaled(std::int64_t(f.designLow) + w / 2) - fitted / 2);
    f.fittedHigh = f.fittedLow + fitted;
    return f;
}

namespace {

struct Edge {
    std::int32_t design;
    std::int32_t fitted;
    bool ghost;
    std::int32_t stem;
    bool high; // the stem's upper edge
};

// How one on-curve point passes an edge, per dimension (0 y, 1 x): the side
// of the stem it can belong to (+1 low edges, -1 high edges, 0 none) and
// whether it is an extremum or flat there.
struct PointShape {
    int side[2] = {0, 0};
    bool extremum[2] = {false, false};
};

int sign(std::int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// Directions within about 5 degrees of an axis count as on it.
void snapToAxis(std::int64_t& x, std::int64_t& y)
{
    const std::int64_t ax = x < 0 ? -x : x, ay = y < 0 ? -y : y;
    if (ax * 80 < ay * 7)
        x = 0;
    if (ay * 80 < ax * 7)
        y = 0;
}

int travel(int in, int out, bool otherInZero, bool otherOutZero, bool xAxis)
{
    if (in == out)
        return in;
    if (in == 0 || out == 0)
        return in != 0 ? in : out;
    // A turn: the outgoing sense when it leaves along this axis.
    if (xAxis)
        return (otherOutZero && !otherInZero) ? out : in;
    return (!otherInZero && otherOutZero) ? out : in;
}

PointShape shapeOf(std::int64_t inX, std::int64_t inY, std::int64_t outX, std::int64_t outY)
{
    snapToAxis(inX, inY);
    snapToAxis(outX, outY);
    PointShape s;
    const int xd = travel(sign(inX), sign(outX), inY == 0, outY == 0, true);
    const int yd = travel(sign(inY), sign(outY), inX == 0, outX == 0, false);
    s.side[0] = xd;  // moving +x: the bottom of a stem (outer contours run counter-clockwise)
    s.side[1] = -yd; // moving -y: the left side of a stem
    s.extremum[0] = !(sign(inY) == sign(outY) && inY != 0);
    s.extremum[1] = !(sign(inX) == sign(outX) && inX != 0);
    return s;
}

bool stemActive(const std::uint8_t mask[8], std::int32_t i) { return i < 64 && (mask[i / 8] & (0x80 >> (i % 8))); }

// The edge a point attaches to: an active, non-ghost edge of its side within the tolerance.
const Edge* attachment(std::int32_t p, int side, const std::vector<Edge>& edges, const std::vector<bool>& active,
                       std::int32_t tolerance)
{
    const Edge* nearest = nullptr;
    std::int32_t nearestDistance = 0;
    if (side == 0)
        return nullptr;
    for (const Edge& e : edges) {
        if (!active[std::size_t(e.stem)] || e.ghost || e.high != (side < 0))
            continue;
        const std::int32_t d = p > e.design ? p - e.design : e.design - p;
        if (d <= tolerance && (!nearest || d < nearestDistance)) {
            nearest = &e;
            nearestDistance = d;
        }
    }
    return nearest;
}

// The fitted coordinate of one design coordinate: its attached edge's, or
// interpolated between the nearest active edges around it.
std::int32_t place(std::int32_t p, const Edge* attached, const std::vector<Edge>& edges, const std::vector<bool>& active,
                   std::int32_t s, std::int32_t upem)
{
    if (attached)
        return attached->fitted;
    const Edge* below = nullptr;
    const Edge* above = nullptr;
    for (const Edge& e : edges) {
        if (!active[std::size_t(e.stem)])
            continue;
        if (e.design <= p && (!below || e.design > below->design))
            below = &e;
        if (e.design >= p && (!above || e.design < above->design))
            above = &e;
    }
    if (below && above && below->design != above->design)
        return below->fitted + mulDivRound(p - below->design, above->fitted - below->fitted, above->design - below->design);
    const Edge* one = below ? below : above;
    if (one)
        return one->fitted + mulDivRound(p - one->design, s, upem);
    return mulDivRound(p, s, upem);
}

} // namespace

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
    const std::int32_t stemCount = hints->stemCount(0) + hints->stemCount(1);
    std::vector<Edge> edges[2];
    for (int dim = 0; dim < 2; ++dim)
        for (std::int32_t i = 0; i < hints->stemCount(dim); ++i) {
            const Stem& st = hints->stem(dim, i);
            const FittedStem f = fitStem(st.position, st.width, dim, hints->dictionary);
            const std::int32_t index = (dim == 0 ? 0 : hints->stemCount(0)) + i;
            edges[dim].push_back({f.designLow, f.fittedLow, f.lowGhost, index, false});
            edges[dim].push_back({f.designHigh, f.fittedHigh, f.highGhost, index, true});
        }
    // Masks switch stems on and off from a point on; before the first record every stem is active.
    std::vector<bool> active(std::size_t(stemCount > 0 ? stemCount : 1), true);
    std::int32_t record = 0;
    while (record < hints->maskCount() && hints->maskRecord(record).contour == -1) {
        for (std::int32_t i = 0; i < stemCount; ++i)
            active[std::size_t(i)] = stemActive(hints->maskRecord(record).mask, i);
        ++record;
    }
    const std::int32_t firstRecord = record;
    const std::vector<bool> initial = active;
    std::int32_t lastContour = -1;
    // Masks in force at a point; a contour's points are visited more than once, so each visit replays from the contour's start.
    auto applyMasks = [&](std::int32_t contour, std::int32_t element) {
        if (contour != lastContour || element == 0) {
            lastContour = contour;
            record = firstRecord;
            active = initial;
            while (record < hints->maskCount() && hints->maskRecord(record).contour < contour) {
                for (std::int32_t k = 0; k < stemCount; ++k)
                    active[std::size_t(k)] = stemActive(hints->maskRecord(record).mask, k);
                ++record;
            }
        }
        while (record < hints->maskCount()) {
            const HintMaskRecord& r = hints->maskRecord(record);
            if (r.contour > contour || (r.contour == contour && r.element > element))
                break;
            for (std::int32_t k = 0; k < stemCount; ++k)
                active[std::size_t(k)] = stemActive(r.mask, k);
            ++record;
        }
    };
    const std::int32_t upem = upem_;
    auto scale = [&](std::int32_t v, std::int32_t s) { return mulDivRound(v, s, upem); };
    std::vector<PointShape> shapes;
    std::vector<const Edge*> attached[2];
    for (std::int32_t c = 0; c < out->contourCount(); ++c) {
        OutlineElement* e = out->contourElements(c);
        const std::int32_t n = out->contourLength(c);
        if (n == 0)
            continue;
        // Point k is the end of element k; a closing element ending on the start repeats point 0.
        const bool closed = n > 1 && e[n - 1].x == e[0].x && e[n - 1].y == e[0].y;
        const std::int32_t points = closed ? n - 1 : n;
        auto at = [&](std::int32_t k) -> const OutlineElement& { return e[((k % points) + points) % points]; };
        auto arriving = [&](std::int32_t k) -> const OutlineElement& { return e[k == 0 && closed ? n - 1 : k]; };
        shapes.assign(std::size_t(points), PointShape{});
        for (std::int32_t k = 0; k < points; ++k) {
            const OutlineElement& p = at(k);
            const OutlineElement& in = arriving(k);
            std::int64_t fromX = at(k - 1).x, fromY = at(k - 1).y;
            if (in.type == kCubic && (in.c2x != p.x || in.c2y != p.y)) {
                fromX = in.c2x;
                fromY = in.c2y;
            } else if (in.type == kCubic && (in.c1x != p.x || in.c1y != p.y)) {
                fromX = in.c1x;
                fromY = in.c1y;
            }
            const OutlineElement& leave = k + 1 < n ? e[k + 1] : e[1 % n];
            std::int64_t toX = at(k + 1).x, toY = at(k + 1).y;
            if (leave.type == kCubic && (leave.c1x != p.x || leave.c1y != p.y)) {
                toX = leave.c1x;
                toY = leave.c1y;
            } else if (leave.type == kCubic && (leave.c2x != p.x || leave.c2y != p.y)) {
                toX = leave.c2x;
                toY = leave.c2y;
            }
            shapes[std::size_t(k)] = shapeOf(p.x - fromX, p.y - fromY, toX - p.x, toY - p.y);
        }
        // Extrema attach first; other points attach where the other dimension holds them already.
        for (int dim = 0; dim < 2; ++dim)
            attached[dim].assign(std::size_t(points), nullptr);
        for (int round = 0; round < 2; ++round)
            for (std::int32_t k = 0; k < points; ++k) {
                applyMasks(c, k);
                for (int dim = 0; dim < 2; ++dim) {
                    if (attached[dim][std::size_t(k)])
                        continue;
                    const bool other = attached[1 - dim][std::size_t(k)] != nullptr;
                    if (!shapes[std::size_t(k)].extremum[dim] && !(round == 1 && other))
                        continue;
                    const std::int32_t v = dim == 0 ? at(k).y : at(k).x;
                    attached[dim][std::size_t(k)] = attachment(v, shapes[std::size_t(k)].side[dim], edges[dim], active, tolerance_);
                }
            }
        std::int32_t previousX = 0, previousY = 0, previousFx = 0, previousFy = 0;
        for (std::int32_t i = 0; i < n; ++i, ++e) {
            applyMasks(c, i);
            const std::int32_t k = i < points ? i : 0;
            const std::int32_t fx = place(e->x, attached[1][std::size_t(k)], edges[1], active, sizeX_, upem) + offset_;
            const std::int32_t fy = place(e->y, attached[0][std::size_t(k)], edges[0], active, sizeY_, upem) + offset_;
            if (e->type == kCubic) {
                // Handles keep their scaled length and follow their end points.
                e->c1x = previousFx + scale(e->c1x - previousX, sizeX_);
                e->c1y = previousFy + scale(e->c1y - previousY, sizeY_);
                e->c2x = fx + scale(e->c2x - e->x, sizeX_);
                e->c2y = fy + scale(e->c2y - e->y, sizeY_);
            } else if (e->type == kQuadratic) {
                e->c1x = scale(e->c1x, sizeX_) + offset_;
                e->c1y = scale(e->c1y, sizeY_) + offset_;
            }
            previousX = e->x;
            previousY = e->y;
            previousFx = fx;
            previousFy = fy;
            e->x = fx;
            e->y = fy;
        }
    }
    return 0;
}

} // namespace garnet::fit
