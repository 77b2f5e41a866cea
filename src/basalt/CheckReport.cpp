// Formatting and sending of the engine's failed-check reports.
#include "basalt/CheckReport.h"

#include "basalt/LoggerList.h"
#include "basalt/Platform.h"

namespace ore {
namespace {
// Builds the text of a failed check and passes it to the logger, as an error over three lines or
// as a warning on one. The log functions format into a local buffer of fixed size and return the
// logger's own result. Every string goes through this helper first, because a null pointer for %s
// is undefined in printf-style formatting; null prints as nothing.
const char* orEmpty(const char* text) { return text != nullptr ? text : ""; }
} // namespace

// Writes into the caller's buffer, with size as its full length, and returns the result of
// formatText unchanged.
int formatCheckReport(char* buffer, std::size_t size, const char* channel, const char* message,
                      const char* expression, const char* sourcePath, int line)
{
    return Platform::formatText(buffer, size, "[%s] %s\n      >   EXP  : %s\n      >   FILE : %s : %d",
                                orEmpty(channel), orEmpty(message), orEmpty(expression), orEmpty(sourcePath),
                                line);
}

// Takes the same arguments in the same order as the report, but keeps everything on one line.
int formatCheckWarning(char* buffer, std::size_t size, const char* channel, const char* message,
                       const char* expression, const char* sourcePath, int line)
{
    return Platform::formatText(buffer, size, "[%s] %s  EXP : %s  FILE : %s : %d", orEmpty(channel),
                                orEmpty(message), orEmpty(expression), orEmpty(sourcePath), line);
}

bool logFailedCheck(const char* channel, const char* message, const char* expression, const char* sourcePath,
                    int line)
{
    // The text lives only until this function returns.
    char text[Platform::kTextBufferSize];
    formatCheckReport(text, sizeof text, channel, message, expression, sourcePath, line);
    return oreUtil::logError(text);
}

bool logCheckWarning(const char* channel, const char* message, const char* expression, const char* sourcePath,
                     int line)
{
    char text[Platform::kTextBufferSize];
    formatCheckWarning(text, sizeof text, channel, message, expression, sourcePath, line);
    return oreUtil::logWarning(text);
}

} // namespace ore
