// Coin-exchange bonus reel: its ten weight tables, exact payouts by enumeration, and reference spins.
#include "framework/SlotData100Bonus.h"

#include <gtest/gtest.h>

#include <numeric>

#include "GoldenVectors.h"
#include "framework/Random.h"
#include "framework/SimulationLogic.h"
#include "framework/SlotLogic.h"

namespace {

TEST(SlotData100Bonus, WeightTotalsAreTheStatedSums)
{
    const uint32_t stated[] = {160, 170, 180, 180, 192, 200, 220, 230, 240, 262};
    // The symbol order is the same for the ten settings; what tells them apart here is the
    // weights.
    const uint32_t symbols[] = {1, 2, 1, 3, 1, 2, 1, 2, 1, 3, 1, 2, 1, 3, 1, 2};
    app::SlotData100Bonus data;
    for (uint32_t index = 0; index < 10; ++index) {
        app::SlotDataRecord rec;
        data.getRecord(rec, index);
        ASSERT_EQ(rec.weightTotals[0], stated[index]);
        uint32_t sum = 0;
        int stops = 0;
        // The strip carries no length, so the walk relies on the kSlotEnd entry to stop.
        for (const app::SlotStop* s = rec.reels[0]; s->symbol != app::kSlotEnd; ++s, ++stops) {
            sum += s->weight;
            EXPECT_EQ(s->symbol, symbols[stops]);
        }
        EXPECT_EQ(stops, 16);
        EXPECT_EQ(sum, stated[index]) << "setting " << index;
        EXPECT_EQ(rec.reels[1], nullptr);
        EXPECT_EQ(rec.bonusTable, nullptr);
    }
    // An index past the last setting falls back to setting 5. The pointers are compared, so the
    // fallback must hand out the same tables, not equal copies.
    app::SlotDataRecord five, outside;
    data.getRecord(five, 5);
    data.getRecord(outside, 10);
    EXPECT_EQ(outside.reels, five.reels);
    data.getRecord(outside, 0xFFFFFFFFu);
    EXPECT_EQ(outside.weightTotals, five.weightTotals);
}

// Exact expected pay per round by enumerating the stops through the simulation.
TEST(SlotData100Bonus, ExactPayoutsMatchReferenceModel)
{
    // Each line gives the setting, its weight total, then the expected pay as numerator and
    // denominator.
    const auto lines = golden::load("bonus", 4);
    ASSERT_EQ(lines.size(), 10u);
    app::SlotData100Bonus data;
    for (const auto& line : lines) {
        const auto index = static_cast<uint32_t>(line.numbers[0]);
        app::SlotDataRecord rec;
        app::SlotLogic engine;
        engine.setSlotData(data.getRecord(rec, index));
        EXPECT_EQ(engine.weightTotal(0), line.numbers[1]);
        app::SimulationLogic sim(1);
        sim.attachSlotLogic(engine);
        // With a single reel of 16 stops, the index is the stop itself.
        ASSERT_EQ(sim.combinationCount(), 16u);
        uint64_t weighted = 0;
        for (uint64_t i = 0; i < sim.combinationCount(); ++i) {
            sim.forceStopsFromIndex(static_cast<int64_t>(i));
            engine.spin(sim.random());
            engine.updateWindow();
            engine.evaluateLines();
            engine.evaluateScatters();
            // Forcing visits each stop once, while a real draw favours heavy stops, so each pay is
            // multiplied by its stop's weight. The sum over the weight total is the mean pay.
            weighted += uint64_t{engine.strip(0)[engine.getStop(0)].weight} * engine.lineWin(0, 1);
        }
        const uint64_t total = engine.weightTotal(0);
        // The reference fractions are in lowest terms, so both sides are reduced before comparing,
        // which keeps the check exact and free of rounding. A weighted sum of 160 over a total of
        // 160 becomes 1 / 1.
        const uint64_t g = std::gcd(weighted, total);
        EXPECT_EQ(weighted / g, line.numbers[2]) << "setting " << index;
        EXPECT_EQ(total / g, line.numbers[3]) << "setting " << index;
    }
}

// The strip also lists symbols 2 and 3, so 500 draws showing only symbol 1 check that this
// setting's weights keep the others out.
TEST(SlotData100Bonus, SettingZeroAlwaysPaysOne)
{
    app::SlotData100Bonus data;
    app::SlotDataRecord rec;
    app::SlotLogic engine;
    engine.setSlotData(data.getRecord(rec, 0));
    app::Random random(31337);
    for (int i = 0; i < 500; ++i) {
        engine.spin(random);
        engine.updateWindow();
        engine.evaluateLines();
        ASSERT_EQ(engine.cellSymbol(0), 1u);
        ASSERT_EQ(engine.lineWin(0, 1), 1u);
    }
}

TEST(SlotData100Bonus, SpinsMatchReferenceStops)
{
    const auto lines = golden::load("bonusspins", 1000);
    ASSERT_EQ(lines.size(), 1u);
    // The first number is the seed and the second the setting; the rest are the expected stops in
    // order.
    const auto& want = lines[0].numbers;
    app::SlotData100Bonus data;
    app::SlotDataRecord rec;
    app::SlotLogic engine;
    engine.setSlotData(data.getRecord(rec, static_cast<uint32_t>(want[1])));
    // One generator runs through all the rounds, so a single extra or missing draw in spin would
    // shift the stops that follow.
    app::Random random(static_cast<uint32_t>(want[0]));
    // Indexed by symbol. Entry 0 only fills the gap, as the symbols run from 1 to 3.
    const uint32_t pays[] = {0, 1, 2, 3};
    for (size_t i = 2; i < want.size(); ++i) {
        engine.spin(random);
        engine.updateWindow();
        engine.evaluateLines();
        ASSERT_EQ(engine.getStop(0), static_cast<int32_t>(want[i])) << "round " << i - 2;
        EXPECT_EQ(engine.lineWin(0, 1), pays[engine.cellSymbol(0)]);
        // Cell 1 shows the stop after the drawn one, and the strip is a ring: after stop 15 comes
        // stop 0.
        EXPECT_EQ(engine.cellSymbol(1), engine.strip(0)[(want[i] + 1) % 16].symbol);
    }
}

}  // namespace
