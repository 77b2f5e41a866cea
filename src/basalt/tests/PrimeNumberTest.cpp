// Tests of the prime table, the prime search and the ceiling square root.
#include "basalt/util/HashMap/PrimeNumber.h"

#include <gtest/gtest.h>

#include <cstdint>

using ore::PrimeNumber;

namespace {
// Checks PrimeNumber against a slow but simple reference: trial division decides whether a number
// is prime, and a search built on it finds the next one. The table is compared entry by entry, the
// search on both sides of the table's end and near the 32-bit limit, and the square root by fixed
// cases and by its defining inequality.
bool isPrimeByDivision(std::int64_t n)
{
    if (n < 2)
        return false;
    for (std::int64_t d = 2; d * d <= n; ++d) {
        if (n % d == 0)
            return false;
    }
    return true;
}
std::int64_t nextPrimeByDivision(std::int64_t n)
{
    // Starts above n, so a prime is not its own answer: 2 gives 3. In 64 bits, n + 1 cannot wrap
    // for 32-bit input.
    std::int64_t c = n + 1;
    while (!isPrimeByDivision(c))
        ++c;
    return c;
}
} // namespace

TEST(PrimeNumberTest, TableHoldsThePrimesBelowTenThousand)
{
    std::int32_t previous = 1;
    int index = 0;
    for (std::int32_t n = 2; n < 10000; ++n) {
        if (!isPrimeByDivision(n))
            continue;
        // Stops the test before an index beyond the table is used.
        ASSERT_LT(index, PrimeNumber::kTableSize);
        ASSERT_EQ(PrimeNumber::tableEntry(index), n);
        ASSERT_GT(n, previous);
        previous = n;
        ++index;
    }
    EXPECT_EQ(index, 1229);
    EXPECT_EQ(PrimeNumber::tableEntry(1228), 9973);
}

TEST(PrimeNumberTest, NextMatchesTrialDivisionAcrossTheTableEdge)
{
    EXPECT_EQ(PrimeNumber::next(0), 2);
    EXPECT_EQ(PrimeNumber::next(1), 2);
    EXPECT_EQ(PrimeNumber::next(2), 3);
    EXPECT_EQ(PrimeNumber::next(-50), 2);
    EXPECT_EQ(PrimeNumber::next(9973), 10007);
    // Crosses 9973, where the table ends and the search by division takes over.
    for (std::int32_t n = -3; n < 12000; ++n)
        ASSERT_EQ(PrimeNumber::next(n), nextPrimeByDivision(n < 0 ? 0 : n)) << n;
}

TEST(PrimeNumberTest, NextOfLargeNumbers)
{
    for (std::int32_t n : {99991, 1000000, 16777216, 104395301, 2147483000, 2147483628})
        EXPECT_EQ(PrimeNumber::next(n), nextPrimeByDivision(n)) << n;
    // 2^31 - 1 is the largest 32-bit prime: it answers everything from just below it.
    EXPECT_EQ(PrimeNumber::next(2147483629), 2147483647);
    EXPECT_EQ(PrimeNumber::next(2147483646), 2147483647);
    // The one case where the answer is not greater than the input.
    EXPECT_EQ(PrimeNumber::next(2147483647), 2147483647);
}

TEST(PrimeNumberTest, CeilSqrt)
{
    // 2^30 - 1 must round up to 32768, while 2^30 is exactly its square.
    const struct {
        std::int32_t value, root;
    } cases[] = {{0, 0},       {1, 1},      {2, 2},           {3, 2},          {4, 2},
                 {5, 3},       {9, 3},      {10, 4},          {9973, 100},     {10000, 100},
                 {10001, 101}, {1073741823, 32768}, {1073741824, 32768}, {2147483647, 46341}, {-4, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(PrimeNumber::ceilSqrt(c.value), c.root) << c.value;
    // 64 bits let 3v + 1 pass the limit and end the loop instead of wrapping.
    for (std::int64_t v = 1; v < 2147483647; v = v * 3 + 1) {
        const std::int64_t r = PrimeNumber::ceilSqrt(static_cast<std::int32_t>(v));
        ASSERT_GE(r * r, v);
        ASSERT_LT((r - 1) * (r - 1), v);
    }
}
