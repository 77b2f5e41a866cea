// The performance counter as a millisecond clock: CLOCK_MONOTONIC at 1 GHz.
#include "com/Tick.h"

#include <ctime>

namespace mb {

class Tick::Impl : public RefBase {
public:
    uint64_t frequency = 0;
    uint64_t start = 0;
    mutable uint64_t lastMicroseconds = 0;
};

uint64_t Tick::counter()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}

uint64_t Tick::frequency()
{
    return 1000000000ull;
}

uint64_t Tick::toMicroseconds(uint64_t ticks, uint64_t frequency)
{
    return (ticks / frequency) * 1000000ull + ((ticks % frequency) * 1000000ull) / frequency;
}

Tick::Tick() : m_impl(new Impl)
{
    // The query is repeated until it gives a usable frequency.
    do {
        m_impl->frequency = frequency();
    } while (m_impl->frequency == 0);
    m_impl->start = counter();
}

Tick::~Tick() = default;
Tick::Tick(const Tick& other) = default;
Tick& Tick::operator=(const Tick& other) = default;

uint32_t Tick::milliseconds() const
{
    const uint64_t now = counter();
    const uint64_t ticks =
        static_cast<int64_t>(now) > static_cast<int64_t>(m_impl->start) ? now - m_impl->start : 0;
    m_impl->lastMicroseconds = toMicroseconds(ticks, m_impl->frequency);
    return static_cast<uint32_t>(m_impl->lastMicroseconds / 1000);
}

Timer::Timer(bool hold) : m_hold(hold)
{
    reset();
}

void Timer::reset()
{
    m_start = m_stop = m_tick.milliseconds();
}

uint32_t Timer::elapsed() const
{
    return m_hold ? m_stop - m_start : m_tick.milliseconds() - m_start;
}

}  // namespace mb
