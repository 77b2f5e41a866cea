// Nocturne's reel strip motion and spin event: where the reels land, what the window shows meanwhile,
// when each reel is asked to stop, the bonus chain's sounds and sparkles, START's skip.
#include "NocturneSoundFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <vector>

#include "framework/Random.h"
#include "framework/SlotLogic.h"
#include "framework/screen/SlotReelObj.h"
#include "nocturne/EventNCT_SlotSpin.h"
#include "nocturne/GameLogicNCT.h"
#include "nocturne/NocturneSlotTitle.h"

namespace {

using namespace app;

constexpr std::int32_t kPitch = 216;

TEST(NocturneReelStrip, LandsOnTheTargetWithoutAVisibleChangeAndSlowsInSeventeens)
{
    // The stop is asked for after different spinning times, so the landing offset varies.
    for (int spun : {0, 1, 3, 7, 12, 25}) {
        SCOPED_TRACE("spun " + std::to_string(spun));
        constexpr std::int32_t kLength = 30, kStop = 11;
        std::vector<std::uint32_t> base(kLength);
        // The symbols run from 100 to 129 without a repeat, so each one identifies its strip index
        // and a swapped cell cannot go unnoticed.
        std::iota(base.begin(), base.end(), 100u);
        ObjectNCT_SlotReelObj reel;
        reel.setStrip(base.data(), kLength);
        reel.setPitch(kPitch);
        reel.setStopIndex(4);
        reel.startSpin();
        for (int f = 0; f < 3; ++f) {
            reel.update();
            EXPECT_EQ(reel.speed(), 2) << "the kick moves up first";
        }
        reel.update();
        EXPECT_EQ(reel.speed(), -102);
        // The reel started at index 4, which is 4 * 216 = 864. The fourth update still moves by 2
        // before the speed turns to -102, giving 872.
        EXPECT_EQ(reel.position(), 4 * kPitch + 8) << "four frames of two pixels";
        for (int f = 0; f < spun; ++f)
            reel.update();
        // The targets start one symbol above the stop: strip indices 10 to 14 for a stop at 11.
        // The window at rest shows 11 to 13, so one target lies beyond it on either side.
        const std::uint32_t targets[5] = {base[kStop - 1], base[kStop], base[kStop + 1], base[kStop + 2], base[kStop + 3]};
        reel.setStopTarget(targets, 5, kStop);

        std::vector<std::int32_t> slowing;
        std::vector<std::uint32_t> before(3);
        std::map<std::int32_t, std::uint32_t> shown; // strip index -> symbol in the window last frame
        int frames = 0;
        // The limit makes a reel that never rests fail the assert below instead of hanging the
        // test.
        while (!reel.isIdle() && frames++ < 200) {
            // The window's rows as drawn: with an offset, row k shows the strip's next symbol, a few pixels up.
            for (int k = 0; k < 3; ++k)
                before[std::size_t(k)] = reel.getSymbolAt(reel.cellOffset() != 0 ? k + 1 : k);
            // The state is read before the update because the update may change it. The speed list
            // therefore includes the update that leaves the approach.
            const std::int32_t was = reel.state();
            const bool jumpAhead = was == SlotReelObj::kBounce;
            reel.update();
            if (was == SlotReelObj::kApproach)
                slowing.push_back(reel.speed());
            // The last update may jump to another part of the strip, so rows are compared by the
            // symbols drawn, not by strip index. The break keeps the index check below from
            // comparing across that jump.
            if (jumpAhead && reel.isIdle()) {
                for (int k = 0; k < 3; ++k)
                    EXPECT_EQ(reel.getSymbolAt(k), before[std::size_t(k)]) << "the jump to the stop changed row " << k;
                break;
            }
            std::map<std::int32_t, std::uint32_t> now;
            const int rows = reel.cellOffset() != 0 ? 4 : 3;
            for (int k = 0; k < rows; ++k) {
                // The top index can lie outside the strip, and the remainder of a negative number
                // is negative in C++. Adding the length corrects this: -1 becomes 29, and 30
                // becomes 0.
                const std::int32_t index = ((reel.topIndex() + k) % kLength + kLength) % kLength;
                now[index] = reel.getSymbolAt(k);
                if (auto it = shown.find(index); it != shown.end()) {
                    EXPECT_EQ(it->second, now[index]) << "strip index " << index << " changed in view";
                }
            }
            // Only the last frame is kept, so a cell may change while it is out of the window but
            // not between two frames that both show it.
            shown = now;
        }
        ASSERT_TRUE(reel.isIdle());
        EXPECT_EQ(reel.position(), kStop * kPitch);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(reel.getSymbolAt(k), base[std::size_t(kStop + k)]);
        const std::vector<std::int32_t> expected = {-85, -68, -51, -34, -17, 0, 0};
        EXPECT_EQ(slowing, expected);
    }
}

// Reels that rest six frames after their stop is asked for and record the spin's calls.
class Reels final : public NocturneReelView {
public:
    void resetAllCells() override { sparkled.clear(); }
    void startAllReels() override
    {
        // -1 means that no stop has been asked for, and a reel in that state counts as neither
        // stopped nor idle.
        for (int r = 0; r < 5; ++r)
            requestedAt[r] = restAt[r] = -1;
    }
    void requestReelStop(const SlotLogic&, std::int32_t reel) override
    {
        requestedAt[reel] = frame;
        restAt[reel] = frame + 6;
    }
    void setReelResult(const SlotLogic&, std::int32_t reel) override
    {
        // A reel already asked to stop keeps its first request time. One landed without a request
        // gets the current frame, so the skip test can time both kinds.
        if (requestedAt[reel] < 0)
            requestedAt[reel] = frame;
        restAt[reel] = frame;
    }
    bool isReelIdle(std::int32_t reel) const override { return restAt[reel] >= 0 && frame >= restAt[reel]; }
    // A reel counts as stopped two frames before it is idle: asked at frame 9, it is stopped from
    // 13 and idle from 15.
    bool isReelStopped(std::int32_t reel) const override { return restAt[reel] >= 0 && frame >= restAt[reel] - 2; }
    void playCellSparkle(std::int32_t cell) override { sparkled.push_back(cell); }
    int frame = 0;
    int requestedAt[5] = {-1, -1, -1, -1, -1};
    int restAt[5] = {-1, -1, -1, -1, -1};
    std::vector<std::int32_t> sparkled;
};

bool showsBonus(const GameLogicNCT& core, int reel)
{
    // Cells are numbered row by row across five reels, so row 2 of reel 3 is cell 13.
    for (int row = 0; row < 3; ++row)
        if (core.mainSlot().cellSymbol(row * 5 + reel) == EventNCT_SlotSpin::kBonusSymbol)
            return true;
    return false;
}

// Stops on which reel r shows a bonus symbol exactly when want[r].
void placeBonusPattern(GameLogicNCT& core, const bool want[5])
{
    std::uint8_t stops[5] = {};
    for (int r = 0; r < 5; ++r) {
        bool found = false;
        // The search ends as soon as a stop fits, leaving it in the array while the next reels are
        // tried.
        for (int s = 0; s < core.mainSlot().reelLength(r) && !found; ++s) {
            stops[r] = std::uint8_t(s);
            core.placeMainStops(stops);
            found = showsBonus(core, r) == want[r];
        }
        ASSERT_TRUE(found) << "reel " << r;
    }
    core.placeMainStops(stops);
}

struct SpinRun {
    // The event holds pointers to the core and the reels. Declared before it, they are destroyed
    // after it.
    GameLogicNCT core{7, 3};
    Reels reels;
    EventNCT_SlotSpin spin;
    int startFrame = 0;
    explicit SpinRun(const bool bonus[5])
    {
        placeBonusPattern(core, bonus);
        spin.useCore(&core);
        spin.useReels(&reels);
        spin.onStart();
        spin.setState(5);
        startFrame = reels.frame;
    }
    void frame()
    {
        // Calls made during the update carry the frame number from before the increment, so the
        // first update belongs to frame 0.
        spin.update();
        ++reels.frame;
    }
    int runUntilDone()
    {
        int n = 0;
        // The loop also ends at its limit, so callers check for state 3 themselves.
        while (spin.state() != 3 && n++ < 1000)
            frame();
        return n;
    }
};

std::vector<std::uint32_t> randomState(GameLogicNCT& core)
{
    // Comparing the generator's whole state, 18 words, shows whether a spin drew from it even when
    // no result reveals the draw.
    const std::uint32_t* words = core.random().getState();
    return {words, words + 18};
}

TEST(NocturneSlotSpinEvent, StopsComeNineThenThirteenFramesApartWithTheChainsSoundsAndSparkles)
{
    // The chain counts from the first reel and ends at the first one without a bonus symbol. In
    // the second case it never begins; in the third, reels 3 and 4 show the symbol but cannot
    // rejoin after the gap at reel 2.
    struct Case {
        bool bonus[5];
        std::int32_t sounds[5];
        int sparkleReels; // reels of the chain, whose bonus cells sparkle
        int draws;        // of the generator: one once the chain reaches the fourth reel
    } cases[] = {
        {{true, true, true, true, true}, {20, 20, 20, 20, 24}, 5, 1},
        {{false, true, true, true, true}, {122, 122, 122, 122, 122}, 0, 0},
        {{true, true, false, true, true}, {20, 20, 122, 122, 122}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.sounds));
        SpinRun run(c.bonus);
        Random expected(0);
        // The state is copied before the spin runs, then advanced by the draws the case expects.
        // Both generators must end up equal.
        expected.setState(run.core.random().getState());
        for (int d = 0; d < c.draws; ++d)
            expected.nextBelow(3);
        run.runUntilDone();
        ASSERT_EQ(run.spin.state(), 3u);
        EXPECT_EQ(run.reels.requestedAt[0] - run.startFrame, 9);
        // With the first request at frame 9, the others come at 22, 35, 48 and 61.
        for (int r = 1; r < 5; ++r)
            EXPECT_EQ(run.reels.requestedAt[r] - run.reels.requestedAt[r - 1], 13) << "reel " << r;
        for (int r = 0; r < 5; ++r)
            EXPECT_EQ(run.spin.stopSoundOf(r), c.sounds[r]) << "reel " << r;
        std::vector<std::int32_t> cells;
        for (int r = 0; r < c.sparkleReels; ++r)
            for (int row = 0; row < 3; ++row)
                if (run.core.mainSlot().cellSymbol(row * 5 + r) == EventNCT_SlotSpin::kBonusSymbol)
                    cells.push_back(row * 5 + r);
        EXPECT_EQ(run.reels.sparkled, cells);
        EXPECT_EQ(randomState(run.core), std::vector<std::uint32_t>(expected.getState(), expected.getState() + 18));
    }
}

