// Zephyr's slot tables and the records that hand them to the reel engine.
#include "zephyr/SlotDataZephyr.h"

#include <array>

namespace app {

namespace {

using zephyr::kReels;

// Holds the strips, cells, lines and pays of the main game, the five mini-slots and the double-up,
// and points a SlotDataRecord at those a slot needs. Main set 0 is written out in full, and the
// later sets come from applying kMainChanges one set after another. Tables does this once, on the
// first call to tables(), and also splits the mini strips into symbols and weights. The three
// fill() methods then pick from these shared tables. Lists carry no length: each ends in its own
// marker, such as kSlotEnd, a {-1, -1} cell or a null entry.
struct SetChange {
    uint8_t set; // derived from the set before it
    uint8_t reel;
    uint8_t stop;
    uint8_t from;
    uint8_t to;
};
// One stop of a mini strip. The weight is the stop's share of its reel's total, not a number of
// copies on the strip.
struct MiniStop {
    uint8_t symbol;
    uint8_t weight;
};

// Strip r carries symbol 8 + r, its own bonus symbol, at three stops, and nothing else above 7.
// Reel 0 has its 8s at stops 13, 26 and 43.
constexpr std::uint8_t kMainSet0[5][48] = {
    {2, 3, 7, 1, 2, 3, 2, 1, 6, 2, 4, 3, 4, 8, 1, 3, 4, 1, 7, 5, 1, 2, 1, 3, 1, 7, 8, 1, 4, 3, 5, 2, 3, 1, 2, 3, 6, 2, 4, 3, 4, 2, 1, 8, 4, 6, 2, 5},
    {4, 3, 6, 2, 5, 1, 4, 9, 5, 2, 7, 4, 5, 4, 5, 4, 6, 3, 5, 4, 1, 5, 9, 5, 4, 3, 5, 4, 5, 6, 4, 5, 1, 4, 5, 4, 2, 7, 5, 4, 1, 5, 4, 7, 4, 5, 9, 6},
    {4, 5, 3, 4, 5, 1, 5, 4, 2, 5, 3, 7, 1, 5, 4, 3, 5, 4, 10, 5, 4, 2, 5, 4, 1, 6, 2, 7, 6, 10, 4, 5, 2, 1, 3, 4, 1, 5, 2, 5, 4, 6, 1, 4, 3, 6, 10, 7},
    {4, 5, 1, 4, 2, 5, 4, 11, 1, 6, 2, 4, 5, 2, 7, 4, 5, 4, 3, 5, 1, 5, 11, 1, 5, 6, 1, 7, 2, 5, 6, 3, 4, 2, 1, 3, 7, 2, 5, 1, 4, 2, 5, 11, 1, 5, 4, 3},
    {3, 7, 4, 5, 2, 4, 5, 1, 6, 4, 3, 12, 4, 2, 5, 1, 6, 3, 5, 1, 4, 3, 5, 12, 7, 6, 2, 5, 7, 2, 4, 6, 3, 4, 1, 7, 5, 6, 1, 4, 2, 6, 1, 12, 4, 2, 3, 4},
};
// Changes build on each other, so a row's from is what the earlier sets left at that stop. Reel 4,
// stop 5 is 4 in set 0, 2 in set 1 and 3 from set 2 on. Editing a row therefore means checking the
// later rows for the same reel and stop. No row names a symbol above 7, so the bonus symbols keep
// their stops in every set.
constexpr SetChange kMainChanges[] = {
    {1, 0, 20, 1, 4},
    {1, 0, 22, 1, 6},
    {1, 0, 32, 3, 6},
    {1, 0, 34, 2, 4},
    {1, 1, 11, 4, 5},
    {1, 1, 12, 5, 1},
    {1, 1, 29, 6, 1},
    {1, 2, 20, 4, 6},
    {1, 2, 33, 1, 6},
    {1, 2, 40, 4, 3},
    {1, 3, 40, 4, 7},
    {1, 4, 2, 4, 2},
    {1, 4, 3, 5, 6},
    {1, 4, 4, 2, 4},
    {1, 4, 5, 4, 2},
    {2, 1, 8, 5, 1},
    {2, 1, 44, 4, 1},
    {2, 2, 0, 4, 1},
    {2, 2, 3, 4, 6},
    {2, 2, 7, 4, 6},
    {2, 4, 5, 2, 3},
    {2, 4, 8, 6, 7},
    {2, 4, 13, 2, 3},
    {2, 4, 25, 6, 4},
    {2, 4, 26, 2, 3},
    {2, 4, 42, 1, 3},
    {3, 0, 0, 2, 6},
    {3, 0, 4, 2, 6},
    {3, 1, 21, 5, 4},
    {3, 1, 25, 3, 2},
    {3, 2, 7, 6, 4},
    {4, 0, 6, 2, 5},
    {4, 0, 19, 5, 3},
    {4, 1, 23, 5, 1},
    {4, 2, 3, 6, 4},
    {4, 2, 17, 4, 6},
    {4, 3, 9, 6, 7},
    {4, 4, 6, 5, 6},
    {4, 4, 16, 6, 7},
    {4, 4, 30, 4, 5},
    {4, 4, 36, 5, 3},
    {4, 4, 39, 4, 5},
    {4, 4, 45, 2, 6},
    {4, 4, 47, 4, 2},
    {5, 1, 24, 4, 3},
    {5, 1, 33, 4, 3},
    {5, 1, 40, 1, 3},
    {5, 3, 21, 5, 4},
    {5, 3, 38, 5, 4},
    {5, 4, 9, 4, 5},
    {5, 4, 10, 3, 1},
    {5, 4, 13, 3, 2},
    {5, 4, 16, 7, 6},
    {5, 4, 26, 3, 2},
    {5, 4, 44, 4, 5},
    {5, 4, 46, 3, 1},
    {6, 2, 6, 5, 7},
    {6, 4, 16, 6, 7},
    {6, 4, 31, 6, 7},
    {6, 4, 41, 6, 7},
    {7, 0, 8, 6, 7},
    {7, 2, 37, 5, 6},
    {7, 2, 39, 5, 4},
    {7, 3, 39, 1, 3},
    {7, 4, 0, 3, 1},
    {7, 4, 18, 5, 6},
    {7, 4, 30, 5, 1},
    {7, 4, 42, 3, 1},
    {8, 0, 15, 3, 2},
    {8, 1, 15, 4, 1},
    {8, 1, 28, 5, 6},
    {8, 3, 4, 2, 3},
    {8, 3, 17, 4, 6},
};
// Indexed by mini-slot, then reel. Symbols stand at the even stops and a 0 at each odd one. The
// weights of every strip add up to 128, so raising one means lowering another to keep the total.
// On the very first strip the eleven symbols weigh 1 each and the zeros share 117, with 37 on stop
// 9 alone.
constexpr MiniStop kMiniStrips[5][3][22] = {
    {
        {{1, 1}, {0, 5}, {3, 1}, {0, 5}, {2, 1}, {0, 6}, {4, 1}, {0, 4}, {1, 1}, {0, 37}, {5, 1}, {0, 5}, {2, 1}, {0, 5}, {4, 1}, {0, 4}, {1, 1}, {0, 37}, {5, 1}, {0, 5}, {3, 1}, {0, 4}},
        {{1, 1}, {0, 6}, {3, 1}, {0, 7}, {2, 1}, {0, 62}, {5, 1}, {0, 4}, {1, 1}, {0, 6}, {4, 1}, {0, 7}, {2, 1}, {0, 5}, {3, 1}, {0, 4}, {1, 1}, {0, 6}, {4, 1}, {0, 6}, {3, 1}, {0, 4}},
        {{1, 1}, {0, 5}, {3, 1}, {0, 6}, {2, 1}, {0, 9}, {4, 1}, {0, 4}, {1, 1}, {0, 60}, {5, 1}, {0, 7}, {2, 1}, {0, 8}, {4, 1}, {0, 6}, {3, 1}, {0, 3}, {1, 1}, {0, 5}, {3, 1}, {0, 4}},
    },
    {
        {{3, 1}, {0, 9}, {1, 1}, {0, 15}, {5, 1}, {0, 9}, {2, 1}, {0, 9}, {4, 1}, {0, 10}, {3, 1}, {0, 14}, {5, 1}, {0, 10}, {1, 1}, {0, 9}, {4, 1}, {0, 10}, {2, 1}, {0, 13}, {5, 1}, {0, 9}},
        {{3, 1}, {0, 4}, {4, 4}, {0, 7}, {5, 38}, {0, 7}, {5, 4}, {0, 4}, {4, 1}, {0, 5}, {2, 1}, {0, 5}, {4, 10}, {0, 7}, {4, 1}, {0, 5}, {1, 1}, {0, 5}, {5, 8}, {0, 4}, {4, 1}, {0, 5}},
        {{3, 1}, {0, 10}, {1, 1}, {0, 9}, {4, 1}, {0, 10}, {2, 1}, {0, 16}, {5, 1}, {0, 10}, {3, 1}, {0, 9}, {4, 1}, {0, 9}, {1, 1}, {0, 17}, {5, 1}, {0, 9}, {2, 1}, {0, 9}, {4, 1}, {0, 9}},
    },
    {
        {{1, 2}, {0, 12}, {3, 2}, {0, 12}, {4, 2}, {0, 7}, {2, 2}, {0, 12}, {5, 2}, {0, 7}, {1, 4}, {0, 8}, {6, 5}, {0, 7}, {2, 1}, {0, 11}, {4, 1}, {0, 11}, {3, 1}, {0, 11}, {5, 1}, {0, 7}},
        {{1, 2}, {0, 9}, {3, 2}, {0, 9}, {5, 2}, {0, 9}, {2, 2}, {0, 9}, {4, 2}, {0, 9}, {2, 6}, {0, 8}, {6, 6}, {0, 9}, {1, 2}, {0, 9}, {5, 2}, {0, 9}, {3, 2}, {0, 9}, {4, 2}, {0, 9}},
        {{1, 2}, {0, 5}, {2, 2}, {0, 9}, {3, 2}, {0, 8}, {4, 2}, {0, 10}, {1, 8}, {0, 10}, {6, 8}, {0, 4}, {2, 2}, {0, 16}, {5, 2}, {0, 6}, {2, 2}, {0, 9}, {4, 2}, {0, 8}, {3, 2}, {0, 9}},
    },
    {
        {{1, 1}, {0, 12}, {3, 1}, {0, 12}, {4, 1}, {0, 11}, {2, 1}, {0, 12}, {5, 1}, {0, 11}, {1, 1}, {0, 4}, {6, 1}, {0, 10}, {2, 1}, {0, 12}, {4, 1}, {0, 12}, {3, 1}, {0, 11}, {5, 1}, {0, 10}},
        {{1, 2}, {0, 9}, {3, 2}, {0, 12}, {5, 2}, {0, 10}, {2, 2}, {0, 10}, {4, 2}, {0, 10}, {2, 2}, {0, 5}, {6, 2}, {0, 10}, {1, 2}, {0, 12}, {5, 2}, {0, 9}, {3, 2}, {0, 10}, {4, 2}, {0, 9}},
        {{1, 2}, {0, 6}, {2, 2}, {0, 10}, {3, 2}, {0, 9}, {4, 2}, {0, 10}, {1, 2}, {0, 3}, {6, 2}, {0, 6}, {2, 2}, {0, 28}, {5, 2}, {0, 6}, {2, 2}, {0, 10}, {4, 2}, {0, 9}, {3, 2}, {0, 9}},
    },
    {
        {{2, 1}, {0, 12}, {4, 1}, {0, 10}, {2, 1}, {0, 3}, {6, 1}, {0, 11}, {3, 1}, {0, 14}, {1, 1}, {0, 13}, {4, 1}, {0, 12}, {5, 1}, {0, 9}, {2, 1}, {0, 13}, {1, 1}, {0, 10}, {3, 1}, {0, 10}},
        {{2, 1}, {0, 12}, {4, 1}, {0, 9}, {2, 1}, {0, 1}, {6, 1}, {0, 13}, {3, 1}, {0, 14}, {1, 1}, {0, 8}, {2, 1}, {0, 15}, {5, 1}, {0, 11}, {4, 1}, {0, 14}, {1, 1}, {0, 12}, {3, 1}, {0, 8}},
        {{2, 1}, {0, 12}, {4, 1}, {0, 5}, {2, 1}, {0, 30}, {1, 1}, {0, 12}, {3, 1}, {0, 6}, {2, 1}, {0, 15}, {5, 1}, {0, 13}, {4, 1}, {0, 6}, {2, 1}, {0, 1}, {6, 1}, {0, 11}, {3, 1}, {0, 6}},
    },
};
// Strip r opens with symbol 8 + r, which appears on it just once; the other stops hold 0 to 7.
constexpr std::uint8_t kDupStrips[5][32] = {
    {8, 5, 2, 4, 6, 0, 3, 4, 7, 5, 1, 4, 3, 6, 2, 0, 4, 5, 1, 7, 2, 5, 3, 0, 6, 2, 0, 6, 5, 1, 7, 0},
    {9, 3, 4, 5, 1, 6, 0, 4, 1, 0, 7, 3, 0, 5, 2, 0, 4, 5, 2, 6, 4, 3, 7, 5, 1, 4, 0, 5, 4, 2, 6, 0},
    {10, 5, 2, 0, 6, 4, 1, 5, 0, 7, 2, 4, 5, 3, 6, 4, 0, 1, 5, 4, 0, 1, 7, 3, 0, 4, 3, 0, 2, 5, 6, 4},
    {11, 3, 4, 5, 1, 6, 0, 4, 1, 0, 7, 3, 0, 5, 2, 0, 4, 5, 2, 6, 4, 3, 7, 5, 1, 4, 0, 5, 4, 2, 6, 0},
    {12, 5, 2, 4, 6, 5, 3, 4, 7, 5, 1, 4, 3, 6, 2, 0, 4, 5, 1, 7, 2, 5, 3, 0, 6, 2, 0, 6, 5, 1, 7, 0},
};

constexpr uint32_t E = kSlotEnd;

// Cell c shows reel c mod 5 at row offset c / 5.
constexpr SlotCell kMainCells[16] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}, {1, 1}, {2, 1},
                                     {3, 1}, {4, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {-1, -1}};
// The grid is three wide here: cell c shows reel c mod 3 at row offset c / 3, so cell 5 is reel 2
// at offset 1.
constexpr SlotCell kMiniCells[10] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}, {-1, -1}};

