// Event sources and reports, written to syslog or to a sink a test installs.
#include "win32/EventLog.h"

#include <syslog.h>

#include <atomic>
#include <string>

#include "win32/Handle.h"

namespace {

std::atomic<win32::EventSink> g_eventSink{nullptr};

class EventSource final : public win32::HandleObject {
public:
    explicit EventSource(std::string name) : name(std::move(name)) {}
    std::string name;
};

int syslogPriority(WORD type)
{
    switch (type) {
    case EVENTLOG_ERROR_TYPE:
    case EVENTLOG_AUDIT_FAILURE: return LOG_ERR;
    case EVENTLOG_WARNING_TYPE: return LOG_WARNING;
    case EVENTLOG_INFORMATION_TYPE: return LOG_INFO;
    default: return LOG_NOTICE;
    }
}

} // namespace

HANDLE RegisterEventSourceA(LPCSTR, LPCSTR source)
{
    if (source == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return win32::toHandle(new EventSource(source));
}

BOOL DeregisterEventSource(HANDLE source)
{
    if (dynamic_cast<EventSource*>(win32::fromHandle(source)) == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return CloseHandle(source);
}

BOOL ReportEventA(HANDLE handle, WORD type, WORD category, DWORD eventId, SID*, WORD stringCount, DWORD,
                  LPCSTR* strings, LPVOID)
{
    auto* source = dynamic_cast<EventSource*>(win32::fromHandle(handle));
    if (source == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::string text;
    for (WORD i = 0; i < stringCount && strings != nullptr; ++i) {
        if (i > 0)
            text += '\n';
        text += strings[i] != nullptr ? strings[i] : "";
    }
    if (win32::EventSink sink = g_eventSink.load()) {
        if (!sink({source->name.c_str(), type, category, eventId, text.c_str()})) {
            SetLastError(ERROR_GEN_FAILURE);
            return FALSE;
        }
        return TRUE;
    }
    syslog(LOG_USER | syslogPriority(type), "%s[%u:%u]: %s", source->name.c_str(), unsigned(category),
           unsigned(eventId), text.c_str());
    return TRUE;
}

namespace win32 {
void setEventSink(EventSink sink) { g_eventSink.store(sink); }
} // namespace win32
