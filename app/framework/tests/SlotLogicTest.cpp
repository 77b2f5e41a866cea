// Reel engine: weighted stops, the window, line kinds, multipliers, scatters, marks and double-up.
#include "framework/SlotLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <vector>

#include "framework/Rand.h"
#include "framework/Random.h"
#include "framework/slot/DoubleUpPays.h"

namespace {

using app::kSlotEnd;
using app::SlotCell;
using app::SlotDataRecord;
using app::SlotPayRow;
using app::SlotStop;

// Five reels of one row; every strip holds the symbols 0..9 in order, so a
// reel's stop is the symbol it shows in its cell.
struct RowMachine {
    SlotStop strip[11];
    const SlotStop* reels[6];
    uint32_t totals[5] = {10, 10, 10, 10, 10};
    SlotCell cells[6] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {-1, 0}};
    uint32_t line0[6] = {0, 1, 2, 3, 4, kSlotEnd};
    uint32_t line1[4] = {4, 3, 2, kSlotEnd};  // a shorter line, right to left
    const uint32_t* lines[3] = {line0, line1, nullptr};
    uint32_t scatterCells[6] = {0, 1, 2, 3, 4, kSlotEnd};
    uint32_t noCells[1] = {kSlotEnd};
    app::SlotScatterGroup noGroups[1] = {{nullptr, nullptr}};
    app::SlotMultiplier noMultipliers[1] = {{0, nullptr}};
    std::vector<SlotPayRow> pays;
    app::SlotLogic engine;

    RowMachine()
    {
        for (uint32_t i = 0; i < 10; ++i)
            strip[i] = {i, 1};
        strip[10] = {kSlotEnd, 0};
        for (int r = 0; r < 5; ++r)
            reels[r] = strip;
        reels[5] = nullptr;
    }

    SlotDataRecord record()
    {
        if (pays.empty() || pays.back().symbols != nullptr)
            pays.push_back({nullptr, 0, 0, 0});
        SlotDataRecord rec;
        rec.reels = reels;
        rec.weightTotals = totals;
        rec.cells = cells;
        rec.lines = lines;
        rec.payTable = pays.data();
        rec.scatterCells = noCells;
        rec.scatterGroups = noGroups;
        rec.multipliers = noMultipliers;
        return rec;
    }

    void show(std::initializer_list<int> symbols)
    {
        int r = 0;
        for (int s : symbols)
            engine.setStop(r++, s);
        engine.updateWindow();
        engine.evaluateLines();
        engine.evaluateScatters();
    }
};

const uint32_t kSevens[] = {7, kSlotEnd};
const uint32_t kSevenOrWild[] = {7, 9, kSlotEnd};
const uint32_t kSeq[] = {1, 2, 3, kSlotEnd};
const uint32_t kAnyOrder[] = {3, 1, 1, kSlotEnd};

TEST(SlotLogicLines, KindsMatchAsDefined)
{
    struct Case {
        SlotPayRow row;
        std::initializer_list<int> shown;
        uint32_t win;
    };
    const Case cases[] = {
        // Anywhere: exactly `count` cells of the whole line.
        {{kSevens, app::kPayAnywhere, 2, 5}, {7, 0, 7, 0, 0}, 5},
        {{kSevens, app::kPayAnywhere, 2, 5}, {7, 7, 7, 0, 0}, 0},
        // From the left: a longer run also pays; a gap does not.
        {{kSevens, app::kPayFromLeft, 3, 4}, {7, 7, 7, 7, 7}, 4},
        {{kSevenOrWild, app::kPayFromLeft, 3, 4}, {9, 7, 9, 0, 7}, 4},
        {{kSevens, app::kPayFromLeft, 3, 4}, {7, 0, 7, 7, 7}, 0},
        // Exact sequence.
        {{kSeq, app::kPaySequence, 3, 6}, {1, 2, 3, 5, 5}, 6},
        {{kSeq, app::kPaySequence, 3, 6}, {1, 3, 2, 5, 5}, 0},
        // Any order over the first `count` cells, each cell used once.
        {{kAnyOrder, app::kPayAnyOrder, 3, 8}, {1, 3, 1, 0, 0}, 8},
        {{kAnyOrder, app::kPayAnyOrder, 3, 8}, {1, 3, 2, 1, 0}, 0},
        {{kAnyOrder, app::kPayAnyOrder, 65, 8}, {1, 3, 1, 1, 1}, 0},
        {{kSevens, app::kPayFromLeft, 0, 2}, {0, 0, 0, 0, 0}, 2},  // an empty run always matches
        // Unknown kinds never match.
        {{kSevens, 4, 1, 9}, {7, 7, 7, 7, 7}, 0},
    };
    for (const Case& c : cases) {
        RowMachine m;
        m.pays = {c.row};
        m.engine.setSlotData(m.record());
        m.show(c.shown);
        EXPECT_EQ(m.engine.lineWin(0, 1), c.win) << "kind " << c.row.kind << " pay " << c.row.pay;
        EXPECT_EQ(m.engine.lineWinRow(0), c.win ? 0 : -1);
    }
}

