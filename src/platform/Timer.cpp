// The microsecond timer over the performance counter, and the sleep that makes up for early wake-ups.
#include "platform/PfCommon.h"

#include "win32/Time.h"

namespace {

struct TimerState {
    bool haveFrequency = false;
    std::uint64_t frequency = 0;
    PfCounterSource source = nullptr;
    std::uint64_t sourceFrequency = 0;
};
TimerState s_timer;

std::uint64_t readCounter()
{
    if (s_timer.source != nullptr)
        return s_timer.source();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return std::uint64_t(c.QuadPart);
}

} // namespace

extern "C" {

void pfiTimerSetSource(PfCounterSource counter, std::uint64_t frequency)
{
    s_timer.source = counter;
    s_timer.sourceFrequency = frequency;
    s_timer.haveFrequency = false;
}

PfTimeval* pfiTimerGet(PfTimeval* out)
{
    if (out == nullptr)
        return nullptr;
    if (!s_timer.haveFrequency) {
        if (s_timer.source != nullptr) {
            s_timer.frequency = s_timer.sourceFrequency;
        } else {
            LARGE_INTEGER f;
            QueryPerformanceFrequency(&f);
            s_timer.frequency = std::uint64_t(f.QuadPart);
        }
        s_timer.haveFrequency = true;
        if (s_timer.frequency == 0) // the timer's warning prints at debug level 0
            pfiDebugPrintf("pfiTimerGet", __LINE__, "pf_misc Cannot get QueryPerformanceFrequency !! \n");
    }
    if (s_timer.frequency == 0) {
        // No counter: a fatal platform fault. Time stands still at 0 rather
        // than dividing by zero; the caller's time-outs then never expire on
        // their own, so waits fall back on their retry limits.
        out->seconds = 0;
        out->microseconds = 0;
        return out;
    }
    const std::uint64_t c = readCounter();
    out->seconds = std::uint32_t(c / s_timer.frequency);
    out->microseconds = std::uint32_t((c % s_timer.frequency) * 1000000u / s_timer.frequency);
    return out;
}

int pfiTimerElapsedUsec(const PfTimeval* start, const PfTimeval* end)
{
    if (start == nullptr || end == nullptr)
        return -1;
    return int(std::uint32_t((end->seconds - start->seconds) * 1000000u - start->microseconds + end->microseconds));
}

int pfiTimerElapsedSec(const PfTimeval* start, const PfTimeval* end)
{
    if (start == nullptr || end == nullptr)
        return -1;
    int s = int(end->seconds - start->seconds);
    if (end->microseconds < start->microseconds)
        --s;
    return s;
}

void pfiTimerSleep(std::uint32_t milliseconds)
{
    PfTimeval start;
    PfTimeval now;
    pfiTimerGet(&start);
    std::uint32_t elapsed = 0;
    const std::uint32_t target = milliseconds * 1000u;
    do {
        Sleep((target - elapsed) / 1000u);
        pfiTimerGet(&now);
        elapsed = (now.seconds - start.seconds) * 1000000u + now.microseconds - start.microseconds;
    } while (elapsed < target);
}

} // extern "C"
