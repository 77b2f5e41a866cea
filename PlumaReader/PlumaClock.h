// Millisecond deadlines on the 32-bit timeGetTime clock, kept as 64-bit values across its wrap.
#pragma once

#include <cstdint>

namespace pluma {

// The clock reading, milliseconds, wrapping at 2^32.
std::uint32_t clockReading();
// reading + span with the carry kept (a deadline may lie past 2^32).
std::uint64_t deadlineFrom(std::uint32_t reading, std::int64_t spanMs);
std::uint64_t deadlineAfter(std::int64_t spanMs);
// The reading as a 64-bit value next to a deadline: a deadline computed across the
// wrap and a reading below 20,000 ms count the reading as 2^32 + reading.
std::uint64_t reading64(std::uint64_t deadline, std::uint32_t reading);
// A deadline of 0 never passes.
bool deadlinePassed(std::uint64_t deadline, std::uint32_t reading);
bool deadlinePassedNow(std::uint64_t deadline);

} // namespace pluma
