// Turns TrueType glyphs read by the outline engine into FWJ glyph data: exact quadratic-to-cubic, synthetic stems.
#include "TrueTypeImport.h"

#include "glyphs/Font.h"
#include "glyphs/fit/ContourList.h"
#include "glyphs/fit/FitTypes.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tools::fwj {
namespace {

struct Edge {
    std::int32_t at;       // y of a horizontal edge, x of a vertical one
    std::int32_t from, to; // extent along the other axis, from < to
    bool positive;         // travels toward +x (horizontal) or +y (vertical)
};

void pairEdges(const std::vector<Edge>& edges, std::int32_t maxWidth, bool lowIsPositive, std::vector<StemHint>& out)
{
    for (const Edge& low : edges) {
        if (low.positive != lowIsPositive)
            continue;
        const Edge* best = nullptr;
        for (const Edge& high : edges)
            if (high.positive != lowIsPositive && high.at > low.at && high.at - low.at <= maxWidth
                && std::min(low.to, high.to) > std::max(low.from, high.from) && (!best || high.at < best->at))
                best = &high;
        if (!best)
            continue;
        const StemHint stem{low.at, best->at - low.at};
        const bool known = std::any_of(out.begin(), out.end(),
                                       [&](const StemHint& s) { return s.position == stem.position && s.width == stem.width; });
        if (!known && out.size() < 32)
            out.push_back(stem);
    }
    std::sort(out.begin(), out.end(), [](const StemHint& a, const StemHint& b) { return a.position < b.position; });
}

// The same contour run the other way: TrueType's clockwise outer contours
// become the counter-clockwise ones of FWJ fonts.
Contour reversed(const Contour& c)
{
    Contour r;
    r.start = c.start;
    Point at = c.start;
    std::vector<Point> ends;
    for (const Segment& s : c.segments)
        ends.push_back(s.end);
    // Segment i runs from point i to point i + 1 (point 0 the start).
    std::vector<Point> points = {c.start};
    points.insert(points.end(), ends.begin(), ends.end());
    for (std::size_t i = c.segments.size(); i-- > 0;) {
        const Segment& s = c.segments[i];
        Segment back;
        back.curve = s.curve;
        back.c1 = s.c2;
        back.c2 = s.c1;
        back.end = points[i];
        r.segments.push_back(back);
    }
    (void)at;
    // The reversed walk starts where the original ended.
    r.start = points.back();
    return r;
}

} // namespace

void addSyntheticStems(Glyph& glyph, std::int32_t maxWidth)
{
    std::vector<Edge> horizontal, vertical;
    for (const Contour& c : glyph.contours) {
        Point at = c.start;
        for (const Segment& s : c.segments) {
            if (!s.curve && s.end.y == at.y && s.end.x != at.x)
                horizontal.push_back({at.y, std::min(at.x, s.end.x), std::max(at.x, s.end.x), s.end.x > at.x});
            if (!s.curve && s.end.x == at.x && s.end.y != at.y)
                vertical.push_back({at.x, std::min(at.y, s.end.y), std::max(at.y, s.end.y), s.end.y > at.y});
            at = s.end;
        }
    }
    // FWJ outer contours run counter-clockwise: bottoms go toward +x, left sides toward -y.
    pairEdges(horizontal, maxWidth, true, glyph.horizontal);
    pairEdges(vertical, maxWidth, false, glyph.vertical);
}

FontData importTrueType(const garnet::fit::Font& font, const std::vector<std::uint16_t>& codes, std::int32_t unitsPerEm,
                        std::int32_t ascent, const std::string& name)
{
    FontData out;
    out.name = name;
    out.unitsPerEm = unitsPerEm;
    out.ascent = ascent;
    const double scale = double(unitsPerEm) / (64.0 * font.unitsPerEm());
    auto point = [&](double x, double y) { return Point{std::int32_t(std::lround(x * scale)), std::int32_t(std::lround(y * scale))}; };
    std::map<std::int32_t, int> widths[2];
    garnet::fit::ContourList outline;
    for (std::uint16_t code : codes) {
        const std::uint16_t index = font.glyphForUnicode(code);
        outline.reset();
        if (index == garnet::fit::kNoGlyph || !font.loadGlyph(index, nullptr, outline))
            continue;
        Glyph g;
        g.code = code;
        g.advance = std::int32_t(std::lround(outline.advance * scale));
        for (std::int32_t c = 0; c < outline.contourCount(); ++c) {
            const garnet::fit::OutlineElement* e = outline.contourElements(c);
            Contour contour;
            double px = e[0].x, py = e[0].y; // in 1/64 source units
            contour.start = point(px, py);
            Point last = contour.start;
            for (std::int32_t i = 1; i < outline.contourLength(c); ++i) {
                const garnet::fit::OutlineElement& el = e[i];
                Segment s;
                if (el.type == garnet::fit::kQuadratic) {
                    // The cubic with controls two thirds toward the quadratic control is the same curve.
                    s.curve = true;
                    s.c1 = point(px + 2.0 / 3 * (el.c1x - px), py + 2.0 / 3 * (el.c1y - py));
                    s.c2 = point(el.x + 2.0 / 3 * (el.c1x - el.x), el.y + 2.0 / 3 * (el.c1y - el.y));
                }
                s.end = point(el.x, el.y);
                px = el.x;
                py = el.y;
                if (!s.curve && s.end == last)
                    continue;
                contour.segments.push_back(s);
                last = s.end;
            }
            if (!contour.segments.empty())
                g.contours.push_back(reversed(contour));
        }
        addSyntheticStems(g, unitsPerEm / 6);
        for (const StemHint& s : g.horizontal)
            ++widths[0][s.width];
        for (const StemHint& s : g.vertical)
            ++widths[1][s.width];
        out.glyphs.push_back(std::move(g));
    }
    for (int d = 0; d < 2; ++d) {
        int best = 0;
        for (const auto& [w, n] : widths[d])
            if (n > best) {
                best = n;
                out.standardWidths[d] = w;
            }
    }
    return out;
}

} // namespace tools::fwj
