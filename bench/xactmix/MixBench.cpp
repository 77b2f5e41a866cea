// Cost of one frame's mixing in the sound engine stand-in: 1, 16 and 64 looping voices, 33 ms per step.
#include "xact/Backend.h"
#include "xact/Xact.h"

#include "SoundBankWriter.h"

#include <benchmark/benchmark.h>

namespace {

// Takes the mixed frames and keeps nothing.
class DiscardOutput : public xact::Output {
public:
    // Echoes the wanted rate back and fixes the second field at 2, whatever was asked for.
    bool open(const xact::OutputFormat& wanted, xact::OutputFormat& obtained) override
    {
        obtained = {wanted.rate, 2};
        return true;
    }
    void close() override {}
    void write(const std::int16_t*, std::size_t frames) override { benchmark::DoNotOptimize(frames); }
    std::size_t pendingFrames() override { return 1; }
};

void BM_MixFrame(benchmark::State& state)
{
    xact::ManualClock clock;
    DiscardOutput output;
    // The clock and the output are installed before the engine is created, so the engine never
    // runs on any other pair.
    xact::setClock(&clock);
    xact::setOutput(&output);
    IXACT3Engine* engine = nullptr;
    XACT3CreateEngine(0, &engine);
    XactRuntimeParameters params;
    engine->Initialize(&params);
    soundbank::Wave tone = soundbank::tone(44100, 8000, 90, 44100); // resampled to 48 kHz
    soundbank::Bytes bank = soundbank::writeWaveBank("B", {tone});
    IXACT3WaveBank* waves = nullptr;
    engine->CreateInMemoryWaveBank(bank.data(), DWORD(bank.size()), 0, 0, &waves);
    const float matrix[4] = {0.5f, 0.1f, 0.1f, 0.5f};
    for (int i = 0; i < state.range(0); ++i) {
        IXACT3Wave* wave = nullptr;
        waves->Prepare(0, 0, std::uint32_t(i * 997), 255, &wave);
        wave->SetMatrixCoefficients(2, 2, matrix);
        wave->Play();
    }
    for (auto _ : state) {
        // This clock moves only here, so each iteration asks DoWork for the same 33 ms step
        // however long the real mixing takes.
        clock.advanceMs(33);
        engine->DoWork();
    }
    // The engine goes first: the clock and the output are locals of this function, and their
    // addresses must stay registered until nothing can call them.
    engine->Release();
    xact::setClock(nullptr);
    xact::setOutput(nullptr);
}
BENCHMARK(BM_MixFrame)->Arg(1)->Arg(16)->Arg(64);

} // namespace
