// MosaicDePico's slot tables and the records that hand them to the reel engine.
#include "mosaicdepico/SlotDataMosaicDePico.h"

namespace app {

namespace {

// Builds the constant reel, line and pay tables once and hands them out as records of pointers.
// Symbol arrays and weights are joined into strips inside one static Tables object, the first time
// tables() is called. Each fill clears the record it is given, points it at the reels wanted and
// then at the shared line and pay lists. The lists have no stored length: symbol and cell lists
// close with E, pointer lists with a null, so an entry added to one must go before its end mark.
// The records own nothing and stay usable only as long as the tables behind them.
constexpr uint32_t E = kSlotEnd;

// Entry i is the symbol of stop i and belongs with entry i of the weight rows below, so reordering
// the symbols means reordering nine weight rows with them.
constexpr uint8_t kStripASymbols[32] = {0, 8, 0, 3, 6, 2, 0, 9, 0, 4, 1, 6, 3, 7, 4, 2, 1, 5, 6, 4, 5, 3, 0, 9, 0, 2, 1, 7, 3, 1, 6, 2};
constexpr uint8_t kStripBSymbols[32] = {0, 6, 1, 4, 2, 5, 1, 6, 3, 0, 9, 0, 7, 2, 6, 1, 4, 5, 1, 0, 9, 0, 3, 7, 2, 3, 4, 2, 5, 6, 0, 8};
constexpr uint8_t kStripCSymbols[32] = {4, 3, 0, 8, 0, 5, 1, 6, 2, 7, 3, 6, 4, 0, 9, 0, 9, 0, 2, 1, 5, 6, 1, 2, 4, 0, 1, 5, 7, 3, 1, 6};
// The strip for linked cells carries its weights inline and its own end pair. The weights add up
// to 512 like those of A, B and C, which lets it replace any of them under the same weight totals.
// It holds no symbol 9, so a linked cell can't show one.
constexpr SlotStop kStripD[33] = {{0, 10}, {8, 1}, {0, 10}, {4, 20}, {1, 24}, {5, 9}, {2, 25}, {0, 10}, {2, 25}, {1, 24}, {0, 10}, {5, 8}, {3, 30}, {6, 4}, {4, 20}, {0, 10}, {1, 24}, {5, 8}, {6, 3}, {4, 20}, {1, 24}, {2, 25}, {3, 30}, {0, 10}, {7, 1}, {1, 24}, {0, 10}, {2, 25}, {3, 30}, {0, 10}, {6, 3}, {2, 25}, {kSlotEnd, 0}};
// Indexed by reel set, strip kind and stop. Every row must add up to 512, the total the records
// give for each reel; a change to one weight needs an opposite change in the same row. From set 0
// to set 8 the weight of symbol 8 climbs from 1 to 9 on each strip, while symbol 0 keeps 115 and
// symbol 9 keeps 27.
constexpr uint16_t kWeights[9][3][32] = {
    {
        {19, 1, 19, 14, 13, 18, 19, 13, 19, 16, 17, 14, 14, 16, 15, 16, 18, 21, 15, 16, 22, 14, 19, 14, 20, 16, 19, 15, 13, 17, 14, 16},
        {19, 13, 17, 15, 17, 15, 18, 15, 18, 19, 13, 19, 16, 16, 15, 18, 15, 14, 18, 19, 14, 19, 18, 15, 16, 19, 17, 17, 14, 13, 20, 1},
        {17, 19, 19, 1, 18, 14, 15, 15, 22, 16, 17, 15, 15, 18, 13, 20, 14, 18, 22, 14, 14, 13, 14, 22, 15, 22, 14, 15, 15, 19, 14, 13},
    },
    {
        {19, 3, 19, 14, 13, 18, 19, 13, 19, 16, 17, 13, 14, 15, 15, 17, 17, 20, 15, 16, 21, 14, 19, 14, 20, 17, 19, 15, 13, 17, 14, 17},
        {19, 13, 17, 15, 18, 14, 18, 15, 18, 19, 13, 19, 15, 17, 14, 17, 15, 14, 18, 19, 14, 19, 18, 15, 17, 19, 17, 17, 13, 13, 20, 3},
        {17, 19, 19, 3, 18, 14, 15, 15, 23, 15, 17, 14, 15, 18, 13, 20, 14, 18, 23, 13, 13, 13, 14, 23, 15, 22, 14, 14, 15, 19, 14, 13},
    },
    {
        {19, 4, 19, 15, 13, 17, 19, 13, 19, 18, 18, 14, 15, 15, 16, 15, 19, 18, 14, 16, 18, 15, 19, 14, 20, 16, 19, 15, 13, 19, 13, 15},
        {19, 12, 18, 17, 16, 12, 19, 14, 19, 19, 13, 19, 15, 15, 14, 19, 16, 12, 19, 19, 14, 19, 19, 15, 16, 20, 17, 16, 12, 14, 20, 4},
        {18, 19, 19, 4, 18, 12, 16, 15, 20, 15, 20, 14, 17, 18, 13, 20, 14, 18, 21, 15, 12, 13, 15, 22, 15, 22, 14, 12, 15, 19, 15, 12},
    },
    {
        {19, 5, 19, 14, 13, 17, 19, 13, 19, 17, 18, 13, 14, 15, 15, 15, 19, 21, 14, 16, 21, 14, 19, 14, 20, 15, 20, 15, 13, 18, 13, 15},
        {19, 12, 18, 16, 16, 14, 19, 14, 18, 19, 13, 19, 15, 15, 14, 19, 15, 14, 19, 19, 14, 19, 18, 15, 15, 19, 17, 16, 14, 13, 20, 5},
        {17, 19, 19, 5, 18, 14, 16, 14, 20, 15, 17, 14, 16, 18, 13, 20, 14, 18, 20, 16, 14, 13, 14, 22, 15, 22, 14, 14, 15, 19, 15, 12},
    },
    {
        {19, 5, 19, 14, 14, 16, 19, 13, 19, 17, 18, 13, 14, 16, 15, 14, 20, 20, 14, 16, 19, 15, 19, 14, 20, 15, 20, 15, 14, 18, 13, 15},
        {19, 12, 18, 16, 15, 13, 20, 15, 19, 19, 13, 19, 16, 14, 14, 19, 15, 13, 19, 19, 14, 19, 19, 15, 15, 19, 17, 16, 13, 13, 20, 5},
        {17, 19, 19, 5, 18, 13, 17, 15, 20, 16, 19, 14, 16, 18, 13, 20, 14, 18, 20, 16, 13, 13, 14, 20, 15, 22, 14, 13, 15, 19, 15, 12},
    },
    {
        {19, 6, 19, 14, 14, 17, 19, 13, 19, 17, 18, 14, 15, 16, 16, 14, 18, 19, 14, 16, 19, 14, 19, 14, 20, 15, 19, 15, 14, 18, 13, 15},
        {19, 14, 18, 16, 16, 12, 18, 14, 19, 19, 13, 19, 16, 14, 14, 19, 16, 13, 18, 19, 14, 19, 18, 15, 15, 20, 17, 16, 13, 13, 20, 6},
        {17, 19, 19, 6, 18, 12, 15, 15, 19, 15, 18, 14, 16, 18, 13, 20, 14, 18, 20, 15, 13, 14, 14, 22, 16, 22, 14, 13, 16, 20, 15, 12},
    },
    {
        {19, 7, 19, 14, 14, 17, 19, 13, 19, 17, 19, 14, 15, 16, 16, 15, 18, 17, 14, 16, 17, 14, 19, 14, 20, 15, 20, 15, 14, 18, 13, 15},
        {19, 14, 18, 16, 16, 12, 18, 14, 19, 19, 13, 19, 16, 15, 14, 20, 16, 11, 19, 19, 14, 19, 18, 15, 15, 20, 17, 16, 11, 13, 20, 7},
        {17, 19, 19, 7, 18, 10, 16, 15, 20, 15, 18, 14, 16, 18, 13, 20, 14, 18, 20, 15, 11, 14, 15, 22, 16, 22, 14, 13, 16, 20, 15, 12},
    },
    {
        {19, 8, 19, 14, 15, 16, 19, 13, 19, 16, 20, 14, 16, 16, 16, 14, 18, 17, 14, 15, 17, 14, 19, 14, 20, 14, 20, 15, 14, 19, 13, 15},
        {19, 14, 18, 15, 15, 12, 19, 15, 20, 19, 13, 19, 16, 14, 14, 20, 15, 11, 20, 19, 14, 19, 18, 15, 14, 20, 17, 16, 11, 13, 20, 8},
        {17, 19, 19, 8, 18, 10, 17, 15, 19, 15, 19, 15, 15, 18, 13, 20, 14, 18, 19, 16, 11, 14, 15, 21, 15, 22, 14, 13, 16, 20, 15, 12},
    },
    {
        {19, 9, 19, 14, 15, 16, 19, 13, 19, 16, 20, 15, 16, 16, 16, 13, 18, 17, 14, 15, 17, 14, 19, 14, 20, 14, 20, 15, 14, 19, 13, 14},
        {19, 15, 18, 15, 14, 12, 19, 15, 20, 19, 13, 19, 16, 14, 14, 20, 15, 11, 20, 19, 14, 19, 18, 15, 13, 20, 17, 16, 11, 13, 20, 9},
        {17, 19, 19, 9, 18, 10, 17, 16, 18, 15, 19, 15, 15, 18, 13, 20, 14, 18, 18, 16, 11, 14, 15, 21, 15, 22, 14, 13, 16, 20, 15, 12},
    },
};
// The double-up strips have no weight rows because each of their 32 stops weighs 1. Symbol 8 sits
// once on each of the three, at stop 7.
constexpr uint8_t kStripE[32] = {5, 4, 3, 7, 2, 4, 1, 8, 2, 6, 5, 7, 4, 3, 0, 2, 6, 1, 3, 5, 4, 1, 3, 2, 1, 5, 2, 4, 6, 3, 1, 0};
constexpr uint8_t kStripF[32] = {5, 7, 4, 6, 3, 0, 2, 8, 5, 4, 0, 1, 6, 3, 0, 1, 5, 7, 4, 7, 1, 3, 6, 2, 0, 5, 6, 4, 3, 7, 2, 1};
constexpr uint8_t kStripG[32] = {0, 2, 7, 3, 2, 4, 5, 8, 1, 6, 2, 3, 4, 0, 5, 3, 1, 2, 6, 1, 4, 3, 4, 5, 1, 7, 2, 1, 3, 6, 4, 5};

// Each reel shows one cell, so cell c is row 0 of reel c. Cells run row by row, 0 to 2, 3 to 5 and
// 6 to 8, and the pair of -1 ends the list.
constexpr SlotCell kCells[10] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {-1, -1}};
// In order: the middle, top and bottom rows, the two diagonals, then the three columns.
constexpr uint32_t kLineCells[8][4] = {{3, 4, 5, E}, {0, 1, 2, E}, {6, 7, 8, E}, {0, 4, 8, E},
                                       {6, 4, 2, E}, {0, 3, 6, E}, {1, 4, 7, E}, {2, 5, 8, E}};
constexpr const uint32_t* kLines[9] = {kLineCells[0], kLineCells[1], kLineCells[2], kLineCells[3], kLineCells[4],
                                       kLineCells[5], kLineCells[6], kLineCells[7], nullptr};
// The double-up scores one line, the row of cells 6, 7 and 8.
constexpr uint32_t kDupLine[4] = {6, 7, 8, E};
constexpr const uint32_t* kDupLines[2] = {kDupLine, nullptr};

// Each list names the symbols that may fill a winning line; symbol 8 stands in all of them and so
// acts as the wild. Symbols 0 and 9 are in none and break any line.
constexpr uint32_t W[] = {8, E}, W7[] = {8, 7, E}, W6[] = {8, 6, E}, W5[] = {8, 5, E}, W4[] = {8, 4, E},
                   W3[] = {8, 3, E}, W2[] = {8, 2, E}, W1[] = {8, 1, E};
// Three wilds fit every row of this table, yet a line of them pays 60 and not the sum of the rows.
// Cells 7, 7, 8 pay 20; cells 7, 6, 8 pay nothing, as no single list holds both 7 and 6.
constexpr SlotPayRow kPays[9] = {{W, 1, 3, 60}, {W7, 1, 3, 20}, {W6, 1, 3, 10}, {W5, 1, 3, 4}, {W4, 1, 3, 3},
                                 {W3, 1, 3, 2}, {W2, 1, 3, 1},  {W1, 1, 3, 1},  {nullptr, 0, 0, 0}};
// The same symbol lists as in the main game with lower pays: three wilds give 10 here instead of
// 60.
constexpr SlotPayRow kDupPays[9] = {{W, 1, 3, 10}, {W7, 1, 3, 5}, {W6, 1, 3, 4}, {W5, 1, 3, 3}, {W4, 1, 3, 2},
                                    {W3, 1, 3, 2}, {W2, 1, 3, 1}, {W1, 1, 3, 1}, {nullptr, 0, 0, 0}};

// ANY: count of the nine cells showing the group's symbols.
constexpr uint32_t kAnyCells[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, E};
// The column is the number of matching cells, 0 to 9, so each row needs ten entries. The first two
// groups pay from three cells, the others from four. Three cells of the first group pay 3, nine
// pay 1250.
constexpr uint32_t kAnyPays[7][10] = {
    {0, 0, 0, 3, 10, 20, 50, 100, 250, 1250}, {0, 0, 0, 1, 2, 5, 15, 50, 100, 500},
    {0, 0, 0, 0, 1, 3, 6, 12, 40, 150},       {0, 0, 0, 0, 1, 2, 5, 10, 30, 125},
    {0, 0, 0, 0, 1, 2, 5, 10, 30, 125},       {0, 0, 0, 0, 1, 2, 4, 8, 25, 100},
    {0, 0, 0, 0, 1, 2, 4, 8, 25, 100}};
// Groups take the same lists as the lines, so a wild counts in all seven at once. Nine wilds pay
// 1250 + 500 + 150 + 125 + 125 + 100 + 100 = 2350.
constexpr SlotScatterGroup kAnyGroups[8] = {{W7, kAnyPays[0]}, {W6, kAnyPays[1]}, {W5, kAnyPays[2]},
                                            {W4, kAnyPays[3]}, {W3, kAnyPays[4]}, {W2, kAnyPays[5]},
                                            {W1, kAnyPays[6]}, {nullptr, nullptr}};
// Lists that hold just their end mark: the record gets a valid pointer to an empty list rather
// than a null.
constexpr uint32_t kNoCells[1] = {E};
constexpr SlotScatterGroup kNoGroups[1] = {{nullptr, nullptr}};
constexpr SlotMultiplier kNoMultipliers[1] = {{0, nullptr}};
// One total per reel, equal to the sum of the weights on its strip.
constexpr uint32_t kTotals[9] = {512, 512, 512, 512, 512, 512, 512, 512, 512};
constexpr uint32_t kDupTotals[9] = {32, 32, 32, 32, 32, 32, 32, 32, 32};

// The pointer arrays aim at the strips in the same object, so a copy of a Tables would still point
// into the one it was copied from. Each strip has one slot more than its stops, for the end pair.
struct Tables {
    SlotStop strips[mosaic::kReelSets][3][mosaic::kStops + 1];
    const SlotStop* reels[mosaic::kReelSets][mosaic::kCells + 1];
    SlotStop dup[3][mosaic::kStops + 1];
    const SlotStop* dupReels[mosaic::kCells + 1];

