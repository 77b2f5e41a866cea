// Loop pacer: holds a main loop to a fixed period on the performance counter.
#pragma once

#include "com/RefBase.h"

#include <cstdint>

namespace mb {

class Sleep {
public:
    explicit Sleep(uint32_t periodMs);
    ~Sleep();
    Sleep(const Sleep&) = delete;
    Sleep& operator=(const Sleep&) = delete;
    // Sleeps until the end of the current period.
    void wait();

    // The pacing arithmetic over a given counter and frequency. step(now)
    // advances the grid and gives the milliseconds to sleep (-1: none).
    struct Grid {
        Grid(uint32_t periodMs, uint64_t frequency, uint64_t start);
        int64_t step(uint64_t now);

        uint32_t period;  // P, ms (0 becomes 1)
        uint64_t frequency;  // F
        uint64_t perMs;  // K = F / 1000
        uint64_t perPeriod;  // T = P * F / 1000
        uint64_t correction;  // C = F mod 1000 + (P * F) mod 1000
        uint64_t base;  // B, the end of the period being waited for
        uint64_t carry = 0;  // A
        uint64_t fraction = 0;  // D
    };

private:
    class Impl;
    RefPtr<Impl> m_impl;
};

}  // namespace mb