constexpr uint32_t kLineCells[20][6] = {
    {5, 6, 7, 8, 9, E},     {0, 1, 2, 3, 4, E},     {10, 11, 12, 13, 14, E}, {0, 6, 12, 8, 4, E},
    {10, 6, 2, 8, 14, E},   {5, 1, 2, 3, 9, E},     {5, 11, 12, 13, 9, E},   {0, 1, 7, 13, 14, E},
    {10, 11, 7, 3, 4, E},   {5, 1, 7, 3, 9, E},     {5, 11, 7, 13, 9, E},    {0, 6, 7, 8, 14, E},
    {10, 6, 7, 8, 4, E},    {5, 6, 2, 8, 14, E},    {5, 6, 12, 8, 4, E},     {0, 6, 2, 8, 4, E},
    {10, 6, 12, 8, 14, E},  {0, 1, 12, 3, 4, E},    {10, 11, 2, 13, 14, E},  {5, 1, 12, 3, 9, E}};
constexpr const uint32_t* kMainLines[21] = {
    kLineCells[0],  kLineCells[1],  kLineCells[2],  kLineCells[3],  kLineCells[4],  kLineCells[5],  kLineCells[6],
    kLineCells[7],  kLineCells[8],  kLineCells[9],  kLineCells[10], kLineCells[11], kLineCells[12], kLineCells[13],
    kLineCells[14], kLineCells[15], kLineCells[16], kLineCells[17], kLineCells[18], kLineCells[19], nullptr};
