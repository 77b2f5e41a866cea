// Throughput of pfiCrcCalc (the backup records' check word) beside zlib's crc32.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include <zlib.h>

#include "platform/PfCommon.h"

namespace {

constexpr std::size_t kBytes = std::size_t(64) << 20;

const std::vector<std::uint8_t>& data()
{
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> v(kBytes);
        std::mt19937 rng(1);
        for (auto& b : v)
            b = std::uint8_t(rng());
        return v;
    }();
    return bytes;
}

// Backup records are summed a region at a time (at most 2 GB, so an int length).
void pfiCrc(benchmark::State& state)
{
    std::uint32_t table[256];
    pfiCrcMakeTable(table);
    const auto& bytes = data();
    for (auto _ : state)
        benchmark::DoNotOptimize(pfiCrcCalc(table, int(bytes.size()), bytes.data(), 0));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

void zlibCrc32(benchmark::State& state)
{
    const auto& bytes = data();
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0, bytes.data(), uInt(bytes.size())));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

} // namespace

BENCHMARK(pfiCrc)->Unit(benchmark::kMillisecond);
BENCHMARK(zlibCrc32)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
