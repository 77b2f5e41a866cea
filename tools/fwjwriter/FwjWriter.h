// Writes FWJM (absolute nibble code) and FWJ1 (delta nibble code) font files from cubic outlines and stems.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools::fwj {

enum class Flavour { Fwjm, Fwj1 };

struct Point {
    std::int32_t x = 0, y = 0; // font units
    bool operator==(const Point&) const = default;
};

// A contour: a start point and cubic or straight segments back to it.
struct Segment {
    bool curve = false;
    Point c1, c2, end;
};
struct Contour {
    Point start;
    std::vector<Segment> segments;
};

struct StemHint {
    std::int32_t position = 0; // y for horizontal stems, x for vertical
    std::int32_t width = 0;    // -21 marks a ghost stem
};

struct Glyph {
    std::uint16_t code = 0;
    std::int32_t advance = 0;
    std::vector<Contour> contours;
    std::vector<StemHint> horizontal;
    std::vector<StemHint> vertical;
};

struct FontData {
    std::string name;
    std::int32_t unitsPerEm = 1000;
    std::int32_t ascent = 880;
    std::int32_t standardWidths[2] = {0, 0}; // dimension 0 (y), dimension 1 (x)
    std::vector<Glyph> glyphs;               // ascending codes, one per code
};

// The file bytes; empty when a glyph cannot be coded (FWJM coordinates are
// bytes on a 256-unit grid; FWJ1 programs must fit the 20-bit page offsets).
std::vector<std::uint8_t> writeFont(const FontData& font, Flavour flavour);

// The glyph program alone (tests decode it independently of the file).
std::vector<std::uint8_t> writeProgram(const Glyph& glyph, Flavour flavour, std::int32_t verticalOffset,
                                       const std::uint32_t widths[15]);

} // namespace tools::fwj