TEST(SlotLogicLines, BestRowWinsAndEarlierRowKeepsTies)
{
    RowMachine m;
    m.pays = {
        {kSevens, app::kPayFromLeft, 3, 10},
        {kSevenOrWild, app::kPayFromLeft, 3, 10},  // same pay: row 0 stays
        {kSevens, app::kPayFromLeft, 4, 25},
        {kSevens, app::kPayFromLeft, 5, 100},
    };
    m.engine.setSlotData(m.record());
    m.show({7, 7, 7, 0, 0});
    EXPECT_EQ(m.engine.lineWin(0, 3), 30u);
    EXPECT_EQ(m.engine.lineWinRow(0), 0);
    m.show({7, 7, 7, 7, 0});
    EXPECT_EQ(m.engine.lineWinRow(0), 2);
    // Line 1 reads cells 4, 3, 2: 0, 7, 7 does not run from its left.
    EXPECT_EQ(m.engine.lineWinRow(1), -1);
    m.show({0, 0, 7, 7, 7});
    EXPECT_EQ(m.engine.lineWinRow(1), 0);
    EXPECT_EQ(m.engine.totalLineWin(2), 20u);
    EXPECT_EQ(m.engine.lineWinsUpTo(0, 2), 0u);
    EXPECT_EQ(m.engine.lineWinsUpTo(1, 2), 20u);
    EXPECT_EQ(m.engine.lineWinsUpTo(-1, 2), 0u);
    EXPECT_EQ(m.engine.payRowValue(3), 100u);
    EXPECT_EQ(m.engine.payRowValue(4), 0u);
}

// Lines of runs only are read off the window; a line with a cell outside the
// window is scored through its symbols, the outside cell ending its runs.
TEST(SlotLogicLines, RunsOnTheWindowAndPastIt)
{
    static const uint32_t kFiveOrWild[] = {5, 9, kSlotEnd};
    struct Case {
        std::initializer_list<int> shown;
        uint32_t line0, line1;  // line 1 reads cells 1, 0 and 7 (outside)
        int32_t row0;
    };
    const Case cases[] = {
        {{9, 5, 5, 7, 0}, 30, 0, 3},     // wild first: the fives' three beat the sevens' one
        {{9, 9, 7, 7, 5}, 100, 10, 2},   // wild first: four for the sevens, one for the fives
        {{7, 7, 7, 7, 7}, 100, 10, 2},
        {{7, 9, 0, 7, 7}, 10, 10, 0},    // line 1: 9, 7 then the outside cell
        {{5, 0, 5, 5, 5}, 0, 0, -1},
        {{0, 7, 7, 7, 7}, 0, 0, -1},
    };
    for (const Case& c : cases) {
        RowMachine m;
        m.line1[0] = 1, m.line1[1] = 0, m.line1[2] = 7;
        m.pays = {
            {kSevenOrWild, app::kPayFromLeft, 2, 10},
            {kSevenOrWild, app::kPayFromLeft, 3, 20},
            {kSevenOrWild, app::kPayFromLeft, 4, 100},
            {kFiveOrWild, app::kPayFromLeft, 3, 30},
        };
        m.engine.setSlotData(m.record());
        m.show(c.shown);
        EXPECT_EQ(m.engine.lineWin(0, 1), c.line0) << *c.shown.begin();
        EXPECT_EQ(m.engine.lineWinRow(0), c.row0);
        EXPECT_EQ(m.engine.lineWin(1, 1), c.line1);
    }
}

