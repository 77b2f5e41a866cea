// A sorted list of code ranges taking character codes to glyph indexes.
#include "glyphs/fit/CodeMap.h"

#include "glyphs/fit/FitTypes.h"

namespace garnet::fit {

std::int32_t CodeMap::insertAt(std::int32_t index, std::uint16_t code, std::uint16_t glyph)
{
    CodeRange r;
    r.firstCode = code;
    r.firstGlyph = glyph;
    if (!ranges_.insert(index, &r))
        return ranges_.error() ? ranges_.error() : kFitNoMemory;
    return 0;
}

std::int32_t CodeMap::insertCodeRange(std::uint16_t code, std::uint16_t glyph)
{
    const std::int32_t c = code;
    // Ranges starting beyond c + 1 cannot take the code: a bisection skips
    // them, so out-of-order inserts (derived maps) stay logarithmic.
    std::int32_t lo = 0, hi = ranges_.count();
    while (lo < hi) {
        const std::int32_t mid = (lo + hi) / 2;
        if (std::int32_t(range(mid).firstCode) > c + 1)
            hi = mid;
        else
            lo = mid + 1;
    }
    for (std::int32_t i = lo - 1; i >= 0; --i) {
        CodeRange& r = at(i);
        const std::int32_t end = r.firstCode + r.extent;
        if (c > end + 1)
            return insertAt(i + 1, code, glyph);
        if (c == end + 1) {
            if (glyph == std::uint16_t(r.firstGlyph + r.extent + 1)) {
                ++r.extent;
                return 0;
            }
            return insertAt(i + 1, code, glyph);
        }
        if (c == r.firstCode - 1 && glyph == std::uint16_t(r.firstGlyph - 1)) {
            r.firstCode = code;
            r.firstGlyph = glyph;
            ++r.extent;
            if (i > 0) {
                CodeRange& p = at(i - 1);
                if (p.firstCode + p.extent + 1 == c && std::uint16_t(p.firstGlyph + p.extent + 1) == glyph) {
                    p.extent = std::uint16_t(p.extent + r.extent + 1);
                    ranges_.removeAt(i);
                }
            }
            return 0;
        }
        if (c >= r.firstCode && c <= end)
            return 0; // already mapped
    }
    return insertAt(0, code, glyph);
}

std::uint16_t CodeMap::rangeLookup(std::uint32_t code) const
{
    std::int32_t lo = 0, hi = ranges_.count();
    while (lo < hi) {
        const std::int32_t mid = (lo + hi) / 2;
        const CodeRange& r = range(mid);
        if (code < r.firstCode)
            hi = mid;
        else if (code <= std::uint32_t(r.firstCode) + r.extent)
            return std::uint16_t(r.firstGlyph - r.firstCode + code);
        else
            lo = mid + 1;
    }
    return kNoGlyph;
}

std::int32_t CodeMap::reverseRangeLookup(std::uint16_t glyph, std::uint16_t* codes) const
{
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < ranges_.count(); ++i) {
        const CodeRange& r = range(i);
        if (r.firstGlyph <= glyph && glyph <= std::uint16_t(r.firstGlyph + r.extent)) {
            if (codes)
                codes[n] = std::uint16_t(r.firstCode - r.firstGlyph + glyph);
            ++n;
        }
    }
    return n;
}

} // namespace garnet::fit
