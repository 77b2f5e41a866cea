// The payout tool: file round trip and rejection, exact payout by enumeration against sampled spins.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "Payout.h"
#include "SampleRecords.h"
#include "SlotDataFile.h"
#include "framework/Random.h"
#include "framework/SimulationLogic.h"
#include "framework/SlotData100Bonus.h"
#include "framework/SlotLogic.h"

namespace {

TEST(SlotDataFile, BonusReelBytesAreLittleEndianWords)
{
    app::SlotDataRecord record;
    app::SlotData100Bonus().getRecord(record, 1);
    const auto bytes = slottools::encodeSlotData(slottools::SlotDataStore::fromRecord(record));
    // Header, one reel of 16 stops, its first pair {1, 19} and second {2, 2}.
    const std::vector<uint8_t> head = {'S', 'L', 'O', 'T', 1, 0, 0, 0, 1, 0, 0, 0, 16, 0, 0, 0,
                                       1,   0,   0,   0,   19, 0, 0, 0, 2, 0, 0, 0, 2,  0, 0, 0};
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + head.size()), head);
    // After 16 pairs: the weight total 170.
    const size_t at = 16 + 16 * 8;
    EXPECT_EQ(bytes[at], 170);
    EXPECT_EQ(bytes[at + 1], 0);
    // No bonus table: the marker word, then the bonus value 0, end of file.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 8, bytes.end()),
              (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
}

TEST(SlotDataFile, RoundTripKeepsEveryTableAndEngineResults)
{
    slottools::SlotDataStore original = slottools::sampleSmall();
    slottools::SlotDataStore copy;
    ASSERT_EQ(slottools::decodeSlotData(slottools::encodeSlotData(original), copy), "");
    EXPECT_EQ(slottools::encodeSlotData(copy), slottools::encodeSlotData(original));
    app::SlotLogic a, b;
    a.setSlotData(original.record());
    b.setSlotData(copy.record());
    app::Random ra(5), rb(5);
    for (int i = 0; i < 200; ++i) {
        a.spin(ra);
        b.spin(rb);
        ASSERT_EQ(slottools::roundWin(a, {}), slottools::roundWin(b, {}));
    }
}

TEST(SlotDataFile, RejectsDamagedFiles)
{
    const auto good = slottools::encodeSlotData(slottools::sampleSmall());
    slottools::SlotDataStore out;
    // Every truncation fails cleanly.
    for (size_t n = 0; n < good.size(); n += 3)
        EXPECT_NE(slottools::decodeSlotData({good.begin(), good.begin() + n}, out), "") << n;
    auto trailing = good;
    trailing.push_back(0);
    EXPECT_EQ(slottools::decodeSlotData(trailing, out), "slot data file has trailing bytes");
    auto huge = good;
    huge[8] = 0xFF;  // a reel count far beyond the file
    huge[11] = 0x7F;
    EXPECT_EQ(slottools::decodeSlotData(huge, out), "slot data file is truncated");

    slottools::SlotDataStore bad = slottools::sampleSmall();
    bad.weightTotals[1] += 1;  // would let the draw run past the strip
    EXPECT_NE(slottools::decodeSlotData(slottools::encodeSlotData(bad), out).find("weight total"), std::string::npos);
    bad = slottools::sampleSmall();
    bad.lines[0].push_back(99);
    EXPECT_NE(slottools::decodeSlotData(slottools::encodeSlotData(bad), out).find("outside the window"),
              std::string::npos);
    bad = slottools::sampleSmall();
    bad.cells[0].rowOffset = 0x7FFFFFF0;
    EXPECT_NE(slottools::decodeSlotData(slottools::encodeSlotData(bad), out).find("one strip"), std::string::npos);
    bad = slottools::sampleSmall();
    bad.scatterGroups[0].pays.pop_back();
    EXPECT_NE(slottools::decodeSlotData(slottools::encodeSlotData(bad), out).find("every count"), std::string::npos);
}

// Exact ratio and deviation by enumeration; a seeded random estimate must
// land within five standard errors of it.
void expectAgreement(slottools::SlotDataStore store, const slottools::PayoutMode& mode, uint64_t spins)
{
    app::SlotLogic engine;
    engine.setSlotData(store.record());
    app::SimulationLogic simulation(1);
    simulation.attachSlotLogic(engine);
    const slottools::PayoutStats exact = slottools::exactPayout(engine, simulation, mode);
    EXPECT_FALSE(engine.isStopForced());
    ASSERT_GT(exact.deviation, 0);
    app::Random random(20250101);
    const slottools::PayoutStats estimate = slottools::estimatePayout(engine, random, mode, spins);
    const double bound = 5 * exact.deviation / std::sqrt(static_cast<double>(spins));
    EXPECT_NEAR(estimate.ratio, exact.ratio, bound);
    EXPECT_NEAR(estimate.hitRate, exact.hitRate, 0.01);
}

TEST(Payout, SmallRecordExactAgreesWithSpins)
{
    slottools::SlotDataStore store = slottools::sampleSmall();
    slottools::PayoutMode mode;
    mode.cost = static_cast<uint32_t>(store.lines.size());
    expectAgreement(store, mode, 400000);
}

TEST(Payout, SmallWaysRecordExactAgreesWithSpins)
{
    slottools::PayoutMode mode;
    mode.ways = true;
    mode.lastReel = 4;
    expectAgreement(slottools::sampleWays(6), mode, 20000);
}

TEST(Payout, BonusReelRatiosAreExactFractions)
{
    // Setting i pays back 1 + i/20 of a medal per round on average, except
    // for settings 3 and 4 (6/5 and 5/4), as the weight tables give it.
    const double want[] = {1.0, 1.1, 1.15, 1.2, 1.25, 1.3, 1.35, 1.4, 1.45, 1.5};
    for (uint32_t i = 0; i < 10; ++i) {
        app::SlotDataRecord record;
        app::SlotLogic engine;
        engine.setSlotData(app::SlotData100Bonus().getRecord(record, i));
        app::SimulationLogic simulation(1);
        simulation.attachSlotLogic(engine);
        EXPECT_NEAR(slottools::exactPayout(engine, simulation, {}).ratio, want[i], 1e-12) << i;
    }
}

}  // namespace
