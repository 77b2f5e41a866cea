// Deadline arithmetic on timeGetTime.
#include "PlumaClock.h"

#include "win32/Time.h"

namespace pluma {

std::uint32_t clockReading() { return std::uint32_t(timeGetTime()); }

std::uint64_t deadlineFrom(std::uint32_t reading, std::int64_t spanMs)
{
    std::int64_t value = std::int64_t(reading) + spanMs;
    return value <= 0 ? 1 : std::uint64_t(value); // 0 would mean "no deadline"
}

std::uint64_t deadlineAfter(std::int64_t spanMs) { return deadlineFrom(clockReading(), spanMs); }

std::uint64_t reading64(std::uint64_t deadline, std::uint32_t reading)
{
    if (deadline >= (std::uint64_t(1) << 32) && reading < 20000)
        return (std::uint64_t(1) << 32) + reading;
    return reading;
}

bool deadlinePassed(std::uint64_t deadline, std::uint32_t reading)
{
    return deadline != 0 && reading64(deadline, reading) > deadline;
}

bool deadlinePassedNow(std::uint64_t deadline) { return deadlinePassed(deadline, clockReading()); }

} // namespace pluma
