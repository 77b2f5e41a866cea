// Building reel strips from symbol lists and applying a change list to them.
#include "framework/SlotStripSet.h"

namespace app {

// Edits plain symbol lists in place and turns such lists into strips of (symbol, weight) pairs.
// The assign with weights copies the symbols, sums each reel's weights and ends by calling link,
// which rebuilds the pointer list. When a change is refused, the ones before it stay applied.
bool applyStripChanges(SlotSymbolStrips& strips, const SlotStripChange* changes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const SlotStripChange& c = changes[i];
        if (c.reel >= strips.size() || c.stop >= strips[c.reel].size() || strips[c.reel][c.stop] != c.from)
            return false;
        strips[c.reel][c.stop] = c.to;
    }
    return true;
}

void SlotStripSet::assign(const SlotSymbolStrips& strips)
{
    std::vector<std::vector<uint32_t>> weights;
    for (const std::vector<uint32_t>& s : strips)
        weights.emplace_back(s.size(), 1u);
    assign(strips, weights);
}

void SlotStripSet::assign(const SlotSymbolStrips& strips, const std::vector<std::vector<uint32_t>>& weights)
{
    strips_.assign(strips.size(), {});
    totals_.assign(strips.size(), 0);
    for (std::size_t r = 0; r < strips.size(); ++r) {
        for (std::size_t i = 0; i < strips[r].size(); ++i) {
            // Stops past the end of the weight list get 0: three symbols with weights {5, 2} total
            // 7.
            const uint32_t w = i < weights[r].size() ? weights[r][i] : 0;
            strips_[r].push_back({strips[r][i], w});
            totals_[r] += w;
        }
        strips_[r].push_back({kSlotEnd, 0});
    }
    link();
}

void SlotStripSet::link()
{
    // Must follow the last push_back: a growing strip can move its buffer and leave these pointers
    // dangling.
    pointers_.clear();
    for (const std::vector<SlotStop>& s : strips_)
        pointers_.push_back(s.data());
    pointers_.push_back(nullptr);
}

}  // namespace app