    Tables()
    {
        const uint8_t* symbols[3] = {kStripASymbols, kStripBSymbols, kStripCSymbols};
        for (int s = 0; s < mosaic::kReelSets; ++s) {
            for (int k = 0; k < 3; ++k) {
                for (int i = 0; i < mosaic::kStops; ++i)
                    strips[s][k][i] = {symbols[k][i], kWeights[s][k][i]};
                // Whoever walks a strip stops at this pair, since no count goes with the pointer.
                strips[s][k][mosaic::kStops] = {E, 0};
            }
            // The nine reels of a set share three strips: reels 0, 2, 6 and 8 use A, reels 1, 3, 5
            // and 7 use B, reel 4 uses C.
            for (int c = 0; c < mosaic::kCells; ++c)
                reels[s][c] = strips[s][mosaic::kStripOfReel[c]];
            reels[s][mosaic::kCells] = nullptr;
        }
        const uint8_t* d[3] = {kStripE, kStripF, kStripG};
        for (int k = 0; k < 3; ++k) {
            for (int i = 0; i < mosaic::kStops; ++i)
                dup[k][i] = {d[k][i], 1};
            dup[k][mosaic::kStops] = {E, 0};
        }
        // Reel 4 gets strip F, reel 7 strip G and the other seven strip E.
        for (int c = 0; c < mosaic::kCells; ++c)
            dupReels[c] = dup[c == 4 ? 1 : c == 7 ? 2 : 0];
        dupReels[mosaic::kCells] = nullptr;
    }
};

// The static object is built on the first call and lasts until the program ends, which keeps the
// pointers held by records valid.
const Tables& tables()
{
    static const Tables t;
    return t;
}

// Sets everything the normal and the linked records share; the reels are left to the caller, who
// must clear the record beforehand.
void fillCommon(SlotDataRecord& record)
{
    record.weightTotals = kTotals;
    record.cells = kCells;
    record.lines = kLines;
    record.payTable = kPays;
    record.scatterCells = kAnyCells;
    record.scatterGroups = kAnyGroups;
    record.multipliers = kNoMultipliers;
    record.bonusTable = nullptr;
    record.bonusValue = 0;
    record.bonusPool = nullptr;
}

} // namespace

