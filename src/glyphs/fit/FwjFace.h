// The FWJ face: header, names, encodings and code lookups of FWJM and FWJ1 font files.
#pragma once

#include "glyphs/fit/FitFace.h"
#include "glyphs/fit/FwjSource.h"

#include <cstdint>

namespace garnet::fit {

// Puts the FitFace interface on top of an FwjSource. A flavour fixed at construction tells FWJM
// from FWJ1, and the overrides answer requests made by encoding and code or by glyph number.
class FwjFace final : public FitFace {
public:
    using Flavour = FwjSource::Flavour;
    static constexpr Flavour kFwjm = FwjSource::kFwjm;
    static constexpr Flavour kFwj1 = FwjSource::kFwj1;

    explicit FwjFace(Flavour flavour) : flavour_(flavour) {}

    std::int32_t construct(const FitStream& stream);
    std::int32_t open();
    // The cast is not checked at run time, so source_ must be null or point to an FwjSource.
    FwjSource* fwjSource() { return static_cast<FwjSource*>(source_); }

    std::int32_t loadGlyphForCode(int encoding, std::uint32_t code, HintData* hints, ContourList& outline) override;
    bool hasEncoding(int encoding) override;
    std::int32_t codesForGlyph(std::uint16_t glyph, int encoding, GlyphCodes& out) override;
    std::uint16_t glyphForCode(std::uint32_t code, int encoding) override;
    CodeMap* mapFor(int encoding) override;

private:
    Flavour flavour_;
    std::uint32_t codeType_ = 0;
    std::uint8_t header_[FwjSource::kHeaderSize] = {};
};

} // namespace garnet::fit
