// Reel engine throughput: spins of a 20-line and a 243-ways machine, 20 lines beside a structure-aware
// evaluator, and exhaustive enumeration.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Payout.h"
#include "SampleRecords.h"
#include "framework/Random.h"
#include "framework/SimulationLogic.h"
#include "framework/SlotLogic.h"

namespace {

// Times the slot engine in three ways: whole random spins, line scoring of windows drawn
// beforehand, and full enumeration through SimulationLogic. The spin benchmarks draw stops,
// refresh the window and only then score it. The line benchmarks replay the same stored stops
// through LineWindows, so the engine and directLines score identical windows and random draws stay
// out of the timing. The engines are set up from a SlotDataStore record before timing starts.
void BM_SpinLines20(benchmark::State& state)
{
    slottools::SlotDataStore store = slottools::sampleLines(32);
    app::SlotLogic engine;
    engine.setSlotData(store.record());
    app::Random random(1);
    for (auto _ : state) {
        engine.spin(random);
        engine.updateWindow();
        engine.evaluateLines();
        engine.evaluateScatters();
        benchmark::DoNotOptimize(engine.totalLineWin(1));
    }
    state.counters["spins/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // kIsRate divides by elapsed time, so 1000 spins in a second report as 20000 lines/s.
    state.counters["lines/s"] = benchmark::Counter(double(state.iterations()) * 20, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpinLines20);

void BM_SpinWays243(benchmark::State& state)
{
    slottools::SlotDataStore store = slottools::sampleWays(32);
    app::SlotLogic engine;
    engine.setSlotData(store.record());
    app::Random random(1);
    for (auto _ : state) {
        engine.spin(random);
        engine.updateWindow();
        engine.evaluateLines();
        engine.evaluateScatters();
        // Adding the two results lets one DoNotOptimize keep both the ways and the scatter
        // evaluation alive.
        benchmark::DoNotOptimize(engine.evaluateWays(4, 1) + engine.firstScatterWin(1));
    }
    state.counters["spins/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Three rows on five reels give 3^5 = 243 ways per spin.
    state.counters["lines/s"] = benchmark::Counter(double(state.iterations()) * 243, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpinWays243);

// 4096 drawn windows of the 20-line machine; both line benchmarks place each in turn (stops and
// window, the same cost for both) and then score it.
struct LineWindows {
    // Members are destroyed in reverse order, so the store outlives the engine that received its
    // record.
    slottools::SlotDataStore store = slottools::sampleLines(32);
    app::SlotLogic engine;
    std::vector<std::array<int32_t, 5>> stops;
    LineWindows()
    {
        engine.setSlotData(store.record());
        // The fixed seed gives both line benchmarks the same windows in the same order.
        app::Random random(5);
        for (int i = 0; i < 4096; ++i) {
            // Only the stops are kept here; place() rebuilds the window from them later.
            engine.spin(random);
            stops.push_back({engine.getStop(0), engine.getStop(1), engine.getStop(2), engine.getStop(3),
                             engine.getStop(4)});
        }
    }
    void place(std::size_t i)
    {
        // The mask wraps the index, so 4096 replays entry 0 and callers may count up without
        // limit. It relies on exactly 4096 entries, a power of two; change both together.
        for (int r = 0; r < 5; ++r)
            engine.setStop(r, stops[i & 4095][r]);
        // Refreshed once, after all five stops are in place, so scoring does not see a mix of two
        // spins.
        engine.updateWindow();
    }
};

// Knows the machine: symbols 1 to 8 pay 3, 4 or 5 from the left, 9 stands for any of them. Per
// line the first symbol (or, for a wild, each symbol) is followed along the line's cells.
uint32_t directLines(const app::SlotLogic& s)
{
    // Indexed by symbol, then by run length. Row 0 and the columns below 3 are zero, so short runs
    // add nothing without a separate test.
    static constexpr uint32_t kPay[9][6] = {{},
                                            {0, 0, 0, 5, 20, 100},
                                            {0, 0, 0, 5, 25, 120},
                                            {0, 0, 0, 8, 30, 150},
                                            {0, 0, 0, 10, 40, 200},
                                            {0, 0, 0, 15, 60, 300},
                                            {0, 0, 0, 20, 80, 500},
                                            {0, 0, 0, 25, 100, 750},
                                            {0, 0, 0, 50, 200, 1000}};
    uint32_t total = 0;
    for (int32_t l = 0; l < s.lineCount(); ++l) {
        const uint32_t* cells = s.line(l);
        const uint32_t first = s.cellSymbol(int32_t(cells[0]));
        uint32_t best = 0;
        // A leading wild could belong to any paying symbol, so all eight are tried. Cells 9 9 3 3
        // 1 give symbol 3 a run of 4, which pays 30, while symbol 1 stops at 2 and pays nothing.
        const uint32_t from = first == 9 ? 1 : first, to = first == 9 ? 8 : first;
        // The limit of 8 also keeps a first symbol above 9 from indexing past the table; such a
        // line scores 0.
        for (uint32_t sym = from; sym <= to && sym <= 8; ++sym) {
            // The first cell already matches, being either sym itself or a wild, so counting
            // starts at 1. The run ends at 5 at most, the last column of kPay.
            int n = 1;
            while (n < 5) {
                const uint32_t v = s.cellSymbol(int32_t(cells[n]));
                if (v != sym && v != 9)
                    break;
                ++n;
            }
            // A line pays its best reading only: five wilds reach a run of 5 for every symbol and
            // score 1000, not the sum.
            best = std::max(best, kPay[sym][n]);
        }
        total += best;
    }
    return total;
}

void BM_Lines20Engine(benchmark::State& state)
{
    LineWindows w;
    std::size_t i = 0;
    for (auto _ : state) {
        w.place(i++);
        benchmark::DoNotOptimize(w.engine.evaluateLines());
    }
    state.counters["windows/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Lines20Engine);

void BM_Lines20Direct(benchmark::State& state)
{
    LineWindows w;
    // The peer must score as the engine does, or the comparison means nothing.
    for (std::size_t k = 0; k < w.stops.size(); ++k) {
        w.place(k);
        // Runs over all stored windows before the timed loop, so the check costs nothing in the
        // reported rate.
        if (directLines(w.engine) != w.engine.evaluateLines()) {
            std::fprintf(stderr, "the direct evaluator disagrees with the engine at window %zu\n", k);
            std::abort();
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        w.place(i++);
        benchmark::DoNotOptimize(directLines(w.engine));
    }
    state.counters["windows/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Lines20Direct);

// Every stop combination weighed, through the engine's own simulation.
void exhaustive(benchmark::State& state, slottools::SlotDataStore store, const slottools::PayoutMode& mode)
{
    app::SlotLogic engine;
    // The store is taken by value, so the record's owner lives until this function returns.
    engine.setSlotData(store.record());
    app::SimulationLogic simulation(1);
    // The engine already has its slot data when the simulation is attached to it.
    simulation.attachSlotLogic(engine);
    for (auto _ : state)
        benchmark::DoNotOptimize(slottools::exactPayout(engine, simulation, mode).ratio);
    state.counters["combinations"] = double(simulation.combinationCount());
    // Counts one full enumeration per iteration: 10 iterations over 1000 combinations make 10000.
    state.counters["combinations/s"] =
        benchmark::Counter(double(state.iterations()) * double(simulation.combinationCount()), benchmark::Counter::kIsRate);
}

void BM_ExhaustiveLines20(benchmark::State& state)
{
    slottools::PayoutMode mode;
    mode.cost = 20;
    exhaustive(state, slottools::sampleLines(static_cast<int>(state.range(0))), mode);
}
// One iteration is a whole enumeration, hence milliseconds as the unit.
BENCHMARK(BM_ExhaustiveLines20)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_ExhaustiveWays243(benchmark::State& state)
{
    slottools::PayoutMode mode;
    mode.ways = true;
    exhaustive(state, slottools::sampleWays(static_cast<int>(state.range(0))), mode);
}
BENCHMARK(BM_ExhaustiveWays243)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace
