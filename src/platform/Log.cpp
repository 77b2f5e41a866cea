// The log module: one event-log report per message, with the stored source, type, id and category.
#include "platform/PfLog.h"

#include <string>

#include "win32/EventLog.h"

namespace {

struct LogState {
    std::uint32_t initialised = 0;
    std::string source = "pf"; // owned copy: the caller's text need not outlive the call
    std::uint32_t type = PF_LOG_ERROR;
    std::uint32_t eventId = 0;
    std::uint16_t category = 0;
};
LogState s_log;

WORD eventType(std::uint32_t type)
{
    switch (type) {
    case PF_LOG_SUCCESS: return EVENTLOG_SUCCESS;
    case PF_LOG_WARNING: return EVENTLOG_WARNING_TYPE;
    case PF_LOG_INFORMATION: return EVENTLOG_INFORMATION_TYPE;
    case PF_LOG_AUDIT_SUCCESS: return EVENTLOG_AUDIT_SUCCESS;
    case PF_LOG_AUDIT_FAILURE: return EVENTLOG_AUDIT_FAILURE;
    default: return EVENTLOG_ERROR_TYPE;
    }
}

} // namespace

extern "C" {

PfResult pfLogInit(void)
{
    if (s_log.initialised)
        return PF_ERR_ALREADY_INIT;
    s_log = LogState{};
    s_log.initialised = 1;
    return PF_OK;
}

PfResult pfLogExit(void)
{
    if (!s_log.initialised)
        return PF_ERR_NOT_INIT;
    s_log = LogState{};
    s_log.initialised = 0;
    return PF_OK;
}

PfResult pfLogSetEventInfo(const PfLogEventInfo* info)
{
    if (!s_log.initialised)
        return PF_ERR_NOT_INIT;
    if (info == nullptr)
        return PF_ERR_PARAM;
    s_log.source = info->source != nullptr ? info->source : "";
    s_log.type = info->type;
    s_log.eventId = info->eventId;
    s_log.category = info->category;
    return PF_OK;
}

PfResult pfLogReport(const char* message)
{
    if (!s_log.initialised)
        return PF_ERR_NOT_INIT;
    if (message == nullptr)
        return PF_ERR_PARAM;
    HANDLE source = RegisterEventSourceA(nullptr, s_log.source.c_str());
    if (source == nullptr)
        return PF_LOG_ERR_SOURCE;
    LPCSTR strings[1] = {message};
    const BOOL ok = ReportEventA(source, eventType(s_log.type), s_log.category, s_log.eventId, nullptr, 1, 0, strings,
                                 nullptr);
    DeregisterEventSource(source);
    return ok ? PF_OK : PF_LOG_ERR_REPORT;
}

} // extern "C"
