// One outline font file in memory: recognises its kind, opens the engine face, answers glyph lookups.
#include "glyphs/Font.h"

#include "glyphs/CodeUtils.h"
#include "glyphs/fit/FitFace.h"
#include "glyphs/fit/FitStream.h"
#include "glyphs/fit/FitTypes.h"
#include "glyphs/fit/FwjFace.h"
#include "glyphs/fit/GlyphScaler.h"
#include "glyphs/fit/GlyphSource.h"
#include "glyphs/fit/Runtime.h"
#include "glyphs/fit/TrueTypeFace.h"
#include "win32/RegularFile.h"

#include <cstdio>
#include <cstring>

namespace garnet::fit {

Font::~Font() { close(); }

// Reads the whole file into a block the font owns and opens the face on it. What was loaded before
// is closed first, so after a failure the font is empty.
bool Font::loadFile(const char* path, std::int32_t faceIndex, int keep)
{
    close();
    std::FILE* file = win32::openRegularStream(path);
    if (!file)
        return false;
    // Stays -1 if the seek fails, so the size check below rejects that case too.
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    // The engine's stream positions are signed 32-bit.
    if (size <= 0 || size > 0x7FFFFFFF || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return false;
    }
    bytes_ = static_cast<std::uint8_t*>(engineAlloc(std::size_t(size)));
    if (!bytes_ || std::fread(bytes_, 1, std::size_t(size), file) != std::size_t(size)) {
        std::fclose(file);
        engineFree(bytes_);
        bytes_ = nullptr;
        return false;
    }
    std::fclose(file);
    count_ = std::uint32_t(size);
    if (!openFromBytes(faceIndex)) {
        engineFree(bytes_);
        bytes_ = nullptr;
        count_ = 0;
        return false;
    }
    // Set only after success: bit 0 makes close free the bytes, while the failure paths above free
    // them themselves.
    flags_ |= keep ? 3u : 1u;
    return true;
}

bool Font::loadMemory(const void* bytes, std::uint32_t count, std::int32_t faceIndex, int keep)
{
    close();
    // The count is passed on as a signed 32-bit value, hence the upper limit.
    if (!bytes || count == 0 || count > 0x7FFFFFFF)
        return false;
    // The cast only fits the shared member; bit 0 of flags_ stays clear, so close drops this
    // pointer without freeing it.
    bytes_ = static_cast<std::uint8_t*>(const_cast<void*>(bytes));
    count_ = count;
    if (!openFromBytes(faceIndex)) {
        bytes_ = nullptr;
        count_ = 0;
        return false;
    }
    if (keep)
        flags_ |= 2;
    return true;
}

// Tears down in order of dependence: the open stream is closed through the face, then the face
// goes, then the stream it was constructed on, then the bytes under that stream. The flags are
// cleared last because bit 0 decides whether the bytes are freed. It can be called on an empty
// font.
void Font::close()
{
    if (face_) {
        if (face_->source() && face_->stream())
            closeStream(*face_->stream());
        delete face_;
        face_ = nullptr;
    }
    delete stream_;
    stream_ = nullptr;
    if (flags_ & 1)
        engineFree(bytes_);
    bytes_ = nullptr;
    count_ = 0;
    delete[] name_;
    name_ = nullptr;
    flags_ = 0;
    kind_ = kFontNone;
    encoding_ = -1;
}

// Reads the first four bytes to choose the face class, opens the face, then picks the encoding for
// later lookups. On failure it removes the face and stream but leaves bytes_ to the caller, since
// only loadFile owns them.
bool Font::openFromBytes(std::int32_t faceIndex)
{
    if (!bytes_ || count_ == 0)
        return false;
    stream_ = new MemoryStream;
    if (!stream_)
        return false;
    initMemoryStream(*stream_, bytes_, std::int32_t(count_));
    char tag[4] = {};
    std::int32_t n = 4;
    if (openStream(*stream_, 0) != 0) {
        delete stream_;
        stream_ = nullptr;
        return false;
    }
    readStream(*stream_, n, tag);
    seekStream(*stream_, 0);
    closeStream(*stream_);

    // Starts as an error so that a collection given a negative index, for which no face is made,
    // ends in the failure branch.
    std::int32_t error = kFitBadData;
    if (n == 4 && (std::memcmp(tag, "FWJ1", 4) == 0 || std::memcmp(tag, "FWJM", 4) == 0)) {
        const bool one = tag[3] == '1';
        kind_ = one ? kFontFwj1 : kFontFwjm;
        auto* face = new FwjFace(one ? FwjFace::kFwj1 : FwjFace::kFwjm);
        face_ = face;
        error = face ? face->construct(*stream_) : kFitNoMemory;
        if (!error)
            error = face->open();
    } else {
        // Data with no known tag is tried as a single TrueType font, and opening the face decides
        // whether it is accepted.
        const bool collection = n == 4 && std::memcmp(tag, "ttcf", 4) == 0;
        kind_ = collection ? kFontCollection : kFontTrueType;
        if (!(collection && faceIndex < 0)) {
            auto* face = new TrueTypeFace;
            face_ = face;
            error = face ? face->construct(*stream_) : kFitNoMemory;
            if (!error)
                error = collection ? face->openInCollection(faceIndex) : face->open();
        }
    }
    if (error) {
        delete face_;
        face_ = nullptr;
        delete stream_;
        stream_ = nullptr;
        kind_ = kFontNone;
        return false;
    }
    // FWJ faces name their own encoding. For the others the first one present wins, in the order
    // 3, 1, 2; with none of them encoding_ stays -1 and lookups return kNoGlyph.
    if (kind_ == kFontFwjm || kind_ == kFontFwj1)
        encoding_ = face_->defaultEncoding();
    else if (face_->hasEncoding(3))
        encoding_ = 3;
    else if (face_->hasEncoding(1))
        encoding_ = 1;
    else if (face_->hasEncoding(2))
        encoding_ = 2;
    name_ = new char[256];
    face_->getName(name_);
    return true;
}

// Pair each successful call with endAccess, which closes the stream again.
bool Font::beginAccess()
{
    return face_ && face_->stream() && openStream(*face_->stream(), 0) == 0;
}

void Font::endAccess()
{
    if (face_ && face_->stream())
        closeStream(*face_->stream());
}

std::int32_t Font::unitsPerEm() const { return face_ && face_->source() ? face_->source()->unitsPerEm : -1; }

std::int32_t Font::ascent() const
{
    if (!face_ || !face_->source())
        return -1;
    if (kind_ == kFontFwjm || kind_ == kFontFwj1)
        return face_->source()->fontAscent();
    // For TrueType the ascent is taken as 88 percent of the em, rounded to nearest by the added
    // 500: 2048 units give 1802740 / 1000 = 1802.
    if (kind_ == kFontTrueType || kind_ == kFontCollection)
        return (unitsPerEm() * 880 + 500) / 1000;
    return -1;
}

std::int32_t Font::glyphCount() const { return face_ && face_->source() ? face_->source()->glyphCount() : -1; }

// Encodings 1 and 3 take the Unicode value as it is, while encoding 2 is looked up by Shift-JIS
// code and needs the conversion first.
std::uint16_t Font::glyphForUnicode(std::uint16_t code) const
{
    if (!face_)
        return kNoGlyph;
    if (encoding_ == 1 || encoding_ == 3)
        return face_->glyphForCode(code, encoding_);
    if (encoding_ == 2)
        return face_->glyphForCode(CodeUtils::unicodeToSjis(code), 2);
    return kNoGlyph;
}

// Shift-JIS 0x82A0 goes unchanged to a face with encoding 2 and as U+3042 to one with encoding 3.
std::uint16_t Font::glyphForShiftJis(std::uint16_t code) const
{
    if (!face_)
        return kNoGlyph;
    if (encoding_ == 2)
        return face_->glyphForCode(code, 2);
    if (encoding_ == 3)
        return face_->glyphForCode(CodeUtils::sjisToUnicode(code), 3);
    return kNoGlyph;
}

bool Font::loadGlyph(std::uint16_t glyph, HintData* hints, ContourList& outline) const
{
    return face_ && face_->loadGlyph(glyph, hints, outline) == 0;
}

// The caller owns the result and gives it back through releaseScaler. Null means that no face is
// open or the source made no scaler.
GlyphScaler* Font::createScaler(std::uint32_t a, std::uint32_t b, std::uint32_t c) const
{
    if (!face_ || !face_->source())
        return nullptr;
    GlyphScaler* scaler = face_->source()->createScaler();
    if (scaler) {
        scaler->prepare();
        scaler->configure(a, b, c);
    }
    return scaler;
}

void Font::releaseScaler(GlyphScaler* scaler) { delete scaler; }

} // namespace garnet::fit
