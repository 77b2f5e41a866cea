// Frame pacing: sleep through most of the period, then yield until it has passed.
#include "zircon/option/FramePacer.h"

#include <chrono>
#include <thread>

#include "basalt/Platform.h"

namespace zircon::option {

namespace {
// A sleep can overshoot by about a scheduler slice; closer to the deadline
// than this the pacer only yields, so the period is kept to a few microseconds.
constexpr std::uint64_t kSleepMargin = 1500;
} // namespace

FramePacer::FramePacer(std::uint32_t periodMicroseconds) : _period(periodMicroseconds) {}

std::uint32_t FramePacer::wait()
{
    std::uint64_t now = ore::Platform::getMicroseconds();
    if (!_started) {
        _started = true;
        _last = now;
        return 0;
    }
    const std::uint64_t deadline = _last + _period;
    while (now < deadline) {
        const std::uint64_t left = deadline - now;
        if (left > kSleepMargin)
            std::this_thread::sleep_for(std::chrono::microseconds(left - kSleepMargin));
        else
            std::this_thread::yield();
        now = ore::Platform::getMicroseconds();
    }
    const std::uint32_t elapsed = std::uint32_t(now - _last);
    _last = now;
    return elapsed;
}

} // namespace zircon::option
