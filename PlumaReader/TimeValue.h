// The service's calendar time: seconds since 1970 in 32 bits with saturating arithmetic.
#pragma once

#include <cstdint>
#include <string>

namespace mb {

class TimeValue {
public:
    struct Date {
        std::uint16_t year = 1970;
        std::uint8_t month = 1, day = 1, hour = 0, minute = 0, second = 0;
    };
    struct Fields {
        int year, month, day, hour, minute, second, weekday;
    };

    TimeValue() = default;
    explicit TimeValue(std::uint32_t seconds) : value(seconds) {}

    static TimeValue now();
    // Local time; an invalid date gives 0, a time past 32 bits 0xFFFFFFFF.
    static TimeValue fromFields(int year, int month, int day, int hour, int minute, int second);
    static TimeValue fromDate(const Date& date);
    Fields fields() const;
    Date date() const;

    TimeValue addSeconds(std::int64_t n) const;
    TimeValue addMinutes(std::int64_t n) const { return addSeconds(n * 60); }
    TimeValue addHours(std::int64_t n) const { return addSeconds(n * 3600); }
    TimeValue addDays(std::int64_t n) const { return addSeconds(n * 86400); }
    std::uint32_t secondsTo(const TimeValue& o) const { return value > o.value ? value - o.value : o.value - value; }
    std::uint32_t minutesTo(const TimeValue& o) const { return secondsTo(o) / 60; }
    std::uint32_t hoursTo(const TimeValue& o) const { return secondsTo(o) / 3600; }
    std::uint32_t daysTo(const TimeValue& o) const { return secondsTo(o) / 86400; }
    auto operator<=>(const TimeValue&) const = default;

    std::string format(const char* pattern = "%Y-%M-%D %H:%I:%S") const;
    std::uint32_t seconds() const { return value; }

private:
    std::uint32_t value = 0;
};

// Copies count bytes and guarantees the NUL at count - 1; a source that filled
// the last byte is reported as an assertion and cut.
char* safe_strncpy(char* destination, const char* source, std::size_t count);

// The service's leveled debug print: a threshold (4 at start) and an optional hook
// that receives each finished text (at most 768 characters) instead of stdout.
class DebugPrint {
public:
    using Hook = void (*)(const char* text, void* context);
    static void print(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void printLevel(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
    static void setThreshold(int level);
    static void setHook(Hook hook, void* context);
};

} // namespace mb