// The minis' one line is the middle row of the three-wide grid, cells 3 to 5.
constexpr uint32_t kMiddleLine[4] = {3, 4, 5, E};
constexpr const uint32_t* kMiniLines[2] = {kMiddleLine, nullptr};
// Numbered on the main five-wide grid, so cells 6, 7 and 8 are reels 1, 2 and 3 at row offset 1.
// Reels 0 and 4 take no part in the double-up's line.
constexpr uint32_t kDupLine[4] = {6, 7, 8, E};
constexpr const uint32_t* kDupLines[2] = {kDupLine, nullptr};

// Symbol groups for the pay rows. A group accepts any mix of its members, so S67 covers 7-6-7 as
// well as 7-7-7, and the single-symbol rows stand ahead of it with the higher pay. The main pays
// use just these groups, none of which holds 0 or a bonus symbol.
constexpr uint32_t S1[] = {1, E}, S2[] = {2, E}, S3[] = {3, E}, S4[] = {4, E}, S5[] = {5, E}, S6[] = {6, E},
                   S7[] = {7, E}, S67[] = {6, 7, E}, S123[] = {1, 2, 3, E};

// Rows 0 to 8 five of a kind, 9 to 17 four, 18 to 26 three; all from reel 0.
constexpr SlotPayRow kMainPays[28] = {
    {S7, 1, 5, 4000}, {S6, 1, 5, 200}, {S67, 1, 5, 100}, {S5, 1, 5, 50}, {S4, 1, 5, 30}, {S3, 1, 5, 100},
    {S2, 1, 5, 75},   {S1, 1, 5, 25},  {S123, 1, 5, 10}, {S7, 1, 4, 1000}, {S6, 1, 4, 100}, {S67, 1, 4, 50},
    {S5, 1, 4, 20},   {S4, 1, 4, 15},  {S3, 1, 4, 50},   {S2, 1, 4, 25},  {S1, 1, 4, 15},   {S123, 1, 4, 5},
    {S7, 1, 3, 200},  {S6, 1, 3, 40},  {S67, 1, 3, 20},  {S5, 1, 3, 10},  {S4, 1, 3, 5},    {S3, 1, 3, 15},
    {S2, 1, 3, 10},   {S1, 1, 3, 5},   {S123, 1, 3, 2},  {nullptr, 0, 0, 0}};

