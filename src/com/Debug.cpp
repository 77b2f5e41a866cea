// Debug print and date-time formatting of the mb library.
#include "com/Debug.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

namespace mb {

void debugPrint(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    // Standard output to a pipe or file is block-buffered, so without the flush a line could sit
    // unseen or be lost when the process is killed.
    std::fflush(stdout);
}

uint32_t currentTime()
{
    const time_t now = std::time(nullptr);
    // time() gives -1 on failure, so that case and a count past 32 bits both end as 0xFFFFFFFF.
    if (now < 0 || static_cast<uint64_t>(now) > 0xFFFFFFFFull)
        return 0xFFFFFFFFu;
    return static_cast<uint32_t>(now);
}

namespace {

void appendNumber(std::string& out, int value, bool twoDigits)
{
    char text[16];
    std::snprintf(text, sizeof text, twoDigits ? "%02d" : "%d", value);
    out += text;
}

}  // namespace

std::string formatTime(uint32_t time, const char* format)
{
    static constexpr const char* kWeekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    // Sunday to Saturday as double-byte Shift-JIS characters (day, month, fire, water, wood, gold, earth).
    static constexpr unsigned char kWeekdaysSjis[7][2] = {
        {0x93, 0xFA}, {0x8C, 0x8E}, {0x89, 0xCE}, {0x90, 0x85}, {0x96, 0xD8}, {0x8B, 0xE0}, {0x93, 0x79}};

    const time_t t = static_cast<time_t>(time);
    tm local{};
    localtime_r(&t, &local);

    std::string out;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        const char c = p[1];
        // A lone % at the end stays as text; stepping on would carry p past the terminator.
        if (c == '\0') {
            out += '%';
            break;
        }
        ++p;
        switch (c) {
        case '%': out += '%'; break;
        // tm_year counts from 1900 and tm_mon from 0: 5 March 2024 is held as 124 and 2, and
        // "%Y%M%D" gives "20240305".
        case 'Y': appendNumber(out, local.tm_year + 1900, false); break;
        case 'y': appendNumber(out, (local.tm_year + 1900) % 100, true); break;
        case 'M': appendNumber(out, local.tm_mon + 1, true); break;
        case 'm': appendNumber(out, local.tm_mon + 1, false); break;
        case 'D': appendNumber(out, local.tm_mday, true); break;
        case 'd': appendNumber(out, local.tm_mday, false); break;
        case 'H': appendNumber(out, local.tm_hour, true); break;
        case 'h': appendNumber(out, local.tm_hour, false); break;
        case 'I': appendNumber(out, local.tm_min, true); break;
        case 'i': appendNumber(out, local.tm_min, false); break;
        case 'S': appendNumber(out, local.tm_sec, true); break;
        case 's': appendNumber(out, local.tm_sec, false); break;
        case 'w': out += kWeekdays[local.tm_wday % 7]; break;
        case 'W':
            out += static_cast<char>(kWeekdaysSjis[local.tm_wday % 7][0]);
            out += static_cast<char>(kWeekdaysSjis[local.tm_wday % 7][1]);
            break;
        default:
            out += '%';
            out += c;
            break;
        }
    }
    return out;
}

}  // namespace mb
