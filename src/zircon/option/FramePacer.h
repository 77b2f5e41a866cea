// Holds each frame to a fixed period measured from the end of the previous wait.
#pragma once

#include <cstdint>

namespace zircon::option {

class FramePacer {
public:
    static constexpr std::uint32_t kPeriod60 = 16666; // microseconds, 60 frames a second
    static constexpr std::uint32_t kPeriod30 = 33444; // the "Fps" 1 period

    // The period of the "Fps" setting: 1 gives 30 frames a second, anything else 60.
    static std::uint32_t periodForFps(std::int32_t fps) { return fps == 1 ? kPeriod30 : kPeriod60; }

    explicit FramePacer(std::uint32_t periodMicroseconds = kPeriod60);

    // Waits until the period has passed since the end of the previous wait
    // (the first call only starts the clock), asleep the whole time: the
    // thread wakes once at the deadline, so the wait costs the frame thread
    // no processor time of its own. Returns the microseconds since the end
    // of the previous wait.
    std::uint32_t wait();
    void setPeriod(std::uint32_t periodMicroseconds) { _period = periodMicroseconds; }
    std::uint32_t getPeriod() const { return _period; }
    void reset() { _started = false; }

private:
    std::uint32_t _period;
    std::uint64_t _last = 0;
    bool _started = false;
};

} // namespace zircon::option
