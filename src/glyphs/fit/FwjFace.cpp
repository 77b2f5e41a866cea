// The FWJ face: header, names, encodings and code lookups of FWJM and FWJ1 font files.
#include "glyphs/fit/FwjFace.h"

#include "glyphs/fit/FitStream.h"
#include "glyphs/fit/Runtime.h"

#include <cstring>

namespace garnet::fit {
namespace {

std::uint32_t u32At(const std::uint8_t* p) { return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// A UTF-16 (big-endian in the file) text of at most units units, as Shift-JIS.
void utf16FieldToSjis(const std::uint8_t* field, std::uint32_t units, char* out, std::int32_t capacity)
{
    std::uint16_t text[513] = {};
    std::uint32_t n = 0;
    for (; n < units && n < 512; ++n) {
        text[n] = std::uint16_t(field[2 * n] << 8 | field[2 * n + 1]);
        if (text[n] == 0)
            break;
    }
    text[n] = 0;
    out[0] = 0;
    engineUtf16ToSjis(reinterpret_cast<std::uint8_t*>(out), text, capacity);
}

} // namespace

std::int32_t FwjFace::construct(const FitStream& stream)
{
    if (const std::int32_t e = initFitFace(stream))
        return e;
    source_ = new FwjSource(flavour_);
    return source_ ? 0 : kFitNoMemory;
}

std::int32_t FwjFace::open()
{
    FitStream& s = *stream_;
    if (const std::int32_t e = openStream(s, 0))
        return e;
    source_->attachStream(stream_);
    std::int32_t error = readExact(s, header_, FwjSource::kHeaderSize);
    if (!error) {
        codeType_ = u32At(header_ + 12);
        headerWord_ = u32At(header_ + 4);
        if (codeType_ == 0) {
            defaultEncoding_ = 2;
            char text[1024];
            std::memcpy(text, header_ + 20, 511);
            text[511] = 0; // the field need not be terminated
            setFaceName(text);
            std::memcpy(text, header_ + 532, 1023);
            text[1023] = 0;
            setFaceNotice(text);
        } else if (codeType_ == 1) {
            defaultEncoding_ = flavour_ == kFwjm ? 1 : 3;
            char text[256];
            utf16FieldToSjis(header_ + 20, 256, text, 256);
            setFaceName(text);
            utf16FieldToSjis(header_ + 532, 512, text, 256);
            setFaceNotice(text);
        } else {
            error = kFitBadData;
        }
    }
    if (!error) {
        const std::uint32_t at = u32At(header_ + 8);
        error = at > 0x7FFFFFFF ? kFitEndOfData : seekStream(s, std::int32_t(at));
    }
    if (!error)
        error = fwjSource()->readGlyphHeader(s);
    if (!error)
        error = source_->ensureGlyphBuffer();
    if (!error)
        error = deriveCodeMaps();
    closeStream(s);
    if (error) {
        delete source_;
        source_ = nullptr;
    }
    return error;
}

bool FwjFace::hasEncoding(int encoding)
{
    if (codeType_ == 0)
        return encoding == 2;
    return encoding == (flavour_ == kFwjm ? 1 : 3);
}

std::int32_t FwjFace::loadGlyphForCode(int encoding, std::uint32_t code, HintData* hints, ContourList& outline)
{
    if ((encoding == 2 && codeType_ != 0) || (encoding == (flavour_ == kFwjm ? 1 : 3) && codeType_ != 1))
        return kFitBadData;
    return source_ ? fwjSource()->loadByCode(code, hints, outline) : kFitBadData;
}

std::int32_t FwjFace::codesForGlyph(std::uint16_t glyph, int encoding, GlyphCodes& out)
{
    out.count = 0;
    if (!hasEncoding(encoding) || !source_)
        return kFitBadData;
    return fwjSource()->codesForGlyphFwj(glyph, out);
}

std::uint16_t FwjFace::glyphForCode(std::uint32_t code, int encoding)
{
    if (!hasEncoding(encoding) || !source_)
        return kNoGlyph;
    return fwjSource()->glyphForCodeFwj(code);
}

CodeMap* FwjFace::mapFor(int encoding)
{
    CodeMap* map = FitFace::mapFor(encoding);
    if (map && source_ && hasEncoding(encoding) && map->empty())
        fwjSource()->fillCodeMap(*map);
    return map;
}

} // namespace garnet::fit