// Rows are not tried in table order (runs from the left first, other kinds after),
// so the tie rule must hold when the lower-index row of an equal pay comes later.
TEST(SlotLogicLines, EqualPayGoesToTheLowerRowTriedLater)
{
    static const uint32_t kTwoSevens[] = {7, 7, kSlotEnd};
    struct Case {
        const char* name;
        SlotPayRow first; // row 0: tried after row 1
    };
    const Case cases[] = {
        {"anywhere row before a run", {kSevens, app::kPayAnywhere, 2, 10}},
        {"sequence row before a run", {kTwoSevens, app::kPaySequence, 2, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool multiplied : {false, true}) {
            RowMachine m;
            m.pays = {c.first, {kSevens, app::kPayFromLeft, 2, 10}};
            const uint32_t factors[] = {1, 2, 3, 4, 5, 6}; // by count of symbol 2, not on the line
            const app::SlotMultiplier multipliers[] = {{2, factors}, {0, nullptr}};
            SlotDataRecord rec = m.record();
            if (multiplied)
                rec.multipliers = multipliers; // values are then compared after multiplying
            m.engine.setSlotData(rec);
            m.show({7, 7, 0, 0, 0});
            EXPECT_EQ(m.engine.lineWinRow(0), 0) << multiplied;
            EXPECT_EQ(m.engine.lineWin(0, 1), 10u) << multiplied;
        }
    }
}

TEST(SlotLogicLines, MultipliersCountOnPayingCells)
{
    RowMachine m;
    const uint32_t wildFactors[] = {1, 2, 4, 8, 16, 32};
    const app::SlotMultiplier multipliers[] = {{9, wildFactors}, {0, nullptr}};
    m.pays = {{kSevenOrWild, app::kPayFromLeft, 3, 5}};
    SlotDataRecord rec = m.record();
    rec.multipliers = multipliers;
    m.engine.setSlotData(rec);
    m.show({9, 7, 9, 9, 9});  // run of 5, but only the first 3 cells count
    EXPECT_EQ(m.engine.lineWin(0, 1), 5u * 4u);
    m.show({7, 7, 7, 9, 0});
    EXPECT_EQ(m.engine.lineWin(0, 1), 5u);
}

TEST(SlotLogicLines, ScattersAndMarks)
{
    RowMachine m;
    const uint32_t bells[] = {5, 6, kSlotEnd};
    const uint32_t bellPays[] = {0, 0, 2, 10, 50, 500};
    const uint32_t cherries[] = {1, kSlotEnd};
    const uint32_t cherryPays[] = {0, 1, 3, 5, 7, 9};
    const app::SlotScatterGroup groups[] = {{bells, bellPays}, {cherries, cherryPays}, {nullptr, nullptr}};
    m.pays = {{kSevens, app::kPayFromLeft, 2, 3}};
    SlotDataRecord rec = m.record();
    rec.scatterCells = m.scatterCells;
    rec.scatterGroups = groups;
    m.engine.setSlotData(rec);
    EXPECT_EQ(m.engine.scatterGroupCount(), 2);
    m.show({7, 7, 5, 6, 5});
    EXPECT_EQ(m.engine.scatterCount(0), 3);
    EXPECT_EQ(m.engine.scatterWin(0, 2), 20u);
    EXPECT_EQ(m.engine.scatterCount(1), 0);
    EXPECT_EQ(m.engine.totalScatterWin(1), 10u);
    EXPECT_EQ(m.engine.firstScatterWin(3), 30u);
    EXPECT_EQ(m.engine.scatterPay(1, 4), 7u);
    EXPECT_EQ(m.engine.scatterPay(2, 4), 0u);

    uint8_t flags[5];
    m.engine.markScatterGroupCells(0, flags);
    EXPECT_EQ(std::vector<uint8_t>(flags, flags + 5), (std::vector<uint8_t>{0, 0, 1, 1, 1}));
    m.engine.markLineCells(0, flags);  // kind 1, count 2: the first two cells
    EXPECT_EQ(std::vector<uint8_t>(flags, flags + 5), (std::vector<uint8_t>{1, 1, 0, 0, 0}));
    EXPECT_EQ(m.engine.countSymbol(5), 2);
    EXPECT_EQ(m.engine.countSymbolOnReel(3, 6), 1);
    m.show({1, 0, 0, 0, 0});
    EXPECT_EQ(m.engine.firstScatterWin(1), 1u);  // group 0 pays nothing, group 1 does
}

TEST(SlotLogicLines, NonLeftKindsMarkAsManyCellsAsReels)
{
    RowMachine m;
    m.pays = {{kSevens, app::kPayAnywhere, 2, 3}};
    m.engine.setSlotData(m.record());
    m.show({0, 7, 0, 7, 0});
    uint8_t flags[5] = {9, 9, 9, 9, 9};
    m.engine.markLineCells(0, flags);
    EXPECT_EQ(std::vector<uint8_t>(flags, flags + 5), (std::vector<uint8_t>{1, 1, 1, 1, 1}));
    m.engine.markLineCells(1, flags);  // did not pay: nothing marked
    EXPECT_EQ(std::vector<uint8_t>(flags, flags + 5), (std::vector<uint8_t>{0, 0, 0, 0, 0}));
}

// One reel with its own weights and a window of three cells around the stop.
struct WeightedReel {
    SlotStop strip[5] = {{10, 2}, {11, 0}, {12, 3}, {13, 5}, {kSlotEnd, 0}};
    const SlotStop* reels[2] = {strip, nullptr};
    uint32_t totals[1] = {10};
    SlotCell cells[4] = {{0, -1}, {0, 0}, {0, 2}, {-1, 0}};
    const uint32_t* lines[1] = {nullptr};
    SlotPayRow pays[1] = {{nullptr, 0, 0, 0}};
    uint32_t noCells[1] = {kSlotEnd};
    app::SlotScatterGroup noGroups[1] = {{nullptr, nullptr}};
    app::SlotMultiplier noMultipliers[1] = {{0, nullptr}};

    SlotDataRecord record()
    {
        SlotDataRecord rec;
        rec.reels = reels;
        rec.weightTotals = totals;
        rec.cells = cells;
        rec.lines = lines;
        rec.payTable = pays;
        rec.scatterCells = noCells;
        rec.scatterGroups = noGroups;
        rec.multipliers = noMultipliers;
        return rec;
    }
};

TEST(SlotLogicReels, DrawByWeightWithStrictComparison)
{
    WeightedReel w;
    app::SlotLogic engine;
    engine.setSlotData(w.record());
    EXPECT_EQ(engine.reelCount(), 1);
    EXPECT_EQ(engine.reelLength(0), 4);
    // v -> stop: running sums 2, 2, 5, 10; a draw equal to a sum moves on,
    // and the weightless stop 1 is never chosen.
    const uint32_t draws[] = {0, 1, 2, 4, 5, 9};
    const int32_t want[] = {0, 0, 2, 2, 3, 3};
    app::Random random(1);
    random.armForced(draws, 6);
    for (int i = 0; i < 6; ++i) {
        engine.spin(random);
        EXPECT_EQ(engine.getStop(0), want[i]) << "v " << draws[i];
    }
}

TEST(SlotLogicReels, WindowWrapsOnceAroundTheStrip)
{
    WeightedReel w;
    app::SlotLogic engine;
    engine.setSlotData(w.record());
    EXPECT_EQ(engine.cellSymbol(0), 13u);  // stop 0, offset -1 wraps to the end
    EXPECT_EQ(engine.cellSymbol(2), 12u);
    engine.setStop(0, 3);
    EXPECT_EQ(engine.cellSymbol(1), 10u);  // set without recomputing the window
    engine.updateWindow();
    EXPECT_EQ(engine.cellSymbol(0), 12u);
    EXPECT_EQ(engine.cellSymbol(1), 13u);
    EXPECT_EQ(engine.cellSymbol(2), 11u);  // 3 + 2 past the end
    EXPECT_EQ(engine.cellSymbolAtOffset(1, 1), 10u);
    EXPECT_EQ(engine.cellSymbolAtOffset(1, -4), 13u);
    engine.setForcedStop(0, 1);
    EXPECT_EQ(engine.forcedCellSymbol(2), 13u);
    // The stop at which cell 2 (offset 2) shows 10, searching from 1 on.
    EXPECT_EQ(engine.findStopForSymbol(2, 10, 1), 2);
    EXPECT_EQ(engine.findStopForSymbol(2, 10, 3), 2);
    EXPECT_EQ(engine.findStopForSymbol(1, 99, 1), 0);
}

TEST(SlotLogicReels, SingleWeightedStopAndForcedStopsDrawNothing)
{
    WeightedReel w;
    w.strip[0].weight = 0;
    w.strip[2].weight = 0;
    w.strip[3].weight = 7;
    w.totals[0] = 7;
    app::SlotLogic engine;
    engine.setSlotData(w.record());
    app::Random random(99);
    for (int i = 0; i < 50; ++i) {
        engine.spin(random);
        ASSERT_EQ(engine.getStop(0), 3);
    }
    const std::vector<uint32_t> before(random.getState(), random.getState() + 18);
    engine.setForcedStop(0, 1);
    engine.setStopForced(true);
    engine.spin(random);
    EXPECT_EQ(engine.getStop(0), 1);
    EXPECT_EQ(std::vector<uint32_t>(random.getState(), random.getState() + 18), before);
}

TEST(SlotLogicReels, SpinDrawsOncePerReelInReelOrder)
{
    RowMachine m;
    m.totals[2] = 7;  // a bound that may reject
    m.pays = {{kSevens, app::kPayFromLeft, 1, 1}};
    m.engine.setSlotData(m.record());
    app::Random random(2024);
    app::Rand reference(2024);
    for (int round = 0; round < 20; ++round) {
        m.engine.spin(random);
        for (int r = 0; r < 5; ++r) {
            const uint32_t v = reference.nextBelow(m.totals[r]);
            ASSERT_EQ(m.engine.getStop(r), static_cast<int32_t>(v));  // unit weights: stop = draw
        }
    }
}

TEST(SlotLogicLoad, NullBonusTableKeepsPreviousBonusFields)
{
    WeightedReel w;
    const app::SlotBonusRow bonus[] = {{{1, 2, 3}}, {{kSlotEnd, 0, 0}}};
    const int pool = 5;
    SlotDataRecord rec = w.record();
    rec.bonusTable = bonus;
    rec.bonusValue = 77;
    rec.bonusPool = &pool;
    app::SlotLogic engine;
    engine.setSlotData(rec);
    engine.setSlotData(w.record());
    EXPECT_EQ(engine.bonusTable(), bonus);
    EXPECT_EQ(engine.bonusValue(), 77u);
    EXPECT_EQ(engine.bonusPool(), &pool);
}

TEST(SlotLogicLoad, ReloadResetsStopsAndResults)
{
    RowMachine m;
    m.pays = {{kSevens, app::kPayFromLeft, 1, 4}};
    m.engine.setSlotData(m.record());
    m.show({7, 1, 1, 1, 1});
    EXPECT_EQ(m.engine.lineWin(0, 1), 4u);
    m.engine.setSlotData(m.record());
    EXPECT_EQ(m.engine.getStop(0), 0);
    EXPECT_EQ(m.engine.lineWin(0, 1), 0u);
    EXPECT_EQ(m.engine.lineWinRow(0), -1);

    app::SlotLogic empty;  // an empty engine scores nothing
    EXPECT_EQ(empty.evaluateLines(), 0u);
    EXPECT_EQ(empty.evaluateScatters(), 0u);
    EXPECT_EQ(empty.evaluateWays(4, 1), 0u);
    EXPECT_EQ(empty.symbolCount(), 12);
}

TEST(SlotLogicDoubleUp, CompareAndFactor)
{
    EXPECT_EQ(app::SlotLogic::compareCards(2, 5), 2u);
    EXPECT_EQ(app::SlotLogic::compareCards(5, 5), 1u);
    EXPECT_EQ(app::SlotLogic::compareCards(6, 5), 0u);
    EXPECT_EQ(app::SlotLogic::compareCards(0xFFFFFFFFu, 0), 2u);  // signed: -1 < 0

    RowMachine m;
    const uint32_t aceFactors[] = {1, 3};
    const app::SlotMultiplier multipliers[] = {{13, aceFactors}, {0, nullptr}};
    SlotDataRecord rec = m.record();
    rec.multipliers = multipliers;
    m.engine.setSlotData(rec);
    EXPECT_EQ(m.engine.doubleUpFactor(4, 13), 6u);
    EXPECT_EQ(m.engine.doubleUpFactor(13, 13), 3u);
    EXPECT_EQ(m.engine.doubleUpFactor(4, 12), 2u);
    EXPECT_EQ(m.engine.doubleUpFactor(12, 4), 0u);
}

// Five reels of three rows scored as 243 lines; line i takes row
// (i / 3^r) % 3 on reel r, so the first 3^(k+1) lines cover reels 0..k.
struct WaysMachine {
    static constexpr uint32_t kWild = 11, kA = 1, kB = 2;
    SlotStop strips[5][4];
    const SlotStop* reels[6];
    uint32_t totals[5] = {3, 3, 3, 3, 3};
    SlotCell cells[16];
    uint32_t lineCells[243][6];
    const uint32_t* lines[244];
    uint32_t listA[3] = {kWild, kA, kSlotEnd};
    uint32_t listB[3] = {kWild, kB, kSlotEnd};
    SlotPayRow pays[7] = {
        {listA, app::kPayFromLeft, 5, 100}, {listA, app::kPayFromLeft, 4, 20}, {listA, app::kPayFromLeft, 3, 5},
        {listB, app::kPayFromLeft, 5, 50},  {listB, app::kPayFromLeft, 4, 10}, {listB, app::kPayFromLeft, 3, 2},
        {nullptr, 0, 0, 0},
    };
    uint32_t noCells[1] = {kSlotEnd};
    app::SlotScatterGroup noGroups[1] = {{nullptr, nullptr}};
    app::SlotMultiplier noMultipliers[1] = {{0, nullptr}};
    app::SlotLogic engine;

    explicit WaysMachine(const uint32_t (&shown)[3][5])
    {
        for (int r = 0; r < 5; ++r) {
            for (int row = 0; row < 3; ++row) {
                strips[r][row] = {shown[row][r], 1};
                cells[row * 5 + r] = {r, row};
            }
            strips[r][3] = {kSlotEnd, 0};
            reels[r] = strips[r];
        }
        reels[5] = nullptr;
        cells[15] = {-1, 0};
        for (int i = 0; i < 243; ++i) {
            int rest = i;
            for (int r = 0; r < 5; ++r, rest /= 3)
                lineCells[i][r] = static_cast<uint32_t>((rest % 3) * 5 + r);
            lineCells[i][5] = kSlotEnd;
            lines[i] = lineCells[i];
        }
        lines[243] = nullptr;
        SlotDataRecord rec;
        rec.reels = reels;
        rec.weightTotals = totals;
        rec.cells = cells;
        rec.lines = lines;
        rec.payTable = pays;
        rec.scatterCells = noCells;
        rec.scatterGroups = noGroups;
        rec.multipliers = noMultipliers;
        engine.setSlotData(rec);  // stops 0: the window is `shown`
    }
};

TEST(SlotLogicWays, ThreeSymbolWayCountsOnceNotNineTimes)
{
    const uint32_t shown[3][5] = {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}};
    WaysMachine m(shown);
    uint8_t won[12];
    uint32_t ways[12], longest[12];
    EXPECT_EQ(m.engine.evaluateWays(4, 2, won, ways, longest), 5u * 2u);
    EXPECT_EQ(won[1], 1);
    EXPECT_EQ(ways[1], 1u);
    EXPECT_EQ(longest[1], 3u);
    EXPECT_EQ(won[2], 0);
    EXPECT_EQ(m.engine.evaluateWays(4, 1), 5u);
    // Over reels 0..3 only the 81 first lines count and a 3-run repeats 3 times.
    EXPECT_EQ(m.engine.evaluateWays(3, 1, won, ways, longest), 5u);
    EXPECT_EQ(ways[1], 1u);
    // Over reels 0..2 no divisor applies.
    EXPECT_EQ(m.engine.evaluateWays(2, 1, won, ways, longest), 5u);
}

