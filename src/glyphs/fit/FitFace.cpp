// One font face: its stream, names, glyph source and the four code maps.
#include "glyphs/fit/FitFace.h"

#include "glyphs/fit/FitStream.h"
#include "glyphs/fit/FitTypes.h"
#include "glyphs/fit/GlyphSource.h"
#include "glyphs/fit/Runtime.h"

#include <cstring>

namespace garnet::fit {

FitFace::~FitFace()
{
    delete source_;
    source_ = nullptr;
    if (stream_) {
        if (streamOpen_) {
            closeStream(*stream_);
            streamOpen_ = 0;
        }
        delete stream_;
        stream_ = nullptr;
    }
}

std::int32_t FitFace::initFitFace(const FitStream& stream)
{
    for (CodeMap& map : maps_)
        map.initCodeMap();
    stream_ = stream.clone();
    return stream_ ? 0 : kFitNoMemory;
}

std::int32_t FitFace::addMapping(int encoding, std::uint16_t code, std::uint16_t glyph)
{
    CodeMap* map = mapFor(encoding);
    return map ? map->insertCodeRange(code, glyph) : kFitBadData;
}

void FitFace::getName(char* buffer) const { std::memcpy(buffer, name_, std::strlen(name_) + 1); }

std::int32_t FitFace::setFaceName(const char* text)
{
    const std::size_t n = std::strlen(text);
    if (n >= sizeof name_)
        return kFitBadData;
    std::memcpy(name_, text, n + 1);
    return 0;
}

std::int32_t FitFace::setFaceNotice(const char* text)
{
    const std::size_t n = std::strlen(text);
    if (n >= sizeof notice_)
        return kFitBadData;
    std::memcpy(notice_, text, n + 1);
    return 0;
}

CodeMap* FitFace::mapFor(int encoding) { return encoding >= 0 && encoding < 4 ? &maps_[encoding] : nullptr; }

std::int32_t FitFace::loadGlyph(std::uint16_t glyph, HintData* hints, ContourList& outline)
{
    return source_ ? source_->loadGlyph(glyph, hints, outline) : kFitBadData;
}

std::int32_t FitFace::loadGlyphForCode(int encoding, std::uint32_t code, HintData* hints, ContourList& outline)
{
    CodeMap* map = mapFor(encoding);
    if (!map)
        return kFitBadData;
    const std::uint16_t glyph = map->rangeLookup(code);
    if (glyph == kNoGlyph)
        return kFitBadData;
    return loadGlyph(glyph, hints, outline);
}

bool FitFace::hasEncoding(int encoding)
{
    CodeMap* map = mapFor(encoding);
    return map && !map->empty();
}

std::int32_t FitFace::codesForGlyph(std::uint16_t glyph, int encoding, GlyphCodes& out)
{
    out.count = 0;
    CodeMap* map = mapFor(encoding);
    if (!map || map->empty())
        return 0;
    const std::int32_t n = map->reverseRangeLookup(glyph, nullptr);
    if (n > 64)
        return kFitBadData;
    out.count = std::uint16_t(n);
    map->reverseRangeLookup(glyph, out.codes);
    out.derived = derived_[encoding];
    return 0;
}

std::uint16_t FitFace::glyphForCode(std::uint32_t code, int encoding)
{
    CodeMap* map = mapFor(encoding);
    if (!map || map->empty())
        return kNoGlyph;
    return map->rangeLookup(code);
}

std::int32_t FitFace::deriveCodeMaps()
{
    CodeMap& unicode = maps_[1];
    CodeMap& sjis = maps_[2];
    if (sjis.empty() && !unicode.empty()) {
        std::int32_t error = 0;
        for (std::int32_t i = 0; i < unicode.rangeCount() && !error; ++i) {
            const CodeRange r = unicode.range(i);
            for (std::uint32_t k = 0; k <= r.extent && !error; ++k) {
                const std::uint16_t unit[2] = {std::uint16_t(r.firstCode + k), 0};
                std::uint8_t bytes[4] = {};
                const std::int32_t n = engineUtf16ToSjis(bytes, unit, 4);
                if (n <= 0 || (n == 1 && bytes[0] == 0))
                    continue;
                const std::uint16_t s = n == 1 ? bytes[0] : std::uint16_t(bytes[0] << 8 | bytes[1]);
                if (s == 0)
                    continue;
                error = sjis.insertCodeRange(s, std::uint16_t(r.firstGlyph + k));
            }
        }
        derived_[2] = 1;
        return error;
    }
    if (unicode.empty() && !sjis.empty()) {
        std::int32_t error = 0;
        for (std::int32_t i = 0; i < sjis.rangeCount() && !error; ++i) {
            const CodeRange r = sjis.range(i);
            for (std::uint32_t k = 0; k <= r.extent && !error; ++k) {
                const std::uint16_t s = std::uint16_t(r.firstCode + k);
                std::uint8_t bytes[3] = {};
                if (s < 0x100)
                    bytes[0] = std::uint8_t(s);
                else {
                    bytes[0] = std::uint8_t(s >> 8);
                    bytes[1] = std::uint8_t(s);
                }
                std::uint16_t units[4] = {};
                if (engineSjisToUtf16(units, bytes, 4) <= 0 || units[0] == 0)
                    continue;
                error = unicode.insertCodeRange(units[0], std::uint16_t(r.firstGlyph + k));
            }
        }
        derived_[1] = 1;
        return error;
    }
    return 0;
}

} // namespace garnet::fit
