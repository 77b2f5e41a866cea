// The engine's exact 64-bit integer arithmetic for products that may overflow.
#pragma once

#include <cstdint>

namespace garnet::fit {

enum WideError : std::int32_t { kWideOk = 0, kWideDivByZero = 4, kWideOverflow = 6 };

struct Wide64 {
    std::uint32_t high = 0;
    std::uint32_t low = 0;
    std::int64_t value() const { return std::int64_t((std::uint64_t(high) << 32) | low); }
    static Wide64 of(std::int64_t v) { return {std::uint32_t(std::uint64_t(v) >> 32), std::uint32_t(v)}; }
};

Wide64 mulU32(std::uint32_t a, std::uint32_t b, std::int32_t* code = nullptr);
// Unsigned; the divisor must not be 0.
std::uint64_t divU64(Wide64 n, std::uint32_t d, std::uint32_t* remainder = nullptr);
Wide64 add64(Wide64 a, Wide64 b);
Wide64 mulS32(std::int32_t a, std::int32_t b, std::int32_t* code = nullptr);
// Rounded (halves away from zero) without a remainder output, truncated with one.
std::int64_t divS64(Wide64 n, std::int32_t d, std::int32_t* code, std::int32_t* remainder = nullptr);
// a × b / 65536, rounded; 0 when the result does not fit in 31 bits.
std::int32_t mulFix16(std::int32_t a, std::int32_t b);
// a × b / c; 0x7FFFFFFF with code 4 (c = 0) or 6 (quotient beyond 31 bits).
std::int32_t muldiv(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t& result, std::int32_t* remainder = nullptr);

// muldiv's rounded result, for callers that only want the value.
inline std::int32_t mulDivRound(std::int32_t a, std::int32_t b, std::int32_t c)
{
    std::int32_t r = 0;
    muldiv(a, b, c, r);
    return r;
}

} // namespace garnet::fit