TEST(SlotLogicWays, LongestRunOnlyAndWildsMultiplyWays)
{
    // A: two rows on reel 0, a wild on reel 1, one row on reels 2 and 3.
    // Ways of 4: 2 x 1 x 1 x 1 = 2 (each 3 lines over reel 4, divided by 3).
    // The 3-run rows of A are dropped. B: one 3-run way.
    const uint32_t shown[3][5] = {{1, 11, 1, 0, 0}, {1, 0, 2, 1, 0}, {2, 2, 0, 0, 0}};
    WaysMachine m(shown);
    uint8_t won[12];
    uint32_t ways[12], longest[12];
    // B: reel 0 row 2, reel 1 rows 0 (wild) and 2, reel 2 row 1: 2 ways of 3.
    const uint32_t total = m.engine.evaluateWays(4, 1, won, ways, longest);
    EXPECT_EQ(ways[1], 2u);
    EXPECT_EQ(longest[1], 4u);
    EXPECT_EQ(ways[2], 2u);
    EXPECT_EQ(longest[2], 3u);
    EXPECT_EQ(total, 2u * 20u + 2u * 2u);
}

TEST(SlotLogicWays, CountingAgreesWithTheScoredLines)
{
    // Random windows over the two lists' symbols, the wild and a blank, wilds
    // on the first reel too (where both lists could start a line and the
    // lines' comparison decides): every total and report as the lines give.
    std::mt19937 random(11);
    const uint32_t symbols[4] = {0, WaysMachine::kA, WaysMachine::kB, WaysMachine::kWild};
    for (int window = 0; window < 400; ++window) {
        uint32_t shown[3][5];
        for (auto& row : shown)
            for (uint32_t& s : row)
                s = symbols[random() % 4];
        WaysMachine m(shown);
        m.engine.evaluateLines();
        for (int32_t last = 0; last < 5; ++last) {
            uint8_t won[12], wonLines[12];
            uint32_t ways[12], waysLines[12], longest[12], longestLines[12];
            const uint32_t counted = m.engine.evaluateWays(last, 3, won, ways, longest);
            const uint32_t lines = m.engine.evaluateWaysFromLines(last, 3, wonLines, waysLines, longestLines);
            ASSERT_EQ(counted, lines) << "window " << window << " last reel " << last;
            for (int s = 0; s < 12; ++s) {
                ASSERT_EQ(won[s], wonLines[s]) << window << " " << last << " " << s;
                ASSERT_EQ(ways[s], waysLines[s]) << window << " " << last << " " << s;
                ASSERT_EQ(longest[s], longestLines[s]) << window << " " << last << " " << s;
            }
        }
    }
}

