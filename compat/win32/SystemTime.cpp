// A virtual calendar clock: host UTC plus a settable offset (kept in a file when asked), with a settable zone bias.
#include "win32/SystemTime.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {

constexpr LONGLONG kTicksPerSecond = 10000000;
constexpr LONGLONG kEpochDifference = 11644473600LL; // seconds from 1601 to 1970

LONG hostBias()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return LONG(-local.tm_gmtoff / 60);
}

struct ClockState {
    std::atomic<LONGLONG> offsetTicks{0}; // virtual minus host, in 100 ns
    std::atomic<LONG> bias{hostBias()};
    std::mutex batteryMutex; // over battery and its file's writes
    std::string battery;     // the file the offset is kept in ("" none)
    static ClockState& instance()
    {
        static ClockState state;
        return state;
    }
};

LONGLONG hostTicks()
{
    using namespace std::chrono;
    const auto since1970 = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return since1970 / 100 + kEpochDifference * kTicksPerSecond;
}

LONGLONG nowTicks() { return hostTicks() + ClockState::instance().offsetTicks.load(); }

// Days from 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
LONGLONG daysFromCivil(LONGLONG y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const LONGLONG era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + LONGLONG(doe) - 719468;
}

bool isLeap(unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned daysInMonth(unsigned y, unsigned m)
{
    static constexpr unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

bool toTicks(const SYSTEMTIME* st, LONGLONG* ticks)
{
    if (st == nullptr || st->wYear < 1601 || st->wYear > 30827 || st->wMonth < 1 || st->wMonth > 12 ||
        st->wDay < 1 || st->wDay > daysInMonth(st->wYear, st->wMonth) || st->wHour > 23 || st->wMinute > 59 ||
        st->wSecond > 59 || st->wMilliseconds > 999)
        return false;
    const LONGLONG days = daysFromCivil(st->wYear, st->wMonth, st->wDay);
    const LONGLONG seconds = days * 86400 + st->wHour * 3600 + st->wMinute * 60 + st->wSecond + kEpochDifference;
    *ticks = seconds * kTicksPerSecond + LONGLONG(st->wMilliseconds) * 10000;
    return true;
}

void fromTicks(LONGLONG ticks, SYSTEMTIME* st)
{
    LONGLONG seconds = ticks / kTicksPerSecond - kEpochDifference;
    const unsigned ms = unsigned((ticks % kTicksPerSecond) / 10000);
    LONGLONG days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    LONGLONG rest = seconds - days * 86400;
    // civil from days
    const LONGLONG z = days + 719468;
    const LONGLONG era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const LONGLONG y = LONGLONG(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    st->wYear = WORD(y + (m <= 2));
    st->wMonth = WORD(m);
    st->wDay = WORD(d);
    st->wDayOfWeek = WORD(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday (4)
    st->wHour = WORD(rest / 3600);
    st->wMinute = WORD(rest / 60 % 60);
    st->wSecond = WORD(rest % 60);
    st->wMilliseconds = WORD(ms);
}

LONGLONG biasTicks() { return LONGLONG(ClockState::instance().bias.load()) * 60 * kTicksPerSecond; }

// The file holds the offset in 100 ns ticks as decimal text and a newline. It is replaced whole
// (a new file renamed over it), so a restart reads the old offset or the new one.
bool writeBattery(const std::string& path, LONGLONG offset)
{
    const std::string next = path + ".new";
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%lld\n", static_cast<long long>(offset));
    const int fd = ::open(next.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text, std::size_t(n)) == n && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(next.c_str(), path.c_str()) != 0) {
        ::unlink(next.c_str());
        return false;
    }
    return true;
}

// 1 read, 0 no file, -1 a file without an offset.
int readBattery(const std::string& path, LONGLONG* offset)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? 0 : -1;
    char text[32] = {};
    const long n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0 || text[n - 1] != '\n')
        return -1;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\n')
        return -1;
    *offset = LONGLONG(v);
    return 1;
}

// Every setting of the clock goes through here: the process's offset, and the battery's.
void storeOffset(LONGLONG offset)
{
    ClockState& c = ClockState::instance();
    std::lock_guard<std::mutex> lock(c.batteryMutex);
    c.offsetTicks.store(offset);
    if (!c.battery.empty() && !writeBattery(c.battery, offset))
        std::fprintf(stderr, "win32: the clock could not be kept in \"%s\"\n", c.battery.c_str());
}

} // namespace

void GetSystemTime(SYSTEMTIME* time)
{
    if (time != nullptr)
        fromTicks(nowTicks(), time);
}

void GetLocalTime(SYSTEMTIME* time)
{
    if (time != nullptr)
        fromTicks(nowTicks() - biasTicks(), time);
}

BOOL SetSystemTime(const SYSTEMTIME* time)
{
    LONGLONG ticks = 0;
    if (!toTicks(time, &ticks)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    storeOffset(ticks - hostTicks());
    return TRUE;
}

BOOL SetLocalTime(const SYSTEMTIME* time)
{
    LONGLONG ticks = 0;
    if (!toTicks(time, &ticks)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    storeOffset(ticks + biasTicks() - hostTicks());
    return TRUE;
}

void GetSystemTimeAsFileTime(FILETIME* time)
{
    if (time == nullptr)
        return;
    const ULONGLONG t = ULONGLONG(nowTicks());
    time->dwLowDateTime = DWORD(t);
    time->dwHighDateTime = DWORD(t >> 32);
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* system, FILETIME* file)
{
    LONGLONG ticks = 0;
    if (file == nullptr || !toTicks(system, &ticks)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    file->dwLowDateTime = DWORD(ULONGLONG(ticks));
    file->dwHighDateTime = DWORD(ULONGLONG(ticks) >> 32);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* file, SYSTEMTIME* system)
{
    if (file == nullptr || system == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const ULONGLONG ticks = (ULONGLONG(file->dwHighDateTime) << 32) | file->dwLowDateTime;
    if (ticks >= 0x8000000000000000ULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    fromTicks(LONGLONG(ticks), system);
    return TRUE;
}

namespace win32 {

LONG timeZoneBias() { return ClockState::instance().bias.load(); }
void setTimeZoneBias(LONG minutes) { ClockState::instance().bias.store(minutes); }
LONGLONG clockOffsetSeconds() { return ClockState::instance().offsetTicks.load() / kTicksPerSecond; }
void resetClock() { storeOffset(0); }

bool keepClockIn(const std::string& path)
{
    ClockState& c = ClockState::instance();
    std::lock_guard<std::mutex> lock(c.batteryMutex);
    c.battery = path;
    if (path.empty())
        return true;
    LONGLONG offset = 0;
    const int found = readBattery(path, &offset);
    if (found > 0)
        c.offsetTicks.store(offset);
    return found >= 0;
}

} // namespace win32
