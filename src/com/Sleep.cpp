// The loop pacer: a grid of periods that never drifts and re-joins after an overrun.
#include "com/Sleep.h"

#include "com/Tick.h"

#include <cerrno>
#include <ctime>
#include <sched.h>

namespace mb {

Sleep::Grid::Grid(uint32_t periodMs, uint64_t f, uint64_t start)
    : period(periodMs == 0 ? 1 : periodMs),
      frequency(f),
      perMs(f / 1000),
      perPeriod(uint64_t(period) * f / 1000),
      correction(f % 1000 + (uint64_t(period) * f) % 1000),
      base(start)
{
}

int64_t Sleep::Grid::step(uint64_t now)
{
    uint64_t rest;
    uint64_t add;
    if (now + carry < base) {
        // The counter lies well before the grid (a restart of the count): begin again from now.
        rest = perPeriod;
        base = now + perPeriod;
        add = perPeriod % perMs;
    } else if (now < base + perPeriod) {
        rest = base + perPeriod - now;
        base += perPeriod;
        add = rest % perMs;
    } else {
        // Overran one or more periods: go on at once, at the end of the current period of the grid.
        base = now - ((now - base) % perPeriod) + perPeriod;
        rest = 0;
        add = 0;
    }
    carry += add;
    if (rest == 0)
        return -1;
    uint64_t ms = rest / perMs;
    if (carry >= perMs) {
        ++ms;
        carry -= perMs;
    }
    fraction += correction;
    if (fraction >= perMs) {
        ++ms;
        fraction -= perMs;
    }
    return static_cast<int64_t>(ms);
}

class Sleep::Impl : public RefBase {
public:
    explicit Impl(uint32_t period) : grid(period, Tick::frequency(), Tick::counter()) {}
    Grid grid;
};

Sleep::Sleep(uint32_t periodMs) : m_impl(new Impl(periodMs)) {}

Sleep::~Sleep() = default;

void Sleep::wait()
{
    const int64_t ms = m_impl->grid.step(Tick::counter());
    if (ms < 0)
        return;
    if (ms == 0) {
        sched_yield();
        return;
    }
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

}  // namespace mb
