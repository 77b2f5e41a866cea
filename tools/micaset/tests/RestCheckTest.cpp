// The short-rest check: which one-shot keys the check reports, and which it leaves alone.
#include "RestCheck.h"
#include "SetDescription.h"

#include <gtest/gtest.h>

using namespace micaset;

namespace {

std::vector<std::string> check(const std::string& banks)
{
    SetText set;
    std::string error;
    EXPECT_TRUE(parseSet("set s\nscene panel\nfamily\ncast 0 at 0 0\n" + banks, set, error)) << error;
    return findShortRests(set);
}

TEST(RestCheckTest, ReportsAKeyPastTheLastFramePlayedThatItDoesNotShow)
{
    struct Case {
        const char* banks;
        std::size_t reports;
    } cases[] = {
        // A slide-in keyed on the end frame, then a standing bank that leaves the position out.
        {"bank end 20\nmotion 0\ntrack trans_y\nkey 0 -95\nkey 20 95\nbank end 60\nmotion 0\n", 1},
        // The same slide landing on end - 1.
        {"bank end 20\nmotion 0\ntrack trans_y\nkey 0 -95\nkey 19 95\nbank end 60\nmotion 0\n", 0},
        // A horizontal slide keyed past the end, and one held by a constant key until the end.
        {"bank end 15\nmotion 0\ntrack trans_x\nkey 0 1300\nkey 30 850\n", 1},
        {"bank end 15\nmotion 0\ntrack trans_x\nkey 0 1300 constant\nkey 15 850\n", 1},
        // Nothing left short: the last two keys agree, or the track loops.
        {"bank end 20\nmotion 0\ntrack trans_x\nkey 0 1150\nkey 10 1300\nkey 20 1300\n", 0},
        {"bank end 20\nmotion 0\ntrack trans_y loop\nkey 0 0\nkey 20 10\n", 0},
        // A bank of end 0 plays 300 frames.
        {"bank end 0\nmotion 0\ntrack trans_y\nkey 0 0\nkey 299 10\n", 0},
        {"bank end 0\nmotion 0\ntrack trans_y\nkey 0 0\nkey 300 10\n", 1},
        // Every track rests on that frame: a fade, a zoom, a turn, a corner colour, a hide keyed on the end.
        {"bank end 20\nmotion 0\ntrack material\nkey 0 00FFFFFF\nkey 20 FFFFFFFF\n", 1},
        {"bank end 20\nmotion 0\ntrack material\nkey 0 00FFFFFF\nkey 19 FFFFFFFF\n", 0},
        {"bank end 20\nmotion 0\ntrack scale_x\nkey 0 0\nkey 20 1\n", 1},
        {"bank end 20\nmotion 0\ntrack scale_y\nkey 0 1.4\nkey 19 1\n", 0},
        {"bank end 30\nmotion 0\ntrack rotate\nkey 0 -8\nkey 15 8\nkey 30 0\n", 1},
        {"bank end 8\nmotion 0\ntrack vertex2\nkey 0 FFFFFFFF\nkey 8 FF808080\n", 1},
        {"bank end 30\nmotion 0\ntrack hide\nkey 0 0 constant\nkey 30 1 constant\n", 1},
        // A pulse played once rests where it started only on its last key.
        {"bank end 12\nmotion 0\ntrack scale_x\nkey 0 1\nkey 6 1.2\nkey 12 1\n", 1},
        {"bank end 12\nmotion 0\ntrack scale_x\nkey 0 1\nkey 6 1.2\nkey 11 1\n", 0},
        // Colours compare as colours: a steady colour keyed on the end is no fade.
        {"bank end 20\nmotion 0\ntrack material\nkey 0 FFFFFFFF\nkey 10 FFFFFFFF\nkey 20 FFFFFFFF\n", 0},
        // Two keys past the end that agree: the frame played is still on the way to them.
        {"bank end 20\nmotion 0\ntrack scale_x\nkey 0 0\nkey 25 1\nkey 30 1\n", 1},
        // A looping fade wraps back to its start.
        {"bank end 20\nmotion 0\ntrack material loop\nkey 0 FFFFFFFF\nkey 10 80FFFFFF\nkey 20 FFFFFFFF\n", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check(c.banks).size(), c.reports) << c.banks;
}

TEST(RestCheckTest, TheReportNamesTheSceneBankCastTrackAndFrames)
{
    const auto found = check("bank end 30\nmotion 0\nbank end 20\nmotion 0\ntrack trans_y\nkey 0 -95\nkey 20 95.5\n");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], "scene \"panel\" bank 1: cast 0's trans_y is keyed to 95.5 on frame 20, past the last frame"
                        " the bank plays (19)");
    const auto fade = check("bank end 8\nmotion 0\ntrack material\nkey 0 FFFFFFFF\nkey 8 00FFFFFF\n");
    ASSERT_EQ(fade.size(), 1u);
    EXPECT_EQ(fade[0], "scene \"panel\" bank 0: cast 0's material is keyed to 00FFFFFF on frame 8, past the last frame"
                       " the bank plays (7)");
}

} // namespace
