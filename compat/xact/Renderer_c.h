// The stand-in's renderer: voices mixed on the engine's clock into the output device (private to the engine).
#pragma once

#include "xact/Backend.h"
#include "xact/BankFormat.h"
#include "xact/Xact.h"

#include <cstdint>
#include <vector>

namespace xact::detail {

constexpr int kMixChannels = 6; // front left, front right, centre, low frequency, rear left, rear right
constexpr std::uint32_t kMaxMatrixChannels = 6;

// One sound being mixed: a wave's PCM with its position, loops, gain, matrix and release.
struct Voice {
    const std::uint8_t* pcm = nullptr; // null: nothing to play (its wave bank is gone)
    format::WaveEntry entry;
    double position = 0.0;    // in frames of the wave
    std::uint8_t loopsLeft = 0; // format::kLoopForever loops until stopped
    float gain = 1.0f;        // authored cue volume or the wave's volume
    double pitchRatio = 1.0;
    float matrix[kMaxMatrixChannels * kMaxMatrixChannels] = {};
    std::uint32_t matrixSources = 0; // 0: no matrix set, the wave goes to front left and right
    std::uint32_t matrixOutputs = 0;
    bool paused = false;
    bool releasing = false;
    std::uint64_t releaseFrames = 0; // the whole release, in mixed frames
    std::uint64_t releaseLeft = 0;
    bool ended = false;
    bool active = false; // in the renderer's list

    // Per output, per wave channel: what one sample adds (gain and matrix folded together).
    float weights[kMixChannels][kMaxMatrixChannels] = {};
    int activeOutputs = 0; // outputs up to the last one with a weight
    void updateWeights();
    void computeWeights();
    // Mixes frames into acc (kMixChannels per frame) or only moves on when acc is null.
    void render(float* acc, std::uint64_t frames, std::uint32_t mixRate);
    // Frames that touch neither a boundary nor a release: 16-bit PCM, frame + 1 inside the wave.
    void mixRun(float* out, std::uint64_t n, double step, std::uint32_t channels);
};

class Renderer final : public IXAudio2 {
public:
    explicit Renderer(std::uint32_t flags) : debug_((flags & XAUDIO2_DEBUG_ENGINE) != 0) {}
    ULONG Release() override;
    void SetDebugConfiguration(const XAudio2DebugConfiguration* configuration) override;
    void GetPerformanceData(XAudio2PerformanceData* data) override;

    // Opens the output and starts the timeline at frame 0.
    void start(std::uint32_t mixRate, std::uint32_t lookAheadMs, float masterVolume);
    void stop();
    bool started() const { return started_; }
    std::uint32_t mixRate() const { return mixRate_; }
    // Mixes every active voice up to the given frame of the timeline; voices that end leave the list.
    void renderTo(std::uint64_t frame);
    void add(Voice* voice);
    void remove(Voice* voice);

private:
    bool debug_;
    XAudio2DebugConfiguration debugConfig_;
    bool started_ = false;
    Output* output_ = nullptr; // open while started
    OutputFormat format_;
    std::uint32_t mixRate_ = format::kDefaultMixRate;
    float masterVolume_ = 1.0f;
    std::uint64_t rendered_ = 0;
    std::uint32_t glitches_ = 0;
    std::uint64_t framesMixed_ = 0;
    std::vector<Voice*> voices_;
    std::vector<float> acc_;
    std::vector<std::int16_t> out_;
};

} // namespace xact::detail