constexpr uint32_t S345[] = {3, 4, 5, E}, S12[] = {1, 2, E}, S45[] = {4, 5, E}, S65[] = {6, 5, E},
                   S64[] = {6, 4, E}, S63[] = {6, 3, E}, S6345[] = {6, 3, 4, 5, E}, S62[] = {6, 2, E},
                   S61[] = {6, 1, E}, S612[] = {6, 1, 2, E}, S612345[] = {6, 1, 2, 3, 4, 5, E}, S561[] = {5, 6, 1, E},
                   S461[] = {4, 6, 1, E}, S361[] = {3, 6, 1, E}, S261[] = {2, 6, 1, E}, S061[] = {0, 6, 1, E},
                   S6234[] = {6, 2, 3, 4, E};

// Mini-slots 0 and 1 have no symbol 6 on their strips, so their rows name plain symbols and no
// multiplier applies.
constexpr SlotPayRow kMini0Pays[] = {{S5, 1, 3, 10}, {S4, 1, 3, 10}, {S3, 1, 3, 5}, {S345, 1, 3, 2},
                                     {S2, 1, 3, 4},  {S1, 1, 3, 3},  {S12, 1, 3, 1}, {nullptr, 0, 0, 0}};
constexpr SlotPayRow kMini1Pays[] = {{S5, 1, 3, 25}, {S4, 1, 3, 10}, {S45, 1, 3, 5}, {S3, 1, 3, 4},
                                     {S2, 1, 3, 3},  {S1, 1, 3, 2},  {S123, 1, 3, 1}, {nullptr, 0, 0, 0}};
