// The failed-check report texts that every engine library sends to the log.
#pragma once

#include <cstddef>

namespace ore {

// The three-line form:
//   "[" channel "] " message "\n"
//   "      >   EXP  : " expression "\n"
//   "      >   FILE : " path " : " line
// into buffer; the count of characters, or -1 when it was cut.
int formatCheckReport(char* buffer, std::size_t size, const char* channel, const char* message,
                      const char* expression, const char* sourcePath, int line);
// The one-line warning form:
//   "[" channel "] " message "  EXP : " expression "  FILE : " path " : " line
int formatCheckWarning(char* buffer, std::size_t size, const char* channel, const char* message,
                       const char* expression, const char* sourcePath, int line);

// Build the text and send it with oreUtil::logError / oreUtil::logWarning;
// the send's result. The caller goes on or returns as its check decides.
bool logFailedCheck(const char* channel, const char* message, const char* expression,
                    const char* sourcePath, int line);
bool logCheckWarning(const char* channel, const char* message, const char* expression,
                     const char* sourcePath, int line);

} // namespace ore
