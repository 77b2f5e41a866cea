// Frame pacing: one sleep to an absolute deadline on the monotonic clock, no spinning.
#include "zircon/option/FramePacer.h"

#include <cerrno>
#include <sys/prctl.h> // PR_SET_TIMERSLACK
#include <time.h>      // clock_nanosleep

#include "basalt/Platform.h"

namespace zircon::option {

namespace {
// The platform's microsecond clock counts CLOCK_MONOTONIC, so its readings are deadlines that
// clock can sleep to: a sleep that wakes late does not add its lateness to the next one, and a
// signal that cuts it short resumes to the same deadline.
void sleepUntil(std::uint64_t deadlineMicroseconds)
{
    timespec at{};
    at.tv_sec = time_t(deadlineMicroseconds / 1000000u);
    at.tv_nsec = long(deadlineMicroseconds % 1000000u) * 1000l;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}
} // namespace

FramePacer::Clock FramePacer::systemClock()
{
    return {[](void*) { return ore::Platform::getMicroseconds(); },
            [](void*, std::uint64_t deadline) { sleepUntil(deadline); }, nullptr};
}

FramePacer::FramePacer(std::uint32_t periodMicroseconds, Clock clock) : _period(periodMicroseconds), _clock(clock) {}

std::uint32_t FramePacer::wait()
{
    std::uint64_t now = _clock.now(_clock.context);
    if (!_started) {
        // The kernel may defer a sleeping thread's wake-up by its timer slack (50 us by default) to
        // gather wake-ups; the waiting thread asks for none, so frames start on their deadline.
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        _started = true;
        _last = now;
        return 0;
    }
    const std::uint64_t deadline = _last + _period;
    // The clock's microseconds are truncated nanoseconds: a wake-up inside the deadline's own
    // microsecond still reads one short, so sleep again rather than return early.
    while (now < deadline) {
        _clock.sleepUntil(_clock.context, deadline);
        now = _clock.now(_clock.context);
    }
    const std::uint32_t elapsed = std::uint32_t(now - _last);
    _last = now - deadline >= _period ? now : deadline;
    return elapsed;
}

} // namespace zircon::option
