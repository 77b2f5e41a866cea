// Local time through the PC clock, Windows file-time conversions and the bookkeeping date formats.
#include "cabinet/SystemClock.h"

#include "platform/PfRtc.h"
#include "win32/SystemTime.h"

#include <cstdio>
#include <ctime>

namespace app {

namespace {

// Converts between calendar fields, seconds since 1970 and fixed-width texts, and reads or sets
// the clock. The conversions apply no time zone, so the seconds count local wall-clock time, not
// UTC. The free functions go through the registered SystemClock and fall back to the PC's clock
// without one. The date and time texts for seconds pass through timeToSystemTime() to the variants
// that take fields.
constexpr std::int64_t kEpochDifference = 11644473600LL; // seconds from 1601 to 1970
constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr const char* kWeekdays[7] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

SystemClock* gClock = nullptr;

} // namespace

bool SystemClock::initialize(bool usePf)
{
    usePf_ = usePf ? 1 : 0;
    return !usePf || pfRtcInit() == PF_OK;
}

// On false the platform module was not released; SystemContext::terminate() then keeps the object.
bool SystemClock::terminate() { return !usePf_ || pfRtcFinalize() == PF_OK; }

// The platform's clock module keeps the PC clock set to the platform's local time, so both
// modes read it (with its day of the week, which the date texts use).
void SystemClock::getLocalTime(SYSTEMTIME& out) const { GetLocalTime(&out); }

bool SystemClock::setLocalTime(const SYSTEMTIME& time)
{
    if (!usePf_)
        return SetLocalTime(&time) != FALSE;
    // The platform call takes whole seconds, so the milliseconds are dropped here.
    const PfRtcTime t{time.wYear, std::uint8_t(time.wMonth), std::uint8_t(time.wDay), std::uint8_t(time.wHour),
                      std::uint8_t(time.wMinute), std::uint8_t(time.wSecond)};
    return pfRtcSetLocationTime(systemTimeToTime(time), 0, &t) == PF_OK;
}

SystemClock* SystemClock::instance() { return gClock; }
void SystemClock::setInstance(SystemClock* clock) { gClock = clock; }

void getLocalTime(SYSTEMTIME& out)
{
    if (gClock)
        gClock->getLocalTime(out);
    else
        GetLocalTime(&out);
}

std::int64_t getCurrentTime()
{
    SYSTEMTIME now;
    getLocalTime(now);
    return systemTimeToTime(now);
}

bool setLocalTime(const SYSTEMTIME& time) { return gClock ? gClock->setLocalTime(time) : SetLocalTime(&time) != FALSE; }

SYSTEMTIME timeToSystemTime(std::int64_t seconds)
{
    const std::uint64_t ticks = std::uint64_t(seconds + kEpochDifference) * kTicksPerSecond;
    // FILETIME holds the low half first, then the high half.
    FILETIME ft{DWORD(ticks), DWORD(ticks >> 32)};
    SYSTEMTIME st{};
    FileTimeToSystemTime(&ft, &st);
    return st;
}

std::int64_t systemTimeToTime(const SYSTEMTIME& time)
{
    FILETIME ft{};
    // A date that cannot be converted gives 0, which formatDate() and formatTime() show as blank.
    if (!SystemTimeToFileTime(&time, &ft))
        return 0;
    const std::uint64_t ticks = std::uint64_t(ft.dwHighDateTime) << 32 | ft.dwLowDateTime;
    return std::int64_t(ticks / kTicksPerSecond) - kEpochDifference;
}

// Steps whole days from noon on the 1st until the month changes. For February 2023, 27 days on is
// the 28th and 28 days on is 1 March, so the answer is 28.
int daysInMonth(const SYSTEMTIME& anyDay)
{
    SYSTEMTIME first = anyDay;
    first.wDay = 1;
    first.wHour = 12;
    first.wMinute = first.wSecond = first.wMilliseconds = 0;
    const std::int64_t start = systemTimeToTime(first);
    for (int d = 27; d <= 31; ++d) {
        const SYSTEMTIME later = timeToSystemTime(start + std::int64_t(d) * 86400);
        if (later.wMonth != first.wMonth)
            return d;
    }
    return 31;
}

void formatDate(char* buffer, std::size_t size, std::int64_t time)
{
    if (time <= 0) {
        std::snprintf(buffer, size, "%s", "    /  /  (   )");
        return;
    }
    formatDateOf(buffer, size, timeToSystemTime(time));
}

void formatDateOf(char* buffer, std::size_t size, const SYSTEMTIME& time)
{
    // The weekday comes from the field as given, not from the date; the remainder keeps the index
    // inside the table.
    std::snprintf(buffer, size, "%04d/%02d/%02d(%s)", time.wYear, time.wMonth, time.wDay,
                  kWeekdays[time.wDayOfWeek % 7]);
}

void formatTime(char* buffer, std::size_t size, std::int64_t time)
{
    if (time <= 0) {
        std::snprintf(buffer, size, "%s", "  :  :  ");
        return;
    }
    formatTimeOf(buffer, size, timeToSystemTime(time));
}

void formatTimeOf(char* buffer, std::size_t size, const SYSTEMTIME& time)
{
    std::snprintf(buffer, size, "%02d:%02d:%02d", time.wHour, time.wMinute, time.wSecond);
}

// For a difference of 93784 seconds: 1 day, then 26 % 24 = 2 hours, 1563 % 60 = 3 minutes and 4
// seconds, giving "   1D 02H 03M 04S".
void formatDuration(char* buffer, std::size_t size, std::int64_t later, std::int64_t earlier)
{
    const std::int64_t diff = later > earlier ? later - earlier : 0;
    // The difference must be a time the C library can break down, or the text stays as it was.
    const std::time_t t = std::time_t(diff);
    std::tm parts{};
    if (std::int64_t(t) != diff || !gmtime_r(&t, &parts))
        return;
    std::snprintf(buffer, size, "%4dD %02dH %02dM %02dS", int(diff / 86400), int(diff / 3600 % 24),
                  int(diff / 60 % 60), int(diff % 60));
}

} // namespace app
