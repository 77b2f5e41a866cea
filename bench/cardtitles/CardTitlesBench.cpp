// Deca poker's evaluator over all 2,598,960 hands beside a plain lookup-table evaluator, and Regent's
// games per second and cpuTurn latency (the instant-game loop plays a whole streak inside one frame).
#include <benchmark/benchmark.h>

#include <array>
#include <type_traits>
#include <bit>
#include <cstdint>

#include "decapoker/PokerBP.h"
#include "decapoker/PokerDW.h"
#include "framework/Random.h"
#include "regent/GameLogicRGN.h"
#include "regent/RegentAutoPlay.h"
#include "regent/RegentCpu.h"
#include "regent/RegentTable.h"

namespace {

template <class Visit>
void everyHand(Visit visit)
{
    uint32_t h[5];
    for (h[0] = 0; h[0] < 52; ++h[0])
        for (h[1] = h[0] + 1; h[1] < 52; ++h[1])
            for (h[2] = h[1] + 1; h[2] < 52; ++h[2])
                for (h[3] = h[2] + 1; h[3] < 52; ++h[3])
                    for (h[4] = h[3] + 1; h[4] < 52; ++h[4])
                        visit(h);
}

template <class Hand>
void BM_DecaPokerAllHands(benchmark::State& state)
{
    Hand hand;
    for (auto _ : state) {
        uint64_t sum = 0;
        everyHand([&](const uint32_t* h) {
            hand.reset();
            if constexpr (std::is_same_v<Hand, app::PokerDW>)
                hand.resetWild();
            hand.dealFixed(h);
            hand.evaluateHand();
            sum += hand.result();
        });
        benchmark::DoNotOptimize(sum);
    }
    state.counters["hands/s"] = benchmark::Counter(2598960.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK_TEMPLATE(BM_DecaPokerAllHands, app::PokerBP)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_DecaPokerAllHands, app::PokerDW)->Unit(benchmark::kMillisecond);

// A plain five-card evaluator for comparison: rank bit masks with a straight table, and the rank
// count pattern for pairs; categories 0 nothing .. 8 straight flush.
struct LookupEvaluator {
    std::array<uint8_t, 8192> straight{};
    LookupEvaluator()
    {
        for (int low = 0; low <= 8; ++low)
            straight[0x1Fu << low] = 1;
        straight[0x100F] = 1; // A 2 3 4 5 (ace as bit 12 with 2..5 at bits 0..3)
    }
    int evaluate(const uint32_t* cards) const
    {
        uint32_t bits = 0, suitAnd = 0xF, counts[13] = {};
        for (int i = 0; i < 5; ++i) {
            const uint32_t rank = (cards[i] % 13 + 12) % 13; // 2 lowest, ace highest
            bits |= 1u << rank;
            suitAnd &= 1u << (cards[i] / 13);
            ++counts[rank];
        }
        const bool flush = suitAnd != 0;
        if (std::popcount(bits) == 5) {
            const bool run = straight[bits] != 0;
            return run && flush ? 8 : flush ? 5 : run ? 4 : 0;
        }
        int pairs = 0, trips = 0, quads = 0;
        for (uint32_t c : counts) {
            pairs += c == 2;
            trips += c == 3;
            quads += c == 4;
        }
        return quads ? 7 : trips && pairs ? 6 : trips ? 3 : pairs == 2 ? 2 : pairs;
    }
};

void BM_LookupEvaluatorAllHands(benchmark::State& state)
{
    const LookupEvaluator eval;
    for (auto _ : state) {
        uint64_t sum = 0;
        everyHand([&](const uint32_t* h) { sum += uint64_t(eval.evaluate(h)); });
        benchmark::DoNotOptimize(sum);
    }
    state.counters["hands/s"] = benchmark::Counter(2598960.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LookupEvaluatorAllHands)->Unit(benchmark::kMillisecond);

void BM_RegentGame(benchmark::State& state)
{
    app::GameLogicRGN core(1, 3);
    for (auto _ : state) {
        core.dealRegentRound();
        core.beginScenario();
        benchmark::DoNotOptimize(app::playRegentGame(core, true).winner);
    }
    state.counters["games/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RegentGame);

// One computer turn on a freshly dealt table (the analysis, strategy and play), the table copied
// back each time so every turn sees the same position.
void BM_RegentCpuTurn(benchmark::State& state)
{
    app::GameLogicRGN core(7, 3);
    core.dealRegentRound();
    if (core.table().playState().currentSeat == 0)
        core.table().setCurrentPlayer(1);
    const app::RegentTable start = core.table();
    app::RegentCpu cpu;
    for (auto _ : state) {
        app::RegentTable t = start;
        uint8_t selection[10];
        benchmark::DoNotOptimize(cpu.cpuTurn(t, core.random(), 10, selection));
    }
}
BENCHMARK(BM_RegentCpuTurn);

} // namespace
