// Zephyr's spin and bonus events: when each reel is asked to stop, the anticipation's long wait, START's skips.
#include <gtest/gtest.h>

#include <vector>

#include "zephyr/EventZPR_BonusFeature.h"
#include "framework/SlotLogic.h"
#include "zephyr/EventZPR_SlotSpin.h"
#include "zephyr/GameLogicZPR.h"
#include "zephyr/ZephyrOperations.h"

namespace {

using namespace app;

// Reels that come to rest a few frames after their stop is asked for, and record when that was.
class Reels final : public ZephyrReelView {
public:
    void resetSymbolAnimations() override {}
    // Clears both arrays to -1, meaning not asked and not at rest, so frames kept from an earlier
    // spin can't make a reel look idle.
    void startAllReels() override
    {
        for (auto& r : requestedAt)
            r = -1;
        for (auto& r : restAt)
            r = -1;
    }
    void setReelStopSound(std::uint32_t reel, std::int32_t sound) override { sounds[reel] = sound; }
    void requestReelStop(std::uint32_t reel) override
    {
        // A reel asked at frame 21 is idle from frame 27 on.
        requestedAt[reel] = frame;
        restAt[reel] = frame + 6;
    }
    void setReelAtRest(std::uint32_t reel) override
    {
        // A reel already asked keeps its request frame, so the gaps measured between requests
        // survive a skip that lands it early.
        if (requestedAt[reel] < 0)
            requestedAt[reel] = frame;
        restAt[reel] = frame;
    }
    // The test against -1 comes first, because any frame number is above -1 and a reel that was
    // never asked would otherwise count as idle.
    bool isReelIdle(std::uint32_t reel) const override { return restAt[reel] >= 0 && frame >= restAt[reel]; }
    // Advanced by SpinRun::frame() after the event's update, so a call made during an update is
    // stamped with the number that update ran under.
    int frame = 0;
    int requestedAt[5] = {-1, -1, -1, -1, -1};
    int restAt[5] = {-1, -1, -1, -1, -1};
    std::int32_t sounds[5] = {};
};

// A main window with the bonus symbols of the given preset (3: reels 0, 2, 4; 4: every reel), or none.
void setOutcome(GameLogicZPR& core, std::uint32_t preset)
{
    if (preset != 0) {
        std::uint8_t stops[20];
        // A fatal assertion here leaves only this helper; the caller carries on with whatever
        // window the core then has.
        ASSERT_TRUE(zephyr_ops::presetStops(core, preset, stops));
        zephyr_ops::restoreMainSpin(core, stops);
        return;
    }
    // Draws again until none of the five reels shows a bonus symbol. The cap of 200 turns an
    // endless search into a failure at the assertion below.
    for (int i = 0; i < 200 && bonusSymbolsOnFirstReels(core, 5) != 0; ++i)
        core.mainSpin();
    ASSERT_EQ(bonusSymbolsOnFirstReels(core, 5), 0u);
}

// One spin event on its own core and recording reels. The constructor leaves it just started, with
// reels.frame at 2 and no reel asked to stop yet.
struct SpinRun {
    GameLogicZPR core{11, 3};
    Reels reels;
    EventZPR_SlotSpin spin;
    int startFrame = 0;
    explicit SpinRun(std::uint32_t preset)
    {
        setOutcome(core, preset);
        spin.useCore(&core);
        spin.useReels(&reels);
        spin.onStart();
        spin.setNextState(5);
        frame(); // the request takes effect
        // This is 1 after the single frame above, and the start runs under that number. A first
        // stop eight frames later is therefore stamped 9.
        startFrame = reels.frame;
        frame(); // the spin starts
    }
    void frame()
    {
        // The order matters: after this call returns, reels.frame is one past the frame the update
        // saw.
        spin.update();
        ++reels.frame;
    }
    // Returns the number of frames run, 0 if the spin had already ended. When the limit is hit the
    // result is limit + 1, so a small result also proves that state 3 was reached.
    int runUntilDone(int limit = 1000)
    {
        int n = 0;
        while (spin.state() != 3 && n++ < limit)
            frame();
        return n;
    }
    // Frames between the stop requests of reels r - 1 and r.
    int gap(int r) const { return reels.requestedAt[r] - reels.requestedAt[r - 1]; }
};

TEST(ZephyrSlotSpinEvent, ReelStopsComeTwelveFramesApartAndFiftyFourAfterTheSecondBonusSymbol)
{
    // gaps[r - 1] is the wait before reel r, and -1 stands for no such reel. With the start at
    // frame 1, preset 3 asks its reels at 9, 21, 33, 87 and 141, and preset 4 at 9, 21, 75, 87 and
    // 99.
    struct Case {
        std::uint32_t preset;
        int gaps[4];
        std::int32_t anticipation, trigger;
    } cases[] = {
        {0, {12, 12, 12, 12}, -1, -1},
        // Bonus symbols on reels 0, 2 and 4: two stand from reel 2's stop to reel 4's.
        {3, {12, 12, 54, 54}, 2, 4},
        {4, {12, 54, 12, 12}, 1, 2}, // on every reel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("preset " + std::to_string(c.preset));
        SpinRun run(c.preset);
        run.runUntilDone();
        // runUntilDone() also returns at its limit, so the end state is checked before the timings
        // are trusted.
        ASSERT_EQ(run.spin.state(), 3u);
        EXPECT_EQ(run.spin.anticipationReel(), c.anticipation);
        EXPECT_EQ(run.spin.triggerReel(), c.trigger);
        EXPECT_EQ(run.reels.requestedAt[0] - run.startFrame, 8) << "eight frames after the start";
        for (int r = 1; r < 5; ++r)
            EXPECT_EQ(run.gap(r), c.gaps[r - 1]) << "reel " << r;
        // Both flags follow from the table: a reel of -1 means that the long spin or the trigger
        // sound must not have happened at all.
        EXPECT_EQ(run.spin.isLongSpinStarted(), c.anticipation >= 0);
        EXPECT_EQ(run.spin.isTriggerSoundPlayed(), c.trigger >= 0);
    }
}

TEST(ZephyrSlotSpinEvent, LongSpinStartsWhenTheAnticipationReelRestsAndTheTriggerWhenTheSpinEnds)
{
    SpinRun run(4);
    while (!run.spin.isLongSpinStarted() && run.reels.frame < 500)
        run.frame();
    // The loop ends one frame after the update that set the flag. Reel 1 is asked at 21 and rests
    // at 27, and the counter already reads 28 here.
    EXPECT_EQ(run.reels.frame - 1, run.reels.restAt[1]) << "\"LONGERSPIN\" at reel 1's rest";
    EXPECT_FALSE(run.spin.isTriggerSoundPlayed()) << "reel 2 still spins";
    // State 6 lasts while reels are still turning. The bound of 500 keeps an event that never
    // leaves it from hanging the test.
    while (run.spin.state() == 6 && run.reels.frame < 500)
        run.frame();
    EXPECT_TRUE(run.reels.isReelIdle(2));
    // The trigger is looked for one update after state 6 has been left, not in the frame that
    // leaves it.
    run.frame();
    EXPECT_TRUE(run.spin.isTriggerSoundPlayed()) << "\"ZEPHYR\" and \"TRIGER\" once the spin ends";
}

TEST(ZephyrSlotSpinEvent, StopSoundsMarkTheBonusSymbolsThatCanStillTrigger)
{
    // By reel: 26 where there is no bonus symbol, otherwise 27 for the first symbol and one more
    // for each further one. Preset 3 has symbols on reels 0, 2 and 4, which gives 27, 28 and 29
    // there.
    struct Case {
        std::uint32_t preset;
        std::int32_t sounds[5];
    } cases[] = {
        {0, {26, 26, 26, 26, 26}},
        {3, {27, 26, 28, 26, 29}},
        {4, {27, 28, 29, 30, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("preset " + std::to_string(c.preset));
        SpinRun run(c.preset);
        // No frame is run after the constructor, so the sounds must already be set when the spin
        // starts, before the first stop is requested.
        for (int r = 0; r < 5; ++r)
            EXPECT_EQ(run.reels.sounds[r], c.sounds[r]) << "reel " << r;
    }
}

TEST(ZephyrSlotSpinEvent, StartBeforeTheAnticipationLandsItsReelsAndLetsTheWaitPlayOut)
{
    SpinRun run(4);
    while (run.reels.requestedAt[0] < 0)
        run.frame();
    // The press below comes at frame 11. Reel 0 was asked at 9 and is still turning, and reel 1 is
    // not due until 21.
    run.frame();
    run.spin.skipReels(); // reel 1, the anticipation reel, is not yet asked to stop
    // The first press is only a partial skip. It must not use up the full one, which the second
    // press below still needs.
    EXPECT_FALSE(run.spin.isSkipped());
    EXPECT_TRUE(run.reels.isReelIdle(0));
    EXPECT_TRUE(run.reels.isReelIdle(1));
    // The event's own position has to move past the two landed reels, or it would ask them to stop
    // again.
    EXPECT_EQ(run.spin.nextReel(), 2u);
    // The long wait is counted from the press, not from reel 1's planned stop: pressed at 11, reel
    // 2 is asked at 65.
    const int pressed = run.reels.frame;
    while (run.reels.requestedAt[2] < 0 && run.reels.frame < 500)
        run.frame();
    EXPECT_EQ(run.reels.requestedAt[2] - pressed, 54) << "reels 2 to 4 then stop one by one";
    // Still -1, so the first press landed reels 0 and 1 and left reel 3 turning.
    EXPECT_LT(run.reels.restAt[3], 0);

    run.frame();
    run.spin.skipReels(); // reel 1 was asked: everything lands
    EXPECT_TRUE(run.spin.isSkipped());
    for (int r = 0; r < 5; ++r)
        EXPECT_TRUE(run.reels.isReelIdle(std::uint32_t(r))) << r;
    // With every reel landed, neither the rest of the stop schedule nor the long wait may be
    // played out.
    EXPECT_LT(run.runUntilDone(), 5);
}

TEST(ZephyrSlotSpinEvent, StartWithoutAnAnticipationLandsEveryReel)
{
    SpinRun run(0);
    // Frame 3 at the press, before reel 0's stop is due at 9, so the skip has to land reels that
    // were never asked.
    run.frame();
    run.spin.skipReels();
    EXPECT_TRUE(run.spin.isSkipped());
    for (int r = 0; r < 5; ++r)
        EXPECT_TRUE(run.reels.isReelIdle(std::uint32_t(r)));
    EXPECT_LT(run.runUntilDone(), 5);
}

TEST(ZephyrSlotSpinEvent, WithoutReelsTheSpinStillEndsOnTime)
{
    GameLogicZPR core(11, 3);
    setOutcome(core, 4);
    // useReels() is left out on purpose: the event has to time its stops by its own count when
    // there is no view to report a reel idle.
    EventZPR_SlotSpin spin;
    spin.useCore(&core);
    spin.onStart(); // no object directory here
    spin.setNextState(5);
    int n = 0;
    // Running out of frames would leave n at 501, so the exact count below can't pass by accident.
    while (spin.state() != 3 && n++ < 500)
        spin.update();
    // Without the settle the sum is 100, built from the same 8, 12, 54, 12, 12 as the preset 4 row
    // of the timing test.
    EXPECT_EQ(spin.state(), 3u);
    // The request frame, the start frame, the stops, and the last reel's settle.
    EXPECT_EQ(n, 2 + 8 + 12 + 54 + 12 + 12 + int(EventZPR_SlotSpin::kSettleFrames));
}

TEST(ZephyrBonusFeatureEvent, MiniReelsStopFortyFiveFramesApartAndStartSkipsOnceWhileTheySpin)
{
    GameLogicZPR core(11, 3);
    EventZPR_BonusFeature bonus;
    bonus.useCore(&core);
    bonus.setBonusReel(2);
    EXPECT_FALSE(bonus.skipMiniReels()) << "not before the event runs";
    bonus.setNextState(5);
    // As with the spin event, setNextState() only files a request, so two updates pass before
    // counting starts.
    bonus.update(); // the request takes effect
    bonus.update(); // state 5: the reels start
    std::vector<int> stops;
    std::uint32_t stage = 0;
    // f is 1 for the first update after the start, which makes the recorded numbers distances from
    // the start.
    for (int f = 1; f <= 200 && bonus.state() != 3; ++f) {
        bonus.update();
        // A stop is seen as a change of stage, so the frame is noted once per stop and not for
        // every frame spent in that stage.
        if (bonus.stage() != stage) {
            stage = bonus.stage();
            stops.push_back(f);
        }
    }
    EXPECT_EQ(stops, (std::vector<int>{45, 90, 135}));
    EXPECT_EQ(bonus.state(), 3u);
    EXPECT_FALSE(bonus.skipMiniReels()) << "only while the reels spin";

    // The same object runs again without a new core or bonus reel, which also shows that a
    // finished run does not block the next one.
    bonus.setNextState(5);
    bonus.update();
    bonus.update();
    // Ten frames is well before the first stop at 45, so no mini reel has been stopped when the
    // skip arrives.
    for (int f = 0; f < 10; ++f)
        bonus.update();
    EXPECT_TRUE(bonus.skipMiniReels());
    EXPECT_FALSE(bonus.skipMiniReels()) << "once per run";
    int n = 0;
    while (bonus.state() != 3 && n++ < 100)
        bonus.update();
    EXPECT_EQ(bonus.state(), 3u);
    // Played out, the run would still need 125 frames to its last stop, so fewer than 20 can only
    // come from the skip.
    EXPECT_LT(n, 20);
    EXPECT_EQ(bonus.stage(), 0u) << "skipped reels are not stopped one by one";
}

} // namespace

namespace {

// Over many drawn games: the row each mini-slot lights shows the odds its award paid (a wild
// on the line may multiply them).
TEST(ZephyrBonusOddsRows, TheLitRowShowsWhatTheMiniSlotPaid)
{
    GameLogicZPR core(23, 3);
    const std::uint32_t bet = 20;
    const std::uint32_t expectedRows[5] = {7, 10, 9, 9, 9};
    // Counts the paying games of each mini-slot. Without it the test would pass even if nothing
    // ever paid and the checks below were never reached.
    int checked[5] = {};
    for (int game = 0; game < 3000; ++game) {
        core.mainSpin();
        for (std::uint32_t m = 0; m < 5; ++m) {
            const SlotLogic& mini = *core.miniSlot(std::int32_t(m));
            std::uint32_t rows[10] = {};
            const std::uint32_t n = bonusOddsRows(mini, m, bet, rows);
            ASSERT_LE(n, expectedRows[m]) << "mini-slot " << m;
            const std::int32_t hit = hitBonusOddsRow(mini, m);
            // Line and scatter wins are multiples of the bet: at a bet of 20, a line win of 3 and
            // no scatter pay 60.
            const std::uint32_t paid = bet * (mini.totalLineWin(1) + mini.firstScatterWin(1));
            if (paid == 0) {
                EXPECT_EQ(hit, -1) << "mini-slot " << m;
                continue;
            }
            // Both bounds are asserted before rows[hit] is read, because -1 or a row past n would
            // index outside the filled rows.
            ASSERT_GE(hit, 0) << "mini-slot " << m;
            ASSERT_LT(std::uint32_t(hit), n) << "mini-slot " << m;
            // Mini-slot 4 groups its pay rows 6 to 11 on one display row.
            if (m != 4 || hit != 6) {
                // Also keeps the remainder below from dividing by zero.
                ASSERT_NE(rows[hit], 0u);
                // A wild may raise the payment to a multiple of the row, so equality would be too
                // strict. A row of 100 fits a payment of 300, while a row of 80 would leave 60.
                EXPECT_EQ(paid % rows[hit], 0u) << "mini-slot " << m << " row " << hit << " paid " << paid;
            }
            ++checked[m];
        }
    }
    for (std::uint32_t m = 0; m < 5; ++m)
        EXPECT_GT(checked[m], 0) << "mini-slot " << m << " never paid";
}

TEST(ZephyrDemoCycle, DemosAfterStartPlayKindsZeroOneTwoAndKindsOneAndTwoAreTheBonusPresets)
{
    zephyr_ops::DemoCycle cycle;
    std::vector<std::uint32_t> kinds;
    // Seven calls pass the wrap from 2 back to 0 twice.
    for (int i = 0; i < 7; ++i)
        kinds.push_back(cycle.next());
    EXPECT_EQ(kinds, (std::vector<std::uint32_t>{0, 1, 2, 0, 1, 2, 0}));

    GameLogicZPR core(3, 3);
    // The core must start without a bonus, so that the trigger seen after kind 1 can only come
    // from the preset.
    for (int i = 0; i < 200 && core.isBonusTriggered(); ++i)
        core.mainSpin();
    ASSERT_FALSE(core.isBonusTriggered());
    // Copied before kind 0 is played, since the stops have to be compared with the game that came
    // before it.
    std::int32_t stops[5];
    for (int r = 0; r < 5; ++r)
        stops[r] = core.mainSlot().getStop(r);
    zephyr_ops::playDemoKind(core, 0);
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(core.mainSlot().getStop(r), stops[r]) << "kind 0 keeps the last game";
    zephyr_ops::playDemoKind(core, 1);
    EXPECT_TRUE(core.isBonusTriggered());
    EXPECT_EQ(bonusSymbolsOnFirstReels(core, 5), 3u);
    zephyr_ops::playDemoKind(core, 2);
    EXPECT_EQ(bonusSymbolsOnFirstReels(core, 5), 5u);
}

} // namespace

#include "framework/Factory.h"
#include "framework/GameEventManager.h"
#include "framework/Screen.h"
#include "zephyr/ZephyrSlotTitle.h"

namespace {

// The spin modes reach the event through the title: START skips it, its end ends the spin.
TEST(ZephyrSlotSpinEvent, TheTitlesReelStopRunsTheEventOfTheScreen)
{
    ASSERT_TRUE(app::createGameFactories());
    app::setCurrentScreen(0);
    ASSERT_TRUE(app::createScreenManagers(0, nullptr));
    {
        // The inner block destroys the title before the screen's managers and the factories are
        // taken down.
        app::ZephyrSlotTitle title;
        // Both runs use one title, so the second also checks that a finished reel stop can be
        // started again.
        for (int spin = 0; spin < 2; ++spin) {
            SCOPED_TRACE(spin == 0 ? "played out" : "skipped");
            ASSERT_TRUE(title.startReelStop());
            EXPECT_FALSE(title.isReelStopDone());
            // Played out, n is 57 plus the settle. In the skipped run the press comes before the
            // fourth update and the fifth one ends the spin.
            int n = 0;
            while (!title.isReelStopDone() && n < 500) {
                if (spin == 1 && n == 3)
                    title.skipReelStop();
                // The title is only asked and polled here; the event itself advances through the
                // screen's event manager.
                app::eventManager()->updateAll();
                ++n;
            }
            // Without the program's core there are no bonus symbols to wait for.
            EXPECT_EQ(n, spin == 0 ? 1 + 8 + 4 * 12 + int(app::EventZPR_SlotSpin::kSettleFrames) : 5);
        }
    }
    app::destroyScreenManagers(0);
    app::destroyGameFactories();
}

} // namespace
