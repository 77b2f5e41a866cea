// One font face: its stream, names, glyph source and the four code maps.
#pragma once

#include "basalt/Platform.h"
#include "glyphs/fit/CodeMap.h"

#include <cstdint>

namespace garnet::fit {

class ContourList;
class FitStream;
class GlyphSource;
class HintData;

struct GlyphCodes {
    std::uint8_t derived = 0; // the map was derived by code conversion
    std::uint16_t count = 0;
    std::uint16_t codes[64] = {};
};

// Encodings (code map indexes): 1 and 3 Unicode, 2 Shift-JIS; 0 unused.
class FitFace : public ore::Platform {
public:
    FitFace() = default;
    FitFace(const FitFace&) = delete;
    FitFace& operator=(const FitFace&) = delete;
    virtual ~FitFace();

    // The face takes a clone of the stream.
    std::int32_t initFitFace(const FitStream& stream);

    virtual std::int32_t addMapping(int encoding, std::uint16_t code, std::uint16_t glyph);
    void getName(char* buffer) const;
    virtual std::int32_t loadGlyph(std::uint16_t glyph, HintData* hints, ContourList& outline);
    virtual std::int32_t loadGlyphForCode(int encoding, std::uint32_t code, HintData* hints, ContourList& outline);
    virtual bool hasEncoding(int encoding);
    virtual std::int32_t codesForGlyph(std::uint16_t glyph, int encoding, GlyphCodes& out);
    virtual std::uint16_t glyphForCode(std::uint32_t code, int encoding);
    virtual CodeMap* mapFor(int encoding);

    std::int32_t setFaceName(const char* text);
    std::int32_t setFaceNotice(const char* text);
    std::int32_t deriveCodeMaps();

    GlyphSource* source() { return source_; }
    FitStream* stream() { return stream_; }
    std::int32_t defaultEncoding() const { return defaultEncoding_; }
    const char* name() const { return name_; }
    const char* notice() const { return notice_; }

protected:
    std::uint8_t streamOpen_ = 0;
    FitStream* stream_ = nullptr;
    char name_[64] = {};
    std::uint32_t headerWord_ = 0;
    char notice_[1024] = {};
    GlyphSource* source_ = nullptr;
    std::int32_t defaultEncoding_ = -1;
    CodeMap maps_[4];
    std::uint8_t derived_[4] = {};
};

} // namespace garnet::fit
