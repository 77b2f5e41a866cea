// Writes FWJM (absolute nibble code) and FWJ1 (delta nibble code) font files from cubic outlines and stems.
#include "FwjWriter.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>

namespace tools::fwj {
namespace {

// Kept unsigned like the width table it is stored in; widthIndex casts entries back to signed, so
// a stem width of -21 finds it.
constexpr std::uint32_t kGhost = std::uint32_t(-21);

// Collects code in 4-bit units, because operators and numbers may begin in the middle of a byte.
// Packing into bytes waits until the program is complete.
class Nibbles {
public:
    // The mask lets callers pass a shifted value without trimming it. It also cuts values that are
    // too large without notice, so ranges are checked by the callers.
    void nibble(std::uint32_t v) { n_.push_back(std::uint8_t(v & 15)); }
    void byte(std::uint32_t v)
    {
        nibble(v >> 4);
        nibble(v);
    }
    // Delta numbers: 7-bit two's complement in two nibbles, else 11-bit in three.
    void number(std::int32_t v)
    {
        // The top bit of the first nibble tells the two forms apart: it is clear in the short form
        // and set by 0x800 in the long one. -5 becomes 0x7B, nibbles 7 and 11; 100 becomes 0x864,
        // nibbles 8, 6 and 4.
        if (v >= -64 && v <= 63) {
            const std::uint32_t u = std::uint32_t(v) & 0x7F;
            nibble(u >> 4);
            nibble(u);
        } else {
            const std::uint32_t u = 0x800 | (std::uint32_t(v) & 0x7FF);
            nibble(u >> 8);
            nibble(u >> 4);
            nibble(u);
        }
    }
    void appendTo(std::vector<std::uint8_t>& out) const
    {
        // The earlier nibble takes the high half of the byte. An odd count is filled up with a
        // zero nibble, so the next program begins on a byte.
        for (std::size_t i = 0; i < n_.size(); i += 2)
            out.push_back(std::uint8_t(n_[i] << 4 | (i + 1 < n_.size() ? n_[i + 1] : 0)));
    }

private:
    // One nibble per element, in the low four bits.
    std::vector<std::uint8_t> n_;
};

bool fitsByte(std::int32_t v) { return v >= 0 && v <= 255; }
// The range of an 11-bit two's complement number, the long form of Nibbles::number.
bool fitsNumber(std::int32_t v) { return v >= -1024 && v <= 1023; }

// Width nibble and whether an explicit width follows.
int widthIndex(std::int32_t width, const std::uint32_t widths[15])
{
    // The first match wins. Unused table slots hold 0, and with a table of zeros each nonzero
    // width gives 15, which tells the caller to write the width out in full.
    for (int i = 0; i < 15; ++i)
        if (std::int32_t(widths[i]) == width)
            return i;
    return 15;
}

// Codes points as absolute bytes, with y raised by V so that the descent lands on 0: with V = 56,
// y = -40 is stored as 16. Out-of-range values clear ok but coding goes on, so after a false
// return the bytes in out are to be thrown away.
bool writeAbsolute(const Glyph& g, std::int32_t V, const std::uint32_t widths[15], std::vector<std::uint8_t>& out)
{
    if (!fitsByte(g.advance))
        return false;
    out.push_back(std::uint8_t(g.advance));
    Nibbles n;
    bool ok = true;
    auto stems = [&](const std::vector<StemHint>& list, std::uint32_t code, std::int32_t offset) {
        if (list.empty())
            return;
        // An empty list writes no operator at all; otherwise the operator and a count byte come
        // before the stems.
        n.nibble(code);
        n.byte(std::uint32_t(list.size()));
        for (const StemHint& s : list) {
            // A ghost's position is stored 21 above the edge it marks.
            const std::int32_t p = (s.width == -21 ? s.position + 21 : s.position) + offset;
            ok = ok && fitsByte(p);
            n.byte(std::uint32_t(p));
            const int w = widthIndex(s.width, widths);
            n.nibble(std::uint32_t(w));
            if (w == 15) {
                ok = ok && fitsByte(s.width);
                n.byte(std::uint32_t(s.width));
            }
        }
    };
    stems(g.horizontal, 0, V);
    stems(g.vertical, 1, 0);
    auto x = [&](std::int32_t v) {
        ok = ok && fitsByte(v);
        n.byte(std::uint32_t(v));
    };
    // Goes through x after the shift, so the range check sees the stored value and not the
    // original y.
    auto y = [&](std::int32_t v) { x(v + V); };
    for (const Contour& c : g.contours) {
        n.nibble(7);
        x(c.start.x);
        y(c.start.y);
        for (const Segment& s : c.segments) {
            if (s.curve) {
                n.nibble(11);
                x(s.c1.x);
                y(s.c1.y);
                x(s.c2.x);
                y(s.c2.y);
                x(s.end.x);
                y(s.end.y);
            } else {
                n.nibble(8);
                x(s.end.x);
                y(s.end.y);
            }
        }
    }
    // Ends the program; the packing that follows may add a filler nibble after it.
    n.nibble(2);
    n.appendTo(out);
    return ok;
}

// Integer division drops halves, so split points can be off by a fraction of a unit. Both halves
// of a curve share the same split point, so no gap opens between them.
Point mid(Point a, Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// `at` must be the curve's start on entry and is its end after success. The steps are checked
// before anything is written, so a curve that has to be halved leaves no nibbles of its own
// behind.
bool writeCurveDelta(Nibbles& n, Point& at, Point c1, Point c2, Point end, int depth)
{
    const std::int32_t d[6] = {c1.x - at.x, c1.y - at.y, c2.x - c1.x, c2.y - c1.y, end.x - c2.x, end.y - c2.y};
    if (std::all_of(d, d + 6, fitsNumber)) {
        n.nibble(11);
        for (std::int32_t v : d)
            n.number(v);
        at = end;
        return true;
    }
    // Allows seven halvings in a row, then gives up on the curve.
    if (depth > 6)
        return false;
    // Halve the curve until its steps fit 11 bits.
    const Point a = mid(at, c1), b = mid(c1, c2), c = mid(c2, end), e = mid(a, b), f = mid(b, c), m = mid(e, f);
    // The first half must be written first, since it moves `at` to the split point m where the
    // second begins. From 0 with controls 1500 and 3000 and end 4500 the steps are 1500, too
    // large; each half has steps of 750.
    return writeCurveDelta(n, at, a, e, m, depth + 1) && writeCurveDelta(n, at, f, c, end, depth + 1);
}

// The same closed contour begun at its point nearest to `at`, so that the move to it fits a delta
// number even when the previous contour ended across the em (a mark at the top right of a kana).
Contour startNearest(const Contour& c, Point at)
{
    if (c.segments.empty())
        return c;
    // With the closing line added, each point of the contour is the end of some segment, so the
    // search below covers them all.
    std::vector<Segment> closed = c.segments;
    if (closed.back().end != c.start)
        closed.push_back({false, {}, {}, c.start}); // the closing line the reader draws anyway
    // The larger of the two axis distances, because dx and dy are written as separate numbers and
    // each must fit by itself.
    auto distance = [&](Point p) { return std::max(std::abs(p.x - at.x), std::abs(p.y - at.y)); };
    std::size_t best = closed.size() - 1; // the segment ending at the current start
    // The strict comparison keeps the present start when another point is equally near.
    for (std::size_t i = 0; i < closed.size(); ++i)
        if (distance(closed[i].end) < distance(closed[best].end))
            best = i;
    if (best == closed.size() - 1)
        return c;
    Contour r;
    r.start = closed[best].end;
    // Begins with the segment after `best` and finishes with `best` itself, which ends at the new
    // start. Of four segments with best = 1 the order becomes 2, 3, 0, 1.
    for (std::size_t k = 1; k <= closed.size(); ++k)
        r.segments.push_back(closed[(best + k) % closed.size()]);
    return r;
}

} // namespace

// Returns an empty vector on failure. A coded program holds at least its leading byte and the end
// operator, so callers can use empty() as the test.
std::vector<std::uint8_t> writeProgram(const Glyph& glyph, Flavour flavour, std::int32_t verticalOffset,
                                       const std::uint32_t widths[15])
{
    std::vector<std::uint8_t> out;
    if (flavour == Flavour::Fwjm)
        return writeAbsolute(glyph, verticalOffset, widths, out) ? out : std::vector<std::uint8_t>{};
    out.push_back(0); // font dictionary
    Nibbles n;
    // The advance field holds 11 signed bits: a letter wider than that (a bold W or m at 1000 units)
    // keeps its outline and sets a few units tighter instead of going missing.
    const std::uint32_t advance = std::uint32_t(std::clamp(glyph.advance, -1024, 1023)) & 0xFFF;
    // Three nibbles, high first: an advance of 600 is 0x258 and gives 2, 5, 8.
    n.nibble(advance >> 8);
    n.nibble(advance >> 4);
    n.nibble(advance);
    bool ok = true;
    // Hints only steer the fitting: a stem out of the number range is left out, not the glyph.
    auto stems = [&](const std::vector<StemHint>& all, std::uint32_t code) {
        // Filtered before the count is written, so that the count matches the stems that follow;
        // if none remain, the operator is dropped as well.
        std::vector<StemHint> list;
        std::copy_if(all.begin(), all.end(), std::back_inserter(list), [&](const StemHint& s) {
            return fitsNumber(s.width == -21 ? s.position + 21 : s.position)
                && (widthIndex(s.width, widths) < 15 || fitsNumber(s.width));
        });
        if (list.empty())
            return;
        n.nibble(code);
        n.byte(std::uint32_t(list.size()));
        for (const StemHint& s : list) {
            n.number(s.width == -21 ? s.position + 21 : s.position);
            const int w = widthIndex(s.width, widths);
            n.nibble(std::uint32_t(w));
            if (w == 15)
                n.number(s.width);
        }
    };
    stems(glyph.horizontal, 0);
    stems(glyph.vertical, 1);
    // The pen. Each delta is taken from it, and it carries over from one contour to the next.
    Point at{0, 0};
    for (const Contour& original : glyph.contours) {
        // Depends on where the previous contour left the pen, so contours must be handled in
        // order.
        const Contour c = startNearest(original, at);
        const std::int32_t dx = c.start.x - at.x, dy = c.start.y - at.y;
        ok = ok && fitsNumber(dx) && fitsNumber(dy);
        n.nibble(7);
        n.number(dx);
        n.number(dy);
        at = c.start;
        for (const Segment& s : c.segments) {
            if (s.curve) {
                // After a failure no further curve is coded; the pen may then be wrong, which does
                // no harm because the result is dropped at the end.
                ok = ok && writeCurveDelta(n, at, s.c1, s.c2, s.end, 0);
                continue;
            }
            // Long lines go in pieces that fit 11 bits.
            const std::int32_t lx = s.end.x - at.x, ly = s.end.y - at.y;
            // Rounds the division up: 1023 units need one piece, 1024 need two, 2500 need three.
            // The lower bound of 1 keeps a line of zero length as one step.
            const std::int32_t pieces = std::max({1, (std::abs(lx) + 1022) / 1023, (std::abs(ly) + 1022) / 1023});
            const Point from = at;
            for (std::int32_t k = 1; k <= pieces; ++k) {
                // Each point is worked out from the line's start, so rounding does not add up and
                // the last piece ends exactly on s.end. A length of 2500 gives points 833, 1666
                // and 2500, in steps of 833, 833 and 834.
                const Point to{from.x + lx * k / pieces, from.y + ly * k / pieces};
                n.nibble(8);
                n.number(to.x - at.x);
                n.number(to.y - at.y);
                at = to;
            }
        }
    }
    n.nibble(2);
    n.appendTo(out);
    return ok ? out : std::vector<std::uint8_t>{};
}

namespace {

// Big-endian, written over bytes that exist already; the vector must reach at least to at + 3.
void put32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v[at + i] = std::uint8_t(x >> (24 - 8 * i));
}

} // namespace

// Lays out headers, page directory and pages, with offsets in the second header counted from G.
// One glyph that cannot be coded makes the whole result empty, so callers sort out unfit glyphs
// beforehand.
std::vector<std::uint8_t> writeFont(const FontData& font, Flavour flavour)
{
    // The width table: the commonest stem widths, and the ghost width last.
    std::map<std::int32_t, int> counts;
    for (const Glyph& g : font.glyphs)
        for (const auto* list : {&g.horizontal, &g.vertical})
            for (const StemHint& s : *list)
                if (s.width >= 0)
                    ++counts[s.width];
    std::vector<std::pair<int, std::int32_t>> byCount;
    // The negated count puts frequent widths first in an ascending sort, and the smaller width
    // first among equals: 90 seen 30 times comes before 80 seen 12 times.
    for (const auto& [w, c] : counts)
        byCount.emplace_back(-c, w);
    std::sort(byCount.begin(), byCount.end());
    std::uint32_t widths[15] = {};
    for (int i = 0; i < 14; ++i)
        widths[i] = i < int(byCount.size()) ? std::uint32_t(byCount[std::size_t(i)].second) : 0;
    widths[14] = kGhost;

    const std::uint32_t pairs = flavour == Flavour::Fwjm ? 16 : 256;
    // A is where the standard width pairs begin and B where the directory of 256 eight-byte page
    // entries begins. For FWJM B is 84 + 128 = 212 and the pages start at 2260; for FWJ1 the
    // values are 2132 and 4180.
    const std::uint32_t G = 1556, A = 84, B = A + 8 * pairs, pagesAt = B + 2048;
    std::vector<std::uint8_t> out(G + pagesAt, 0);
    const char* tag = flavour == Flavour::Fwjm ? "FWJM" : "FWJ1";
    std::copy(tag, tag + 4, out.begin());
    put32(out, 8, G);
    put32(out, 12, 1); // code type: Unicode
    // Characters are stored as 16-bit units with a zero high byte. The limit of 255 ends the name
    // at byte 529, leaving one zero unit before the notice at 532.
    for (std::size_t i = 0; i < font.name.size() && i < 255; ++i)
        out[20 + 2 * i + 1] = std::uint8_t(font.name[i]);
    const char* notice = "Written by fwjwriter";
    for (std::size_t i = 0; notice[i]; ++i)
        out[532 + 2 * i + 1] = std::uint8_t(notice[i]);
    put32(out, G + 0, A);
    put32(out, G + 4, B);
    put32(out, G + 8, std::uint32_t(font.unitsPerEm));
    put32(out, G + 12, std::uint32_t(font.ascent));
    for (int i = 0; i < 15; ++i)
        put32(out, G + 16 + 4 * i, widths[i]);
    put32(out, G + 76, std::uint32_t(font.glyphs.size()));
    for (std::uint32_t i = 0; i < pairs; ++i) {
        put32(out, G + A + 8 * i, std::uint32_t(font.standardWidths[0]));
        put32(out, G + A + 8 * i + 4, std::uint32_t(font.standardWidths[1]));
    }
    const std::int32_t V = font.unitsPerEm - font.ascent;
    std::uint32_t largest = 0;
    // Moves through the glyph list once, page by page. A code out of ascending order would stop
    // it, and no glyph from there on would be written.
    std::size_t next = 0;
    std::uint32_t sharedEmpty = 0; // every empty page points at one lone end entry
    for (std::uint32_t page = 0; page < 256; ++page) {
        std::vector<const Glyph*> glyphs;
        while (next < font.glyphs.size() && (font.glyphs[next].code >> 8) == page)
            glyphs.push_back(&font.glyphs[next++]);
        // Zero can mean "none yet", because a page offset is at least pagesAt. The glyph count of
        // a shared page stays at the zero it was created with.
        if (glyphs.empty() && sharedEmpty != 0) {
            put32(out, G + B + 8 * page, sharedEmpty);
            continue;
        }
        const std::uint32_t start = std::uint32_t(out.size()) - G;
        if (glyphs.empty())
            sharedEmpty = start;
        put32(out, G + B + 8 * page, start);
        put32(out, G + B + 8 * page + 4, std::uint32_t(glyphs.size()));
        std::vector<std::vector<std::uint8_t>> programs;
        for (const Glyph* g : glyphs) {
            programs.push_back(writeProgram(*g, flavour, V, widths));
            if (programs.back().empty())
                return {};
            largest = std::max(largest, std::uint32_t(programs.back().size()));
        }
        // Offsets count from the page's own start, beyond its table of one entry per glyph plus
        // the end entry. Two programs of 30 and 40 bytes get offsets 12 and 42, and the end entry
        // 82.
        std::uint32_t offset = 4 * std::uint32_t(glyphs.size() + 1);
        const std::size_t entries = out.size();
        // Room for the table is made before the programs are appended behind it. `entries` is an
        // index, so it stays valid when the vector moves.
        out.resize(entries + offset);
        for (std::size_t i = 0; i <= glyphs.size(); ++i) {
            if (offset > 0xFFFFF)
                return {};
            const std::uint32_t low = i < glyphs.size() ? glyphs[i]->code & 0xFF : 0;
            // The code's low byte sits above the 20-bit offset: 0x41 at offset 12 is 0x4100000C.
            // The end entry has 0 for its code.
            put32(out, entries + 4 * i, low << 24 | offset);
            if (i < glyphs.size()) {
                out.insert(out.end(), programs[i].begin(), programs[i].end());
                offset += std::uint32_t(programs[i].size());
            }
        }
    }
    // Known only after the last page, so this header field is filled in at the end.
    put32(out, G + 80, largest);
    return out;
}

} // namespace tools::fwj