TEST(SlotLogicWays, WaysThatDoNotReadTheLinesIgnoreAnotherWindowsLines)
{
    // Each window shown on a machine whose lines were scored on the window before: where the
    // ways are said to be counted per reel, every total and report is the freshly scored one.
    std::mt19937 random(17);
    const uint32_t symbols[4] = {0, WaysMachine::kA, WaysMachine::kB, WaysMachine::kWild};
    uint32_t before[3][5] = {};
    int readLines = 0, stale = 0;
    for (int window = 0; window < 400; ++window) {
        uint32_t shown[3][5];
        for (auto& row : shown)
            for (uint32_t& s : row)
                s = symbols[random() % 4];
        WaysMachine fresh(shown);
        WaysMachine m(before);  // its lines scored on the window before
        for (int r = 0; r < 5; ++r)
            for (int row = 0; row < 3; ++row)
                m.strips[r][row].symbol = shown[row][r];
        m.engine.setReels(m.reels, m.totals);
        m.engine.updateWindow();
        for (int32_t last = 0; last < 5; ++last) {
            uint8_t won[12], wonFresh[12];
            uint32_t ways[12], waysFresh[12], longest[12], longestFresh[12];
            const uint32_t total = m.engine.evaluateWays(last, 1, won, ways, longest);
            const uint32_t expected = fresh.engine.evaluateWays(last, 1, wonFresh, waysFresh, longestFresh);
            ASSERT_EQ(m.engine.waysReadLines(last), fresh.engine.waysReadLines(last));
            if (m.engine.waysReadLines(last)) {
                ++readLines;
                stale += total != expected;
                continue;
            }
            ASSERT_EQ(total, expected) << "window " << window << " last reel " << last;
            for (int s = 0; s < 12; ++s) {
                ASSERT_EQ(won[s], wonFresh[s]) << window << " " << last << " " << s;
                ASSERT_EQ(ways[s], waysFresh[s]) << window << " " << last << " " << s;
                ASSERT_EQ(longest[s], longestFresh[s]) << window << " " << last << " " << s;
            }
        }
        std::copy(&shown[0][0], &shown[0][0] + 15, &before[0][0]);
    }
    EXPECT_GT(readLines, 100);
    EXPECT_GT(stale, 10) << "the windows that read the lines do read them";
}

