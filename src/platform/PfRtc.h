// The clock module: sets the PC's clock for the game and keeps the clock and time-zone record consistent.
#pragma once

#include <cstdint>

#include "platform/PfCommon.h"

struct SYSTEMTIME;

constexpr PfResult PF_RTC_ERR = -1; // a conversion or the clock setting failed
constexpr PfResult PF_RTC_ERR_RECORD = -5; // reading or writing the system record failed
constexpr PfResult PF_RTC_ERR_BACKUP = -8; // the backup or memory module is not initialised

#pragma pack(push, 1)
// The caller's local date and time, 7 bytes.
struct PfRtcTime {
    std::uint16_t year;
    std::uint8_t month;  // 1 to 12
    std::uint8_t day;    // 1 to 31
    std::uint8_t hour;   // 0 to 23
    std::uint8_t minute; // 0 to 59
    std::uint8_t second; // 0 to 60; 60 is set as 59
};
#pragma pack(pop)
static_assert(sizeof(PfRtcTime) == 7);

extern "C" {
PfResult pfRtcInit(void);
PfResult pfRtcFinalize(void);
PfResult pfRtcSetLocationTime(std::int64_t t, std::uint32_t reserved, const PfRtcTime* time);
PfResult pfRtcSetTime(std::int64_t t, std::uint32_t reserved, std::uint32_t local, const PfRtcTime* time);
PfResult pfRtcConvertSystemToTimet(const SYSTEMTIME* st, std::uint64_t* out);
PfResult pfRtcConvertTimetToSystem(const std::int32_t* t, SYSTEMTIME* st);
// The module's copy of the clock record (512 bytes); -3 when not initialised.
PfResult pfRtcGetRecord(void* image);
}
