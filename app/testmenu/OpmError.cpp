// The menu library's error report.
#include "testmenu/OpmError.h"

#include <cstdarg>
#include <cstdio>

namespace {
// Keeps one process-wide level and handler, set by opmSetErrorReport; opmErrorPrint formats a
// message and passes it on only when the level admits it and a handler is present.
struct ErrorReport {
    int level = 0;
    std::function<void(const std::string&)> handler;
};
ErrorReport& report()
{
    static ErrorReport r; // the library's one report sink (opmErrorLevel, opmErrorHandler)
    return r;
}
} // namespace

void opmSetErrorReport(int level, std::function<void(const std::string&)> handler)
{
    report().level = level;
    report().handler = std::move(handler);
}

void opmErrorPrint(int level, const char* where, const char* format, ...)
{
    ErrorReport& r = report();
    // With a report level of 1, kError (1) passes and kTrace (3) is dropped before any formatting.
    if (level > r.level || !r.handler)
        return;
    char message[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    std::string line = std::string(where ? where : "") + ": " + message;
    if (line.size() > 255)
        line.resize(255);
    r.handler(line);
}
