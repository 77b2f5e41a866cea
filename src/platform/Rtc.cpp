// The clock module: setting local or UTC time twice, second 60 as 59, the server-time flag of record 9.
#include "platform/PfRtc.h"

#include <cstring>

#include "platform/PfBackup.h"
#include "win32/SystemTime.h"

namespace {

constexpr std::uint32_t kClockRecord = 9;
constexpr std::size_t kServerTimeFlag = 32;

struct RtcState {
    std::uint32_t initialised = 0;
    std::uint8_t record[512] = {};
    int debugLevel = 0;
};
RtcState s_rtc;

#define RTC_DEBUG(...)                                                     \
    do {                                                                   \
        if (s_rtc.debugLevel >= 1)                                         \
            pfiDebugPrintf(__func__, __LINE__, __VA_ARGS__);               \
    } while (0)

PfResult readClock()
{
    SYSTEMTIME now;
    GetSystemTime(&now);
    std::uint64_t t = 0;
    if (pfRtcConvertSystemToTimet(&now, &t) != PF_OK) {
        RTC_DEBUG("pfRtcConvertSystemToTimet Error!!\n");
        return PF_RTC_ERR;
    }
    return PF_OK;
}

} // namespace

extern "C" {

PfResult pfRtcInit(void)
{
    if (s_rtc.initialised)
        return PF_ERR_ALREADY_INIT;
    const PfResult r = pfBackupRecordReadDup(pfSysGetBackupRecord(kClockRecord), s_rtc.record);
    if (r == PF_BACKUP_ERR_CRC) {
        pfSysGetDefaultRecord(kClockRecord, s_rtc.record); // both copies damaged: defaults, not written
    } else if (r == PF_BACKUP_ERR_NOT_INIT || r == PF_ERR_NOT_INIT) {
        return PF_RTC_ERR_BACKUP;
    } else if (r != PF_OK) {
        RTC_DEBUG("pfBackupRecordReadDup Error!!\n");
        return PF_RTC_ERR_RECORD;
    }
    s_rtc.initialised = 1;
    return PF_OK;
}

PfResult pfRtcFinalize(void)
{
    if (!s_rtc.initialised) {
        RTC_DEBUG("No Init Error!!\n");
        return PF_ERR_NOT_INIT;
    }
    s_rtc.initialised = 0;
    return PF_OK;
}

PfResult pfRtcSetLocationTime(std::int64_t t, std::uint32_t reserved, const PfRtcTime* time)
{
    if (!s_rtc.initialised) { // the record image is only meaningful after Init
        RTC_DEBUG("No Init Error!!\n");
        return PF_ERR_NOT_INIT;
    }
    std::uint8_t working[512];
    std::memcpy(working, s_rtc.record, sizeof(working));
    const PfBackupRecord* pair = pfSysGetBackupRecord(kClockRecord);
    if (pair == nullptr) {
        RTC_DEBUG("pfSysGetBackupRecord Error!!\n");
        return PF_RTC_ERR_RECORD;
    }
    if (working[kServerTimeFlag] != 0) {
        working[kServerTimeFlag] = 0;
        if (pfBackupRecordWriteDup(pair, working) != PF_OK)
            return PF_RTC_ERR_RECORD;
    }
    const PfResult r = pfRtcSetTime(t, reserved, 1, time);
    if (r != PF_OK)
        return r;
    std::memcpy(s_rtc.record, working, sizeof(working));
    return PF_OK;
}

PfResult pfRtcSetTime(std::int64_t t, std::uint32_t, std::uint32_t local, const PfRtcTime* time)
{
    if (!s_rtc.initialised) {
        RTC_DEBUG("No Init Error!!\n");
        return PF_ERR_NOT_INIT;
    }
    if (readClock() != PF_OK)
        return PF_RTC_ERR;
    SYSTEMTIME st{};
    if (time != nullptr) {
        if (time->month > 12 || time->day > 31 || time->hour > 23 || time->minute > 59 || time->second > 60) {
            RTC_DEBUG("PARAM Error!!\n");
            return PF_ERR_PARAM;
        }
        st.wYear = time->year;
        st.wMonth = time->month;
        st.wDay = time->day;
        st.wHour = time->hour;
        st.wMinute = time->minute;
        st.wSecond = time->second;
        st.wMilliseconds = 0;
    } else {
        const std::int32_t low = std::int32_t(std::uint32_t(std::uint64_t(t)));
        if (pfRtcConvertTimetToSystem(&low, &st) != PF_OK)
            return PF_RTC_ERR;
    }
    if (st.wSecond == 60)
        st.wSecond = 59;
    // Twice: the second call makes a daylight-saving change of the first take effect.
    if (local) {
        if (!SetLocalTime(&st)) {
            RTC_DEBUG("SetLocalTime Error1!!!\n");
            return PF_RTC_ERR;
        }
        if (!SetLocalTime(&st)) {
            RTC_DEBUG("SetLocalTime Error2!!!\n");
            return PF_RTC_ERR;
        }
    } else {
        if (!SetSystemTime(&st)) {
            RTC_DEBUG("SetSystemTime Error1!!!\n");
            return PF_RTC_ERR;
        }
        if (!SetSystemTime(&st)) {
            RTC_DEBUG("SetSystemTime Error2!!!\n");
            return PF_RTC_ERR;
        }
    }
    return readClock();
}

PfResult pfRtcConvertSystemToTimet(const SYSTEMTIME* st, std::uint64_t* out)
{
    if (st == nullptr || out == nullptr) {
        RTC_DEBUG("PARAM Error!!\n");
        return PF_ERR_PARAM;
    }
    SYSTEMTIME copy = *st;
    if (copy.wSecond == 60)
        copy.wSecond = 59;
    FILETIME ft;
    if (!SystemTimeToFileTime(&copy, &ft)) {
        RTC_DEBUG("SystemTimeToFileTime Error!!\n");
        return PF_RTC_ERR;
    }
    const std::uint64_t ticks = std::uint64_t(ft.dwHighDateTime) << 32 | ft.dwLowDateTime;
    *out = (ticks - 116444736000000000ULL) / 10000000ULL;
    return PF_OK;
}

PfResult pfRtcConvertTimetToSystem(const std::int32_t* t, SYSTEMTIME* st)
{
    if (t == nullptr || st == nullptr)
        return PF_ERR_PARAM;
    const std::uint64_t ticks = std::uint64_t((std::int64_t(*t) + 11644473600LL) * 10000000LL);
    FILETIME ft = {DWORD(ticks), DWORD(ticks >> 32)};
    if (!FileTimeToSystemTime(&ft, st)) {
        RTC_DEBUG("FileTimeToSystemTime Error!!\n");
        return PF_RTC_ERR;
    }
    return PF_OK;
}

PfResult pfRtcGetRecord(void* image)
{
    if (!s_rtc.initialised)
        return PF_ERR_NOT_INIT;
    if (image == nullptr)
        return PF_ERR_PARAM;
    std::memcpy(image, s_rtc.record, sizeof(s_rtc.record));
    return PF_OK;
}

} // extern "C"
