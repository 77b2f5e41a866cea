// Nocturne's ways win as the win presentation reads it: the report per symbol and the winning cells.
#pragma once

#include <cstdint>

#include "framework/SlotLogic.h"

namespace app {

namespace nocturne {

constexpr int32_t kWindowCells = 15;

// The ways win at bet 1 over reels 0..level - 1 with, per window cell, bit s for each paying
// symbol s one of whose paying ways takes the cell: that symbol or a wild in the symbol's
// winning run on the cell's reel. A way of wilds alone marks its cells with the wild's bit.
struct WaysWin {
    uint32_t pay = 0;
    uint8_t won[SlotLogic::kWaysSymbols] = {};
    uint32_t ways[SlotLogic::kWaysSymbols] = {};
    uint32_t longest[SlotLogic::kWaysSymbols] = {};
    uint32_t marks[kWindowCells] = {};
};

// Level 1..5 (others count as 1). The marks come from the per-reel runs in the same pass as the
// pays; where the engine cannot count a window's ways per reel, its lines are scored here and
// the paying ones walked.
void evaluateWaysWin(SlotLogic& slot, int32_t level, WaysWin& out);

} // namespace nocturne

} // namespace app