TEST(NocturneSlotSpinEvent, SkipLandsTheStoppingReelsAtOnceAndTheRestTwoFramesApart)
{
    const bool none[5] = {};
    SpinRun run(none);
    run.frame(); // the start
    // Reel 1 is asked at frame 22 and the counter then moves to 23. Its normal rest would come at
    // 28, so finding it idle right after the skip proves that the skip landed it.
    while (run.reels.requestedAt[1] < 0)
        run.frame();
    const int skippedAt = run.reels.frame;
    run.spin.skipToStops();
    EXPECT_TRUE(run.spin.isSkipping());
    EXPECT_TRUE(run.reels.isReelIdle(0));
    EXPECT_TRUE(run.reels.isReelIdle(1));
    run.spin.skipToStops(); // once per spin
    run.runUntilDone();
    ASSERT_EQ(run.spin.state(), 3u);
    // For a skip at frame 23 the remaining reels are asked at 23, 25 and 27, instead of 13 frames
    // apart.
    EXPECT_EQ(run.reels.requestedAt[2], skippedAt);
    EXPECT_EQ(run.reels.requestedAt[3], skippedAt + 2);
    EXPECT_EQ(run.reels.requestedAt[4], skippedAt + 4);
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(run.spin.stopSoundOf(r), 122);
}

