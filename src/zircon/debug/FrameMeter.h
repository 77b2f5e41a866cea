// The on-screen load meter: the last 128 frame times (total, update side, draw side) in hundredths of a 60 Hz frame.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace jasper {
class System;
}

namespace zircon::debug {

class FrameMeter {
public:
    static constexpr std::uint32_t kSamples = 128;
    // One 60 Hz frame (16,666 us) reads 100.
    static constexpr std::uint32_t kMicrosecondsPerUnit = 166;

    FrameMeter();
    FrameMeter(const FrameMeter&) = delete;
    FrameMeter& operator=(const FrameMeter&) = delete;
    ~FrameMeter();

    // Takes the scales from screen 0's size; null only clears the target.
    void setTarget(jasper::System* target);
    jasper::System* getTarget() const { return _target; }
    void setEnabled(bool on) { _enabled = on; }
    bool isEnabled() const { return _enabled; }

    // Reads the target's last frame times; nothing unless enabled and targeted.
    void step();
    // One sample of draw time, update time and frame interval in microseconds.
    void record(std::uint32_t drawMicroseconds, std::uint32_t updateMicroseconds, std::uint32_t intervalMicroseconds);

    // Sample i counted from the oldest (0) to the newest (127).
    std::uint32_t getCpu(std::uint32_t i) const { return _cpu[(_position + i) % kSamples]; }
    std::uint32_t getGpu(std::uint32_t i) const { return _gpu[(_position + i) % kSamples]; }
    std::uint32_t getTotal(std::uint32_t i) const { return _total[(_position + i) % kSamples]; }
    std::uint32_t getPosition() const { return _position; }
    // The three text lines of the newest sample.
    std::string getText() const;
    float getHorizontalStep() const { return _horizontalStep; }
    float getVerticalScale() const { return _verticalScale; }
    float getHorizontalScale() const { return _horizontalScale; }

private:
    std::array<std::uint32_t, kSamples> _cpu{};
    std::array<std::uint32_t, kSamples> _gpu{};
    std::array<std::uint32_t, kSamples> _total{};
    std::uint32_t _position = 0;
    float _horizontalStep = 0.0f;
    float _verticalScale = 0.0f;
    float _horizontalScale = 0.0f;
    jasper::System* _target = nullptr;
    float _originX = 0.0f, _originY = 0.0f, _originZ = 0.0f;
    bool _enabled = false;
};

} // namespace zircon::debug