// From here on 6 stands in for other symbols, which is why each group in this table includes it.
// The pays are the amounts before the multiplier: 5-6-5 matches S65 for 25, and its one 6 doubles
// that to 50.
constexpr SlotPayRow kMini2Pays[] = {{S6, 1, 3, 100}, {S65, 1, 3, 25}, {S64, 1, 3, 20}, {S63, 1, 3, 15},
                                     {S6345, 1, 3, 3}, {S62, 1, 3, 10}, {S61, 1, 3, 5},  {S612, 1, 3, 2},
                                     {S612345, 1, 3, 1}, {nullptr, 0, 0, 0}};
constexpr SlotPayRow kMini3Pays[] = {{S6, 1, 3, 500}, {S65, 1, 3, 20}, {S64, 1, 3, 15}, {S63, 1, 3, 10},
                                     {S6345, 1, 3, 3}, {S62, 1, 3, 5},  {S61, 1, 3, 4},  {S612, 1, 3, 2},
                                     {S612345, 1, 3, 1}, {nullptr, 0, 0, 0}};
// Besides the rows of three, this table pays on two 1s or a single 1; those two rows leave out 6.
constexpr SlotPayRow kMini4Pays[] = {{S6, 1, 3, 1000}, {S65, 1, 3, 20}, {S64, 1, 3, 15}, {S63, 1, 3, 10},
                                     {S62, 1, 3, 5},   {S61, 1, 3, 3},  {S561, 3, 3, 2}, {S461, 3, 3, 2},
                                     {S361, 3, 3, 2},  {S261, 3, 3, 2}, {S061, 3, 3, 2}, {S1, 0, 2, 2},
                                     {S1, 0, 1, 1},    {S6234, 1, 3, 1}, {nullptr, 0, 0, 0}};
