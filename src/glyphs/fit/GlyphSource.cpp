// The per-format reader of glyph data: glyph locations, the glyph buffer and the decoder hooks.
#include "glyphs/fit/GlyphSource.h"

#include "glyphs/fit/FitStream.h"
#include "glyphs/fit/FitTypes.h"
#include "glyphs/fit/GlyphScaler.h"
#include "glyphs/fit/Runtime.h"

namespace garnet::fit {

// Keeps a two-level table of glyph locations and brings a glyph's bytes to the decoder.
// registerGlyph fills the table and tracks the largest length, which sizes the one buffer that
// later reads share. loadGlyph gets the bytes from glyphBytes, in place or through readGlyph, and
// passes them to the virtual decodeGlyph, whose base version does nothing and reports success.
GlyphSource::~GlyphSource()
{
    engineFree(glyphBuffer_);
    for (Location*& page : pages_) {
        engineFree(page);
        page = nullptr;
    }
}

// The high byte of the glyph picks a page of 256 slots, made on first use, and the low byte a
// slot: glyph 0x0123 is slot 0x23 of page 1. The page must start zeroed because length 0 marks an
// absent glyph.
std::int32_t GlyphSource::registerGlyph(std::uint16_t glyph, std::uint32_t offset, std::uint32_t length)
{
    Location*& page = pages_[glyph >> 8];
    if (!page) {
        page = static_cast<Location*>(engineAllocZeroed(256 * sizeof(Location)));
        if (!page)
            return kFitNoMemory;
    }
    page[glyph & 0xFF] = {offset, length};
    if (std::int32_t(length) > largest_)
        largest_ = std::int32_t(length);
    ++glyphCount_;
    return 0;
}

// The buffer is allocated once and not regrown, so largest_ must have its final value by the first
// call.
std::int32_t GlyphSource::ensureGlyphBuffer()
{
    if (!glyphBuffer_) {
        glyphBuffer_ = static_cast<std::uint8_t*>(engineAlloc(std::size_t(largest_ > 0 ? largest_ : 1)));
        if (!glyphBuffer_)
            return kFitNoMemory;
    }
    return 0;
}

std::uint32_t GlyphSource::readGlyph(std::uint16_t glyph, std::uint8_t* buffer)
{
    const Location* page = pages_[glyph >> 8];
    if (!page || page[glyph & 0xFF].length == 0)
        return 0;
    const Location where = page[glyph & 0xFF];
    // The buffer holds the largest registered glyph; anything longer is bad data.
    if (where.length > std::uint32_t(largest_))
        return 0;
    if (!buffer)
        return where.length;
    if (!stream_ || openStream(*stream_, 0) != 0)
        return 0;
    std::int32_t count = std::int32_t(where.length);
    std::uint32_t result = 0;
    if (where.offset <= 0x7FFFFFFF && seekStream(*stream_, std::int32_t(where.offset)) == 0) {
        // count goes in as the wanted length and comes back as the bytes read.
        readStream(*stream_, count, buffer);
        result = std::uint32_t(count);
    }
    closeStream(*stream_);
    return result;
}

const std::uint8_t* GlyphSource::glyphBytes(std::uint16_t glyph, std::uint32_t& length)
{
    length = 0;
    const Location* page = pages_[glyph >> 8];
    if (!page || page[glyph & 0xFF].length == 0)
        return nullptr;
    const Location where = page[glyph & 0xFF];
    // A font in memory is decoded where it lies: a copy of each glyph was a
    // tenth of a small glyph's decoding.
    if (stream_ && where.length <= std::uint32_t(largest_) && where.offset <= 0x7FFFFFFF)
        if (const std::uint8_t* bytes = viewStream(*stream_, std::int32_t(where.offset), std::int32_t(where.length))) {
            length = where.length;
            return bytes;
        }
    if (ensureGlyphBuffer() != 0)
        return nullptr;
    // These bytes last only until another glyph is read into the same buffer.
    length = readGlyph(glyph, glyphBuffer_);
    return glyphBuffer_;
}

std::int32_t GlyphSource::decodeGlyph(std::uint16_t, const std::uint8_t*, std::uint32_t, HintData*, ContourList&)
{
    return 0;
}

GlyphScaler* GlyphSource::createScaler() { return new PlainScaler(unitsPerEm); }

std::int32_t GlyphSource::loadGlyph(std::uint16_t glyph, HintData* hints, ContourList& outline)
{
    if (glyph == kNoGlyph)
        return 1;
    if (ensureGlyphBuffer() != 0)
        return kFitNoMemory;
    std::uint32_t length = 0;
    const std::uint8_t* bytes = glyphBytes(glyph, length);
    // Absent glyphs and failed reads both end here, with status 0 and the outline untouched.
    if (length == 0)
        return 0;
    return decodeGlyph(glyph, bytes, length, hints, outline);
}

} // namespace garnet::fit
