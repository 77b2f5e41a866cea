// Nocturne's ways counted per reel against the same window scored as its 243 lines.
#include "framework/SlotLogic.h"
#include "nocturne/GameLogicNCT.h"
#include "nocturne/SlotDataNocturne.h"

#include <gtest/gtest.h>

namespace {

// Two counts must agree for each window: evaluateWays, which reads the window itself, and
// evaluateWaysFromLines, which derives the same report from scored lines. Totals, winners, ways
// and longest runs are compared for each last reel.
TEST(NocturneWays, CountedWaysAreTheScoredLinesWays)
{
    for (int32_t set = 0; set < app::nocturne::kReelSets; ++set) {
        app::GameLogicNCT core(uint32_t(100 + set), set);
        app::SlotLogic& slot = core.mainSlot();
        for (int spin = 0; spin < 400; ++spin) {
            core.mainSpin(); // stops and window; the core counts its ways per reel
            // The lines have to be scored again after each spin, because evaluateWaysFromLines
            // below reads their results and would otherwise compare this window with an earlier
            // one.
            slot.evaluateLines();
            for (int32_t last = 0; last < app::nocturne::kReels; ++last) {
                uint8_t won[12], wonLines[12];
                uint32_t ways[12], waysLines[12], longest[12], longestLines[12];
                const uint32_t counted = slot.evaluateWays(last, 2, won, ways, longest);
                ASSERT_EQ(counted, slot.evaluateWaysFromLines(last, 2, wonLines, waysLines, longestLines))
                    << "set " << set << " spin " << spin << " last reel " << last;
                // The form without report arrays must return the same total.
                ASSERT_EQ(counted, slot.evaluateWays(last, 2)) << "the total alone, without the report";
                for (int s = 0; s < 12; ++s) {
                    ASSERT_EQ(won[s], wonLines[s]);
                    ASSERT_EQ(ways[s], waysLines[s]);
                    ASSERT_EQ(longest[s], longestLines[s]);
                }
            }
        }
    }
}

} // namespace
