// The FWJ glyph source: glyph header, standard stem widths, the two-level glyph index and glyph fetch.
#include "glyphs/fit/FwjSource.h"

#include "glyphs/fit/ContourList.h"
#include "glyphs/fit/FitStream.h"
#include "glyphs/fit/HintData.h"
#include "glyphs/fit/NibbleDecoder.h"
#include "glyphs/fit/Runtime.h"
#include "glyphs/fit/StemHinter.h"

namespace garnet::fit {
namespace {

// Reads an index of 256 pages, one for each high byte of a code, and fetches glyph programs
// through it. readGlyphHeader must succeed first, because it sets the base position and page
// counts the lookups share. A search within a page turns a code into a glyph number, locate turns
// a number back into page and entry, and fetch reads the bytes between two neighbouring entries
// for decodeGlyph. Entries come from tables_ when that exists, else from a cache of one page.
std::uint32_t u32At(const std::uint8_t* p) { return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

std::int32_t seekTo(FitStream& s, std::uint64_t position)
{
    return position > 0x7FFFFFFF ? kFitEndOfData : seekStream(s, std::int32_t(position));
}

} // namespace

FwjSource::~FwjSource() { engineFree(tables_); }

// The stream must stand at the glyph header: its position here becomes the base to which the
// offsets a and b and the page offsets are added.
std::int32_t FwjSource::readGlyphHeader(FitStream& s)
{
    std::int32_t g = 0;
    if (const std::int32_t e = tellStream(s, g))
        return e;
    glyphHeader_ = std::uint32_t(g);
    std::uint8_t h[kGlyphHeaderSize];
    if (const std::int32_t e = readExact(s, h, kGlyphHeaderSize))
        return e;
    const std::uint32_t a = u32At(h), b = u32At(h + 4);
    unitsPerEm = std::uint16_t(u32At(h + 8));
    ascent_ = std::uint16_t(u32At(h + 12));
    for (int i = 0; i < 15; ++i)
        widths_[i] = u32At(h + 16 + 4 * i);
    const std::uint32_t glyphs = u32At(h + 76);
    const std::uint32_t largest = u32At(h + 80);
    // The glyph buffer is made this size at open: no program can be longer than the file.
    std::int32_t fileSize = 0;
    if (const std::int32_t e = streamSize(s, fileSize))
        return e;
    // unitsPerEm is tested after its cut to 16 bits, so a stored 65536 is refused like 0. With at
    // most 65535 glyphs the highest number is 65534, which leaves 0xFFFF free for kNoGlyph.
    if (unitsPerEm == 0 || glyphs > 65535 || largest > std::uint32_t(fileSize))
        return kFitBadData;
    largest_ = std::int32_t(largest);
    glyphCount_ = std::int32_t(glyphs);

    const int pairs = flavour_ == kFwjm ? 16 : 256;
    std::uint8_t table[256 * 8];
    if (const std::int32_t e = seekTo(s, std::uint64_t(glyphHeader_) + a))
        return e;
    if (const std::int32_t e = readExact(s, table, pairs * 8))
        return e;
    for (int i = 0; i < pairs; ++i) {
        stdWidths_[i][0] = std::int32_t(u32At(table + 8 * i) * 64);
        stdWidths_[i][1] = std::int32_t(u32At(table + 8 * i + 4) * 64);
    }
    std::uint8_t directory[2048];
    if (const std::int32_t e = seekTo(s, std::uint64_t(glyphHeader_) + b))
        return e;
    if (const std::int32_t e = readExact(s, directory, 2048))
        return e;
    std::uint64_t total = 0;
    for (int p = 0; p < 256; ++p) {
        pageOffset_[p] = u32At(directory + 8 * p);
        pageCount_[p] = u32At(directory + 8 * p + 4);
        // A page holds at most 256 glyphs and the pages add up to the glyph count.
        if (pageCount_[p] > 256)
            return kFitBadData;
        total += pageCount_[p];
    }
    if (total != glyphs)
        return kFitBadData;
    // Each page is stored with one entry more than it has glyphs, whose offset ends the last
    // glyph: 300 glyphs take (300 + 256) * 4 = 2224 bytes.
    const std::uint64_t bytes = (total + 256) * 4;
    tables_ = forceOnePage_ ? nullptr : static_cast<std::uint8_t*>(engineAlloc(std::size_t(bytes)));
    if (!tables_) {
        // Without the full table, entries come from cache_. Of the errors of this first read only
        // lack of memory counts; after another one cachedPage_ is -1, so the page is read again
        // when needed.
        cachedPage_ = -1;
        Entry ignored;
        return readIndexEntry(0, 0, ignored) == kFitNoMemory ? kFitNoMemory : 0;
    }
    std::uint32_t running = 0;
    for (int p = 0; p < 256; ++p) {
        // Counted in entries and including the closing ones: pages of 3 and 5 glyphs put the next
        // page at entry 10.
        pageStart_[p] = running;
        const std::int32_t n = std::int32_t(pageCount_[p] + 1) * 4;
        std::int32_t e = seekTo(s, std::uint64_t(glyphHeader_) + pageOffset_[p]);
        if (!e)
            e = readExact(s, tables_ + std::uint64_t(running) * 4, n);
        // Empty pages may point anywhere; their single entry is never used.
        if (e && pageCount_[p] != 0)
            return e;
        running += pageCount_[p] + 1;
    }
    return 0;
}

// i may equal the page's glyph count, which gives the closing entry. The word splits into 8, 4 and
// 20 bits: 0x41200010 is low 0x41, dictionary 2, offset 16.
std::int32_t FwjSource::readIndexEntry(std::uint32_t page, std::uint32_t i, Entry& out)
{
    const std::uint8_t* p;
    if (tables_) {
        p = tables_ + (std::uint64_t(pageStart_[page]) + i) * 4;
    } else {
        if (std::int32_t(page) != cachedPage_) {
            if (!stream_)
                return kFitBadData;
            std::int32_t e = seekTo(*stream_, std::uint64_t(glyphHeader_) + pageOffset_[page]);
            if (!e && pageCount_[page] != 0)
                e = readExact(*stream_, cache_, std::int32_t(pageCount_[page] + 1) * 4);
            // A failed read may have overwritten part of cache_, so no page may count as held.
            if (e) {
                cachedPage_ = -1;
                return e;
            }
            cachedPage_ = std::int32_t(page);
        }
        p = cache_ + i * 4;
    }
    const std::uint32_t v = u32At(p);
    out = {std::uint8_t(v >> 24), std::uint8_t((v >> 20) & 15), v & 0xFFFFF};
    return 0;
}

// The binary search needs a page's entries in ascending order of low. The result adds the glyphs
// of the pages before: with 95 glyphs in page 0, code 0x0141 found at entry 3 of page 1 is glyph
// 98. A failed read gives kNoGlyph, and the stream is still closed.
std::uint16_t FwjSource::glyphForCodeFwj(std::uint32_t code)
{
    if (!stream_ || openStream(*stream_, 0) != 0)
        return kNoGlyph;
    const std::uint32_t page = (code >> 8) & 0xFF, low = code & 0xFF;
    std::uint32_t before = 0;
    for (std::uint32_t p = 0; p < page; ++p)
        before += pageCount_[p];
    std::uint16_t result = kNoGlyph;
    std::uint32_t lo = 0, hi = pageCount_[page];
    while (lo < hi) {
        const std::uint32_t mid = (lo + hi) / 2;
        Entry e;
        if (readIndexEntry(page, mid, e) != 0)
            break;
        if (e.low == low) {
            result = std::uint16_t(before + mid);
            break;
        }
        if (e.low < low)
            lo = mid + 1;
        else
            hi = mid;
    }
    closeStream(*stream_);
    return result;
}

// Undoes that sum by taking page counts off the number: 98 less 95 leaves entry 3 of page 1. A
// number at or past the total ends as kFitBadData.
std::int32_t FwjSource::locate(std::uint16_t glyph, std::uint32_t& page, std::uint32_t& i) const
{
    std::uint32_t g = glyph;
    for (std::uint32_t p = 0; p < 256; ++p) {
        if (g < pageCount_[p]) {
            page = p;
            i = g;
            return 0;
        }
        g -= pageCount_[p];
    }
    return kFitBadData;
}

// A glyph number stands for one page and entry, so it has at most one code. When none can be read
// the count stays 0 and the status is still 0.
std::int32_t FwjSource::codesForGlyphFwj(std::uint16_t glyph, GlyphCodes& out) const
{
    out.count = 0;
    out.derived = 0;
    std::uint32_t page = 0, i = 0;
    if (locate(glyph, page, i) != 0)
        return 0;
    Entry e;
    if (const_cast<FwjSource*>(this)->readIndexEntry(page, i, e) != 0)
        return 0;
    out.count = 1;
    out.codes[0] = std::uint16_t(page * 256 + e.low);
    return 0;
}

// glyph runs on across the pages in step with the entries, so the map gets the same numbers that
// glyphForCodeFwj computes.
std::int32_t FwjSource::fillCodeMap(CodeMap& map)
{
    if (!stream_)
        return kFitBadData;
    if (const std::int32_t e = openStream(*stream_, 0))
        return e;
    std::int32_t error = 0;
    std::uint32_t glyph = 0;
    for (std::uint32_t p = 0; p < 256 && !error; ++p)
        for (std::uint32_t i = 0; i < pageCount_[p] && !error; ++i, ++glyph) {
            Entry e;
            error = readIndexEntry(p, i, e);
            if (!error)
                error = map.insertCodeRange(std::uint16_t(p * 256 + e.low), std::uint16_t(glyph));
        }
    closeStream(*stream_);
    return error;
}

// The entry after i bounds the program: offsets 100 and 160 give 60 bytes, and equal offsets an
// empty program, which is still decoded. Both count from the start of the page's own entries.
std::int32_t FwjSource::fetch(std::uint32_t page, std::uint32_t i, std::uint16_t glyph, HintData* hints,
                              ContourList& outline)
{
    if (ensureGlyphBuffer() != 0)
        return kFitNoMemory;
    if (!stream_)
        return kFitBadData;
    if (const std::int32_t e = openStream(*stream_, 0))
        return e;
    Entry a, b;
    std::int32_t error = readIndexEntry(page, i, a);
    if (!error)
        error = readIndexEntry(page, i + 1, b);
    std::uint32_t length = 0;
    if (!error) {
        // Offsets are unsigned and must not run backwards or past the buffer.
        if (b.offset < a.offset || b.offset - a.offset > std::uint32_t(largest_))
            error = kFitBadData;
        else
            length = b.offset - a.offset;
    }
    if (!error)
        error = seekTo(*stream_, std::uint64_t(glyphHeader_) + pageOffset_[page] + a.offset);
    if (!error && length > 0)
        error = readExact(*stream_, glyphBuffer_, std::int32_t(length));
    // FWJM keeps the dictionary in the index entry, FWJ1 in the first program byte, so this has to
    // follow the read.
    if (!error && hints)
        hints->dictionary = flavour_ == kFwjm ? a.dictionary : (length > 0 ? glyphBuffer_[0] : 0);
    closeStream(*stream_);
    if (error)
        return error;
    return decodeGlyph(glyph, glyphBuffer_, length, hints, outline);
}

std::int32_t FwjSource::loadGlyph(std::uint16_t glyph, HintData* hints, ContourList& outline)
{
    if (glyph == kNoGlyph)
        return 1;
    std::uint32_t page = 0, i = 0;
    if (locate(glyph, page, i) != 0)
        return kFitBadData;
    return fetch(page, i, glyph, hints, outline);
}

std::int32_t FwjSource::loadByCode(std::uint32_t code, HintData* hints, ContourList& outline)
{
    const std::uint16_t glyph = glyphForCodeFwj(code);
    if (glyph == kNoGlyph)
        return 0;
    std::uint32_t page = 0, i = 0;
    // Cannot fail, as the number was just built from the same page counts.
    locate(glyph, page, i);
    return fetch(page, i, glyph, hints, outline);
}

// Old errors are cleared first so that only this glyph's are reported, in the order decoder
// status, outline store, hints. The advance is set even when decoding fails.
std::int32_t FwjSource::decodeGlyph(std::uint16_t, const std::uint8_t* bytes, std::uint32_t length, HintData* hints,
                                    ContourList& outline)
{
    outline.store().clearError();
    if (hints)
        hints->error = 0;
    OutlineBuilder builder(&outline, hints);
    const std::int32_t status = flavour_ == kFwjm
        ? decodeAbsoluteOutline(bytes, length, builder, std::int16_t(unitsPerEm) - std::int16_t(ascent_), widths_)
        : decodeDeltaOutline(bytes, length, builder, widths_);
    outline.advance = builder.advance() * 64;
    if (status)
        return status;
    if (outline.store().error())
        return outline.store().error();
    return hints ? hints->error : 0;
}

HintData* FwjSource::createHintData() { return new HintData; }

GlyphScaler* FwjSource::createScaler()
{
    std::int32_t pairs[16][2];
    for (int i = 0; i < 16; ++i) {
        pairs[i][0] = stdWidths_[i][0];
        pairs[i][1] = stdWidths_[i][1];
    }
    return new StemHinter(unitsPerEm, ascent_, pairs);
}

} // namespace garnet::fit
