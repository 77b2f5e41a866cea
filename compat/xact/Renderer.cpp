// Mixing of the stand-in's voices: resampling, loops, matrices, releases and the fold onto the device's channels.
#include "xact/Renderer_c.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace xact::detail {
namespace {

float sampleAt(const Voice& v, std::uint32_t frame, std::uint32_t channel)
{
    if (v.entry.formatTag == format::kFormatPcm16) {
        const std::uint8_t* p = v.pcm + (std::size_t(frame) * v.entry.channels + channel) * 2;
        std::int16_t value;
        std::memcpy(&value, p, sizeof value); // the data is little-endian, as this machine is
        return float(value);
    }
    return float((int(v.pcm[std::size_t(frame) * v.entry.channels + channel]) - 128) * 256);
}

// 0.707: a centre or rear channel folded into two front speakers keeps its power.
constexpr float kFold = 0.70710678f;

} // namespace

void Voice::updateWeights()
{
    computeWeights();
    activeOutputs = 0;
    for (int o = 0; o < kMixChannels; ++o)
        for (float w : weights[o])
            if (w != 0.0f)
                activeOutputs = o + 1;
}

void Voice::computeWeights()
{
    for (auto& row : weights)
        for (float& w : row)
            w = 0.0f;
    std::uint32_t channels = entry.channels;
    if (matrixSources == 0) {
        // No matrix: mono to both front speakers, more channels one to one.
        for (std::uint32_t c = 0; c < channels && c < kMaxMatrixChannels; ++c) {
            if (channels == 1) {
                weights[0][0] = gain;
                weights[1][0] = gain;
            } else {
                weights[c][c] = gain;
            }
        }
        return;
    }
    // Matrix source s takes wave channel s modulo the wave's channels, so a
    // mono wave feeds every source of a stereo matrix.
    for (std::uint32_t o = 0; o < matrixOutputs && o < std::uint32_t(kMixChannels); ++o)
        for (std::uint32_t s = 0; s < matrixSources; ++s)
            weights[o][s % channels] += gain * matrix[o * matrixSources + s];
}

void Voice::render(float* acc, std::uint64_t frames, std::uint32_t mixRate)
{
    if (ended || paused || !pcm)
        return;
    const std::uint32_t total = entry.frames();
    const std::uint32_t loopEnd = entry.loopLength ? entry.loopStart + entry.loopLength : total;
    const std::uint32_t loopSize = loopEnd - entry.loopStart;
    const double step = double(entry.sampleRate) / double(mixRate) * pitchRatio;
    const std::uint32_t channels = std::min<std::uint32_t>(entry.channels, kMaxMatrixChannels);
    if (activeOutputs == 0)
        acc = nullptr; // silent: only move on
    std::uint64_t i = 0;
    while (i < frames) {
        // Away from the loop end, the wave's end and any release, frames go without checks.
        if (acc && !releasing && entry.formatTag == format::kFormatPcm16) {
            const bool looping = loopsLeft != 0 && loopSize != 0;
            const double boundary = double(looping ? loopEnd : total) - 1.0;
            if (position < boundary) {
                const std::uint64_t n =
                    std::min<std::uint64_t>(std::uint64_t((boundary - position) / step), frames - i);
                if (n > 0) {
                    mixRun(acc + i * kMixChannels, n, step, channels);
                    i += n;
                    if (!looping && position >= total) {
                        ended = true;
                        return;
                    }
                    continue;
                }
            }
        }
        float envelope = 1.0f;
        if (releasing) {
            if (releaseLeft == 0) {
                ended = true;
                return;
            }
            envelope = float(releaseLeft) / float(releaseFrames);
        }
        if (loopsLeft != 0 && loopSize != 0 && position >= loopEnd) {
            position -= loopSize;
            if (loopsLeft != format::kLoopForever)
                --loopsLeft;
        }
        if (position >= total || total == 0) {
            ended = true;
            return;
        }
        if (acc) {
            auto frame = std::uint32_t(position);
            float frac = float(position - frame);
            std::uint32_t next = frame + 1;
            if (loopsLeft != 0 && loopSize != 0 && next >= loopEnd)
                next = entry.loopStart;
            if (next >= total)
                next = frame;
            float* out = acc + i * kMixChannels;
            for (std::uint32_t c = 0; c < channels; ++c) {
                float s0 = sampleAt(*this, frame, c);
                float s = (s0 + (sampleAt(*this, next, c) - s0) * frac) * envelope;
                for (int o = 0; o < activeOutputs; ++o)
                    out[o] += weights[o][c] * s;
            }
        }
        position += step;
        // Ended as soon as its last frame is mixed, so the state changes at the step that reaches it.
        if ((releasing && --releaseLeft == 0) || ((loopsLeft == 0 || loopSize == 0) && position >= total)) {
            ended = true;
            return;
        }
        ++i;
    }
}

