// Nocturne's slot tables: nine reel sets, the 243 ways as lines, the ways and scatter pays, the double-up.
#pragma once

#include <cstdint>

#include "framework/SlotDataRecord.h"
#include "framework/SlotStripSet.h"

namespace app {

namespace nocturne {
constexpr int32_t kReels = 5, kRows = 3, kWays = 243, kReelSets = 9, kDefaultReelSet = 3;
constexpr uint32_t kWild = 9, kBonus = 10, kScatter = 11, kTopSymbol = 8;
constexpr int32_t kStripLengths[kReels] = {145, 150, 150, 125, 130};
constexpr int32_t reelSetOf(int32_t payoutIndex)
{
    return payoutIndex >= 0 && payoutIndex < kReelSets ? payoutIndex : kDefaultReelSet;
}
// Symbols of reel set k (0..8); every stop weighs 1.
const SlotSymbolStrips& reelSet(int32_t k);
bool reelSetsApplyCleanly();
// The ways table: way w's five cells, one per reel from reel 0.
const uint32_t* way(int32_t w);
// Pay per bet unit of a symbol (1 to 8) for a run of 3, 4 or 5 reels; 0 otherwise.
uint32_t waysPay(uint32_t symbol, uint32_t count);
// Scatter pay (times the total bet) for a number of scatter symbols in the window.
uint32_t scatterPay(uint32_t count);
} // namespace nocturne

// Fills the main game's record for a payout choice; the ways live in storage shared by
// every record, rebuilt (identically) on each call.
SlotDataRecord& buildComboLines(SlotDataRecord& record, int32_t payoutIndex);

class SlotDataNocturneDup {
public:
    virtual ~SlotDataNocturneDup() = default;
    void fill(SlotDataRecord& record, int32_t unused = 0) const;
};

} // namespace app
