// Daily-log rotation: the day records move one place older when the date changes.
#include "cabinet/DailyLog.h"

#include <cstring>

#include "cabinet/LittleEndian.h"
#include "cabinet/SystemClock.h"
#include "win32/SystemTime.h"

namespace app {

namespace {

bool sameDate(std::int64_t a, std::int64_t b)
{
    const SYSTEMTIME x = timeToSystemTime(a), y = timeToSystemTime(b);
    return x.wYear == y.wYear && x.wMonth == y.wMonth && x.wDay == y.wDay;
}

void rotate(std::uint8_t* area, std::uint32_t log, std::int64_t last, std::int64_t now)
{
    using namespace daily_log;
    if (sameDate(last, now))
        return;
    for (std::uint32_t d = kDays - 1; d > 0; --d)
        std::memcpy(area + dayOffset(log, d), area + dayOffset(log, d - 1), kDayRecordSize);
    std::uint8_t* today = area + dayOffset(log, 0);
    std::memset(today, 0, kDayRecordSize);
    le::put64(today + DayStamp, std::uint64_t(now));
    std::uint8_t* count = area + (log == 0 ? DaysA : DaysB);
    const std::uint32_t days = le::get32(count);
    if (days < kDays)
        le::put32(count, days + 1);
}

} // namespace

void rotateDailyLog(std::uint8_t* area, std::int64_t now)
{
    using namespace daily_log;
    const std::int64_t last = std::int64_t(le::get64(area + LastCheck));
    rotate(area, 0, last - kBusinessDayShift, now - kBusinessDayShift);
    rotate(area, 1, last, now);
    le::put64(area + LastCheck, std::uint64_t(now));
}

void addDailySeconds(std::uint8_t* area, bool playable)
{
    using namespace daily_log;
    for (std::uint32_t log = 0; log < 2; ++log) {
        std::uint8_t* today = area + dayOffset(log, 0);
        le::put32(today + DayOperating, le::get32(today + DayOperating) + 1);
        if (playable)
            le::put32(today + DayPlayable, le::get32(today + DayPlayable) + 1);
    }
}

} // namespace app
