// Grid-fits FWJ outlines with their stem hints: stems snapped to whole pixels, other points following.
#pragma once

#include "glyphs/fit/GlyphScaler.h"

#include <cstdint>

namespace garnet::fit {

// Grid of step, half step and mask: values round as (v + half) & mask.
struct Grid {
    std::int32_t step, half, mask;
    std::int32_t round(std::int32_t v) const { return (v + half) & mask; }
};
Grid makeGrid(std::int32_t v);

// One stem after fitting, in one dimension (0 y, 1 x).
struct FittedStem {
    std::int32_t designLow, designHigh; // 1/64 font unit
    std::int32_t fittedLow, fittedHigh; // 26.6 pixels
    bool lowGhost, highGhost;
};

class StemHinter final : public GlyphScaler {
public:
    static constexpr std::int32_t kGhostWidth = -21 * 64;

    StemHinter(std::int32_t unitsPerEm, std::int32_t ascent, const std::int32_t standardWidths[16][2]);

    std::int32_t configure(std::uint32_t widthDivisor, std::uint32_t, std::uint32_t offset) override;
    std::int32_t setSize(std::uint16_t ppemX, std::uint16_t ppemY) override;
    std::int32_t transform(ContourList& source, ContourList* destination, const HintData* hints) override;

    // The fitting of one stem (position, width in 1/64 font unit) for a dictionary.
    FittedStem fitStem(std::int32_t position, std::int32_t width, int dimension, std::uint32_t dictionary);
    Grid widthGrid(int dimension) const { return widthGrid_[dimension]; }
    std::int32_t onEdgeTolerance() const { return tolerance_; }
    std::int32_t writeOffset() const { return offset_; }

private:
    void prepareGrids(std::uint32_t dictionary);
    std::int32_t size(int dimension) const { return dimension == 0 ? sizeY_ : sizeX_; }

    std::int16_t upem_;
    std::int16_t sizeY_ = 0, sizeX_ = 0;
    std::int16_t ascent_;
    std::int32_t standard_[16][2];
    std::int32_t tolerance_;
    std::int32_t offset_ = 0;
    std::int32_t widthDivisor_ = 1;
    Grid positionGrid_[2] = {};
    Grid widthGrid_[2] = {};
    std::int32_t scaledStandard_[2] = {};
    std::int32_t roundedStandard_[2] = {};
    std::int64_t cachedDictionary_ = -1;
};

} // namespace garnet::fit
