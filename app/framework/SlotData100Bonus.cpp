// Tables of the coin-exchange bonus reel: one strip of 16 stops, ten weight settings.
#include "framework/SlotData100Bonus.h"

namespace app {

namespace {

// Holds the bonus reel's strip, weights and pays as compile-time tables, and getRecord points a
// record at the set for the chosen setting. Only the weights and their totals differ between
// settings; symbols, window, line and pays are shared. The templates join symbols and weights into
// one ended strip per setting, in the form the reel engine's loader counts through.
constexpr int kStops = 16;
constexpr uint32_t kSymbols[kStops] = {1, 2, 1, 3, 1, 2, 1, 2, 1, 3, 1, 2, 1, 3, 1, 2};

// Setting 0 weighs only the stops of symbol 1: the reel always pays 1.
constexpr uint32_t kWeights[SlotData100Bonus::kSettings][kStops] = {
    {20, 0, 20, 0, 20, 0, 20, 0, 20, 0, 20, 0, 20, 0, 20, 0},
    {19, 2, 19, 1, 19, 2, 19, 2, 20, 1, 20, 3, 20, 1, 20, 2},
    {20, 4, 20, 2, 20, 4, 20, 2, 20, 2, 20, 4, 19, 1, 19, 3},
    {19, 4, 19, 3, 19, 4, 19, 4, 19, 3, 19, 4, 19, 2, 19, 4},
    {19, 7, 19, 2, 19, 7, 19, 6, 19, 3, 19, 6, 19, 3, 19, 6},
    {19, 8, 19, 3, 18, 8, 18, 8, 18, 3, 19, 9, 19, 3, 19, 9},
    {19, 10, 19, 4, 20, 10, 19, 10, 19, 4, 20, 10, 20, 5, 20, 11},
    {19, 12, 19, 5, 19, 12, 20, 12, 19, 5, 19, 13, 19, 5, 19, 13},
    {19, 15, 19, 7, 19, 14, 19, 13, 19, 7, 19, 13, 19, 6, 19, 13},
    {19, 18, 19, 7, 19, 17, 19, 18, 19, 7, 19, 18, 19, 7, 19, 18},
};

// Each total is the sum of its weight row, since the engine draws below it and walks the weights.
// Setting 1 has 156 for symbol 1, 11 for symbol 2 and 3 for symbol 3, which makes 170. Change a
// weight and its total together.
constexpr uint32_t kTotals[SlotData100Bonus::kSettings][1] = {
    {160}, {170}, {180}, {180}, {192}, {200}, {220}, {230}, {240}, {262},
};

template <int S>
constexpr SlotStop stripStop(int i)
{
    // Index 16 yields the end mark; the test also keeps the constant evaluation from reading past
    // both arrays.
    return i < kStops ? SlotStop{kSymbols[i], kWeights[S][i]} : SlotStop{kSlotEnd, 0};
}

template <int S>
struct Strip {
    static constexpr SlotStop stops[kStops + 1] = {
        stripStop<S>(0),  stripStop<S>(1),  stripStop<S>(2),  stripStop<S>(3),  stripStop<S>(4),
        stripStop<S>(5),  stripStop<S>(6),  stripStop<S>(7),  stripStop<S>(8),  stripStop<S>(9),
        stripStop<S>(10), stripStop<S>(11), stripStop<S>(12), stripStop<S>(13), stripStop<S>(14),
        stripStop<S>(15), stripStop<S>(16),
    };
    static constexpr const SlotStop* reels[2] = {stops, nullptr};
};

constexpr const SlotStop* const* kReels[SlotData100Bonus::kSettings] = {
    Strip<0>::reels, Strip<1>::reels, Strip<2>::reels, Strip<3>::reels, Strip<4>::reels,
    Strip<5>::reels, Strip<6>::reels, Strip<7>::reels, Strip<8>::reels, Strip<9>::reels,
};

constexpr SlotCell kCells[] = {{0, 0}, {0, 1}, {0, 2}, {-1, 0}};
// Only cell 0 is on the line, so the cells at row offsets 1 and 2 are shown but never pay.
constexpr uint32_t kLine0[] = {0, kSlotEnd};
constexpr const uint32_t* kLines[] = {kLine0, nullptr};
constexpr uint32_t kSym3[] = {3, kSlotEnd};
constexpr uint32_t kSym2[] = {2, kSlotEnd};
constexpr uint32_t kSym1[] = {1, kSlotEnd};
constexpr SlotPayRow kPays[] = {
    {kSym3, kPayFromLeft, 1, 3},
    {kSym2, kPayFromLeft, 1, 2},
    {kSym1, kPayFromLeft, 1, 1},
    {nullptr, 0, 0, 0},
};
constexpr uint32_t kNoScatterCells[] = {kSlotEnd};
constexpr SlotScatterGroup kNoGroups[] = {{nullptr, nullptr}};
// A first symbol of 0 means no multipliers, which lets the engine take its plain-pay scoring.
constexpr SlotMultiplier kNoMultipliers[] = {{0, nullptr}};

}  // namespace

SlotData100Bonus::~SlotData100Bonus() = default;

SlotDataRecord& SlotData100Bonus::getRecord(SlotDataRecord& record, uint32_t index) const
{
    if (index >= kSettings)
        index = kFallbackSetting;
    record.reels = kReels[index];
    record.weightTotals = kTotals[index];
    record.cells = kCells;
    record.lines = kLines;
    record.payTable = kPays;
    record.scatterCells = kNoScatterCells;
    record.scatterGroups = kNoGroups;
    record.multipliers = kNoMultipliers;
    // With a null table here, setSlotData leaves the engine's bonus fields as they are.
    record.bonusTable = nullptr;
    record.bonusValue = 0;
    record.bonusPool = nullptr;
    return record;
}

}  // namespace app
