// Deterministic sample machines built from fixed generator seeds.
#include "SampleRecords.h"

#include "framework/Rand.h"

namespace slottools {

namespace {

// Symbols drawn by a fixed table of relative frequencies, weights 1..9.
std::vector<app::SlotStop> makeStrip(app::Rand& rand, int length, const std::vector<uint32_t>& frequencies)
{
    // The draw below is taken under this sum, which keeps the search inside the table.
    uint32_t total = 0;
    for (uint32_t f : frequencies)
        total += f;
    std::vector<app::SlotStop> strip;
    for (int i = 0; i < length; ++i) {
        // Walks down the table, taking off each frequency until v falls inside one. With {6, 5, 4,
        // 3, 2, 2} the total is 22, and a draw of 12 leaves 6, then 1, and stops at index 2, which
        // is symbol 3.
        uint32_t v = rand.nextBelow(total), symbol = 0;
        while (v >= frequencies[symbol])
            v -= frequencies[symbol++];
        // Symbols count from 1, table entries from 0. The weight is drawn after the symbol;
        // swapping the two draws would change every sample record.
        strip.push_back({symbol + 1, 1 + rand.nextBelow(9)});
    }
    return strip;
}

// Lines and scatter cells refer to cells by index, so this push order is part of each record. With
// five reels, cell 7 is row 1 of reel 2.
void threeRowWindow(SlotDataStore& s, int reels)
{
    for (int row = 0; row < 3; ++row)
        for (int r = 0; r < reels; ++r)
            s.cells.push_back({r, row});  // cell = row * reels + reel
}

}  // namespace

SlotDataStore sampleSmall()
{
    SlotDataStore s;
    app::Rand rand(20240601);
    // Symbols 1..4 pay, 5 is wild, 6 scatters.
    const std::vector<uint32_t> freq = {6, 5, 4, 3, 2, 2};
    // The strips share one generator, so changing one length also changes the strips after it.
    for (int length : {5, 6, 7})
        s.reels.push_back(makeStrip(rand, length, freq));
    // Needs the finished strips, so it has to follow the loop that fills them.
    s.setTotalsFromWeights();
    threeRowWindow(s, 3);
    // Cell indices in the 3 by 3 window: {3, 4, 5} is the middle row and {0, 4, 8} the falling
    // diagonal.
    s.lines = {{3, 4, 5}, {0, 1, 2}, {6, 7, 8}, {0, 4, 8}, {6, 4, 2}};
    const uint32_t pays3[] = {5, 10, 20, 50};
    for (uint32_t sym = 1; sym <= 4; ++sym) {
        // Symbol 5 is in each paying symbol's list, which is how the wild substitutes. The
        // two-of-a-kind row of symbol 1 reuses the same list.
        const uint32_t list = s.addSymbolList({sym, 5});
        s.payRows.push_back({list, app::kPayFromLeft, 3, pays3[sym - 1]});
        if (sym == 1)
            s.payRows.push_back({list, app::kPayFromLeft, 2, 1});
    }
    s.payRows.push_back({s.addSymbolList({5}), app::kPayAnywhere, 3, 80});
    s.scatterCells = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    // Ten pays, one for each count 0..9 that nine cells can show: two scatters pay 2, three pay 5.
    s.scatterGroups.push_back({{6}, {0, 0, 2, 5, 20, 50, 100, 100, 100, 100}});
    s.multipliers.push_back({5, {1, 2, 4, 8}});
    return s;
}

SlotDataStore sampleLines(int stripLength)
{
    SlotDataStore s;
    app::Rand rand(777);
    // Symbols 1..8 pay, 9 is wild, 10 scatters.
    const std::vector<uint32_t> freq = {9, 9, 8, 7, 6, 5, 4, 3, 2, 2};
    for (int r = 0; r < 5; ++r)
        s.reels.push_back(makeStrip(rand, stripLength, freq));
    s.setTotalsFromWeights();
    threeRowWindow(s, 5);
    // Row per reel for each of the 20 lines.
    const int rows[20][5] = {
        {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {2, 2, 2, 2, 2}, {0, 1, 2, 1, 0}, {2, 1, 0, 1, 2},
        {0, 0, 1, 2, 2}, {2, 2, 1, 0, 0}, {1, 0, 0, 0, 1}, {1, 2, 2, 2, 1}, {0, 1, 1, 1, 0},
        {2, 1, 1, 1, 2}, {1, 0, 1, 0, 1}, {1, 2, 1, 2, 1}, {0, 1, 0, 1, 0}, {2, 1, 2, 1, 2},
        {1, 1, 0, 1, 1}, {1, 1, 2, 1, 1}, {0, 2, 0, 2, 0}, {2, 0, 2, 0, 2}, {0, 2, 2, 2, 0},
    };
    // Turns rows into cell indices: {0, 1, 2, 1, 0} becomes cells 0, 6, 12, 8, 4.
    for (const auto& line : rows) {
        std::vector<uint32_t> cells;
        for (int r = 0; r < 5; ++r)
            cells.push_back(static_cast<uint32_t>(line[r] * 5 + r));
        s.lines.push_back(cells);
    }
    const uint32_t pay[8][3] = {{100, 20, 5},  {120, 25, 5},  {150, 30, 8},  {200, 40, 10},
                                {300, 60, 15}, {500, 80, 20}, {750, 100, 25}, {1000, 200, 50}};
    for (uint32_t sym = 1; sym <= 8; ++sym) {
        const uint32_t list = s.addSymbolList({sym, 9});
        // The pay columns run from five of a kind down to three, so symbol 1 pays 100, 20 and 5.
        for (int k = 0; k < 3; ++k)
            s.payRows.push_back({list, app::kPayFromLeft, static_cast<uint32_t>(5 - k), pay[sym - 1][k]});
    }
    for (uint32_t c = 0; c < 15; ++c)
        s.scatterCells.push_back(c);
    // Sixteen entries cover the counts 0..15 of fifteen cells. Those below 3 stay zero.
    std::vector<uint32_t> scatterPays(16, 0);
    scatterPays[3] = 10;
    scatterPays[4] = 50;
    for (int k = 5; k < 16; ++k)
        scatterPays[k] = 200;
    s.scatterGroups.push_back({{10}, scatterPays});
    return s;
}

SlotDataStore sampleWays(int stripLength)
{
    SlotDataStore s;
    app::Rand rand(243);
    // Symbols 1..9 pay, 10 is wild, 11 scatters: all below the engine's 12.
    const std::vector<uint32_t> freq = {9, 9, 8, 8, 7, 6, 5, 4, 3, 2, 2};
    for (int r = 0; r < 5; ++r)
        s.reels.push_back(makeStrip(rand, stripLength, freq));
    s.setTotalsFromWeights();
    threeRowWindow(s, 5);
    // Reads i as five base-3 digits, one row per reel. For i = 5 the rows are 2, 1, 0, 0, 0 and
    // the cells 10, 6, 2, 3, 4.
    for (int i = 0; i < 243; ++i) {
        std::vector<uint32_t> cells;
        int rest = i;
        for (int r = 0; r < 5; ++r, rest /= 3)
            cells.push_back(static_cast<uint32_t>((rest % 3) * 5 + r));
        s.lines.push_back(cells);
    }
    for (uint32_t sym = 1; sym <= 9; ++sym) {
        const uint32_t list = s.addSymbolList({10, sym});
        // Pays grow with the symbol number: symbol 3 has base 6 and pays 150, 30 and 6 for five,
        // four and three.
        const uint32_t base = sym * 2;
        s.payRows.push_back({list, app::kPayFromLeft, 5, base * 25});
        s.payRows.push_back({list, app::kPayFromLeft, 4, base * 5});
        s.payRows.push_back({list, app::kPayFromLeft, 3, base});
    }
    for (uint32_t c = 0; c < 15; ++c)
        s.scatterCells.push_back(c);
    std::vector<uint32_t> scatterPays(16, 0);
    scatterPays[3] = 5;
    scatterPays[4] = 10;
    for (int k = 5; k < 16; ++k)
        scatterPays[k] = 150;
    s.scatterGroups.push_back({{11}, scatterPays});
    return s;
}

}  // namespace slottools
