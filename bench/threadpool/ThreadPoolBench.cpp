// Job throughput of the worker pool against running the same jobs directly.
#include "flint/ThreadPool.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// A small decoding-like job: a few hundred rounds of integer mixing.
struct MixJob {
    flint::ThreadPool::Job job;
    std::uint32_t rounds = 0;
    std::uint32_t result = 0;
};

void mix(void* argument, flint::WorkerThread*)
{
    auto* self = static_cast<MixJob*>(argument);
    std::uint32_t h = 2166136261u;
    for (std::uint32_t i = 0; i < self->rounds; ++i)
        h = (h ^ i) * 16777619u;
    self->result = h;
}

std::vector<MixJob> makeJobs(std::size_t count, std::uint32_t rounds)
{
    std::vector<MixJob> jobs(count);
    for (MixJob& j : jobs) {
        j.job.function = mix;
        j.job.argument = &j;
        j.rounds = rounds;
    }
    return jobs;
}

constexpr std::size_t kJobsPerBatch = 256;

void BM_Direct(benchmark::State& state)
{
    std::vector<MixJob> jobs = makeJobs(kJobsPerBatch, static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state) {
        for (MixJob& j : jobs)
            j.job.function(j.job.argument, nullptr);
        benchmark::DoNotOptimize(jobs.back().result);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kJobsPerBatch));
}

void BM_Pool(benchmark::State& state)
{
    flint::ThreadPool pool;
    if (!pool.create(static_cast<int>(state.range(1)))) {
        state.SkipWithError("pool not created");
        return;
    }
    std::vector<MixJob> jobs = makeJobs(kJobsPerBatch, static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state) {
        for (MixJob& j : jobs)
            pool.enqueue(&j.job);
        pool.waitIdle();
        benchmark::DoNotOptimize(jobs.back().result);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kJobsPerBatch));
    pool.destroy();
}

} // namespace

// Arguments: rounds per job; for the pool also the worker count (three in the game).
BENCHMARK(BM_Direct)->Arg(16)->Arg(4096)->Arg(65536);
BENCHMARK(BM_Pool)->Args({16, 3})->Args({4096, 3})->Args({65536, 3})->Args({65536, 1})->UseRealTime();
