// Zephyr's bonus odds displays over the title's sets: rows per bonus, the progressive top row, the mini reels' stops.
#include "ZephyrScreenFixture.h"

#include "GameLib/MicaHandle.h"
#include "framework/SlotLogic.h"
#include "framework/screen/ObjBonusReelMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/screen/ObjScrollNumMicaHandle.h"
#include "zephyr/GameLogicZPR.h"
#include "zephyr/ObjectZPR_BigBonusOdds.h"
#include "zephyr/ObjectZPR_BonusOdds.h"

namespace {

using screen_test::shownBy;

// Takes the main screen's bonus odds display and the larger upper one through opening,
// highlighting, mini reels and closing, and checks tracks, visible rows and reel positions. Both
// displays are used alike: choose the bonus, show it, run frames until the movement is over,
// highlight a row, hide it, and run frames until it has gone. The number of rows depends on the
// bonus and limits what can be shown or highlighted. The progressive's qualified state decides
// whether the top row is an ordinary odds value or the progressive amount. Displays that need
// results are handed the fixture's core through useCore before they start.
class ZephyrBonusOddsTest : public zephyr_test::DisplayTest {
protected:
    // Tests the condition before each frame, so one already met costs no frame and returns 0.
    // Reaching the limit is not a failure in itself; the caller has to check the condition
    // afterwards.
    template <class Done> int runUntil(app::GameObject& o, Done done, int limit = 400)
    {
        int n = 0;
        while (!done() && n < limit) {
            frames(o);
            ++n;
        }
        return n;
    }
    // A member of the fixture, so it outlives the display objects in the test bodies that are
    // given its address.
    app::GameLogicZPR core{5, 3};
};

// Odds rows of bonuses 0 to 4. Bonus 1 fills all ten values, while bonus 0 uses rows 0 to 6 and
// leaves 7 to 9 hidden.
constexpr std::uint32_t kRows[5] = {7, 10, 9, 9, 9};

TEST(ZephyrMiniReel, StopsAtTheStripLengthLessTheStop)
{
    // The position is the length less the stop, wrapped at the length: 22 and 1 give 21, while
    // stops 0 and 22 both give 0. An empty strip gives 0 whatever the stop.
    struct Case {
        std::uint32_t length, stop, position;
    } cases[] = {{22, 0, 0}, {22, 1, 21}, {22, 21, 1}, {22, 22, 0}, {0, 3, 0}, {1, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(app::miniReelPosition(c.length, c.stop), c.position) << c.length << " " << c.stop;
}

TEST_F(ZephyrBonusOddsTest, EachBonusShowsItsOwnRowCountAndIgnoresTheRowsBeyond)
{
    useSet("Zephyr_Slot_main");
    app::ObjectZPR_BonusOdds odds;
    start(odds);
    EXPECT_EQ(frames(odds), 1) << "only the window mask until the feature opens it";
    for (std::uint32_t j = 0; j < 5; ++j) {
        SCOPED_TRACE("bonus " + std::to_string(j));
        // Cells run from 0 to 14 in three rows of five, so the bonus is the remainder by 5: cell
        // 13 gives bonus 3.
        odds.setBonusCell(10 + j); // bottom row: the bonus is still the reel's
        EXPECT_EQ(odds.bonus(), j);
        odds.showOdds(true);
        EXPECT_GT(frames(odds, 20), 0);
        EXPECT_TRUE(odds.isPanelEnded());
        for (std::uint32_t i = 0; i < 10; ++i)
            EXPECT_EQ(odds.value(i)->isVisible(), i < kRows[j]) << "row " << i;
        EXPECT_TRUE(odds.reels(j)->isVisible());
        EXPECT_FALSE(odds.reels((j + 1) % 5)->isVisible());
        EXPECT_FALSE(odds.amount()->isVisible()) << "not qualified";

        odds.highlightOddsRow(kRows[j]); // beyond the count: ignored
        EXPECT_EQ(shownBy(*odds.panel(j)).anime, 0);
        odds.highlightOddsRow(kRows[j] - 1);
        frames(odds, 3);
        // Row r is lit by the panel's animation 3 + r, so the last row of bonus 0, row 6, shows
        // animation 9.
        EXPECT_EQ(shownBy(*odds.panel(j)).anime, std::int32_t(3 + kRows[j] - 1));
        EXPECT_TRUE(odds.value(kRows[j] - 1)->isTrackPlaying(6));

        odds.showOdds(false);
        EXPECT_FALSE(odds.value(kRows[j] - 1)->isTrackPlaying(6)) << "closing stops the blinks";
        EXPECT_TRUE(odds.isClosing(j));
        // Closing takes frames of its own: the panel and its reels are hidden when that movement
        // is over, not at the call.
        runUntil(odds, [&] { return !odds.isClosing(j); });
        EXPECT_FALSE(odds.panel(j)->isVisible());
        EXPECT_FALSE(odds.reels(j)->isVisible());
        EXPECT_EQ(frames(odds), 1);
    }
    // The first cell past the grid leaves the last choice of the loop, 14, in place.
    odds.setBonusCell(15); // ignored
    EXPECT_EQ(odds.cell(), 14u);
}

TEST_F(ZephyrBonusOddsTest, QualifiedTopRowIsTheProgressiveAmountAndItsHighlightBlinksIt)
{
    useSet("Zephyr_Slot_main");
    app::ObjectZPR_BonusOdds odds;
    start(odds);
    odds.setBonusCell(1);
    // Rows get 100 to 109, so a figure tells which row it belongs to.
    for (std::uint32_t r = 0; r < 10; ++r)
        odds.setOddsValue(r, 100 + r);
    odds.setProgressiveValue(1234567);
    odds.showOdds(true);
    const int plain = frames(odds, 20);
    EXPECT_FALSE(odds.amount()->isVisible());

    odds.setProgressiveQualified(true);
    odds.showOdds(true);
    const int qualified = frames(odds, 20);
    EXPECT_TRUE(odds.meter()->isVisible());
    EXPECT_TRUE(odds.amount()->isVisible());
    EXPECT_EQ(odds.amount()->value(), 1234567u);
    // The top row keeps its own figure while the amount is drawn in its place, ready for when the
    // state is no longer qualified.
    EXPECT_EQ(odds.value(0)->shownValue(), 100u);
    // One shape a handle: the meter and the amount come, the top row's value goes.
    EXPECT_EQ(qualified - plain, 1 + 1 - 1);
    EXPECT_EQ(shownBy(*odds.amount()).casts.size(), 8u);

    odds.highlightOddsRow(0);
    frames(odds, 3);
    EXPECT_TRUE(odds.amount()->isTrackPlaying(9));
    odds.showOdds(false);
    EXPECT_FALSE(odds.amount()->isTrackPlaying(9));

    odds.setProgressiveQualified(false);
    odds.showOdds(true);
    odds.highlightOddsRow(0);
    // The same row 0 blinks a different handle by state: the amount on its track 9 when qualified,
    // the row's value on its track 6 when not.
    EXPECT_FALSE(odds.amount()->isTrackPlaying(9)) << "unqualified, the top row blinks its odds value only";
    EXPECT_TRUE(odds.value(0)->isTrackPlaying(6));
}

TEST_F(ZephyrBonusOddsTest, MiniReelsStopAndSettleOnTheMiniSlotsResult)
{
    useSet("Zephyr_Slot_main");
    app::ObjectZPR_BonusOdds odds;
    odds.useCore(&core);
    start(odds);
    const std::uint8_t main[5] = {0, 0, 0, 0, 0};
    std::uint8_t mini[15] = {};
    // The array holds three stops for each of five mini-slots, so those of mini-slot 3 are at 9,
    // 10 and 11.
    mini[3 * 3 + 0] = 0, mini[3 * 3 + 1] = 1, mini[3 * 3 + 2] = 7; // mini-slot 3
    core.restoreStops(main, mini);
    odds.setBonusCell(3);
    odds.showOdds(true);
    frames(odds, 20);
    app::ObjBonusReelMicaHandle& reels = *odds.reels(3);
    const std::uint32_t length = reels.getStripLength();
    ASSERT_EQ(length, 22u) << "the strip length comes from the animation";
    // Stops 0, 1 and 7 on a strip of 22 give positions 0, 21 and 15; stop 0 wraps to 0, not 22.
    const std::uint32_t expected[3] = {0, length - 1, length - 7};

    odds.startMiniReels();
    frames(odds, 5);
    EXPECT_FALSE(odds.areMiniReelsStopped());
    for (std::uint32_t k = 0; k < 3; ++k)
        odds.stopMiniReels(*core.miniSlot(3), k);
    odds.stopMiniReels(*core.miniSlot(3), 3); // ignored
    // stopMiniReels only asks for the stop, and the reels need further frames to settle on it.
    runUntil(odds, [&] { return odds.areMiniReelsStopped(); });
    ASSERT_TRUE(odds.areMiniReelsStopped());
    for (std::uint32_t k = 0; k < 3; ++k)
        EXPECT_EQ(std::uint32_t(reels.reelPosition(k)), expected[k]) << k;

    // Placed at once, as START does.
    odds.showOdds(true);
    odds.startMiniReels();
    frames(odds, 3);
    // No frame runs between these calls and the check, so the results must stand at once, where
    // stopMiniReels would still be settling.
    for (std::uint32_t k = 0; k < 3; ++k)
        odds.setMiniReelResult(k);
    EXPECT_TRUE(odds.areMiniReelsStopped());
    for (std::uint32_t k = 0; k < 3; ++k)
        EXPECT_EQ(std::uint32_t(reels.reelPosition(k)), expected[k]) << k;
}

TEST_F(ZephyrBonusOddsTest, UpperDisplayMovesInShowsItsRowsAndHidesAfterMovingOut)
{
    useSet("Zephyr_Slot_sub");
    app::ObjectZPR_BigBonusOdds big;
    big.useCore(&core);
    start(big);
    EXPECT_EQ(frames(big), 0);
    for (std::uint32_t j = 0; j < 5; ++j) {
        SCOPED_TRACE("bonus " + std::to_string(j));
        big.selectBonus(j);
        big.showBigOdds(true);
        // The movement counts as unfinished from the call itself, before any frame has run, so a
        // caller can wait on it straight away.
        EXPECT_FALSE(big.isMoveEnded());
        EXPECT_GT(frames(big, 30), 0);
        EXPECT_TRUE(big.isMoveEnded());
        EXPECT_TRUE(big.isShown(j));
        for (std::uint32_t i = 0; i < 10; ++i)
            EXPECT_EQ(big.value(i)->isVisible(), i < kRows[j]) << "row " << i;
        // Unlike the main screen's display, this one shows the amount without being qualified.
        EXPECT_TRUE(big.amount()->isVisible());
        EXPECT_TRUE(big.reels(j)->isVisible());

        big.highlightOddsRow(kRows[j]); // ignored
        EXPECT_FALSE(big.table(j)->isTrackPlaying(3 + kRows[j]));
        big.highlightOddsRow(1);
        frames(big, 2);
        EXPECT_TRUE(big.table(j)->isTrackPlaying(4));
        EXPECT_TRUE(big.value(1)->isTrackPlaying(6));

        big.showBigOdds(false);
        EXPECT_TRUE(big.isClosing(j));
        // A closing display still counts as shown until it has moved out, so isShown is what to
        // wait for.
        runUntil(big, [&] { return !big.isShown(j); });
        EXPECT_FALSE(big.isShown(j));
        EXPECT_FALSE(big.table(j)->isTrackPlaying(4)) << "the row tracks stop with the close";
        EXPECT_FALSE(big.amount()->isVisible());
        EXPECT_EQ(frames(big), 0);
    }
}

TEST_F(ZephyrBonusOddsTest, UpperDisplayQualifiedStateLeavesOutTheTopRowAndHidesTheBar)
{
    useSet("Zephyr_Slot_sub");
    app::ObjectZPR_BigBonusOdds big;
    start(big);
    big.selectBonus(4);
    big.showBigOdds(true);
    big.setProgressiveQualified(false);
    const int plain = frames(big, 30);
    EXPECT_TRUE(big.bar()->isVisible());
    // Held frames pick the picture: frame 1 of table track 1, reels track 5 and amount track 8 is
    // the unqualified one, and frame 0 the qualified one.
    EXPECT_EQ(big.table(4)->trackFrame(1), 1.0f);
    EXPECT_EQ(big.reels(4)->trackFrame(5), 1.0f);
    EXPECT_EQ(big.amount()->trackFrame(8), 1.0f);

    // Changed while the display is open: one frame is enough to show it, with no new showBigOdds.
    big.setProgressiveQualified(true);
    const int qualified = frames(big);
    EXPECT_FALSE(big.bar()->isVisible());
    EXPECT_EQ(big.table(4)->trackFrame(1), 0.0f);
    EXPECT_EQ(big.reels(4)->trackFrame(5), 0.0f);
    EXPECT_EQ(big.amount()->trackFrame(8), 0.0f);
    EXPECT_EQ(qualified, plain - 1 - 1) << "the top row's value and the bar are left out";

    // Row 0 is now the progressive amount, so its highlight blinks the amount's track 9, as on the
    // main screen.
    big.highlightOddsRow(0);
    frames(big, 2);
    EXPECT_TRUE(big.amount()->isTrackPlaying(9));
}

} // namespace