namespace mosaic {
// Out-of-range arguments fall back instead of reading past the table: set 12 gives set 3, kind 5
// gives strip A.
const SlotStop* strip(int32_t set, int32_t kind) { return tables().strips[reelSetOf(set)][kind < 0 || kind > 2 ? 0 : kind]; }
const SlotStop* linkedStrip() { return kStripD; }
} // namespace mosaic

SlotDataMosaicDePico::SlotDataMosaicDePico() = default;

// The choice is kept as passed, not as the set it led to: with 12, payoutIndex() returns 12 while
// the reels are those of set 3. fillLinked depends on this stored choice.
void SlotDataMosaicDePico::fill(SlotDataRecord& record, int32_t payoutIndex)
{
    payoutIndex_ = static_cast<uint32_t>(payoutIndex);
    record = SlotDataRecord{};
    record.reels = tables().reels[mosaic::reelSetOf(payoutIndex)];
    fillCommon(record);
    record_ = record;
}

// The record points at linked_ inside this object, so it must not outlive the object, and the next
// call changes the reels of records filled earlier. Null flags give the normal strips on all
// reels. record() still returns what fill stored.
void SlotDataMosaicDePico::fillLinked(SlotDataRecord& record, const uint8_t* flags)
{
    const int32_t set = mosaic::reelSetOf(static_cast<int32_t>(payoutIndex_));
    for (int c = 0; c < mosaic::kCells; ++c)
        linked_[c] = flags && flags[c] == 1 ? kStripD : tables().reels[set][c];
    linked_[mosaic::kCells] = nullptr;
    record = SlotDataRecord{};
    record.reels = linked_;
    fillCommon(record);
}

// Needs no state, as there is one double-up reel set whatever the payout choice.
void SlotDataMosaicDePicoDup::fill(SlotDataRecord& record) const
{
    record = SlotDataRecord{};
    record.reels = tables().dupReels;
    record.weightTotals = kDupTotals;
    record.cells = kCells;
    record.lines = kDupLines;
    record.payTable = kDupPays;
    record.scatterCells = kNoCells;
    record.scatterGroups = kNoGroups;
    record.multipliers = kNoMultipliers;
}

} // namespace app