constexpr const SlotPayRow* kMiniPays[5] = {kMini0Pays, kMini1Pays, kMini2Pays, kMini3Pays, kMini4Pays};

// Mini-slot 1's scatter: cells 1, 3, 5, 7 pay only when all four show the group.
constexpr uint32_t kMini1ScatterCells[5] = {1, 3, 5, 7, E};
// Indexed by how many scatter cells show the group, so only the entry for four is above 0.
constexpr uint32_t kScatterPays50[5] = {0, 0, 0, 0, 50}, kScatterPays15[5] = {0, 0, 0, 0, 15},
                   kScatterPays5[5] = {0, 0, 0, 0, 5};
// Four 5s pay 50, four 4s pay 15 and a mix of the two pays 5. The four cells surround the centre,
// and reel 1 has a 0 between its symbols, so the centre shows 0 on such a win and the middle line,
// whose rows name no 0, cannot pay with it.
constexpr SlotScatterGroup kMini1Groups[4] = {
    {S5, kScatterPays50}, {S4, kScatterPays15}, {S45, kScatterPays5}, {nullptr, nullptr}};
// Empty lists still hold their end marker, so a slot without scatters or multipliers hands over a
// list and not a null.
constexpr uint32_t kNoCells[1] = {E};
constexpr SlotScatterGroup kNoGroups[1] = {{nullptr, nullptr}};

