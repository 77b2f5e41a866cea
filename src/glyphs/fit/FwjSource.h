// The FWJ glyph source: glyph header, standard stem widths, the two-level glyph index and glyph fetch.
#pragma once

#include "glyphs/fit/FitFace.h"
#include "glyphs/fit/FitTypes.h"
#include "glyphs/fit/GlyphSource.h"

#include <cstdint>

namespace garnet::fit {

// Holds what is needed to turn codes and glyph numbers into glyph programs: a base position, page
// tables and standard widths, filled by readGlyphHeader and used by the lookups and loads after
// it. Those later reads go through the inherited stream_, so attachStream is needed besides the
// stream handed to readGlyphHeader. loadGlyph is overridden because locations come from the page
// index here and not from registerGlyph.
class FwjSource final : public GlyphSource {
public:
    enum Flavour { kFwjm, kFwj1 };
    static constexpr std::uint32_t kHeaderSize = 1556;
    static constexpr std::uint32_t kGlyphHeaderSize = 84;

    explicit FwjSource(Flavour flavour) : flavour_(flavour) {}
    ~FwjSource() override;

    std::int32_t readGlyphHeader(FitStream& stream);
    std::uint16_t glyphForCodeFwj(std::uint32_t code);
    std::int32_t codesForGlyphFwj(std::uint16_t glyph, GlyphCodes& out) const;
    std::int32_t fillCodeMap(CodeMap& map);
    std::int32_t loadByCode(std::uint32_t code, HintData* hints, ContourList& outline);

    std::int32_t decodeGlyph(std::uint16_t glyph, const std::uint8_t* bytes, std::uint32_t length, HintData* hints,
                             ContourList& outline) override;
    HintData* createHintData() override;
    GlyphScaler* createScaler() override;
    std::uint32_t hintTag() const override { return kStemTag; }
    std::int32_t loadGlyph(std::uint16_t glyph, HintData* hints, ContourList& outline) override;
    std::int32_t fontAscent() const override { return ascent_; }

    bool onePageMode() const { return tables_ == nullptr; }
    // Takes effect in readGlyphHeader, so it has to be set before that call.
    void forceOnePageMode(bool on) { forceOnePage_ = on; } // for tests of the fallback

private:
    struct Entry {
        std::uint8_t low;
        std::uint8_t dictionary;
        std::uint32_t offset;
    };
    std::int32_t readIndexEntry(std::uint32_t page, std::uint32_t i, Entry& out);
    std::int32_t locate(std::uint16_t glyph, std::uint32_t& page, std::uint32_t& i) const;
    std::int32_t fetch(std::uint32_t page, std::uint32_t i, std::uint16_t glyph, HintData* hints, ContourList& outline);

    Flavour flavour_;
    std::uint16_t ascent_ = 0;
    std::uint32_t widths_[15] = {};
    std::uint32_t glyphHeader_ = 0; // G
    std::int32_t stdWidths_[256][2] = {};
    std::uint32_t pageOffset_[256] = {};
    std::uint32_t pageCount_[256] = {};
    // Index in tables_ of each page's first entry; stays 0 in one-page mode.
    std::uint32_t pageStart_[256] = {};
    std::uint8_t* tables_ = nullptr; // every page's entries, file byte order
    // Room for one page: 256 entries and the closing one.
    std::uint8_t cache_[257 * 4] = {};
    // -1 while cache_ holds no page.
    std::int32_t cachedPage_ = -1;
    bool forceOnePage_ = false;
};

} // namespace garnet::fit