// What one double-up try pays on its line and on a pay-table row, capped in 64 bits: a stake whose
// product wraps 32 bits (42949673 x 100 = 2^32 + 4) still pays the cap, not 4.
TEST(SlotLogicDoubleUp, LineBonusAndRowPayAreCappedWithoutWrapping)
{
    RowMachine m;
    m.pays = {{kSevens, app::kPayFromLeft, 5, 100}};
    m.engine.setSlotData(m.record());
    m.show({7, 7, 7, 7, 7});
    ASSERT_EQ(m.engine.lineWin(0, 1), 100u);
    struct Case {
        uint32_t stake, pay;
    } const cases[] = {{0, 0}, {7, 700}, {1000, 100000}, {1001, 100000}, {42949673, 100000}};
    for (const Case& c : cases) {
        EXPECT_EQ(app::doubleUpLineBonus(m.engine, c.stake), c.pay) << c.stake;
        EXPECT_EQ(app::doubleUpRowPay(m.engine, 0, c.stake), c.pay) << c.stake;
    }
    m.show({7, 7, 7, 7, 0});
    EXPECT_EQ(app::doubleUpLineBonus(m.engine, 7), 0u);
    EXPECT_EQ(app::doubleUpRowPay(m.engine, 0, 7), 700u); // the table's row, won or not
}

