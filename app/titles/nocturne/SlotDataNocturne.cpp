// Nocturne's slot tables and the records that hand them to the reel engine.
#include "nocturne/SlotDataNocturne.h"

#include <array>

namespace app {

namespace {

// Short name for the end mark that closes the symbol and cell lists below.
constexpr uint32_t E = kSlotEnd;

// Describes one reel set as a copy of another with single stops replaced. A change reads reel,
// stop, old symbol, new symbol: {0, 9, 1, 7} turns the 1 at stop 9 of reel 0 into a 7.
struct SetDerivation {
    int set;
    int from;
    SlotStripChange changes[40]; // unused entries are all zero and skipped
};

// Set 3, stops from 0.
constexpr uint8_t kSet3Reel0[145] = {4, 3, 2, 7, 8, 4, 3, 10, 6, 1, 11, 4, 1, 2, 10, 1, 5, 4, 11, 2, 3, 6, 10, 4, 1, 5, 11, 3, 8, 4, 2, 10, 1, 3, 6, 4, 1, 8, 10, 1, 3, 6, 2, 3, 4, 10, 2, 4, 3, 1, 10, 2, 6, 3, 10, 8, 2, 1, 4, 8, 3, 10, 2, 8, 1, 11, 2, 3, 1, 4, 7, 2, 10, 1, 4, 11, 1, 2, 6, 3, 4, 5, 10, 2, 6, 3, 4, 1, 7, 2, 3, 1, 10, 8, 3, 1, 7, 4, 1, 3, 5, 2, 10, 4, 2, 6, 1, 2, 4, 10, 5, 3, 7, 1, 4, 10, 1, 3, 7, 11, 2, 6, 4, 10, 1, 5, 2, 3, 8, 4, 6, 10, 2, 3, 1, 10, 5, 2, 4, 6, 3, 10, 5, 1, 2};
constexpr uint8_t kSet3Reel1[150] = {1, 1, 9, 9, 9, 1, 2, 10, 6, 3, 5, 2, 2, 2, 10, 1, 2, 8, 11, 2, 4, 1, 10, 2, 5, 4, 11, 6, 1, 2, 4, 10, 1, 2, 4, 6, 3, 5, 10, 6, 8, 8, 8, 7, 1, 10, 3, 8, 4, 2, 10, 4, 2, 3, 10, 4, 6, 6, 6, 2, 5, 10, 3, 3, 3, 11, 6, 1, 10, 3, 6, 1, 10, 4, 6, 11, 4, 2, 6, 4, 1, 3, 10, 6, 2, 7, 7, 7, 3, 8, 6, 2, 10, 1, 7, 4, 3, 2, 5, 4, 6, 3, 10, 8, 6, 4, 7, 1, 6, 10, 4, 5, 1, 6, 4, 10, 1, 2, 6, 11, 4, 1, 6, 10, 5, 1, 3, 6, 4, 2, 1, 10, 4, 4, 4, 10, 6, 3, 1, 4, 6, 10, 4, 5, 5, 5, 6, 3, 4, 1};
constexpr uint8_t kSet3Reel2[150] = {5, 6, 9, 5, 1, 1, 1, 10, 5, 4, 11, 1, 1, 1, 10, 6, 5, 7, 11, 8, 3, 5, 10, 7, 6, 5, 11, 1, 1, 1, 5, 10, 1, 8, 4, 3, 2, 5, 10, 1, 1, 1, 2, 2, 2, 10, 5, 1, 1, 1, 10, 5, 3, 6, 10, 8, 5, 2, 2, 2, 4, 10, 8, 3, 6, 11, 3, 6, 9, 1, 1, 1, 10, 8, 4, 7, 2, 2, 2, 6, 5, 3, 10, 7, 5, 1, 1, 1, 9, 7, 3, 4, 10, 3, 5, 6, 2, 2, 2, 6, 5, 3, 10, 2, 2, 2, 5, 4, 8, 10, 6, 5, 2, 2, 7, 10, 5, 3, 4, 11, 1, 1, 1, 10, 5, 7, 8, 6, 5, 2, 2, 2, 3, 4, 5, 10, 8, 2, 2, 5, 7, 10, 4, 1, 3, 5, 6, 2, 2, 2};
constexpr uint8_t kSet3Reel3[125] = {3, 7, 9, 9, 9, 5, 2, 10, 3, 5, 11, 8, 8, 8, 10, 5, 4, 3, 11, 1, 6, 5, 10, 3, 3, 3, 11, 5, 3, 7, 2, 10, 3, 5, 4, 1, 3, 6, 10, 5, 7, 3, 2, 7, 5, 10, 2, 2, 2, 3, 10, 7, 7, 7, 10, 4, 1, 7, 3, 5, 7, 10, 6, 3, 2, 11, 5, 7, 10, 3, 4, 7, 10, 5, 3, 11, 5, 1, 7, 3, 5, 6, 10, 2, 3, 7, 5, 4, 10, 6, 6, 6, 10, 3, 1, 7, 1, 1, 1, 3, 5, 6, 10, 5, 5, 5, 7, 2, 3, 10, 4, 4, 4, 3, 5, 10, 7, 3, 5, 11, 4, 7, 1, 10, 5};
constexpr uint8_t kSet3Reel4[130] = {2, 7, 4, 3, 5, 4, 2, 10, 4, 5, 6, 3, 1, 2, 10, 7, 4, 6, 3, 1, 2, 5, 10, 4, 6, 8, 3, 2, 1, 7, 4, 10, 6, 3, 2, 7, 1, 5, 10, 4, 6, 2, 3, 5, 8, 1, 3, 6, 2, 10, 10, 10, 3, 2, 6, 10, 10, 10, 1, 7, 4, 10, 2, 6, 3, 11, 1, 5, 9, 2, 1, 6, 10, 3, 4, 8, 5, 2, 6, 1, 3, 7, 10, 4, 2, 3, 6, 4, 9, 1, 5, 2, 10, 6, 5, 3, 7, 1, 4, 2, 5, 6, 10, 3, 1, 7, 2, 6, 5, 9, 3, 5, 1, 2, 6, 10, 7, 4, 3, 11, 2, 1, 6, 4, 5, 3, 7, 1, 5, 6};
// The order matters: a set can only be copied once its source is built, so the entries run 3 to 2
// to 1, then 0 and 4 from 1, and on from 4 up to 8. The old symbol is the source set's, not set
// 3's: stop 12 of reel 0 is 1 in set 3, becomes 5 in set 2, and set 0 then changes that 5 to 3. An
// edit to one set therefore reaches all sets derived from it.
constexpr SetDerivation kDerivations[] = {
    {2, 3, {
        {0, 9, 1, 7},
        {0, 12, 1, 5},
        {0, 37, 8, 7},
        {0, 44, 4, 7},
        {0, 63, 8, 7},
        {0, 73, 1, 3},
        {0, 78, 6, 7},
        {0, 91, 1, 5},
        {0, 95, 1, 2},
        {1, 9, 3, 4},
        {1, 43, 7, 4},
        {1, 47, 8, 6},
        {1, 52, 2, 1},
        {1, 88, 3, 1},
        {1, 96, 3, 1},
        {2, 55, 8, 7},
        {2, 62, 8, 5},
        {2, 73, 8, 5},
    }},
    {1, 2, {
        {1, 19, 2, 6},
        {1, 23, 2, 6},
        {1, 33, 2, 7},
        {1, 46, 3, 4},
        {1, 48, 4, 1},
        {1, 59, 2, 1},
        {1, 69, 3, 4},
        {1, 76, 4, 1},
        {1, 84, 2, 4},
        {1, 91, 2, 4},
        {2, 34, 4, 2},
        {2, 35, 3, 2},
        {2, 114, 7, 2},
        {2, 136, 8, 2},
        {2, 142, 4, 1},
        {2, 144, 3, 1},
    }},
    {0, 1, {
        {0, 12, 5, 3},
        {0, 28, 8, 7},
        {0, 36, 1, 2},
        {0, 41, 6, 4},
        {0, 52, 6, 4},
        {0, 55, 8, 7},
        {0, 91, 5, 4},
        {0, 113, 1, 2},
        {1, 36, 3, 1},
        {1, 60, 5, 4},
        {1, 124, 5, 4},
        {2, 118, 4, 2},
    }},
    {4, 1, {
        {0, 9, 7, 8},
        {0, 53, 3, 4},
        {0, 70, 7, 8},
        {0, 83, 2, 1},
        {0, 100, 5, 4},
        {0, 120, 2, 1},
        {1, 1, 1, 9},
        {1, 103, 8, 1},
        {2, 55, 7, 8},
        {2, 75, 7, 8},
        {3, 1, 7, 9},
        {3, 36, 3, 7},
    }},
    {5, 4, {
        {0, 34, 6, 5},
        {0, 47, 4, 5},
        {0, 80, 4, 1},
        {0, 103, 4, 1},
        {1, 23, 6, 8},
        {1, 29, 2, 5},
        {1, 43, 4, 2},
        {1, 55, 4, 2},
        {1, 66, 6, 2},
        {1, 73, 4, 3},
        {1, 84, 4, 3},
        {2, 34, 2, 4},
        {2, 55, 8, 7},
        {2, 129, 2, 4},
    }},
    {6, 5, {
        {0, 34, 5, 6},
        {0, 41, 6, 5},
        {0, 53, 4, 1},
        {0, 80, 1, 4},
        {2, 46, 5, 8},
        {2, 51, 5, 4},
        {3, 5, 5, 9},
        {3, 36, 7, 5},
    }},
    {7, 6, {
        {2, 1, 6, 7},
        {2, 32, 1, 2},
        {2, 55, 7, 6},
        {2, 131, 2, 4},
        {3, 6, 2, 9},
        {3, 7, 10, 6},
        {3, 8, 3, 8},
        {3, 9, 5, 10},
        {3, 10, 11, 3},
        {3, 11, 8, 5},
        {3, 12, 8, 11},
        {3, 14, 10, 8},
        {3, 15, 5, 8},
        {3, 16, 4, 10},
        {3, 17, 3, 5},
        {3, 18, 11, 4},
        {3, 19, 1, 3},
        {3, 20, 6, 11},
        {3, 21, 5, 1},
        {3, 22, 10, 6},
        {3, 23, 3, 5},
        {3, 24, 3, 10},
        {3, 26, 11, 3},
        {3, 27, 5, 3},
        {3, 28, 3, 11},
        {3, 29, 7, 2},
        {3, 30, 2, 3},
        {3, 31, 10, 7},
        {3, 32, 3, 2},
        {3, 33, 5, 10},
        {3, 36, 5, 2},
        {3, 40, 7, 4},
        {3, 80, 5, 4},
        {3, 116, 7, 6},
        {3, 121, 7, 6},
    }},
    {8, 7, {
        {1, 5, 1, 9},
        {1, 23, 8, 1},
        {1, 47, 6, 3},
        {3, 41, 3, 8},
        {3, 49, 3, 1},
        {3, 58, 3, 2},
        {3, 69, 3, 2},
    }},
};
constexpr uint8_t kDupReel1[32] = {8, 1, 4, 5, 4, 1, 6, 2, 7, 3, 5, 1, 4, 7, 3, 6, 1, 8, 4, 7, 2, 5, 1, 6, 3, 7, 2, 6, 1, 4, 5, 2};
constexpr uint8_t kDupReels24[32] = {1, 6, 2, 5, 4, 1, 7, 3, 8, 2, 4, 3, 6, 4, 1, 7, 2, 6, 3, 5, 1, 6, 2, 7, 3, 4, 8, 3, 1, 5, 2, 4};
// The same ring as kDupReels24, begun at its stop 12. The digits in both names count reels from 1,
// while the code counts from 0.
constexpr uint8_t kDupReels35[32] = {6, 4, 1, 7, 2, 6, 3, 5, 1, 6, 2, 7, 3, 4, 8, 3, 1, 5, 2, 4, 1, 6, 2, 5, 4, 1, 7, 3, 8, 2, 4, 3};

// Cell number to {reel, row}, numbered as row * 5 + reel: cell 7 is {2, 1}. The {-1, -1} entry
// closes the list.
constexpr SlotCell kCells[16] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}, {1, 1}, {2, 1},
                                 {3, 1}, {4, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {-1, -1}};

// Indexed by symbol, then by 5 - count, so the columns are five, four and three of a kind. Row 0
// is a filler that lets symbol ids index directly.
constexpr uint32_t kPays[9][3] = {{0, 0, 0},       {100, 20, 5},   {100, 20, 5},  {150, 30, 10}, {150, 30, 15},
                                  {250, 50, 25},   {300, 50, 25},  {500, 100, 50}, {4000, 800, 100}};
// The symbols that count towards each pay: 9 substitutes for 1 to 8, but not for the bonus 10 or
// the scatter 11. No set has a 9 on reel 0, so a run from the left begins with the symbol itself.
constexpr uint32_t kLists[9][3] = {{E, E, E}, {9, 1, E}, {9, 2, E}, {9, 3, E}, {9, 4, E},
                                   {9, 5, E}, {9, 6, E}, {9, 7, E}, {9, 8, E}};
constexpr uint32_t kBonusList[2] = {10, E};
constexpr uint32_t kScatterList[2] = {11, E};
// All fifteen cells, so scatters count wherever they land.
constexpr uint32_t kScatterCells[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, E};
// Indexed by the number of scatters: three pay 5, four pay 10, five pay 150. The sixteen entries
// cover counts 0 to 15, and counts above five pay nothing.
constexpr uint32_t kScatterPays[16] = {0, 0, 0, 5, 10, 150, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr SlotScatterGroup kScatterGroups[2] = {{kScatterList, kScatterPays}, {nullptr, nullptr}};
// Lists holding nothing but their end entry, for records without scatters or multipliers.
constexpr uint32_t kNoCells[1] = {E};
constexpr SlotScatterGroup kNoGroups[1] = {{nullptr, nullptr}};
constexpr SlotMultiplier kNoMultipliers[1] = {{0, nullptr}};

// Symbols 8 down to 1 with counts 5, 4, 3; then the bonus row that never pays.
struct PayTable {
    // 8 symbols times 3 counts, plus the bonus row and the closing null row, make 26. Another
    // symbol or count needs a larger array.
    SlotPayRow rows[26];
    PayTable()
    {
        int i = 0;
        // s is unsigned, so the loop has to end at 1; a test for s >= 0 would always hold. The
        // first row is symbol 8 with count 5 paying 4000, and row 3 is symbol 7 with count 5
        // paying 500.
        for (uint32_t s = 8; s >= 1; --s)
            for (uint32_t k = 0; k < 3; ++k)
                rows[i++] = {kLists[s], kPayFromLeft, 5 - k, kPays[s][k]};
        rows[i++] = {kBonusList, kPayFromLeft, 5, 0};
        rows[i] = {nullptr, 0, 0, 0};
    }
};

// The middle row of reels 1, 2 and 3; reels 0 and 4 take no part in the double-up's pay.
constexpr uint32_t kDupLine[4] = {6, 7, 8, E};
constexpr const uint32_t* kDupLines[2] = {kDupLine, nullptr};
constexpr uint32_t D1[] = {1, E}, D2[] = {2, E}, D3[] = {3, E}, D4[] = {4, E}, D5[] = {5, E}, D6[] = {6, E},
                   D7[] = {7, E}, D8[] = {8, E};
// Three of a kind only, with no substitute in the lists: three 8s pay 10, three 1s pay 1.
constexpr SlotPayRow kDupPays[9] = {{D8, 1, 3, 10}, {D7, 1, 3, 5}, {D6, 1, 3, 4}, {D5, 1, 3, 3}, {D4, 1, 3, 2},
                                    {D3, 1, 3, 2},  {D2, 1, 3, 1}, {D1, 1, 3, 1}, {nullptr, 0, 0, 0}};

// Builds the strips of all reel sets and of the double-up in its constructor. The records point
// into this object, so it has to outlive them and must not change afterwards.
struct Tables {
    SlotSymbolStrips symbols[nocturne::kReelSets];
    SlotStripSet sets[nocturne::kReelSets];
    SlotStripSet dup;
    PayTable pays;
    bool clean = true;

    Tables()
    {
        const uint8_t* set3[5] = {kSet3Reel0, kSet3Reel1, kSet3Reel2, kSet3Reel3, kSet3Reel4};
        symbols[3].resize(nocturne::kReels);
        // kStripLengths has to agree with the array sizes 145, 150, 150, 125 and 130. A larger
        // length would read past the array, and a smaller one would drop the last stops.
        for (int r = 0; r < nocturne::kReels; ++r)
            symbols[3][r].assign(set3[r], set3[r] + nocturne::kStripLengths[r]);
        for (const SetDerivation& d : kDerivations) {
            symbols[d.set] = symbols[d.from];
            // Entries whose old symbol is 0 are the zero-filled rest of the array. The call stands
            // left of && so that the remaining changes are still applied after one has failed,
            // while clean stays false.
            for (const SlotStripChange& c : d.changes)
                if (c.from != 0)
                    clean = applyStripChanges(symbols[d.set], &c, 1) && clean;
        }
        // Runs after all derivations, since each set is made from its finished strips.
        for (int k = 0; k < nocturne::kReelSets; ++k)
            sets[k].assign(symbols[k]);
        const uint8_t* d[5] = {kDupReel1, kDupReels24, kDupReels35, kDupReels24, kDupReels35};
        SlotSymbolStrips dupSymbols(nocturne::kReels);
        for (int r = 0; r < nocturne::kReels; ++r)
            dupSymbols[r].assign(d[r], d[r] + 32);
        dup.assign(dupSymbols);
    }
};

// Built on the first call and kept until the program ends, so pointers taken from it stay valid
// while the game runs.
const Tables& tables()
{
    static const Tables t;
    return t;
}

// The ways: five groups; within a group reel 0 outermost, rows ascending.
// Each way ends with the end mark the engine's line lists carry, so a line is read as five cells.
uint32_t gWays[nocturne::kWays][nocturne::kReels + 1];
// The null in the extra last entry closes the list. A null first entry means that buildWays has
// not run yet.
const uint32_t* gWayList[nocturne::kWays + 1];

// Writes each of the 3^5 = 243 row combinations once, grouped by k, the last reel that leaves the
// middle row. Reels before k take any row and reels after it stay on row 1. The groups hold 3, 6,
// 18, 54 and 162 ways, a sum kWays has to equal. Running it again writes the same values.
void buildWays()
{
    int w = 0;
    for (int k = 0; k < nocturne::kReels; ++k) {
        const int free = k; // reels 0..k-1 take any row
        int combos = 1;
        for (int i = 0; i < free; ++i)
            combos *= 3;
        // Group 0 also takes the middle row, which gives the all-middle way. In later groups, row
        // 1 on reel k would repeat a way of an earlier group.
        const int lastRows = k == 0 ? 3 : 2;
        for (int c = 0; c < combos; ++c) {
            for (int last = 0; last < lastRows; ++last) {
                // c's digits, reel 0 most significant.
                int rows[nocturne::kReels] = {1, 1, 1, 1, 1};
                // Reads c as base-3 digits from the right. For k = 2 and c = 5, reel 1 gets row 2
                // and reel 0 gets row 1; with last = 0 the rows are 1, 2, 0, 1, 1 and the cells 5,
                // 11, 2, 8, 9, which is way 19.
                int rest = c;
                for (int r = free - 1; r >= 0; --r) {
                    rows[r] = rest % 3;
                    rest /= 3;
                }
                rows[k] = k == 0 ? last : (last == 0 ? 0 : 2);
                for (int r = 0; r < nocturne::kReels; ++r)
                    gWays[w][r] = uint32_t(rows[r] * 5 + r);
                gWays[w][nocturne::kReels] = E;
                ++w;
            }
        }
    }
    for (int i = 0; i < nocturne::kWays; ++i)
        gWayList[i] = gWays[i];
    gWayList[nocturne::kWays] = nullptr;
}

} // namespace

namespace nocturne {
const SlotSymbolStrips& reelSet(int32_t k) { return tables().symbols[reelSetOf(k)]; }
// False if any of the strip changes failed to apply while the tables were built.
bool reelSetsApplyCleanly() { return tables().clean; }
const uint32_t* way(int32_t w)
{
    // Lets way be called before any record has been filled.
    if (!gWayList[0])
        buildWays();
    return w >= 0 && w < kWays ? gWays[w] : nullptr;
}
// The range test comes first because 5 - count would wrap for counts above 5. waysPay(8, 4) reads
// kPays[8][1], which is 800; symbols 9 and up pay 0 here.
uint32_t waysPay(uint32_t symbol, uint32_t count)
{
    return symbol >= 1 && symbol <= 8 && count >= 3 && count <= 5 ? kPays[symbol][5 - count] : 0;
}
uint32_t scatterPay(uint32_t count) { return count < 16 ? kScatterPays[count] : 0; }
} // namespace nocturne

// Fills the record with pointers to the shared tables, so it owns nothing. payoutIndex chooses
// only the reels and their weights: lines, pays and scatter pays are the same for all sets. The
// record is cleared first, so no field keeps a value from its previous use.
SlotDataRecord& buildComboLines(SlotDataRecord& record, int32_t payoutIndex)
{
    buildWays();
    const Tables& t = tables();
    const SlotStripSet& set = t.sets[nocturne::reelSetOf(payoutIndex)];
    record = SlotDataRecord{};
    record.reels = set.reels();
    record.weightTotals = set.weightTotals();
    record.cells = kCells;
    record.lines = gWayList;
    record.payTable = t.pays.rows;
    record.scatterCells = kScatterCells;
    record.scatterGroups = kScatterGroups;
    record.multipliers = kNoMultipliers;
    return record;
}

// The double-up has one strip set, so the index is ignored. It shares kCells with the main game
// but pays on a single line.
void SlotDataNocturneDup::fill(SlotDataRecord& record, int32_t) const
{
    record = SlotDataRecord{};
    record.reels = tables().dup.reels();
    record.weightTotals = tables().dup.weightTotals();
    record.cells = kCells;
    record.lines = kDupLines;
    record.payTable = kDupPays;
    record.scatterCells = kNoCells;
    record.scatterGroups = kNoGroups;
    record.multipliers = kNoMultipliers;
}

} // namespace app
