// The per-format reader of glyph data: glyph locations, the glyph buffer and the decoder hooks.
#pragma once

#include "basalt/Platform.h"

#include <cstdint>

namespace garnet::fit {

class ContourList;
class FitStream;
class GlyphScaler;
class HintData;

class GlyphSource : public ore::Platform {
public:
    GlyphSource() = default;
    GlyphSource(const GlyphSource&) = delete;
    GlyphSource& operator=(const GlyphSource&) = delete;
    virtual ~GlyphSource();

    void attachStream(FitStream* stream) { stream_ = stream; }
    std::int32_t registerGlyph(std::uint16_t glyph, std::uint32_t offset, std::uint32_t length);
    std::int32_t ensureGlyphBuffer();
    // The glyph's registered length, or the bytes read into buffer when given.
    std::uint32_t readGlyph(std::uint16_t glyph, std::uint8_t* buffer);
    // The glyph's bytes and their count (0: none): in place where the
    // stream is a block in memory, else read into the glyph buffer.
    const std::uint8_t* glyphBytes(std::uint16_t glyph, std::uint32_t& length);

    virtual std::int32_t decodeGlyph(std::uint16_t glyph, const std::uint8_t* bytes, std::uint32_t length,
                                     HintData* hints, ContourList& outline);
    virtual HintData* createHintData() { return nullptr; }
    virtual GlyphScaler* createScaler();
    virtual std::uint32_t hintTag() const { return 0; }
    // Ascent in font units of formats that store one; -1 otherwise.
    virtual std::int32_t fontAscent() const { return -1; }
    // 0, 1 for glyph 0xFFFF, or an error.
    virtual std::int32_t loadGlyph(std::uint16_t glyph, HintData* hints, ContourList& outline);

    std::int32_t glyphCount() const { return glyphCount_; }
    std::int32_t largestGlyph() const { return largest_; }
    std::uint16_t unitsPerEm = 1000;

protected:
    struct Location {
        std::uint32_t offset;
        std::uint32_t length;
    };
    FitStream* stream_ = nullptr;
    Location* pages_[256] = {};
    std::uint8_t* glyphBuffer_ = nullptr;
    std::int32_t largest_ = 0;
    std::int32_t glyphCount_ = 0;
};

} // namespace garnet::fit
