// The mb library's debug print and its date-time formatter.
#pragma once

#include <cstdint>
#include <string>

namespace mb {

// printf-style text on standard output; shared memory, sockets and
// assertions report through it.
void debugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Formats seconds since 1970 as local time. Sequences: %% %Y %y %M %m %D %d
// %H %h %I %i %S %s (two-digit / plain), %w English weekday, %W Shift-JIS
// weekday; any other "%x" is copied as it stands.
std::string formatTime(uint32_t time, const char* format);

// The current time as formatTime takes it (0xFFFFFFFF when it does not fit).
uint32_t currentTime();

}  // namespace mb
