// Reel engine throughput: spins of a 20-line and a 243-ways machine, and exhaustive enumeration.
#include <benchmark/benchmark.h>

#include "Payout.h"
#include "SampleRecords.h"
#include "framework/Random.h"
#include "framework/SimulationLogic.h"
#include "framework/SlotLogic.h"

namespace {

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
        benchmark::DoNotOptimize(engine.evaluateWays(4, 1) + engine.firstScatterWin(1));
    }
    state.counters["spins/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["lines/s"] = benchmark::Counter(double(state.iterations()) * 243, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpinWays243);

// Every stop combination weighed, through the engine's own simulation.
void exhaustive(benchmark::State& state, slottools::SlotDataStore store, const slottools::PayoutMode& mode)
{
    app::SlotLogic engine;
    engine.setSlotData(store.record());
    app::SimulationLogic simulation(1);
    simulation.attachSlotLogic(engine);
    for (auto _ : state)
        benchmark::DoNotOptimize(slottools::exactPayout(engine, simulation, mode).ratio);
    state.counters["combinations"] = double(simulation.combinationCount());
    state.counters["combinations/s"] =
        benchmark::Counter(double(state.iterations()) * double(simulation.combinationCount()), benchmark::Counter::kIsRate);
}

void BM_ExhaustiveLines20(benchmark::State& state)
{
    slottools::PayoutMode mode;
    mode.cost = 20;
    exhaustive(state, slottools::sampleLines(static_cast<int>(state.range(0))), mode);
}
BENCHMARK(BM_ExhaustiveLines20)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_ExhaustiveWays243(benchmark::State& state)
{
    slottools::PayoutMode mode;
    mode.ways = true;
    exhaustive(state, slottools::sampleWays(static_cast<int>(state.range(0))), mode);
}
BENCHMARK(BM_ExhaustiveWays243)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace
