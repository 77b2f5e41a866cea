// Zephyr's slot tables: the main game's nine reel sets, the five bonus mini-slots and the double-up slot.
#pragma once

#include <cstdint>

#include "framework/SlotDataRecord.h"
#include "framework/SlotStripSet.h"

namespace app {

namespace zephyr {
constexpr int32_t kReels = 5, kMainStops = 48, kMiniReels = 3, kMiniStops = 22, kDupStops = 32;
constexpr int32_t kMiniSlots = 5, kReelSets = 9, kDefaultReelSet = 3;
constexpr uint32_t kMainWeightTotal = 48, kMiniWeightTotal = 128, kDupWeightTotal = 32;
constexpr uint32_t kFirstBonusSymbol = 8; // bonus symbol of reel b is 8 + b
// The symbol whose landing on a mini-slot's line the bonus display announces.
constexpr uint32_t kMiniAnticipation[kMiniSlots] = {5, 5, 6, 6, 6};
// Weight totals of each mini-slot's outcome summary.
constexpr uint32_t kMiniOutcomeTotals[kMiniSlots] = {4610, 7501, 24301, 15301, 336001};

// The reel set a payout choice plays: 0 to 8 their own, any other choice set 3.
constexpr int32_t reelSetOf(int32_t payoutIndex)
{
    return payoutIndex >= 0 && payoutIndex < kReelSets ? payoutIndex : kDefaultReelSet;
}
// The symbols of main reel set k (k in 0..8), each strip 48 stops of weight 1.
const SlotSymbolStrips& mainReelSet(int32_t k);
// True when every change list that derives sets 1 to 8 found its old symbols.
bool mainReelSetsApplyCleanly();
} // namespace zephyr

class SlotDataZephyr {
public:
    virtual ~SlotDataZephyr() = default;
    void fill(SlotDataRecord& record, int32_t payoutIndex) const;
};

// Mini-slot m (0..4); the payout index is ignored.
class SlotDataZephyrMini {
public:
    explicit SlotDataZephyrMini(int32_t mini) : mini_(mini) {}
    virtual ~SlotDataZephyrMini() = default;
    void fill(SlotDataRecord& record, int32_t payoutIndex) const;
    int32_t mini() const { return mini_; }

private:
    int32_t mini_;
};
class SlotDataZephyrMini01 : public SlotDataZephyrMini { public: SlotDataZephyrMini01() : SlotDataZephyrMini(0) {} };
class SlotDataZephyrMini02 : public SlotDataZephyrMini { public: SlotDataZephyrMini02() : SlotDataZephyrMini(1) {} };
class SlotDataZephyrMini03 : public SlotDataZephyrMini { public: SlotDataZephyrMini03() : SlotDataZephyrMini(2) {} };
class SlotDataZephyrMini04 : public SlotDataZephyrMini { public: SlotDataZephyrMini04() : SlotDataZephyrMini(3) {} };
class SlotDataZephyrMini05 : public SlotDataZephyrMini { public: SlotDataZephyrMini05() : SlotDataZephyrMini(4) {} };

class SlotDataZephyrDup {
public:
    virtual ~SlotDataZephyrDup() = default;
    void fill(SlotDataRecord& record, int32_t payoutIndex) const;
};

} // namespace app