// Symbol 6 multiplies by the number of 6s among the cells a row examines.
constexpr uint32_t kFactors2[4] = {1, 2, 4, 1}, kFactors3[4] = {1, 3, 9, 1}, kFactors4[4] = {1, 7, 49, 1};
// The factor is looked up by the count of 6s: none gives 1, one gives 2 and two give 4. Three 6s
// go back to 1 because the S6 row already pays the full prize, here 100.
constexpr SlotMultiplier kMult2[2] = {{6, kFactors2}, {0, nullptr}};
constexpr SlotMultiplier kMult3[2] = {{6, kFactors3}, {0, nullptr}};
// The steepest of the three: a mini-slot 4 row paying 20 gives 140 with one 6 and 980 with two,
// just under the 1000 for three 6s.
constexpr SlotMultiplier kMult4[2] = {{6, kFactors4}, {0, nullptr}};
constexpr SlotMultiplier kNoMultipliers[1] = {{0, nullptr}};
constexpr const SlotMultiplier* kMiniMultipliers[5] = {kNoMultipliers, kNoMultipliers, kMult2, kMult3, kMult4};

constexpr uint32_t S9_10_11[] = {9, 10, 11, E};
// On the line's reels, 9, 10 and 11 are the bonus symbols, one to a reel, so the top row means all
// three of them together. No row holds 0, and 4 and 5 have no shared row, so 4-5-4 pays nothing.
constexpr SlotPayRow kDupPays[8] = {{S9_10_11, 1, 3, 10}, {S7, 1, 3, 7}, {S6, 1, 3, 4}, {S67, 1, 3, 3},
                                    {S5, 1, 3, 2},        {S4, 1, 3, 2}, {S123, 1, 3, 1}, {nullptr, 0, 0, 0}};

// Built once: the nine main sets, the mini and double-up strips, the minis' outcome summaries.
struct Tables {
    // Kept beside the engine's form in main because mainReelSet() hands out the plain symbols.
    SlotSymbolStrips mainSymbols[zephyr::kReelSets];
    SlotStripSet main[zephyr::kReelSets];
    SlotStripSet mini[zephyr::kMiniSlots];
    SlotStripSet dup;
    // Drops to false as soon as one strip change is refused, and stays there.
    bool clean = true;
    // The summaries' rows are not kept: one row with the total weight, "no pay row".
    SlotBonusRow outcome[zephyr::kMiniSlots][2];
    // Sixteen zeros for each mini-slot. The shared Tables object is const, so they stay zero.
    uint32_t work[zephyr::kMiniSlots][16] = {};

    Tables()
    {
        // The running set: it is copied into mainSymbols after each round and carried into the
        // next, so the sets must be built in rising order.
        SlotSymbolStrips set(kReels);
        for (int r = 0; r < kReels; ++r)
            set[r].assign(kMainSet0[r], kMainSet0[r] + zephyr::kMainStops);
        mainSymbols[0] = set;
        for (int k = 1; k < zephyr::kReelSets; ++k) {
            for (const SetChange& c : kMainChanges) {
                // A row with set 0, or one past the last set, matches no round and is dropped
                // without affecting clean.
                if (c.set != k)
                    continue;
                const SlotStripChange change{c.reel, c.stop, c.from, c.to};
                // The call stands to the left of && so that later changes are still applied after
                // one has failed.
                clean = applyStripChanges(set, &change, 1) && clean;
            }
            mainSymbols[k] = set;
        }
        for (int k = 0; k < zephyr::kReelSets; ++k)
            main[k].assign(mainSymbols[k]);
        for (int m = 0; m < zephyr::kMiniSlots; ++m) {
            SlotSymbolStrips symbols(zephyr::kMiniReels);
            std::vector<std::vector<uint32_t>> weights(zephyr::kMiniReels);
            for (int r = 0; r < zephyr::kMiniReels; ++r)
                for (const MiniStop& s : kMiniStrips[m][r]) {
                    symbols[r].push_back(s.symbol);
                    weights[r].push_back(s.weight);
                }
            // Symbols and weights were pushed in pairs, so entry i of both lists describes the
            // same stop.
            mini[m].assign(symbols, weights);
            // This total and the bonusValue that SlotDataZephyrMini::fill() sets come from the
            // same constant and have to agree.
            outcome[m][0] = {{zephyr::kMiniOutcomeTotals[m], 0xFFFFFFFFu, 0}};
            outcome[m][1] = {{kSlotEnd, 0, 0}};
        }
        SlotSymbolStrips d(kReels);
        for (int r = 0; r < kReels; ++r)
            d[r].assign(kDupStrips[r], kDupStrips[r] + zephyr::kDupStops);
        dup.assign(d);
    }
};

