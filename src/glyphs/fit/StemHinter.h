// Grid-fits FWJ outlines with their stem hints: stems snapped to whole pixels, other points following.
#pragma once

#include "glyphs/fit/GlyphScaler.h"

#include <cstdint>
#include <memory>

namespace garnet::fit {

struct HintWork;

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

// Relation of two intervals [a0, a1] and [b0, b1]: 6 apart (a below), 5 touching, 4 overlapping,
// 3 a holds b sharing the top, 2 a holds b, 1 a holds b sharing the bottom, 0 equal, negative the mirror.
int intervalRelation(std::int32_t a0, std::int32_t a1, std::int32_t b0, std::int32_t b1);

// Point types per dimension after hinting.
enum HintPointType : std::int32_t {
    kOnEdge = 0,       // exactly on an edge
    kNearEdge = 1,     // within the tolerance
    kSoftOnEdge = 2,   // segment dropped, exactly on the edge
    kSoftNearEdge = 3, // segment dropped
    kBetweenEdges = 4,
    kWithEdge = 5,
    kDetached = 6,
    kFree = 7,
};

class StemHinter final : public GlyphScaler {
public:
    static constexpr std::int32_t kGhostWidth = -21 * 64;

    StemHinter(std::int32_t unitsPerEm, std::int32_t ascent, const std::int32_t standardWidths[16][2]);
    ~StemHinter() override;

    std::int32_t configure(std::uint32_t widthDivisor, std::uint32_t, std::uint32_t offset) override;
    std::int32_t setSize(std::uint16_t ppemX, std::uint16_t ppemY) override;
    std::int32_t transform(ContourList& source, ContourList* destination, const HintData* hints) override;

    // The fitting of one stem (position, width in 1/64 font unit) for a dictionary.
    FittedStem fitStem(std::int32_t position, std::int32_t width, int dimension, std::uint32_t dictionary);
    Grid widthGrid(int dimension) const { return widthGrid_[dimension]; }
    std::int32_t onEdgeTolerance() const { return tolerance_; }
    std::int32_t writeOffset() const { return offset_; }

    // What the last hinted glyph left behind: stem i of a dimension in hint order after
    // fitting and overlap repair, the type of point k of contour c, whether stems overlapped.
    FittedStem lastStem(int dimension, std::int32_t stem) const;
    std::int32_t lastPointType(int dimension, std::int32_t contour, std::int32_t point) const;
    bool lastStemsOverlap(int dimension) const;

private:
    void prepareGrids(std::uint32_t dictionary);
    // Fitted low and high of design edges; unmatched stems round each edge on its own.
    void fitDesign(std::int32_t low, std::int32_t high, bool matched, int dimension, std::int32_t& fittedLow,
                   std::int32_t& fittedHigh) const;
    std::int32_t hintOutline(ContourList& outline, const HintData& hints);
    // The steps of hintOutline that stand on their own; the others share its locals.
    std::int32_t prepareHints(const HintData& hints);
    void matchStemSegments();
    void fitStems();
    std::int32_t applyHints(ContourList& outline);
    void fitHandles(std::int32_t d1[2], std::int32_t d2[2], const std::int32_t chord[2], const std::int32_t shift[2]) const;

    static constexpr std::int64_t kHandleThreshold = 256;     // a quarter pixel, squared
    static constexpr std::int64_t kChordThreshold = 16;
    static constexpr std::int64_t kCollinearThreshold = 256;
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
    std::uint32_t dictionary_ = 0;
    std::unique_ptr<HintWork> work_; // reused from glyph to glyph
};

} // namespace garnet::fit
