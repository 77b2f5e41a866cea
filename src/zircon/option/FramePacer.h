// Holds each frame to a fixed period on a grid of deadlines that a late wake-up does not move.
#pragma once

#include <cstdint>

namespace zircon::option {

class FramePacer {
public:
    static constexpr std::uint32_t kPeriod60 = 16666; // microseconds, 60 frames a second
    static constexpr std::uint32_t kPeriod30 = 33444; // the "Fps" 1 period

    // The period of the "Fps" setting: 1 gives 30 frames a second, anything else 60.
    static std::uint32_t periodForFps(std::int32_t fps) { return fps == 1 ? kPeriod30 : kPeriod60; }

    // The clock the pacer reads and sleeps on: the platform's monotonic
    // microseconds unless a test gives its own.
    struct Clock {
        std::uint64_t (*now)(void* context);
        void (*sleepUntil)(void* context, std::uint64_t deadlineMicroseconds);
        void* context;
    };
    static Clock systemClock();

    explicit FramePacer(std::uint32_t periodMicroseconds = kPeriod60, Clock clock = systemClock());

    // Waits until the frame's deadline, one period after the previous one
    // (the first call only starts the clock), asleep the whole time: the
    // thread wakes once at the deadline, so the wait costs the frame thread
    // no processor time of its own. Deadlines follow each other by the
    // period, so a late wake-up does not lengthen the next frame; a frame
    // that ran past a whole period starts the grid again from its end, with
    // no burst of short frames to catch up. Returns the microseconds since
    // the previous deadline (at least the period).
    std::uint32_t wait();
    void setPeriod(std::uint32_t periodMicroseconds) { _period = periodMicroseconds; }
    std::uint32_t getPeriod() const { return _period; }
    void reset() { _started = false; }

private:
    std::uint32_t _period;
    Clock _clock;
    std::uint64_t _last = 0; // the previous deadline
    bool _started = false;
};

} // namespace zircon::option
