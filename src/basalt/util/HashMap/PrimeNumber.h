// Prime numbers for sizing hash tables, and the integer ceiling square root.
#pragma once

#include <cstdint>

namespace ore {

class PrimeNumber {
public:
    static constexpr int kTableSize = 1229;     // the primes below 10,000
    static constexpr std::int32_t kLargestTabled = 9973;

    // The smallest prime greater than n. There is none in 32 bits above
    // 2,147,483,647, which the function then returns itself.
    static std::int32_t next(std::int32_t n);

    // The smallest r with r × r >= value, for value 0 to 2,147,483,647
    // (negative values give 0); digit by digit, in integer arithmetic.
    static std::int32_t ceilSqrt(std::int32_t value);

    // Entry i of the built-in table (0 to kTableSize - 1).
    static std::int32_t tableEntry(int index);
};

} // namespace ore
