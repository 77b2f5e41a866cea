// The tables a slot title hands to the reel engine: strips, window, lines, pays, scatters, multipliers.
#pragma once

#include <cstdint>

namespace app {

// Ends every symbol list, cell list and strip.
constexpr uint32_t kSlotEnd = 0xFFFFFFFFu;

// Line matching kinds of a pay row.
enum SlotPayKind : uint32_t {
    kPayAnywhere = 0,  // exactly `count` cells of the whole line show a listed symbol
    kPayFromLeft = 1,  // the first `count` cells all show a listed symbol
    kPaySequence = 2,  // cell i shows list entry i, for i below `count`
    kPayAnyOrder = 3,  // each of the first `count` entries shows on its own cell
};

struct SlotStop {
    uint32_t symbol;  // kSlotEnd ends the strip
    uint32_t weight;
};

struct SlotCell {
    int32_t reel;  // -1 (0xFFFFFFFF) ends the window
    int32_t rowOffset;
};

struct SlotPayRow {
    const uint32_t* symbols;  // null ends the table
    uint32_t kind;
    uint32_t count;
    uint32_t pay;
};

struct SlotScatterGroup {
    const uint32_t* symbols;  // null ends the table
    const uint32_t* pays;     // by number of scatter cells showing a group symbol
};

struct SlotMultiplier {
    uint32_t symbol;          // 0 ends the table
    const uint32_t* factors;  // by count of the symbol on a line's paying cells
};

struct SlotBonusRow {
    uint32_t words[3];  // words[0] == kSlotEnd ends the table
};

// Every table is owned by the title and must outlive the engine's use of it;
// the engine copies only the strips and the weight totals. A table changed in
// place must be loaded again.
struct SlotDataRecord {
    const SlotStop* const* reels = nullptr;         // one strip per reel, null-ended
    const uint32_t* weightTotals = nullptr;         // per reel, the sum of its weights
    const SlotCell* cells = nullptr;
    const uint32_t* const* lines = nullptr;         // null-ended; each line kSlotEnd-ended cell indexes
    const SlotPayRow* payTable = nullptr;
    const uint32_t* scatterCells = nullptr;         // kSlotEnd-ended cell indexes
    const SlotScatterGroup* scatterGroups = nullptr;
    const SlotMultiplier* multipliers = nullptr;
    const SlotBonusRow* bonusTable = nullptr;       // may be null
    uint32_t bonusValue = 0;
    const void* bonusPool = nullptr;
};

}  // namespace app
