// Local wall-clock time, its conversions and the date, time and duration texts of the bookkeeping pages.
#pragma once

#include <cstddef>
#include <cstdint>

struct SYSTEMTIME;

namespace app {

// Reads and sets local time: the PC's clock, set through the platform's clock module in
// platform mode.
class SystemClock {
public:
    bool initialize(bool usePf);
    bool terminate();
    void getLocalTime(SYSTEMTIME& out) const;
    bool setLocalTime(const SYSTEMTIME& time);

    // The process-wide clock, set by the system context while it lives (null otherwise: the
    // free functions then read the PC's clock).
    static SystemClock* instance();
    static void setInstance(SystemClock* clock);

private:
    std::uint8_t usePf_ = 0;
};

void getLocalTime(SYSTEMTIME& out);
std::int64_t getCurrentTime(); // local time in seconds since 1970-01-01
bool setLocalTime(const SYSTEMTIME& time);

SYSTEMTIME timeToSystemTime(std::int64_t seconds);
std::int64_t systemTimeToTime(const SYSTEMTIME& time);
int daysInMonth(const SYSTEMTIME& anyDay);

// "%04d/%02d/%02d(%s)" with the weekday "SUN" to "SAT"; "    /  /  (   )" for 0 or less.
void formatDate(char* buffer, std::size_t size, std::int64_t time);
void formatDateOf(char* buffer, std::size_t size, const SYSTEMTIME& time);
// "%02d:%02d:%02d"; "  :  :  " for 0 or less.
void formatTime(char* buffer, std::size_t size, std::int64_t time);
void formatTimeOf(char* buffer, std::size_t size, const SYSTEMTIME& time);
// "%4dD %02dH %02dM %02dS" of later - earlier (0 when later is smaller).
void formatDuration(char* buffer, std::size_t size, std::int64_t later, std::int64_t earlier);

} // namespace app
