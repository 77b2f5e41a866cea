// Generator throughput: the game's 17-word generator beside std::mt19937.
#include <benchmark/benchmark.h>

#include <random>

#include "framework/Rand.h"
#include "framework/Random.h"

namespace {

// Times raw and bounded draws of app::Rand, with std::mt19937 and app::Random for comparison. The
// generators are seeded with 5489 before the timed loop, so construction is not measured and the
// draws continue one sequence. DoNotOptimize keeps a drawn value alive so the loop is not removed,
// and one item per iteration makes items per second mean draws per second.
void BM_RandNext(benchmark::State& state)
{
    app::Rand rand(5489);
    for (auto _ : state)
        benchmark::DoNotOptimize(rand.next());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandNext);

void BM_Mt19937(benchmark::State& state)
{
    std::mt19937 rand(5489);
    for (auto _ : state)
        benchmark::DoNotOptimize(rand());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Mt19937);

// Bounds: a power of two (one draw), a small bound and one that rejects
// nearly half of all draws.
void BM_RandNextBelow(benchmark::State& state)
{
    app::Rand rand(5489);
    // Arguments are stored as int64_t, so 0x80000001 stays positive (2147483649) and fits uint32_t
    // unchanged.
    const auto bound = static_cast<uint32_t>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(rand.nextBelow(bound));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandNextBelow)->Arg(64)->Arg(262)->Arg(0x80000001);

void BM_Mt19937UniformBelow(benchmark::State& state)
{
    std::mt19937 rand(5489);
    // Both ends are inclusive, so 0 to 261 matches nextBelow(262).
    std::uniform_int_distribution<uint32_t> below(0, 261);
    for (auto _ : state)
        benchmark::DoNotOptimize(below(rand));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Mt19937UniformBelow);

void BM_RandomWrapperNextBelow(benchmark::State& state)
{
    app::Random random(5489);
    for (auto _ : state)
        benchmark::DoNotOptimize(random.nextBelow(262));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomWrapperNextBelow);

}  // namespace
