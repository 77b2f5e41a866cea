// Forced lists, recording and forwarding of the generator wrapper.
#include "framework/Random.h"

#include <gtest/gtest.h>

#include "framework/Rand.h"

namespace {

// Copies the state words out of the wrapper, so a snapshot taken before a call can be compared
// with one taken after it. Equal snapshots mean the call consumed no draw from the generator.
std::vector<uint32_t> stateOf(const app::Random& r)
{
    return {r.getState(), r.getState() + app::Rand::kStateWords};
}

TEST(Random, ConstructionFillsListsAndForwardsToRand)
{
    app::Random r(5489);
    // A bare generator on the same seed is the reference: each wrapper call is matched by the same
    // call here, so one extra or missing draw shows up in the values that follow.
    app::Rand plain(5489);
    for (int i = 0; i < app::Random::kListWords; ++i) {
        EXPECT_EQ(r.recorded[i], 0x12345678u);
        EXPECT_EQ(r.forced[i], 0x12345678u);
    }
    EXPECT_EQ(r.recordCount, 0);
    EXPECT_EQ(r.forcedArmed, 0);
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(r.next(), plain.next());
        ASSERT_EQ(r.nextBelow(1000), plain.nextBelow(1000));
    }
    r.seed(7);
    plain.seed(7);
    EXPECT_EQ(stateOf(r), std::vector<uint32_t>(plain.getState(), plain.getState() + 18));
}

TEST(Random, ForcedValuesAreUnreducedAndLeaveGeneratorAlone)
{
    app::Random r(42);
    app::Rand plain(42);
    const std::vector<uint32_t> before = stateOf(r);
    const uint32_t values[] = {1000, 7, 0xFFFFFFFFu};
    r.armForced(values, 3);
    EXPECT_EQ(r.nextBelow(10), 1000u);  // not reduced modulo 10
    EXPECT_EQ(stateOf(r), before);
    EXPECT_EQ(r.next(), 7u);
    // Two of the three values are used, so the list is still armed here. The third call takes the
    // last one and disarms it.
    EXPECT_EQ(r.forcedArmed, 1);
    EXPECT_EQ(r.nextBelow(2), 0xFFFFFFFFu);
    EXPECT_EQ(r.forcedArmed, 0);  // disarmed after its last value
    EXPECT_EQ(stateOf(r), before);
    // The generator was untouched while the list was armed, so its first real output is still the
    // first output of seed 42.
    EXPECT_EQ(r.next(), plain.next());
    EXPECT_EQ(r.nextBelow(6), plain.nextBelow(6));
}

TEST(Random, ArmedButExhaustedListGivesZeroWithoutDrawing)
{
    // Fields written by hand, as the debug facilities may: count 0 armed.
    app::Random r(3);
    const std::vector<uint32_t> before = stateOf(r);
    r.forcedArmed = 1;
    r.forcedCount = 0;
    r.forcedIndex = 0;
    // An armed list takes precedence even when it holds nothing: the call returns 0 instead of
    // falling back to a draw.
    EXPECT_EQ(r.next(), 0u);
    EXPECT_EQ(r.nextBelow(5), 0u);
    EXPECT_EQ(stateOf(r), before);
}

TEST(Random, RecordsFirstSixteenValuesOnly)
{
    app::Random r(11);
    app::Rand plain(11);
    // This draw comes before recording starts, so recorded[0] must be the second output of seed
    // 11, not the first.
    r.next();
    plain.next();
    r.startRecording();
    std::vector<uint32_t> drawn;
    for (int i = 0; i < 20; ++i) {
        if (i % 2) {
            drawn.push_back(plain.nextBelow(37));
            EXPECT_EQ(r.nextBelow(37), drawn.back());
        } else {
            drawn.push_back(plain.next());
            EXPECT_EQ(r.next(), drawn.back());
        }
    }
    // The 17th to 20th values were still returned correctly above, but the count stops at the
    // list's 16 entries and the earlier ones are not overwritten.
    EXPECT_EQ(r.recordCount, 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(r.recorded[i], drawn[i]);
}

TEST(Random, PartialRecordingKeepsUnsetMarker)
{
    app::Random r(11);
    const uint32_t values[] = {5, 6};
    r.startRecording();
    r.armForced(values, 2);  // forced values are recorded like drawn ones
    r.next();
    r.nextBelow(3);
    // The two forced values are used up, so this third call is a real draw. It fills recorded[2],
    // which is why the check for untouched entries starts at 3.
    r.next();
    EXPECT_EQ(r.recordCount, 3);
    EXPECT_EQ(r.recorded[0], 5u);
    EXPECT_EQ(r.recorded[1], 6u);
    for (int i = 3; i < 16; ++i)
        EXPECT_EQ(r.recorded[i], 0x12345678u);
}

}  // namespace
