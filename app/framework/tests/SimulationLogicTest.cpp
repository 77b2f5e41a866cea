// Exhaustive stop enumeration: digit order, unequal strips and the step counter.
#include "framework/SimulationLogic.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "framework/SlotLogic.h"

namespace {

using app::kSlotEnd;

// Strips of two, three and four stops, each closed by kSlotEnd. With different lengths, a digit
// taken in the wrong base or order shows up as a wrong or repeated stop. reels stores the
// addresses of a, b and c, so a copy of this struct would still point into the original.
struct ThreeReels {
    app::SlotStop a[3] = {{1, 1}, {2, 1}, {kSlotEnd, 0}};
    app::SlotStop b[4] = {{1, 1}, {2, 1}, {3, 1}, {kSlotEnd, 0}};
    app::SlotStop c[5] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {kSlotEnd, 0}};
    const app::SlotStop* reels[4] = {a, b, c, nullptr};
    uint32_t totals[3] = {2, 3, 4};
    app::SlotCell cells[4] = {{0, 0}, {1, 0}, {2, 0}, {-1, 0}};
    const uint32_t* lines[1] = {nullptr};
    app::SlotPayRow pays[1] = {{nullptr, 0, 0, 0}};
    uint32_t noCells[1] = {kSlotEnd};
    app::SlotScatterGroup noGroups[1] = {{nullptr, nullptr}};
    app::SlotMultiplier noMultipliers[1] = {{0, nullptr}};
    app::SlotLogic engine;

    explicit ThreeReels(bool equal)
    {
        // Reels 0 and 2 borrow b, which gives three stops on each reel and 3 * 3 * 3 = 27
        // combinations.
        if (equal)
            reels[0] = reels[2] = b;
        app::SlotDataRecord rec;
        rec.reels = reels;
        rec.weightTotals = totals;
        rec.cells = cells;
        rec.lines = lines;
        rec.payTable = pays;
        rec.scatterCells = noCells;
        rec.scatterGroups = noGroups;
        rec.multipliers = noMultipliers;
        engine.setSlotData(rec);
    }
};

TEST(SimulationLogic, EqualStripsEnumerateWithReelZeroMostSignificant)
{
    ThreeReels m(true);
    app::SimulationLogic sim(0);
    sim.attachSlotLogic(m.engine);
    EXPECT_EQ(sim.combinationCount(), 27u);
    // Index 19 is 201 in base 3. The three digits differ, so a reversed or swapped reel order
    // cannot pass.
    sim.forceStopsFromIndex(2 * 9 + 0 * 3 + 1);
    EXPECT_TRUE(m.engine.isStopForced());
    EXPECT_EQ(m.engine.forcedStop(0), 2);
    EXPECT_EQ(m.engine.forcedStop(1), 0);
    EXPECT_EQ(m.engine.forcedStop(2), 1);
    EXPECT_EQ(sim.digit(0), 2);
}

TEST(SimulationLogic, UnequalStripsVisitEveryCombinationOnce)
{
    ThreeReels m(false);
    app::SimulationLogic sim(0);
    sim.attachSlotLogic(m.engine);
    ASSERT_EQ(sim.combinationCount(), 24u);
    // The set drops repeats, so it reaches 24 entries only if no two indexes give the same stops.
    std::set<std::tuple<int, int, int>> seen;
    for (int64_t i = 0; i < 24; ++i) {
        sim.forceStopsFromIndex(i);
        m.engine.spin(sim.random());
        seen.insert({m.engine.getStop(0), m.engine.getStop(1), m.engine.getStop(2)});
        EXPECT_LT(m.engine.getStop(0), 2);
        EXPECT_LT(m.engine.getStop(1), 3);
        EXPECT_LT(m.engine.getStop(2), 4);
    }
    EXPECT_EQ(seen.size(), 24u);
}

TEST(SimulationLogic, StepAdvancesCounterThenForces)
{
    ThreeReels m(true);
    app::SimulationLogic sim(0);
    EXPECT_EQ(sim.stepCount(), 0);
    for (uint64_t c : sim.counters)
        EXPECT_EQ(c, 0u);
    sim.attachSlotLogic(m.engine);
    // The counter rises before the stops are forced, so the first step already shows index 1,
    // digits 0, 0, 1.
    sim.step();
    EXPECT_EQ(sim.stepCount(), 1);
    EXPECT_EQ(m.engine.forcedStop(2), 1);
    sim.step();
    sim.step();
    // Index 3 is 0 * 9 + 1 * 3 + 0: the last reel has rolled over and carried into the middle one.
    EXPECT_EQ(m.engine.forcedStop(1), 1);
    EXPECT_EQ(m.engine.forcedStop(2), 0);
}

}  // namespace
