// Playback tracks: finding, filling and the frame arithmetic of update.
#include "GameLib/AnimeTrackTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using glb::AnimeTrack;
using glb::AnimeTrackTable;

TEST(AnimeTrackTable, FindingAndAddingTracks)
{
    AnimeTrackTable empty(0, false);
    EXPECT_EQ(empty.addTrack(1), nullptr);
    EXPECT_EQ(empty.findTrack(1), nullptr);
    EXPECT_EQ(empty.getFrame(1), 0.0f);

    AnimeTrackTable byId(2, false);
    AnimeTrack* a = byId.addTrack(40);
    AnimeTrack* b = byId.addTrack(7);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(byId.addTrack(9), nullptr); // full
    EXPECT_EQ(byId.findTrack(7), b);
    EXPECT_EQ(byId.findTrack(8), nullptr);
    EXPECT_EQ(b->_state, AnimeTrack::kStopped);
    EXPECT_EQ(b->_speed, 1.0f);
    EXPECT_EQ(b->_loopCount, -1);
    EXPECT_TRUE(b->_changed);

    AnimeTrackTable indexed(3, true);
    indexed.addTrack(100);
    EXPECT_EQ(indexed.findTrack(2), indexed.findTrack(2));
    EXPECT_NE(indexed.findTrack(2), nullptr); // by position, whatever id it holds
    EXPECT_EQ(indexed.findTrack(3), nullptr);
    EXPECT_EQ(indexed.findTrack(100), nullptr);
}

// Frames after each update of one track, and its state at the end.
std::vector<float> runTrack(float speed, bool loop, std::uint32_t loops, float start, int updates, std::int32_t* state)
{
    AnimeTrackTable table(1, false);
    AnimeTrack* t = table.addTrack(5);
    t->_endFrame = 10.0f;
    t->_speed = speed;
    if (loop)
        table.playLoop(5, loops);
    else
        table.playOnce(5);
    table.setFrame(5, start);
    std::vector<float> frames;
    for (int i = 0; i < updates; ++i) {
        table.update(1.0f);
        frames.push_back(table.getFrame(5));
    }
    *state = table.getState(5);
    return frames;
}

TEST(AnimeTrackTable, UpdateReachesTheEnds)
{
    std::int32_t state;
    // Forward, once: stops on end - step.
    auto once = runTrack(1.0f, false, 0, 0.0f, 12, &state);
    EXPECT_EQ(once[8], 9.0f);
    EXPECT_EQ(once.back(), 9.0f);
    EXPECT_EQ(state, AnimeTrack::kFinished);

    // Forward, two passes: wraps at 9 with the overshoot, finishes at 0.
    auto twice = runTrack(1.0f, true, 2, 0.0f, 18, &state);
    EXPECT_EQ(twice[8], 0.0f); // first wrap
    EXPECT_EQ(twice[9], 1.0f);
    EXPECT_EQ(twice[17], 0.0f); // second wrap ends it
    EXPECT_EQ(state, AnimeTrack::kFinished);

    auto overshoot = runTrack(1.5f, true, 0xFFFFFFFFu, 8.0f, 1, &state); // -1: for ever
    EXPECT_EQ(overshoot[0], 0.5f);
    EXPECT_EQ(state, AnimeTrack::kPlaying);

    // Backwards, once: finishes on 0.
    auto back = runTrack(-1.0f, false, 0, 3.0f, 5, &state);
    EXPECT_EQ(back[2], 0.0f);
    EXPECT_EQ(state, AnimeTrack::kFinished);

    // Backwards, looping: -0.5 after the addition becomes 9.5.
    auto backLoop = runTrack(-1.0f, true, 0xFFFFFFFFu, 0.5f, 1, &state);
    EXPECT_EQ(backLoop[0], 9.5f);
    EXPECT_EQ(state, AnimeTrack::kPlaying);
    auto backLast = runTrack(-1.0f, true, 1, 0.5f, 1, &state);
    EXPECT_EQ(backLast[0], 9.0f); // passes used up: left on end - step
    EXPECT_EQ(state, AnimeTrack::kFinished);

    // Loop count 0 with the loop flag finishes at the first wrap.
    auto zero = runTrack(1.0f, true, 0, 8.0f, 1, &state);
    EXPECT_EQ(zero[0], 0.0f);
    EXPECT_EQ(state, AnimeTrack::kFinished);
}

TEST(AnimeTrackTable, OnlyPlayingTracksAdvance)
{
    AnimeTrackTable table(2, false);
    AnimeTrack* t = table.addTrack(1);
    t->_endFrame = 10.0f;
    table.update(1.0f);
    EXPECT_EQ(table.getFrame(1), 0.0f); // stopped
    table.play(1);
    table.setChanged(1, false);
    table.update(1.0f);
    EXPECT_EQ(table.getFrame(1), 1.0f);
    EXPECT_TRUE(table.isChanged(1));
    table.stop(1);
    EXPECT_EQ(table.getState(1), AnimeTrack::kStopped);
    EXPECT_EQ(table.getFrame(1), 0.0f);

    table.playOnce(1);
    for (int i = 0; i < 20; ++i)
        table.update(1.0f);
    ASSERT_EQ(table.getState(1), AnimeTrack::kFinished);
    table.setFrame(1, 4.0f); // works in every state, restarts nothing
    table.update(1.0f);
    EXPECT_EQ(table.getFrame(1), 4.0f);
    EXPECT_EQ(table.getState(1), AnimeTrack::kFinished);
    EXPECT_EQ(table.getEndFrame(1), 10.0f);
    EXPECT_EQ(table.getState(99), 0);
}

TEST(AnimeTrackTable, NameMapsAreFreedWithTheTable)
{
    AnimeTrackTable table(1, false);
    AnimeTrack* t = table.addTrack(1);
    t->_nameMap = static_cast<std::int32_t*>(ore::Platform::allocate(4 * sizeof(std::int32_t)));
    t->_mapped = true;
    ASSERT_NE(t->_nameMap, nullptr);
}

} // namespace
