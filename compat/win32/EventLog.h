// The event log: RegisterEventSource, ReportEvent, DeregisterEventSource over syslog.
#pragma once

#include "win32/Types.h"

constexpr WORD EVENTLOG_SUCCESS = 0x0000;
constexpr WORD EVENTLOG_ERROR_TYPE = 0x0001;
constexpr WORD EVENTLOG_WARNING_TYPE = 0x0002;
constexpr WORD EVENTLOG_INFORMATION_TYPE = 0x0004;
constexpr WORD EVENTLOG_AUDIT_SUCCESS = 0x0008;
constexpr WORD EVENTLOG_AUDIT_FAILURE = 0x0010;

struct SID;

HANDLE RegisterEventSourceA(LPCSTR server, LPCSTR source);
BOOL DeregisterEventSource(HANDLE source);
BOOL ReportEventA(HANDLE source, WORD type, WORD category, DWORD eventId, SID* user, WORD stringCount,
                  DWORD dataSize, LPCSTR* strings, LPVOID data);

namespace win32 {
// One reported event, as a sink receives it (strings joined by line feeds).
struct EventRecord {
    const char* source;
    WORD type;
    WORD category;
    DWORD eventId;
    const char* text;
};
// Events go to syslog unless a sink is set (tests record them); null restores syslog.
using EventSink = bool (*)(const EventRecord& event);
void setEventSink(EventSink sink);
} // namespace win32
