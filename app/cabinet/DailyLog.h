// The two 14-day logs of a title meter block: business days from 04:00 (log A) and calendar days (log B).
#pragma once

#include <cstdint>

namespace app {

// The area starts at byte 132 of a title meter record and is 688 bytes long.
namespace daily_log {
constexpr std::uint32_t kAreaOffset = 132, kAreaSize = 688, kDays = 14, kDayRecordSize = 24;
constexpr std::uint32_t LastCheck = 0, DaysA = 8, DaysB = 12;
constexpr std::int64_t kBusinessDayShift = 14400; // log A's day begins at 04:00
// Byte offset of day d (0 today) of log 0 (A) or 1 (B) in the area.
constexpr std::uint32_t dayOffset(std::uint32_t log, std::uint32_t day) { return 16 + 24 * log + 48 * day; }
// Fields of a day record.
constexpr std::uint32_t DayStamp = 0, DayBet = 8, DayWin = 12, DayOperating = 16, DayPlayable = 20;
} // namespace daily_log

// Moves a log one day older when the local date of now differs from that of
// the last check (log A with both times shifted back by four hours), then
// stamps the check with now.
void rotateDailyLog(std::uint8_t* area, std::int64_t now);

// Adds one second of operation (and of playable credit) to today's record of both logs.
void addDailySeconds(std::uint8_t* area, bool playable);

} // namespace app
