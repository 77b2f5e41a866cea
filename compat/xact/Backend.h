// The sound engine stand-in's seams: the clock every engine and the sound wrapper read, and the output device.
#pragma once

#include "win32/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace xact {

// The sound stack's counter. The default is the performance counter; a test
// installs a clock it moves by hand, so releases, delays and time-outs are
// checked without waiting.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint64_t counter() = 0;
    virtual std::uint64_t frequency() = 0; // counts per second
};

// Null puts the performance counter back. The caller keeps ownership.
void setClock(Clock* clock);
// The counter and frequency of the installed clock, in the performance counter's shape.
BOOL queryCounter(LARGE_INTEGER* count);
BOOL queryFrequency(LARGE_INTEGER* frequency);

// A clock in microseconds that only moves when told to.
class ManualClock : public Clock {
public:
    std::uint64_t counter() override { return now_; }
    std::uint64_t frequency() override { return 1000000; }
    void advanceMs(std::uint64_t ms) { now_ += ms * 1000; }
    void advanceUs(std::uint64_t us) { now_ += us; }

private:
    std::uint64_t now_ = 1000000; // not 0, so a base taken at the start is an ordinary value
};

struct OutputFormat {
    int rate = 0;
    int channels = 0;
};

// Where mixed sound goes: interleaved signed 16-bit frames.
class Output {
public:
    virtual ~Output() = default;
    // False when there is no device; the engine then mixes into nothing.
    virtual bool open(const OutputFormat& wanted, OutputFormat& obtained) = 0;
    virtual void close() = 0;
    virtual void write(const std::int16_t* samples, std::size_t frames) = 0;
    // Frames written and not played yet; 0 means the device has run dry.
    virtual std::size_t pendingFrames() = 0;
};

// The output that engines initialised from now on use; null puts SDL2's back.
// The caller keeps ownership and keeps it alive while an engine uses it.
void setOutput(Output* output);
Output& currentOutput();
// SDL2's audio device (any driver, "dummy" included); without one, nothing.
Output& sdlOutput();

// Keeps every frame written, for tests.
class RecordingOutput : public Output {
public:
    explicit RecordingOutput(int channels = 2) : channels_(channels) {}
    bool open(const OutputFormat& wanted, OutputFormat& obtained) override;
    void close() override { open_ = false; }
    void write(const std::int16_t* samples, std::size_t frames) override;
    std::size_t pendingFrames() override { return 0; }

    bool isOpen() const { return open_; }
    const OutputFormat& format() const { return format_; }
    const std::vector<std::int16_t>& samples() const { return samples_; }
    std::size_t frames() const { return format_.channels ? samples_.size() / std::size_t(format_.channels) : 0; }
    std::int16_t sample(std::size_t frame, int channel) const { return samples_[frame * format_.channels + channel]; }
    void clear() { samples_.clear(); }

private:
    int channels_;
    bool open_ = false;
    OutputFormat format_;
    std::vector<std::int16_t> samples_;
};

} // namespace xact
