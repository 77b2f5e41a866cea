// Calendar time: SYSTEMTIME and FILETIME, and a settable clock that never touches the host's.
#pragma once

#include "win32/Types.h"

#include <string>

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

// 100-ns intervals since 1601-01-01 00:00 UTC.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

// The clock is the host's UTC plus an offset that SetSystemTime and
// SetLocalTime change, so a program can set "the PC's clock" without
// privileges and without disturbing the machine. Local time is UTC minus the
// time-zone bias in minutes (Windows' sign: UTC = local + bias).
void GetSystemTime(SYSTEMTIME* time);
void GetLocalTime(SYSTEMTIME* time);
BOOL SetSystemTime(const SYSTEMTIME* time); // ERROR_INVALID_PARAMETER for an impossible date
BOOL SetLocalTime(const SYSTEMTIME* time);
void GetSystemTimeAsFileTime(FILETIME* time);
BOOL SystemTimeToFileTime(const SYSTEMTIME* system, FILETIME* file);
BOOL FileTimeToSystemTime(const FILETIME* file, SYSTEMTIME* system);

namespace win32 {
// Bias of the local time zone in minutes; starts as the host's own zone.
LONG timeZoneBias();
void setTimeZoneBias(LONG minutes);
// Seconds the clock runs ahead of the host (0 until the clock is set).
LONGLONG clockOffsetSeconds();
void resetClock(); // back to the host's time, offset 0
// The battery behind the clock, as a PC's keeps its clock through a restart: from now on the
// offset is read from the file at path (when it holds one) and every setting of the clock is
// written there. An empty path keeps the clock in this process only again. False when the file
// exists but holds no offset (the clock is then left as it was).
bool keepClockIn(const std::string& path);
} // namespace win32
