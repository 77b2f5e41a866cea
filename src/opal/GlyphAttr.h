// The glyph request a text object sends to the font back-ends.
#pragma once

#include <cstdint>

namespace opal {

enum GlyphFlag : std::uint32_t {
    kGlyphRenderMode = 0x1,
    kGlyphBold = 0x2,
    kGlyphItalic = 0x4,
    kGlyphEdge = 0x8,
    kGlyphVertical = 0x20000,
    kGlyphShadow = 0x40000,
};

struct GlyphAttr {
    std::uint16_t nCode = 0;          // UTF-16
    std::uint16_t nWidth = 32;        // points across
    std::uint16_t nHeight = 32;       // points down; 0 means the same as across
    std::uint16_t nEdgeColor = 0xF000; // A4R4G4B4
    std::uint32_t nFlags = kGlyphRenderMode;
    std::int32_t nBoldLevel = -1;
    std::int32_t nEdgeWidth = 2;
    std::int32_t nItalicLevel = 0;    // 0 to 3

    // The height the back-ends use.
    std::uint16_t effectiveHeight() const { return nHeight != 0 ? nHeight : nWidth; }
};

} // namespace opal
