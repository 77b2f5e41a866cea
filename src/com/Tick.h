// Millisecond clock on the performance counter, and a resettable timer on it.
#pragma once

#include "com/RefBase.h"

#include <cstdint>

namespace mb {

class Tick {
public:
    Tick();
    ~Tick();
    Tick(const Tick& other);
    Tick& operator=(const Tick& other);
    // Milliseconds since construction (wraps at 2^32).
    uint32_t milliseconds() const;

    // The performance counter and its frequency (ticks per second).
    static uint64_t counter();
    static uint64_t frequency();
    // Elapsed ticks as microseconds without overflowing the product.
    static uint64_t toMicroseconds(uint64_t ticks, uint64_t frequency);

private:
    class Impl;
    RefPtr<Impl> m_impl;
};

class Timer {
public:
    explicit Timer(bool hold = false);
    void reset();
    uint32_t elapsed() const;

private:
    Tick m_tick;
    uint32_t m_start = 0;
    uint32_t m_stop = 0;
    bool m_hold;
};

}  // namespace mb
