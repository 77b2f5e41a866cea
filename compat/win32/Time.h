// Timers and sleeps: the performance counter, timeGetTime and Sleep.
#pragma once

#include "win32/Types.h"

constexpr UINT TIMERR_NOERROR = 0;
constexpr UINT TIMERR_NOCANDO = 97;

// The counter is CLOCK_MONOTONIC in nanoseconds, so the frequency is 10^9.
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

// Sleep(0) yields the rest of the time slice.
void Sleep(DWORD milliseconds);

DWORD timeGetTime();  // milliseconds since an arbitrary start, wrapping at 2^32
DWORD GetTickCount();
ULONGLONG GetTickCount64();
UINT timeBeginPeriod(UINT period);
UINT timeEndPeriod(UINT period);
// The period requests currently in force (tests check the pairs balance).
int win32TimerPeriodDepth();
