// Nocturne's ways win and winning cells, from the per-reel runs or, failing them, the scored lines.
#include "nocturne/NocturneWaysWin.h"

#include <algorithm>

#include "nocturne/GameLogicNCT.h"
#include "nocturne/SlotDataNocturne.h"

namespace app {

namespace nocturne {

void evaluateWaysWin(SlotLogic& slot, int32_t level, WaysWin& out)
{
    // The report's arrays are all written by the evaluation; the marks by the count or below.
    level = level >= 1 && level <= 5 ? level : 1;
    bool marked = false;
    const bool fits = slot.cellCount() <= kWindowCells;
    out.pay = slot.evaluateWays(level - 1, 1, out.won, out.ways, out.longest, fits ? out.marks : nullptr, marked);
    if (marked) {
        std::fill(out.marks + slot.cellCount(), out.marks + kWindowCells, 0u);
        return;
    }
    std::fill(out.marks, out.marks + kWindowCells, 0u);
    if (!fits)
        return;
    // The lines the ways would have summed, and their paying cells. A line pays its first symbol
    // that is not the wild (the wild itself when all are).
    slot.evaluateLines();
    out.pay = slot.evaluateWays(level - 1, 1, out.won, out.ways, out.longest);
    const int32_t lines = std::min<int32_t>(int32_t(GameLogicNCT::waysForLevel(level)), slot.lineCount());
    for (int32_t l = 0; l < lines; ++l) {
        if (slot.lineWin(l, 1) == 0)
            continue;
        uint8_t flags[kWindowCells] = {};
        slot.markLineCells(l, flags);
        uint32_t paid = kWild;
        for (int32_t cell = 0; cell < kWindowCells; ++cell)
            if (flags[cell] != 0 && slot.cellSymbol(cell) != kWild) {
                paid = slot.cellSymbol(cell);
                break;
            }
        for (int32_t cell = 0; cell < kWindowCells; ++cell)
            if (flags[cell] != 0 && paid < 32)
                out.marks[cell] |= 1u << paid;
    }
}

} // namespace nocturne

} // namespace app
