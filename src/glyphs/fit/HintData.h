// The stem hints of one glyph: stems per dimension and hint-replacement masks.
#pragma once

#include "glyphs/fit/FitArray.h"
#include "glyphs/fit/FitTypes.h"

#include <cstdint>

namespace garnet::fit {

struct Stem {
    std::int32_t position = 0; // font units × 64
    std::int32_t width = 0;
};

// Stem i is active when bit 7 - (i mod 8) of mask byte i / 8 is set.
struct HintMaskRecord {
    std::int32_t contour = -1; // -1: applies from the start
    std::int32_t element = -1;
    std::uint8_t mask[8] = {};
};
static_assert(sizeof(HintMaskRecord) == 16);

class HintData {
public:
    static constexpr std::int32_t kMaxStems = 64;

    HintData() { initHintData(); }
    HintData(const HintData&) = delete;
    HintData& operator=(const HintData&) = delete;

    std::int32_t initHintData();
    void reset();
    std::int32_t copyFrom(const HintData& source);

    // Index of the stored stem, or -1 when 64 are stored.
    std::int32_t addStem(Stem stem, int dimension);
    std::int32_t findStem(Stem stem, int dimension) const;
    std::int32_t addHintMask(std::int32_t contour, std::int32_t element, const std::uint8_t mask[8]);
    std::int32_t addHintMaskAll(const std::uint8_t mask[8]);

    std::int32_t stemCount(int dimension) const { return counts_[dimension]; }
    const Stem& stem(int dimension, std::int32_t i) const { return stems_[dimension == 0 ? i : counts_[0] + i]; }
    std::int32_t maskCount() const { return masks_.count(); }
    const HintMaskRecord& maskRecord(std::int32_t i) const { return *static_cast<const HintMaskRecord*>(masks_.at(i)); }

    std::uint32_t tag = kStemTag;
    std::int32_t error = 0;
    std::uint32_t dictionary = 0; // the glyph's font dictionary

private:
    FitArray masks_;
    std::int32_t counts_[2] = {};
    Stem stems_[kMaxStems];
};

} // namespace garnet::fit
