// Index hash table: bucket sizing, chain order, reuse after clear.
#include "opal/HashTable.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Collects a table's entries in iteration order, so that the tests can compare whole sequences
// rather than single lookups. The tables are sized once by init, filled by unique or multi
// insertion, then searched or walked, with end() standing for both a failed insert and a failed
// find. Order matters here because it exposes the bucket layout.
std::vector<std::pair<int, int>> walk(opal::HashTable<std::uint32_t, std::uint32_t>& table)
{
    std::vector<std::pair<int, int>> out;
    for (std::uint32_t i = table.first(); i != table.end(); i = table.next(i))
        out.emplace_back(int(table.key(i)), int(table.value(i)));
    return out;
}

} // namespace

TEST(HashTable, BucketCounts)
{
    struct Case { int capacity, hint, buckets; bool storage; };
    // Without a hint the capacity sets the bucket count, 5 giving 7 and 100 giving 101. A hint
    // replaces it: 1 gives 3 and 10 gives 11.
    const Case cases[] = {{0, 0, 0, false}, {5, 0, 7, true}, {5, 1, 3, true}, {100, 0, 101, true}, {4, 10, 11, true}};
    for (const Case& c : cases) {
        opal::HashTable<std::uint32_t, std::uint32_t> table;
        table.init(c.capacity, c.hint);
        EXPECT_EQ(table.buckets(), c.buckets) << c.capacity << "/" << c.hint;
        EXPECT_EQ(table.hasStorage(), c.storage);
        // Must also hold for the first case, which has no storage to search.
        EXPECT_EQ(table.find(1), table.end());
    }
}

TEST(HashTable, MultimapKeepsEqualKeysTogetherAndWalksByBucket)
{
    opal::HashTable<std::uint32_t, std::uint32_t> table;
    table.init(8, 1); // 3 buckets: 3, 6 and 9 share bucket 0
    table.insertMulti(3, 30);
    table.insertMulti(9, 90);
    table.insertMulti(3, 31);
    table.insertMulti(6, 60);
    // 1 % 3 is 1, so this entry comes after the whole of bucket 0 in the walk.
    table.insertMulti(1, 10);
    const auto order = walk(table);
    ASSERT_EQ(order.size(), 5u);
    // Bucket 0 first: the newest head 6, then 9, then 3 with its second entry after the first.
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{6, 60}, {9, 90}, {3, 30}, {3, 31}, {1, 10}}));
    EXPECT_EQ(table.used(), 5);
    EXPECT_EQ(table.value(table.find(3)), 30u);
}

TEST(HashTable, UniqueInsertAndClear)
{
    opal::HashTable<std::uint32_t, std::uint32_t> table;
    table.init(5);
    const std::uint32_t first = table.insertUnique(42, 1);
    EXPECT_EQ(first, 4u); // entries are taken from the highest index down
    EXPECT_EQ(table.insertUnique(42, 2), table.end());
    EXPECT_EQ(table.used(), 1);
    // Goes through a reference into the table. The result of 2 also proves that the refused insert
    // left the value at 1.
    ++table.value(first);
    EXPECT_EQ(table.value(table.find(42)), 2u);
    table.clear();
    EXPECT_TRUE(walk(table).empty());
    EXPECT_EQ(table.find(42), table.end());
    EXPECT_EQ(table.insertUnique(7, 0), 4u);
    // Fill to capacity: every entry is reachable.
    for (std::uint32_t k = 100; k < 104; ++k)
        table.insertUnique(k, k);
    // Key 7 and the keys 100 to 103 make exactly the five entries of the capacity.
    EXPECT_EQ(walk(table).size(), 5u);
}

TEST(HashTable, SixteenBitKeysAndValues)
{
    opal::HashTable<std::uint16_t, std::uint16_t> table;
    table.init(4);
    // The largest 16-bit key is an ordinary key, not a marker for an empty entry.
    table.insertUnique(0xFFFF, 7);
    EXPECT_EQ(table.value(table.find(0xFFFF)), 7);
}
