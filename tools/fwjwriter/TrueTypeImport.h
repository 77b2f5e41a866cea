// Turns TrueType glyphs read by the outline engine into FWJ glyph data: exact quadratic-to-cubic, synthetic stems.
#pragma once

#include "FwjWriter.h"

namespace garnet::fit {
class Font;
}

namespace tools::fwj {

// Outlines scaled to unitsPerEm (rounded), quadratic pieces raised to cubics
// (the same curve), and stems from paired horizontal and vertical edges.
FontData importTrueType(const garnet::fit::Font& font, const std::vector<std::uint16_t>& codes,
                        std::int32_t unitsPerEm, std::int32_t ascent, const std::string& name);

// Stems of one glyph: opposite straight edges no more than maxWidth apart that overlap.
void addSyntheticStems(Glyph& glyph, std::int32_t maxWidth);

} // namespace tools::fwj
