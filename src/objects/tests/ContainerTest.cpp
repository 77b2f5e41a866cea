// Tests of the object library's containers: growth, strings, the ordered map and the vectors.
#include "objects/Extensible.h"
#include "objects/ObjectVector.h"
#include "objects/OrderedMap.h"
#include "objects/String.h"
#include "objects/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

using obsidian::Extensible;
using obsidian::String;

// The second template argument is the smallest capacity allocated, and capacity doubles from there
// until the count fits.
TEST(ExtensibleTest, GrowsToTheMinimumThenDoublesAndNeverShrinks)
{
    Extensible<int, 64> array;
    EXPECT_EQ(array.getCapacity(), 0u);
    EXPECT_EQ(array.data(), nullptr);
    // The steps share one array, so their order matters: {3, 256} and {0, 256} prove that nothing
    // shrinks only because 200 came first, and 513 then doubles 256 twice.
    const struct {
        obsidian::u32 count, capacity;
    } steps[] = {{1, 64}, {65, 128}, {200, 256}, {3, 256}, {0, 256}, {513, 1024}};
    for (const auto& s : steps) {
        ASSERT_TRUE(array.resize(s.count));
        EXPECT_EQ(array.getCount(), s.count);
        EXPECT_EQ(array.getCapacity(), s.capacity) << s.count;
    }
    Extensible<char, 4> chars;
    chars.resize(5);
    EXPECT_EQ(chars.getCapacity(), 8u);
}

TEST(ExtensibleTest, NonConstAccessGrowsConstAccessDoesNot)
{
    Extensible<int, 64> array;
    // The const reference selects the const overload of at(), which returns null past the end,
    // where the non-const one would resize the array.
    const auto& view = array;
    EXPECT_EQ(view.at(0), nullptr); // empty
    array.resize(3);
    *array.at(1) = 5;
    *array.at(10) = 9;
    // Writing index 10 with three elements raises the count to index + 1, so 11 is the first index
    // the view refuses.
    EXPECT_EQ(array.getCount(), 11u);
    EXPECT_EQ(*view.at(1), 5);
    EXPECT_EQ(*view.at(10), 9);
    EXPECT_EQ(view.at(11), nullptr);
    EXPECT_EQ(array.getCount(), 11u);
}

TEST(StringTest, CountsTheNulAndSharesTheEmptyText)
{
    String s;
    EXPECT_EQ(s.getLength(), 0u);
    EXPECT_STREQ(s.c_str(), "");
    s.assign("abc");
    EXPECT_EQ(s.getLength(), 4u);
    EXPECT_STREQ(s.c_str(), "abc");
    EXPECT_EQ(s.getCapacity(), 4u);
    // The temporary is destroyed before the comparison below, so the pointers can match only if
    // empty strings use storage that none of them owns.
    const char* shared = String().c_str();
    s.assign("");
    EXPECT_EQ(s.getLength(), 0u);
    EXPECT_EQ(s.c_str(), shared);
    s.assign(nullptr);
    EXPECT_EQ(s.getLength(), 0u);
    s.assign("a much longer text");
    // Source and destination overlap here, so assign() must not free or overwrite its buffer
    // before the text has been read.
    s.assign(s.c_str() + 2); // from its own storage
    EXPECT_STREQ(s.c_str(), "much longer text");
    String copy(s);
    EXPECT_TRUE(copy == s);
    EXPECT_TRUE(copy == "much longer text");
}

TEST(StringTest, LessThanComparesUnsignedBytes)
{
    EXPECT_TRUE(String("abc") < String("abd"));
    EXPECT_FALSE(String("abd") < String("abc"));
    EXPECT_FALSE(String("abc") < String("abc"));
    EXPECT_TRUE(String("ab") < String("abc"));
    EXPECT_TRUE(String() < String("a"));
    // As a signed char 0x81 would be -127 and sort before 'a' (0x61), so the comparison must go
    // through unsigned bytes.
    EXPECT_TRUE(String("a") < String("\x81")); // a Shift-JIS lead byte sorts high
}

namespace {
struct IntLess {
    bool operator()(int a, int b) const { return a < b; }
};
} // namespace

TEST(OrderedMapTest, InsertFindAndBalance)
{
    obsidian::OrderedMap<int, int, IntLess> map;
    EXPECT_EQ(map.find(1), -1);
    const int n = 1000;
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(map.insert(i, i * 10), i); // ascending: the worst case for a plain tree
    EXPECT_EQ(map.getSize(), n);
    // This is the red-black height bound: for 1000 keys 2 * log2(1001) is about 19.9, cut to 19,
    // where an unbalanced tree would be 1000 deep.
    EXPECT_LE(map.height(), static_cast<int>(2 * std::log2(n + 1)));
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(map.node(map.find(i)).value, i * 10);
    EXPECT_EQ(map.insert(500, -1), -1); // present: unchanged
    EXPECT_EQ(map.node(map.find(500)).value, 5000);
    EXPECT_EQ(map.getSize(), n);
    EXPECT_EQ(map.find(n), -1);
    EXPECT_EQ(map.node(map.getRoot()).red, 0);
    // Rebalancing may change links but must not move nodes, or the indices returned by insert()
    // would go stale.
    for (int i = 0; i < map.getNodeCount(); ++i) // nodes in insertion order
        ASSERT_EQ(map.node(i).key, i);
}

TEST(OrderedMapTest, StringKeysAndRedBlackRules)
{
    obsidian::OrderedMap<const char*, int, obsidian::CStringLess> map;
    char names[200][8];
    for (int i = 0; i < 200; ++i) {
        // 37 and 200 share no factor, so this yields 200 different names in scrambled order; i = 2
        // gives 74, hence the value 2 for "k074".
        std::snprintf(names[i], sizeof names[i], "k%03d", (i * 37) % 200);
        map.insert(names[i], i);
    }
    EXPECT_EQ(map.getSize(), 200);
    EXPECT_EQ(map.node(map.find("k074")).value, 2);
    // No red node has a red child; every path has the same black count.
    std::function<int(int)> blackHeight = [&](int at) -> int {
        // A negative index is an absent child and counts as one black leaf.
        if (at < 0)
            return 1;
        const auto& node = map.node(at);
        if (node.red) {
            EXPECT_FALSE(node.left >= 0 && map.node(node.left).red);
            EXPECT_FALSE(node.right >= 0 && map.node(node.right).red);
        }
        const int l = blackHeight(node.left);
        const int r = blackHeight(node.right);
        EXPECT_EQ(l, r);
        return l + (node.red ? 0 : 1);
    };
    blackHeight(map.getRoot());
}

TEST(VectorTest, ResizeDiscardsAndCopyCopies)
{
    obsidian::Vector<String> strings;
    strings.resize(3);
    strings[0] = "x";
    obsidian::Vector<String> copy(strings);
    EXPECT_EQ(copy.getCount(), 3);
    EXPECT_STREQ(copy[0].c_str(), "x");
    // Even a shrinking resize drops the old contents, so callers must not expect elements to
    // survive it.
    strings.resize(2);
    EXPECT_TRUE(strings[0].isEmpty());
    strings.resize(0);
    EXPECT_EQ(strings.data(), nullptr);
    EXPECT_EQ(strings.getCount(), 0);
}
