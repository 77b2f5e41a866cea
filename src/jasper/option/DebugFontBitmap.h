// The debug font's built-in 8x16 glyph bitmap: 128 glyphs, glyph g is the character g + 32.
#pragma once

#include <cstdint>

namespace jasper::option {

// The byte of glyph g for pixel row y is at (g / 32) * 512 + y * 32 + g % 32;
// bit b (least significant first) is pixel column b.
extern const std::uint8_t kDebugFontBitmap[2048];

} // namespace jasper::option
