// The prime table and the prime search that sizes the engine's hash tables.
#include "basalt/util/HashMap/PrimeNumber.h"

#include "basalt/Platform.h"

#include <array>

namespace ore {
namespace {

// The fixed table of the primes below 10,000, laid down at compile time.
constexpr std::array<std::int32_t, PrimeNumber::kTableSize> makePrimeTable()
{
    std::array<bool, 10000> composite{};
    std::array<std::int32_t, PrimeNumber::kTableSize> table{};
    int count = 0;
    for (int n = 2; n < 10000; ++n) {
        if (composite[n])
            continue;
        table[count++] = n;
        // Smaller multiples of n have a smaller prime factor and are already marked. The largest
        // square, 9973 * 9973, still fits in an int.
        for (int m = n * n; m < 10000; m += n)
            composite[m] = true;
    }
    // A wrong count yields an all-zero table, which the static_assert below turns into a build
    // error.
    return count == PrimeNumber::kTableSize ? table : std::array<std::int32_t, PrimeNumber::kTableSize>{};
}

constexpr std::array<std::int32_t, PrimeNumber::kTableSize> kPrimes = makePrimeTable();
static_assert(kPrimes[0] == 2 && kPrimes[PrimeNumber::kTableSize - 1] == PrimeNumber::kLargestTabled);

constexpr std::int32_t kLargestPrime32 = 2147483647; // 2^31 - 1 is prime

} // namespace

std::int32_t PrimeNumber::tableEntry(int index)
{
    return index >= 0 && index < kTableSize ? kPrimes[index] : 0;
}

// Builds the root one binary digit per step from two bits of the value, using shifts and
// subtraction only. For 10, the last two pairs are 2 and 2: the root becomes 2, then 3, with
// remainder 1, so the result is 4.
std::int32_t PrimeNumber::ceilSqrt(std::int32_t value)
{
    if (value <= 0)
        return 0;
    const std::uint32_t v = static_cast<std::uint32_t>(value);
    std::uint32_t root = 0;
    std::uint32_t remainder = 0;
    std::uint32_t twice = 0; // twice the root built so far
    for (int k = 15; k >= 0; --k) {
        twice <<= 1;
        remainder = (remainder << 2) | ((v >> (2 * k)) & 3u);
        if (remainder >= twice + 1) {
            remainder -= twice + 1;
            twice += 2;
            root += 1u << k;
        }
    }
    // A remainder means the value lies above root * root, so the ceiling is one more.
    return static_cast<std::int32_t>(remainder > 0 ? root + 1 : root);
}

std::int32_t PrimeNumber::next(std::int32_t n)
{
    if (n < kLargestTabled) {
        int low = 0;
        int high = kTableSize - 1;
        int at = 0;
        while (low <= high) {
            at = (low + high) / 2;
            if (kPrimes[at] == n)
                break;
            if (kPrimes[at] < n)
                low = at + 1;
            else
                high = at - 1;
            // On a miss, at ends as the index of the first prime above n: for 4 that is index 2,
            // holding 5. On a hit it stays at n itself, and the following entry is the answer.
            at = low;
        }
        if (at < kTableSize && kPrimes[at] > n)
            return kPrimes[at];
        if (at + 1 < kTableSize)
            return kPrimes[at + 1];
        Platform::assertFailed("PrimeNumber internal error.", "src/basalt/util/HashMap/PrimeNumber", 267);
        return kLargestTabled;
    }
    // No larger prime fits the return type, so 2147483647 is returned even for itself.
    if (n >= kLargestPrime32 - 1)
        return kLargestPrime32;

    // Candidates fit in 32 bits: the largest one tried is 2^31 - 1 itself.
    std::int64_t candidate = (n % 2 == 0) ? std::int64_t(n) + 1 : std::int64_t(n) + 2;
    // Rounding up keeps the square of limit at or above the candidate, so no divisor is missed.
    // Even divisors are skipped because candidates are odd.
    std::int64_t limit = ceilSqrt(static_cast<std::int32_t>(candidate));
    for (;;) {
        bool prime = true;
        for (std::int64_t divisor = 3; divisor <= limit; divisor += 2) {
            if (candidate % divisor == 0) {
                prime = false;
                break;
            }
        }
        if (prime)
            return static_cast<std::int32_t>(candidate);
        candidate += 2;
        // One step suffices, as the candidate grows by just 2. After 9973 the search starts at
        // 9975 with limit 100; at 10001 the limit becomes 101, and 10007 is returned.
        if (limit * limit < candidate)
            ++limit;
    }
}

} // namespace ore
