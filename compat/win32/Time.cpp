// Timers over CLOCK_MONOTONIC; Sleep over nanosleep, with 0 meaning yield.
#include "win32/Time.h"

#include <atomic>
#include <cerrno>
#include <sched.h>
#include <time.h>

namespace {

// Supplies the Win32 clocks from one monotonic nanosecond reading, which the performance counter
// returns whole and the tick functions divide down to milliseconds. Sleep is independent of it,
// and timeBeginPeriod and timeEndPeriod only keep a shared atomic count of open requests.
std::uint64_t monotonicNanoseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::uint64_t(ts.tv_sec) * 1000000000ull + std::uint64_t(ts.tv_nsec);
}

std::atomic<int> g_periodDepth{0}; // balance of timeBeginPeriod/timeEndPeriod

} // namespace

BOOL QueryPerformanceCounter(LARGE_INTEGER* count)
{
    count->QuadPart = LONGLONG(monotonicNanoseconds());
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    frequency->QuadPart = 1000000000ll;
    return TRUE;
}

void Sleep(DWORD milliseconds)
{
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    timespec ts{};
    ts.tv_sec = milliseconds / 1000;
    // 1500 ms becomes 1 s and 500000000 ns; tv_nsec must stay below 10^9.
    ts.tv_nsec = long(milliseconds % 1000) * 1000000l;
    // A signal can cut the sleep short; nanosleep then writes the remaining time back to ts, so
    // the loop sleeps only the rest.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

DWORD timeGetTime() { return DWORD(monotonicNanoseconds() / 1000000ull); }
DWORD GetTickCount() { return timeGetTime(); }
ULONGLONG GetTickCount64() { return monotonicNanoseconds() / 1000000ull; }

UINT timeBeginPeriod(UINT period)
{
    if (period == 0)
        return TIMERR_NOCANDO;
    ++g_periodDepth;
    return TIMERR_NOERROR;
}

UINT timeEndPeriod(UINT period)
{
    if (period == 0 || g_periodDepth.load() == 0)
        return TIMERR_NOCANDO;
    --g_periodDepth;
    return TIMERR_NOERROR;
}

int win32TimerPeriodDepth() { return g_periodDepth.load(); }
