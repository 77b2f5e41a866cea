// Tests of the fixed-capacity string hash map.
#include "basalt/util/HashMap/HashMap.h"

#include <gtest/gtest.h>

#include <string>

using ore::HashMap;

TEST(HashMapTest, BucketCountComesFromThePrimeSearch)
{
    HashMap<int> map;
    ASSERT_TRUE(map.init(5));
    EXPECT_EQ(map.getBucketCount(), 7);
    ASSERT_TRUE(map.init(5, 1));
    EXPECT_EQ(map.getBucketCount(), 3); // next(1) is 2, raised to 3
    // The same map is initialised again each time, so the figures below must come from the latest
    // call alone.
    ASSERT_TRUE(map.init(100, 200));
    EXPECT_EQ(map.getBucketCount(), 211);
    EXPECT_EQ(map.getCapacity(), 100);
    // The end index is the capacity plus the bucket count: 100 + 211.
    EXPECT_EQ(map.end(), 311);
    // A capacity of 0 is accepted, but the map then holds nothing: both lookup and insertion
    // answer end().
    ASSERT_TRUE(map.init(0));
    EXPECT_EQ(map.find("a"), map.end());
    EXPECT_EQ(map.insert("a", 1), map.end());
}

TEST(HashMapTest, KeysHashByTimes137)
{
    // "ab" = 97 × 137 + 98 = 13387.
    EXPECT_EQ(ore::HashMapKeys::hashKey("ab", 1000000), 13387u);
    // 13387 is 7 × 1912 + 3, so the expected bucket is 3.
    EXPECT_EQ(ore::HashMapKeys::hashKey("ab", 7), 13387u % 7);
    EXPECT_EQ(ore::HashMapKeys::hashKey("", 7), 0u);
    // Bytes count unsigned: 0xFF is 255.
    EXPECT_EQ(ore::HashMapKeys::hashKey("\xff", 1000), 255u);
}

TEST(HashMapTest, InsertFindRemoveAndExistingKeysKeepTheirValue)
{
    HashMap<unsigned> map;
    ASSERT_TRUE(map.init(8));
    std::string key = "Root";
    const int root = map.insert(key.c_str(), 1);
    key[0] = 'X'; // the map holds its own copy
    EXPECT_EQ(map.find("Root"), root);
    EXPECT_STREQ(map.key(root), "Root");
    // Inserting a key that is present returns its index and ignores the new value, so the 1 stays.
    EXPECT_EQ(map.insert("Root", 2), root);
    EXPECT_EQ(map.value(root), 1u);
    const int arm = map.insert("Arm", 5);
    EXPECT_NE(arm, root);
    map.value(arm) += 1;
    EXPECT_EQ(map.value(map.find("Arm")), 6u);
    EXPECT_EQ(map.find("Leg"), map.end());
    EXPECT_EQ(map.getCount(), 2);

    map.remove(root);
    EXPECT_EQ(map.find("Root"), map.end());
    // Removing one entry must leave the indexes of the others valid, since callers keep them.
    EXPECT_EQ(map.find("Arm"), arm);
    EXPECT_EQ(map.getCount(), 1);
    map.remove(root); // already free: nothing happens
    EXPECT_EQ(map.getCount(), 1);

    map.clear();
    EXPECT_EQ(map.getCount(), 0);
    EXPECT_EQ(map.find("Arm"), map.end());
}

TEST(HashMapTest, CollidingKeysAndAFullMap)
{
    HashMap<int> map;
    ASSERT_TRUE(map.init(4, 1)); // 3 buckets: keys collide
    const char* keys[] = {"a", "d", "g", "j"}; // 97, 100, 103, 106: all 1 mod 3
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(map.insert(keys[i], i), map.end());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(map.value(map.find(keys[i])), i);
    // Full: a new key is refused instead of overrunning the arrays.
    EXPECT_EQ(map.insert("m", 9), map.end());
    EXPECT_EQ(map.getCount(), 4);
    // A break in the chain here would lose keys that share the bucket, which the loop below would
    // show.
    map.remove(map.find("d")); // from the middle of the chain
    EXPECT_EQ(map.find("d"), map.end());
    for (const char* k : {"a", "g", "j"})
        EXPECT_NE(map.find(k), map.end()) << k;
    // The map was full, so this works only if the removal gave its place back. "m" is 109, also 1
    // mod 3, and joins the same chain.
    EXPECT_NE(map.insert("m", 9), map.end());
    EXPECT_EQ(map.value(map.find("m")), 9);
}