void Voice::mixRun(float* out, std::uint64_t n, double step, std::uint32_t channels)
{
    const std::uint32_t stride = entry.channels;
    for (std::uint64_t k = 0; k < n; ++k, out += kMixChannels) {
        const auto frame = std::uint32_t(position);
        const float frac = float(position - frame);
        const std::uint8_t* p = pcm + std::size_t(frame) * stride * 2;
        for (std::uint32_t c = 0; c < channels; ++c) {
            std::int16_t a, b;
            std::memcpy(&a, p + c * 2, sizeof a);
            std::memcpy(&b, p + (stride + c) * 2, sizeof b);
            const float s = float(a) + float(b - a) * frac;
            for (int o = 0; o < activeOutputs; ++o)
                out[o] += weights[o][c] * s;
        }
        position += step;
    }
}

ULONG Renderer::Release()
{
    stop();
    delete this;
    return 0;
}

void Renderer::SetDebugConfiguration(const XAudio2DebugConfiguration* configuration)
{
    if (configuration)
        debugConfig_ = *configuration;
}

void Renderer::GetPerformanceData(XAudio2PerformanceData* data)
{
    if (!data)
        return;
    data->ActiveVoiceCount = std::uint32_t(voices_.size());
    data->GlitchesSinceEngineStarted = glitches_;
    data->FramesMixed = framesMixed_;
}

void Renderer::start(std::uint32_t mixRate, std::uint32_t lookAheadMs, float masterVolume)
{
    stop();
    mixRate_ = mixRate;
    masterVolume_ = masterVolume;
    rendered_ = 0;
    voices_.reserve(64); // as many as the game's cue table holds at once, so that a voice joins without an allocation
    acc_.assign(std::size_t(mixRate_) * kMixChannels, 0.0f); // one second, the most one step mixes
    Output& output = currentOutput();
    if (output.open({int(mixRate_), kMixChannels}, format_) && format_.channels > 0) {
        output_ = &output;
        out_.assign(std::size_t(mixRate_) * std::size_t(format_.channels), 0);
        // The look-ahead is the cushion between one work step and the next.
        std::size_t silence = std::min<std::size_t>(std::size_t(mixRate_) * lookAheadMs / 1000, mixRate_);
        if (silence)
            output_->write(out_.data(), silence);
    }
    started_ = true;
}

void Renderer::stop()
{
    if (output_)
        output_->close();
    output_ = nullptr;
    for (Voice* v : voices_)
        v->active = false;
    voices_.clear();
    started_ = false;
}

void Renderer::add(Voice* voice)
{
    if (!voice->active) {
        voice->active = true;
        voices_.push_back(voice);
    }
}

void Renderer::remove(Voice* voice)
{
    if (!voice->active)
        return;
    voice->active = false;
    voices_.erase(std::find(voices_.begin(), voices_.end(), voice));
}

void Renderer::renderTo(std::uint64_t frame)
{
    if (!started_ || frame <= rendered_)
        return;
    std::uint64_t frames = frame - rendered_;
    if (frames > mixRate_) {
        // A long pause between steps: what nobody could hear in time is skipped, not mixed.
        for (Voice* v : voices_)
            v->render(nullptr, frames - mixRate_, mixRate_);
        frames = mixRate_;
    }
    if (output_ && !voices_.empty() && output_->pendingFrames() == 0)
        ++glitches_;
    std::fill(acc_.begin(), acc_.begin() + std::ptrdiff_t(frames * kMixChannels), 0.0f);
    for (Voice* v : voices_)
        v->render(acc_.data(), frames, mixRate_);
    for (std::size_t i = 0; i < voices_.size();) {
        if (voices_[i]->ended) {
            voices_[i]->active = false;
            voices_.erase(voices_.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    framesMixed_ += frames;
    rendered_ = frame;
    if (!output_)
        return;
    const int channels = format_.channels;
    for (std::uint64_t i = 0; i < frames; ++i) {
        const float* in = acc_.data() + i * kMixChannels;
        std::int16_t* out = out_.data() + i * std::size_t(channels);
        float mixed[kMixChannels] = {};
        if (channels >= kMixChannels) {
            std::copy(in, in + kMixChannels, mixed);
        } else if (channels == 1) {
            mixed[0] = (in[0] + in[1]) * 0.5f + in[2];
        } else if (channels == 2) {
            // Fewer speakers than the mix: centre and rears fold into the fronts, low frequency is dropped.
            mixed[0] = in[0] + kFold * (in[2] + in[4]);
            mixed[1] = in[1] + kFold * (in[2] + in[5]);
        } else {
            mixed[0] = in[0] + kFold * in[2];
            mixed[1] = in[1] + kFold * in[2];
            mixed[2] = in[4];
            mixed[3] = in[5];
        }
        for (int c = 0; c < channels; ++c) {
            float s = c < kMixChannels ? mixed[c] * masterVolume_ : 0.0f;
            s = std::clamp(s, -32768.0f, 32767.0f);
            out[c] = std::int16_t(s >= 0.0f ? s + 0.5f : s - 0.5f);
        }
    }
    output_->write(out_.data(), std::size_t(frames));
}

} // namespace xact::detail
