// Reel strips a title builds at run time (from symbol lists and change lists) and hands to the reel engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/SlotDataRecord.h"

namespace app {

// One stop of a strip that changes from one symbol to another; reel and stop count from 0.
struct SlotStripChange {
    uint16_t reel;
    uint16_t stop;
    uint8_t from;
    uint8_t to;
};

// Symbol lists of a machine's reels, one list per reel.
using SlotSymbolStrips = std::vector<std::vector<uint32_t>>;

// Applies the changes in order. A change whose stop is outside its strip or does not show
// `from` stops the work and returns false, so a mistyped list can never pass unnoticed.
bool applyStripChanges(SlotSymbolStrips& strips, const SlotStripChange* changes, std::size_t count);

// Owned (symbol, weight) strips with their end pairs, the null-ended list of them and the
// per-reel weight totals, in the shapes a SlotDataRecord names.
class SlotStripSet {
public:
    SlotStripSet() = default;
    SlotStripSet(const SlotStripSet&) = delete;
    SlotStripSet& operator=(const SlotStripSet&) = delete;

    // Every stop of weight 1.
    void assign(const SlotSymbolStrips& strips);
    // weights[r][i] is the weight of stop i of reel r.
    void assign(const SlotSymbolStrips& strips, const std::vector<std::vector<uint32_t>>& weights);

    const SlotStop* const* reels() const { return pointers_.data(); }
    const uint32_t* weightTotals() const { return totals_.data(); }
    std::size_t reelCount() const { return strips_.size(); }

private:
    void link();

    std::vector<std::vector<SlotStop>> strips_;
    std::vector<const SlotStop*> pointers_;
    std::vector<uint32_t> totals_;
};

}  // namespace app
