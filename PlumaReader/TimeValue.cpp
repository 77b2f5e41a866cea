// TimeValue arithmetic, the bounded string copy and the leveled debug print.
#include "TimeValue.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "com/Assert.h"
#include "com/Debug.h"

namespace mb {

TimeValue TimeValue::now() { return TimeValue(currentTime()); }

TimeValue TimeValue::fromFields(int year, int month, int day, int hour, int minute, int second)
{
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 60 || year < 1900)
        return TimeValue(0);
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    const std::time_t v = std::mktime(&t);
    if (v == std::time_t(-1) || t.tm_mday != day || v < 0)
        return TimeValue(0);
    return TimeValue(std::uint64_t(v) > 0xFFFFFFFFull ? 0xFFFFFFFFu : std::uint32_t(v));
}

TimeValue TimeValue::fromDate(const Date& d)
{
    return fromFields(d.year, d.month, d.day, d.hour, d.minute, d.second);
}

TimeValue::Fields TimeValue::fields() const
{
    const std::time_t v = std::time_t(value);
    std::tm t{};
    localtime_r(&v, &t);
    return Fields{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_wday};
}

TimeValue::Date TimeValue::date() const
{
    const Fields f = fields();
    return Date{std::uint16_t(f.year), std::uint8_t(f.month), std::uint8_t(f.day), std::uint8_t(f.hour),
                std::uint8_t(f.minute), std::uint8_t(f.second)};
}

TimeValue TimeValue::addSeconds(std::int64_t n) const
{
    const std::int64_t r = std::int64_t(value) + n;
    return TimeValue(r < 0 ? 0u : r > 0xFFFFFFFFll ? 0xFFFFFFFFu : std::uint32_t(r));
}

std::string TimeValue::format(const char* pattern) const { return formatTime(value, pattern); }

char* safe_strncpy(char* destination, const char* source, std::size_t count)
{
    if (count == 0)
        return destination;
    destination[count - 1] = 0;
    std::strncpy(destination, source, count);
    if (destination[count - 1] != 0)
        Assert::getInstance().report("..\\src\\CFunc.cpp", 139, "safe_strncpy", "dest[count - 1] == '\\0'");
    destination[count - 1] = 0;
    return destination;
}

namespace {

struct PrintSettings {
    std::atomic<int> threshold{4};
    std::atomic<DebugPrint::Hook> hook{nullptr};
    std::atomic<void*> context{nullptr};
};

PrintSettings& settings()
{
    static PrintSettings s; // the print's named settings
    return s;
}

void emit(const char* format, va_list args)
{
    PrintSettings& s = settings();
    if (DebugPrint::Hook hook = s.hook.load()) {
        char text[769];
        std::vsnprintf(text, sizeof text, format, args);
        hook(text, s.context.load());
        return;
    }
    std::vprintf(format, args);
    std::fflush(stdout);
}

} // namespace

void DebugPrint::print(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    emit(format, args);
    va_end(args);
}

void DebugPrint::printLevel(int level, const char* format, ...)
{
    if (level > settings().threshold.load())
        return;
    va_list args;
    va_start(args, format);
    emit(format, args);
    va_end(args);
}

void DebugPrint::setThreshold(int level) { settings().threshold = level; }

void DebugPrint::setHook(Hook hook, void* context)
{
    settings().context = context;
    settings().hook = hook;
}

} // namespace mb
