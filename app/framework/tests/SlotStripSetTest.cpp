// Change lists over reel strips: every change checks its old symbol; strips carry their end pairs.
#include "framework/SlotStripSet.h"

#include <gtest/gtest.h>

namespace {

TEST(SlotStripSet, ChangesCheckTheirOldSymbol)
{
    app::SlotSymbolStrips strips = {{1, 2, 3}, {4, 5}};
    const app::SlotStripChange good[] = {{0, 1, 2, 7}, {1, 0, 4, 6}};
    EXPECT_TRUE(app::applyStripChanges(strips, good, 2));
    EXPECT_EQ(strips, (app::SlotSymbolStrips{{1, 7, 3}, {6, 5}}));
    for (const app::SlotStripChange& bad : {app::SlotStripChange{0, 1, 2, 9},   // stop shows 7 now
                                           app::SlotStripChange{0, 3, 3, 9},   // past the strip
                                           app::SlotStripChange{2, 0, 1, 9}}) { // no such reel
        app::SlotSymbolStrips copy = strips;
        EXPECT_FALSE(app::applyStripChanges(copy, &bad, 1));
        EXPECT_EQ(copy, strips);
    }
}

TEST(SlotStripSet, StripsEndWithTheEndPairAndTotalTheirWeights)
{
    app::SlotStripSet set;
    set.assign({{1, 2, 3}, {4}}, {{5, 6, 7}, {9}});
    ASSERT_EQ(set.reelCount(), 2u);
    EXPECT_EQ(set.reels()[0][3].symbol, app::kSlotEnd);
    EXPECT_EQ(set.reels()[1][1].symbol, app::kSlotEnd);
    EXPECT_EQ(set.reels()[2], nullptr);
    EXPECT_EQ(set.weightTotals()[0], 18u);
    EXPECT_EQ(set.weightTotals()[1], 9u);
    set.assign({{3, 3}});
    EXPECT_EQ(set.weightTotals()[0], 2u);
}

} // namespace