TEST(SlotLogicWays, MarksFromTheRunsAreTheScoredLinesMarks)
{
    // The cells each paying symbol's ways cross, from the runs, against the
    // paying cells of the scored lines over the same reels; windows with a
    // wild on the first reel are left to the lines.
    std::mt19937 random(29);
    const uint32_t symbols[4] = {0, WaysMachine::kA, WaysMachine::kB, WaysMachine::kWild};
    int counted = 0, refused = 0;
    for (int window = 0; window < 400; ++window) {
        uint32_t shown[3][5];
        for (auto& row : shown)
            for (uint32_t& s : row)
                s = symbols[random() % 4];
        WaysMachine m(shown);
        m.engine.evaluateLines();
        for (int32_t last = 0; last < 5; ++last) {
            uint32_t marks[15];
            std::fill(marks, marks + 15, 0xDEADu);
            if (!m.engine.markWaysCells(last, marks)) {
                ++refused;
                EXPECT_EQ(marks[0], 0xDEADu);
                continue;
            }
            ++counted;
            uint32_t scored[15] = {};
            int32_t lines = 1;
            for (int32_t r = 0; r <= last; ++r)
                lines *= 3;
            for (int32_t l = 0; l < lines; ++l) {
                const int32_t row = m.engine.lineWinRow(l);
                if (row < 0)
                    continue;
                uint8_t flags[15];
                m.engine.markLineCells(l, flags);
                for (int c = 0; c < 15; ++c)
                    scored[c] |= flags[c] != 0 ? 1u << m.engine.payRow(row).symbols[1] : 0u;
            }
            for (int c = 0; c < 15; ++c)
                ASSERT_EQ(marks[c], scored[c]) << "window " << window << " last reel " << last << " cell " << c;
        }
    }
    EXPECT_GT(counted, 500);
    EXPECT_GT(refused, 100);
}

}  // namespace