const Tables& tables()
{
    // A function-local static is built on the first call, even with several threads, and lives
    // until the program ends, so pointers into it can be kept in records.
    static const Tables t;
    return t;
}

} // namespace

namespace zephyr {
// Goes through reelSetOf() just as SlotDataZephyr::fill() does, so the same index gives the same
// set in both. The reference points into the shared tables.
const SlotSymbolStrips& mainReelSet(int32_t k) { return tables().mainSymbols[reelSetOf(k)]; }
// Builds the tables if nothing has yet, then tells whether every row of kMainChanges was accepted.
bool mainReelSetsApplyCleanly() { return tables().clean; }
} // namespace zephyr

// Only the strips depend on payoutIndex; cells, lines and pays are the same for all sets.
void SlotDataZephyr::fill(SlotDataRecord& record, int32_t payoutIndex) const
{
    const SlotStripSet& set = tables().main[zephyr::reelSetOf(payoutIndex)];
    // Clearing first keeps the bonus fields of an earlier mini-slot from staying in a reused
    // record, since they are not set below.
    record = SlotDataRecord{};
    record.reels = set.reels();
    record.weightTotals = set.weightTotals();
    record.cells = kMainCells;
    record.lines = kMainLines;
    record.payTable = kMainPays;
    record.scatterCells = kNoCells;
    record.scatterGroups = kNoGroups;
    record.multipliers = kNoMultipliers;
}

// The payout index is ignored: a mini-slot has one set of strips, chosen by mini_.
void SlotDataZephyrMini::fill(SlotDataRecord& record, int32_t) const
{
    const Tables& t = tables();
    // An index out of range falls back to mini-slot 0, which keeps the lookups below inside their
    // arrays.
    const int32_t m = mini_ >= 0 && mini_ < zephyr::kMiniSlots ? mini_ : 0;
    record = SlotDataRecord{};
    record.reels = t.mini[m].reels();
    record.weightTotals = t.mini[m].weightTotals();
    record.cells = kMiniCells;
    record.lines = kMiniLines;
    record.payTable = kMiniPays[m];
    // Cells and groups belong together, so both switch on the same test.
    record.scatterCells = m == 1 ? kMini1ScatterCells : kNoCells;
    record.scatterGroups = m == 1 ? kMini1Groups : kNoGroups;
    record.multipliers = kMiniMultipliers[m];
    // The bonus fields are filled for mini-slots alone; the other two fill() methods leave them at
    // their defaults.
    record.bonusTable = t.outcome[m];
    record.bonusValue = zephyr::kMiniOutcomeTotals[m];
    record.bonusPool = t.work[m];
}

// The double-up also ignores the payout index. It shares the main game's fifteen cells but brings
// its own strips, line and pays.
void SlotDataZephyrDup::fill(SlotDataRecord& record, int32_t) const
{
    record = SlotDataRecord{};
    record.reels = tables().dup.reels();
    record.weightTotals = tables().dup.weightTotals();
    record.cells = kMainCells;
    record.lines = kDupLines;
    record.payTable = kDupPays;
    record.scatterCells = kNoCells;
    record.scatterGroups = kNoGroups;
    record.multipliers = kNoMultipliers;
}

} // namespace app
