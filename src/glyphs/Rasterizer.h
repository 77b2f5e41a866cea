// Renders single glyphs of a bound font at one pixel size into an 8-bit bitmap, with advance and ink box.
#pragma once

#include <cstdint>

namespace garnet::fit {

class ContourList;
class FitArray;
class Font;
class GlyphScaler;
class HintData;

enum RasterFlag : std::uint32_t {
    kRasterHint = 0x1,      // grid-fit with the glyph's stem hints
    kRasterAntiAlias = 0x2,
    kRasterBottomUp = 0x4,  // first stored row is the lowest
    kRasterFourBit = 0x8,   // coverage 0..15 instead of 0..255
};

class Rasterizer {
public:
    Rasterizer();
    Rasterizer(const Rasterizer&) = delete;
    Rasterizer& operator=(const Rasterizer&) = delete;
    virtual ~Rasterizer();

    // Sizes in points (size y 0: the same as x); the font must outlive the binding.
    bool setup(const Font* font, std::int32_t sizeX, std::int32_t sizeY, std::uint32_t flags, std::int32_t embolden);
    // slant -1 upright, 0..2 the three slants.
    bool renderGlyph(std::uint16_t glyph, bool embolden, std::int32_t slant);
    bool renderChar(std::uint16_t code, bool embolden, std::int32_t slant);
    void release();

    std::int32_t emboldenAmount = -1; // pixels; the caller writes it before a render
    std::int32_t inputEncoding = 3;   // renderChar: 3 Unicode, 2 Shift-JIS

    const std::uint8_t* bitmap() const { return bitmap_; }
    std::int32_t bitmapWidth() const { return width_; }
    std::int32_t bitmapHeight() const { return height_; }
    std::int32_t originX() const { return originX_; }
    std::int32_t originY() const { return originY_; }
    std::int32_t ppemX() const { return ppemX_; }
    std::int32_t ppemY() const { return ppemY_; }
    std::int32_t ascentPixels() const { return ascentPixels_; }
    std::int32_t lineHeight() const { return lineHeight_; }
    std::int32_t advance() const { return advance_; }
    std::int32_t inkLeft() const { return inkLeft_; }
    std::int32_t inkRow() const { return inkRow_; }
    std::int32_t inkWidth() const { return inkWidth_; }
    std::int32_t inkHeight() const { return inkHeight_; }
    std::int32_t inkLeftRelative() const { return inkLeftRel_; }
    std::int32_t inkRowRelative() const { return inkRowRel_; }
    const Font* font() const { return font_; }

private:
    void measureInk(std::int32_t top, std::int32_t bottom, std::int32_t left, std::int32_t right);
    void clearBitmap();

    const Font* font_ = nullptr;
    GlyphScaler* scaler_ = nullptr;
    std::int32_t sizeX_ = 0, sizeY_ = 0;
    std::uint32_t flags_ = 0;
    std::int16_t ppemX_ = 0, ppemY_ = 0;
    std::int32_t unitsPerEm_ = 0;
    std::int16_t ascent_ = 0, ascentPixels_ = 0;
    std::int32_t fontEncoding_ = -1;
    std::uint32_t renderFlags_ = 0;
    std::int16_t originY_ = 0, originX_ = 0;
    HintData* hints_;
    ContourList* outline_;
    FitArray* elements_;
    FitArray* records_;
    std::int32_t advance_ = 0;
    std::int32_t lineHeight_ = 0;
    std::uint8_t* bitmap_ = nullptr;
    std::int32_t width_ = 0, height_ = 0;
    std::int32_t inkLeft_ = 0, inkRow_ = 0, inkWidth_ = 0, inkHeight_ = 0;
    std::int32_t inkLeftRel_ = 0, inkRowRel_ = 0;
    // Rows and columns written by the last render; the rest of the bitmap is 0.
    std::int32_t dirtyTop_ = 0, dirtyBottom_ = -1, dirtyLeft_ = 0, dirtyRight_ = -1;
};

// trunc(a × b / c + 0.5) in single precision, the bridge's rounding.
std::int32_t mulDivRoundFloat(std::int32_t a, std::int32_t b, std::int32_t c);

} // namespace garnet::fit
