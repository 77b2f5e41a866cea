// The log module: reports messages to the operating system's event log.
#pragma once

#include <cstdint>

#include "platform/PfCommon.h"

constexpr PfResult PF_LOG_ERR_SOURCE = -5; // the event source could not be registered
constexpr PfResult PF_LOG_ERR_REPORT = -6;

// Event types of PfLogEventInfo.
enum : std::uint32_t {
    PF_LOG_SUCCESS = 0,
    PF_LOG_ERROR = 1,
    PF_LOG_WARNING = 2,
    PF_LOG_INFORMATION = 3,
    PF_LOG_AUDIT_SUCCESS = 4,
    PF_LOG_AUDIT_FAILURE = 5,
};

struct PfLogEventInfo {
    const char* source; // the event-source name
    std::uint32_t type; // 0 to 5
    std::uint32_t eventId;
    std::uint16_t category;
};

extern "C" {
PfResult pfLogInit(void);
PfResult pfLogExit(void);
PfResult pfLogSetEventInfo(const PfLogEventInfo* info);
PfResult pfLogReport(const char* message);
}
