// Frame pacing measured: periods over 600 frames (median, 99th percentile, overshoot past the period) and the
// waiting thread's CPU per frame, of the framework's pacer, of a loop that only spins on zero-length sleeps,
// and of the demo's whole frame loop on the null backend.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <time.h> // clock_gettime

#include "DemoApp.h"
#include "FramePeriods.h"
#include "basalt/Platform.h"
#include "d3d9/Backend.h"
#include "objects/ObjectSystem.h"
#include "win32/Time.h"
#include "zircon/option/FramePacer.h"

namespace {

constexpr int kFrames = 600;

std::uint64_t threadCpuMicroseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::uint64_t(t.tv_sec) * 1000000u + std::uint64_t(t.tv_nsec) / 1000u;
}

// period: what each frame is held to; cpu: the measuring thread's CPU time over all the frames.
void report(benchmark::State& state, const zircon_demo::FramePeriods& periods, std::uint32_t period,
            std::uint64_t cpu)
{
    state.counters["median_us"] = double(periods.median());
    state.counters["p99_us"] = double(periods.percentile99());
    state.counters["frames"] = double(periods.getCount());
    if (periods.getCount() != 0)
        state.counters["cpu_per_frame_us"] = double(cpu) / double(periods.getCount());
    // A frame starts when the wait before it ends: its lateness past the period is the jitter of
    // the frame starts (the pacer never ends a wait early).
    state.counters["overshoot_median_us"] = double(periods.median()) - double(period);
    state.counters["overshoot_p99_us"] = double(periods.percentile99()) - double(period);
    state.counters["overshoot_max_us"] = double(periods.percentile(100)) - double(period);
}

// The pacer as the game's update uses it: asleep to the deadline.
void BM_FramePacer(benchmark::State& state)
{
    zircon_demo::FramePeriods periods;
    std::uint64_t cpu = 0;
    for (auto _ : state) {
        zircon::option::FramePacer pacer(std::uint32_t(state.range(0)));
        pacer.wait();
        const std::uint64_t start = threadCpuMicroseconds();
        for (int i = 0; i < kFrames; ++i)
            periods.add(pacer.wait());
        cpu = threadCpuMicroseconds() - start;
    }
    report(state, periods, std::uint32_t(state.range(0)), cpu);
}
BENCHMARK(BM_FramePacer)->Arg(16666)->Arg(33444)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The written form: zero-length sleeps until the period has passed since the end of the previous wait.
// Its CPU time against the pacer's is what the pacer saves.
void BM_ZeroSleepSpin(benchmark::State& state)
{
    zircon_demo::FramePeriods periods;
    std::uint64_t cpu = 0;
    for (auto _ : state) {
        const std::uint64_t period = std::uint64_t(state.range(0));
        const std::uint64_t start = threadCpuMicroseconds();
        std::uint64_t last = ore::Platform::getMicroseconds();
        for (int i = 0; i < kFrames; ++i) {
            std::uint64_t now = ore::Platform::getMicroseconds();
            while (now - last < period) {
                Sleep(0);
                now = ore::Platform::getMicroseconds();
            }
            periods.add(std::uint32_t(now - last));
            last = now;
        }
        cpu = threadCpuMicroseconds() - start;
    }
    report(state, periods, std::uint32_t(state.range(0)), cpu);
}
BENCHMARK(BM_ZeroSleepSpin)->Arg(16666)->Arg(33444)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The demo's loop through the framework (window, manager frame, scene draw) on the null backend.
void BM_DemoLoop(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    d3d9::setBackend(d3d9::Backend::Null);
    obsidian::initialize(0);
    zircon_demo::FramePeriods periods;
    std::uint64_t cpu = 0;
    for (auto _ : state) {
        zircon_demo::DemoOptions options;
        options.width = 320;
        options.height = 180;
        options.frames = kFrames + 1;
        options.fps = std::int32_t(state.range(0));
        zircon_demo::DemoApp app(options);
        if (!app.start()) {
            state.SkipWithError(app.getStartMessage());
            break;
        }
        const std::uint64_t start = threadCpuMicroseconds();
        app.run();
        cpu = threadCpuMicroseconds() - start;
        periods = app.getPeriods();
    }
    report(state, periods, zircon::option::FramePacer::periodForFps(std::int32_t(state.range(0))), cpu);
    obsidian::terminate();
}
BENCHMARK(BM_DemoLoop)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
