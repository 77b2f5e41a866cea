// The engine's exact 64-bit integer arithmetic for products that may overflow.
#include "glyphs/fit/WideMath.h"

namespace garnet::fit {
namespace {

std::uint32_t magnitude(std::int32_t v) { return v < 0 ? 0u - std::uint32_t(v) : std::uint32_t(v); }

} // namespace

Wide64 mulU32(std::uint32_t a, std::uint32_t b, std::int32_t* code)
{
    const std::uint64_t p = std::uint64_t(a) * b;
    if (code)
        *code = (p >> 32) > 0x7FFFFFFFu ? kWideOverflow : kWideOk;
    return {std::uint32_t(p >> 32), std::uint32_t(p)};
}

std::uint64_t divU64(Wide64 n, std::uint32_t d, std::uint32_t* remainder)
{
    const std::uint64_t v = (std::uint64_t(n.high) << 32) | n.low;
    if (remainder)
        *remainder = std::uint32_t(v % d);
    return v / d;
}

Wide64 add64(Wide64 a, Wide64 b)
{
    const std::uint32_t low = a.low + b.low;
    return {a.high + b.high + (low < a.low ? 1u : 0u), low};
}

Wide64 mulS32(std::int32_t a, std::int32_t b, std::int32_t* code)
{
    if (code)
        *code = kWideOk;
    if (a == 0 || b == 0)
        return {};
    if (a >= -32768 && a <= 32767 && b >= -32768 && b <= 32767)
        return Wide64::of(std::int64_t(a * b));
    Wide64 p = mulU32(magnitude(a), magnitude(b), code);
    if ((a < 0) != (b < 0)) {
        if (p.low == 0)
            p.high = 0u - p.high;
        else {
            p.high = ~p.high;
            p.low = 0u - p.low;
        }
    }
    return p;
}

std::int64_t divS64(Wide64 n, std::int32_t d, std::int32_t* code, std::int32_t* remainder)
{
    if (code)
        *code = kWideOk;
    const std::int64_t v = n.value();
    if (v == 0) {
        if (remainder)
            *remainder = 0;
        return 0;
    }
    if (d == 0) {
        if (code)
            *code = kWideDivByZero;
        return 0;
    }
    const std::uint64_t mag = v < 0 ? 0 - std::uint64_t(v) : std::uint64_t(v);
    const std::uint32_t dm = magnitude(d);
    std::uint64_t q = mag / dm;
    const std::uint64_t r = mag % dm;
    if (remainder)
        *remainder = v < 0 ? -std::int32_t(r) : std::int32_t(r);
    else if (dm <= 2 * r)
        ++q;
    const bool negative = (v < 0) != (d < 0);
    return negative ? -std::int64_t(q) : std::int64_t(q);
}

std::int32_t mulFix16(std::int32_t a, std::int32_t b)
{
    if (a == 0 || b == 0)
        return 0;
    const std::uint64_t p = std::uint64_t(magnitude(a)) * magnitude(b);
    std::uint64_t q = p >> 16;
    if (2 * (p & 0xFFFF) >= 0x10000)
        ++q;
    if (q > 0x7FFFFFFF)
        return 0;
    return (a < 0) != (b < 0) ? -std::int32_t(q) : std::int32_t(q);
}

std::int32_t muldiv(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t& result, std::int32_t* remainder)
{
    if (remainder)
        *remainder = 0;
    if (a == 0 || b == 0) {
        result = 0;
        return kWideOk;
    }
    if (c == 0) {
        result = 0x7FFFFFFF;
        return kWideDivByZero;
    }
    const std::uint64_t p = std::uint64_t(magnitude(a)) * magnitude(b);
    const std::uint32_t cm = magnitude(c);
    std::uint64_t q = p / cm;
    const std::uint64_t r = p % cm;
    if (q > 0x7FFFFFFF) {
        result = 0x7FFFFFFF;
        return kWideOverflow;
    }
    const bool productNegative = (a < 0) != (b < 0);
    if (remainder)
        *remainder = productNegative ? -std::int32_t(r) : std::int32_t(r);
    else if (cm <= 2 * r)
        ++q;
    if (q > 0x7FFFFFFF) {
        result = 0x7FFFFFFF;
        return kWideOverflow;
    }
    result = (productNegative != (c < 0)) ? -std::int32_t(q) : std::int32_t(q);
    return kWideOk;
}

} // namespace garnet::fit
