// The TrueType glyph source: 'glyf' records (simple and composite) into outlines, with 'hmtx' metrics.
#pragma once

#include "glyphs/fit/GlyphSource.h"

#include <cstdint>

namespace garnet::fit {

struct GlyphPoint {
    std::uint8_t flags; // bit 0 on-curve
    std::int32_t x;     // 1/64 font unit
    std::int32_t y;
};

struct HMetric {
    std::uint16_t advance;
    std::int16_t leftSideBearing;
};

class TrueTypeSource final : public GlyphSource {
public:
    static constexpr std::int32_t kMaxDepth = 8;        // composite nesting
    static constexpr std::int32_t kMaxPoints = 65536;   // point indexes are 16-bit
    static constexpr std::int32_t kMaxContours = 65536;
    static constexpr std::int32_t kMaxComponents = 4096; // per glyph, over all nesting levels

    TrueTypeSource();
    ~TrueTypeSource() override;

    std::int32_t allocatePointBuffers(std::int32_t contours, std::int32_t points);
    std::int32_t setHorizontalMetrics(HMetric* metrics, std::int32_t count); // takes ownership
    HMetric lookupHMetrics(std::uint16_t glyph) const;

    // Appends the record's points and contour ends; box = x min, y max, x max, y min.
    std::int32_t parseGlyph(const std::uint8_t* record, std::uint32_t length, std::int32_t box[4]);

    std::int32_t decodeGlyph(std::uint16_t glyph, const std::uint8_t* bytes, std::uint32_t length, HintData* hints,
                             ContourList& outline) override;
    // Empty glyphs take their advance from the metrics.
    std::int32_t loadGlyph(std::uint16_t glyph, HintData* hints, ContourList& outline) override;

    std::int32_t pointCount() const { return points_; }
    std::int32_t contourCount() const { return contours_; }
    const GlyphPoint* points() const { return pointBuffer_; }
    const std::uint16_t* contourEnds() const { return endBuffer_; }
    // The x shift of the last glyph that puts its x min at its left side bearing.
    std::int32_t lastShift() const { return shift_; }

private:
    std::int32_t parseSimple(const std::uint8_t* p, std::uint32_t length, std::int32_t contours);
    std::int32_t parseComposite(const std::uint8_t* p, std::uint32_t length);
    std::int32_t reservePoints(std::int32_t points);
    std::int32_t reserveContours(std::int32_t contours);
    void buildOutline(ContourList& outline, std::int32_t shift) const;

    GlyphPoint* pointBuffer_ = nullptr;
    std::int32_t pointCapacity_ = 0;
    std::int32_t points_ = 0;
    std::uint16_t* endBuffer_ = nullptr;
    std::int32_t endCapacity_ = 0;
    std::int32_t contours_ = 0;
    std::uint8_t* componentBuffer_ = nullptr;
    std::int32_t depth_ = 0;
    std::int32_t shift_ = 0;
    std::int32_t components_ = 0;
    HMetric* metrics_ = nullptr;
    std::int32_t metricCount_ = 0;
};

} // namespace garnet::fit
