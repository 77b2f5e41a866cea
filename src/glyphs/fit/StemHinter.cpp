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
};

bool stemActive(const std::uint8_t mask[8], std::int32_t i) { return i < 64 && (mask[i / 8] & (0x80 >> (i % 8))); }

// The fitted coordinate of one design coordinate among the active edges.
std::int32_t place(std::int32_t p, const std::vector<Edge>& edges, const std::vector<bool>& active, std::int32_t tolerance,
                   std::int32_t s, std::int32_t upem)
{
    const Edge* below = nullptr;
    const Edge* above = nullptr;
    const Edge* nearest = nullptr;
    std::int32_t nearestDistance = 0;
    for (const Edge& e : edges) {
        if (!active[std::size_t(e.stem)])
            continue;
        const std::int32_t d = p > e.design ? p - e.design : e.design - p;
        if (!e.ghost && d <= tolerance && (!nearest || d < nearestDistance)) {
            nearest = &e;
            nearestDistance = d;
        }
        if (e.design <= p && (!below || e.design > below->design))
            below = &e;
        if (e.design >= p && (!above || e.design < above->design))
            above = &e;
    }
    if (nearest)
        return nearest->fitted;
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
            edges[dim].push_back({f.designLow, f.fittedLow, f.lowGhost, index});
            if (f.designHigh != f.designLow || f.highGhost)
                edges[dim].push_back({f.designHigh, f.fittedHigh, f.highGhost, index});
        }
    // Masks switch stems on and off from a point on; before the first record every stem is active.
    std::vector<bool> active(std::size_t(stemCount > 0 ? stemCount : 1), true);
    std::int32_t record = 0;
    while (record < hints->maskCount() && hints->maskRecord(record).contour == -1) {
        for (std::int32_t i = 0; i < stemCount; ++i)
            active[std::size_t(i)] = stemActive(hints->maskRecord(record).mask, i);
        ++record;
    }
    const std::int32_t upem = upem_;
    auto fitX = [&](std::int32_t v) { return place(v, edges[1], active, tolerance_, sizeX_, upem) + offset_; };
    auto fitY = [&](std::int32_t v) { return place(v, edges[0], active, tolerance_, sizeY_, upem) + offset_; };
    auto scale = [&](std::int32_t v, std::int32_t s) { return mulDivRound(v, s, upem); };
    for (std::int32_t c = 0; c < out->contourCount(); ++c) {
        OutlineElement* e = out->contourElements(c);
        std::int32_t previousX = 0, previousY = 0, previousFx = 0, previousFy = 0;
        for (std::int32_t i = 0; i < out->contourLength(c); ++i, ++e) {
            while (record < hints->maskCount()) {
                const HintMaskRecord& r = hints->maskRecord(record);
                if (r.contour > c || (r.contour == c && r.element > i))
                    break;
                for (std::int32_t k = 0; k < stemCount; ++k)
                    active[std::size_t(k)] = stemActive(r.mask, k);
                ++record;
            }
            const std::int32_t fx = fitX(e->x), fy = fitY(e->y);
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