using NocturneSpinCues = nocturne_test::NocturneSoundTest;

TEST_F(NocturneSpinCues, TheStopCuesReachThePlayerInStopOrderThroughTheTitlesTable)
{
    const bool chain[5] = {true, true, true, true, true};
    SpinRun run(chain);
    run.runUntilDone();
    ASSERT_EQ(run.spin.state(), 3u);
    EXPECT_EQ(startedCues(), cuesOf({20, 20, 20, 20, 24}));
    // The names are spelled out because the check above translates both sides through cue numbers
    // and would not show which cues those numbers select.
    EXPECT_EQ(cuesOf({20, 24}), (std::vector<std::string>{"B1_smart_1", "B1_smart_5"}));
}

// A spin sounds "SPIN" and the next of the twenty reel-spin cues; the spins go round the twenty
// and start again.
TEST_F(NocturneSpinCues, EachSpinTakesTheNextReelSpinCue)
{
    NocturneSlotTitle title;
    std::uint32_t start = 0;
    // The twenty-first spin goes one past the full round, so it has to repeat the cue of the
    // first.
    for (std::uint32_t k = 0; k < 21; ++k) {
        SCOPED_TRACE(k);
        title.startSpinSounds(17);
        const std::vector<std::string> started = startedCues();
        // The list of started cues grows over the whole test, two per spin, so spin k has its pair
        // at 2k and 2k + 1.
        ASSERT_EQ(started.size(), 2 * (k + 1));
        EXPECT_EQ(started[2 * k], "SPIN");
        const std::string& spin = started[2 * k + 1];
        // The prefix is ten characters long and has to be confirmed before the number after it is
        // parsed. That number counts from 1, so a cue ending in 7 is turn 6.
        ASSERT_EQ(spin.rfind("reel_spin_", 0), 0u);
        // The turn is the program's: the first spin reads where this run stands.
        const std::uint32_t turn = std::uint32_t(std::stoul(spin.substr(10))) - 1;
        if (k == 0)
            start = turn;
        EXPECT_EQ(turn, (start + k) % 20);
        title.endSpinSounds(17);
    }
}

} // namespace
