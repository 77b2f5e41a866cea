// MosaicDePico's slot tables: nine single-cell reels, eight lines, the ANY groups, the linked-cell strip, the double-up.
#pragma once

#include <cstdint>

#include "framework/SlotDataRecord.h"

namespace app {

namespace mosaic {
constexpr int32_t kCells = 9, kStops = 32, kReelSets = 9, kDefaultReelSet = 3;
constexpr uint32_t kWeightTotal = 512, kDupWeightTotal = 32;
constexpr uint32_t kWild = 8, kMaracas = 9;
// Strip kind of each reel: 0 corner (A), 1 edge (B), 2 centre (C).
constexpr int32_t kStripOfReel[kCells] = {0, 1, 0, 1, 2, 1, 0, 1, 0};
constexpr int32_t reelSetOf(int32_t payoutIndex)
{
    return payoutIndex >= 0 && payoutIndex < kReelSets ? payoutIndex : kDefaultReelSet;
}
// Strip kind (0 A, 1 B, 2 C) of a set, and the linked-cell strip D; each ends with its end pair.
const SlotStop* strip(int32_t set, int32_t kind);
const SlotStop* linkedStrip();
} // namespace mosaic

class SlotDataMosaicDePico {
public:
    SlotDataMosaicDePico();
    virtual ~SlotDataMosaicDePico() = default;
    SlotDataMosaicDePico(const SlotDataMosaicDePico&) = delete;
    SlotDataMosaicDePico& operator=(const SlotDataMosaicDePico&) = delete;

    // The reel set of the payout choice (0 to 8 their own, anything else set 3).
    void fill(SlotDataRecord& record, int32_t payoutIndex);
    // The last fill's strips with strip D on every reel whose flag is 1.
    void fillLinked(SlotDataRecord& record, const uint8_t* flags);
    int32_t payoutIndex() const { return payoutIndex_; }
    const SlotDataRecord& record() const { return record_; }

private:
    uint32_t payoutIndex_ = mosaic::kDefaultReelSet;
    SlotDataRecord record_;
    const SlotStop* linked_[mosaic::kCells + 1] = {};
};

class SlotDataMosaicDePicoDup {
public:
    virtual ~SlotDataMosaicDePicoDup() = default;
    void fill(SlotDataRecord& record) const;
};

} // namespace app
