// The engine's line scoring against a plain scorer written from the pay rules, on the sample machines.
#include <gtest/gtest.h>

#include <algorithm>

#include "SampleRecords.h"
#include "framework/Random.h"
#include "framework/SlotLogic.h"

namespace {

using slottools::SlotDataStore;

// Replays seeded spins on the sample machines and scores each line twice, once by the engine and
// once by a plain loop over the pay rows. compareOn spins, updates the window and evaluates the
// lines in that order, then rebuilds what a line shows from the reel stops and cell offsets and
// hands it to scoreLine. Pay and winning row must both agree, so a tie settled differently shows
// up even when the pay is equal.
bool inList(const std::vector<uint32_t>& list, uint32_t s)
{
    return std::find(list.begin(), list.end(), s) != list.end();
}

// Best pay and row of one line, straight from the rules: rows in table
// order, a later row only wins with a strictly greater value.
std::pair<uint32_t, int32_t> scoreLine(const SlotDataStore& s, const std::vector<uint32_t>& shown)
{
    uint32_t best = 0;
    // Stays -1 when no row is worth more than 0, and lineWinRow must report the same for a losing
    // line.
    int32_t bestRow = -1;
    for (size_t r = 0; r < s.payRows.size(); ++r) {
        const auto& row = s.payRows[r];
        const auto& list = s.symbolLists[row.list];
        bool match = false;
        size_t n = row.count;
        if (row.kind == app::kPayAnywhere) {
            // The count must match exactly: four listed symbols do not satisfy an anywhere row
            // that asks for three.
            match = static_cast<uint32_t>(std::count_if(shown.begin(), shown.end(), [&](uint32_t x) {
                        return inList(list, x);
                    })) == row.count;
            n = shown.size();
        } else if (row.kind == app::kPayFromLeft && row.count <= shown.size()) {
            match = std::all_of(shown.begin(), shown.begin() + row.count, [&](uint32_t x) { return inList(list, x); });
        }
        if (!match)
            continue;
        uint32_t value = row.pay;
        // Multiplier symbols count only in the first n cells, so one to the right of a
        // from-the-left win leaves its value alone.
        for (const auto& m : s.multipliers)
            value *= m.factors[std::count(shown.begin(), shown.begin() + n, m.symbol)];
        if (value > best) {
            best = value;
            bestRow = static_cast<int32_t>(r);
        }
    }
    return {best, bestRow};
}

void compareOn(SlotDataStore store, int spins)
{
    app::SlotLogic engine;
    engine.setSlotData(store.record());
    app::Random random(99);
    for (int i = 0; i < spins; ++i) {
        engine.spin(random);
        engine.updateWindow();
        engine.evaluateLines();
        for (size_t l = 0; l < store.lines.size(); ++l) {
            std::vector<uint32_t> shown;
            for (uint32_t c : store.lines[l]) {
                const app::SlotCell& cell = store.cells[c];
                const auto& strip = store.reels[cell.reel];
                const int32_t len = static_cast<int32_t>(strip.size());
                // The second modulo brings a negative position back onto the strip: stop 0 with
                // offset -1 on 16 stops gives -1, then 15.
                shown.push_back(strip[((engine.getStop(cell.reel) + cell.rowOffset) % len + len) % len].symbol);
            }
            const auto [pay, row] = scoreLine(store, shown);
            ASSERT_EQ(engine.lineWin(static_cast<int32_t>(l), 1), pay) << "spin " << i << " line " << l;
            ASSERT_EQ(engine.lineWinRow(static_cast<int32_t>(l)), row) << "spin " << i << " line " << l;
        }
    }
}

TEST(NaiveScoring, SmallMachineWithMultipliersAndAnywhereRows)
{
    compareOn(slottools::sampleSmall(), 3000);
}

TEST(NaiveScoring, TwentyLineMachine)
{
    compareOn(slottools::sampleLines(32), 1500);
}

TEST(NaiveScoring, AllWaysMachine)
{
    compareOn(slottools::sampleWays(32), 150);
}

}  // namespace
