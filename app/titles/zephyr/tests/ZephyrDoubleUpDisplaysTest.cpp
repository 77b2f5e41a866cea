// Zephyr's double-up backdrop, pay table and title plate over the double-up set.
#include "ZephyrScreenFixture.h"

#include "GameLib/MicaHandle.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "zephyr/ObjectZPR_DupBackground.h"
#include "zephyr/ObjectZPR_DupPayTable.h"
#include "zephyr/ObjectZPR_DupTitle.h"

namespace {

using screen_test::shownBy;

// Display fixture with the double-up's scene set loaded, plus a wait that steps an object frame by
// frame until a condition holds.
class ZephyrDoubleUpDisplaysTest : public zephyr_test::DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked here
        // before the set is loaded.
        if (!IsSkipped())
            useSet("Zephyr_Slot_Dup");
    }
    // The condition is tested before each frame, so 0 means it already held. Reaching the limit is
    // not reported as a failure, which is why callers check the state again afterwards.
    template <class Done> int runUntil(app::GameObject& o, Done done, int limit = 400)
    {
        int n = 0;
        while (!done() && n < limit) {
            frames(o);
            ++n;
        }
        return n;
    }
};

TEST_F(ZephyrDoubleUpDisplaysTest, BackdropSlidesInAndOutAndTheDealerAndMeterFollow)
{
    app::ObjectZPR_DupBackground bg;
    start(bg);
    EXPECT_EQ(frames(bg), 0) << "hidden until the double-up slides it in";
    bg.slideDupBackground(true);
    EXPECT_TRUE(bg.isShown());
    EXPECT_TRUE(bg.isSlidingIn());
    EXPECT_EQ(bg.currentTrack(), 0u);
    EXPECT_GT(frames(bg), 0);
    EXPECT_EQ(shownBy(*bg.dealer()).anime, 0);
    runUntil(bg, [&] { return !bg.isSlidingIn(); });
    EXPECT_FALSE(bg.isSlidingIn());
    // The dealer and the meter run arrival animations of their own, so they get extra frames to
    // reach their loops after the backdrop has stopped.
    frames(bg, 40);
    EXPECT_EQ(shownBy(*bg.dealer()).anime, 1) << "arrival, then the standing loop";
    EXPECT_EQ(shownBy(*bg.meter()).anime, 1);

    // Sliding out is track 2, and the backdrop counts as shown until that track ends.
    bg.slideDupBackground(false);
    EXPECT_EQ(bg.currentTrack(), 2u);
    runUntil(bg, [&] { return !bg.isShown(); });
    EXPECT_FALSE(bg.isShown());
    EXPECT_FALSE(bg.isSlidingOut());
    EXPECT_EQ(frames(bg), 0);
    EXPECT_FALSE(shownBy(*bg.dealer()).visible) << "the dealer hides when its leaving ends";
}

TEST_F(ZephyrDoubleUpDisplaysTest, DealerEntriesAndLoops)
{
    app::ObjectZPR_DupBackground bg;
    start(bg);
    // Shown at once without the slide, so the dealer can be driven directly.
    bg.setDupBackgroundShown(true);
    struct Case {
        std::uint32_t k;
        std::int32_t entry, loop;
    } cases[] = {{0, 3, 12}, {12, 11, 20}, {4, 7, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE("k " + std::to_string(c.k));
        bg.playDealer(c.k);
        EXPECT_EQ(shownBy(*bg.dealer()).anime, c.entry);
        runUntil(bg, [&] { return shownBy(*bg.dealer()).anime == c.loop; });
        EXPECT_EQ(shownBy(*bg.dealer()).anime, c.loop);
        // The loop must have moved off its first frame, or a restart would leave the same frame
        // number and go unnoticed.
        frames(bg, 5);
        const float frame = bg.dealer()->getFrame();
        bg.playDealer(c.k); // the loop runs: not restarted
        EXPECT_EQ(shownBy(*bg.dealer()).anime, c.loop);
        EXPECT_EQ(bg.dealer()->getFrame(), frame);
        bg.showDealerLoop(c.k);
        EXPECT_EQ(bg.dealer()->getFrame(), frame);
    }
    bg.playDealer(30);
    EXPECT_EQ(shownBy(*bg.dealer()).anime, 11) << "30 plays the ninth entry like 8";
    // The loop can also be set directly, cutting off the entry still playing: 12 + 2 = 14.
    bg.showDealerLoop(2);
    EXPECT_EQ(shownBy(*bg.dealer()).anime, 14);
}

TEST_F(ZephyrDoubleUpDisplaysTest, MeterWinsBlinkTheirAmountAndOtherKindsDoNothing)
{
    app::ObjectZPR_DupBackground bg;
    start(bg);
    bg.setDupBackgroundShown(true);
    // Each amount gets a value of its own, 100 to 400, so a mixed-up index would show.
    for (std::uint32_t i = 0; i < 4; ++i)
        bg.setMeterValue(i, 100 * (i + 1));
    bg.setMeterValue(4, 999); // ignored
    frames(bg, 2);
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(bg.amount(i)->shownValue(), 100 * (i + 1));

    bg.showMeterWin(1);
    frames(bg, 2);
    EXPECT_EQ(shownBy(*bg.meter()).anime, 1) << "k = 1 has no win display";
    EXPECT_FALSE(bg.amount(1)->isTrackPlaying(7));

    struct Case {
        std::uint32_t k, blink;
        std::int32_t bank;
    } cases[] = {{0, 7, 3}, {2, 8, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE("k " + std::to_string(c.k));
        bg.showMeterWin(c.k);
        frames(bg, 40);
        EXPECT_EQ(shownBy(*bg.meter()).anime, c.bank);
        EXPECT_TRUE(bg.amount(c.k)->isTrackPlaying(c.blink)) << "the blink loops";
        bg.stopMeterWin();
        frames(bg);
        EXPECT_EQ(shownBy(*bg.meter()).anime, 1);
        EXPECT_FALSE(bg.amount(c.k)->isTrackPlaying(c.blink));
        // The blink track goes back to frame 0 rather than halting mid-blink, and the amount
        // itself is unchanged.
        EXPECT_EQ(bg.amount(c.k)->trackFrame(c.blink), 0.0f);
        EXPECT_EQ(bg.amount(c.k)->shownValue(), 100 * (c.k + 1));
    }
}

TEST_F(ZephyrDoubleUpDisplaysTest, PayTableSlidesHighlightsAndHidesOnlyWhenTheSlideOutEnds)
{
    app::ObjectZPR_DupPayTable table;
    start(table);
    EXPECT_EQ(frames(table), 0);
    // Row r gets 2 shifted left by r, so the seven rows hold 2, 4, 8 and so on up to 128.
    for (std::uint32_t r = 0; r < 7; ++r)
        table.setDupPayValue(r, 2u << r);
    table.slideDupPayTable(true);
    runUntil(table, [&] { return !table.isSlidingIn(); });
    EXPECT_TRUE(table.isShown());
    EXPECT_GT(frames(table), 0);
    EXPECT_EQ(table.value(6)->shownValue(), 128u);

    // Rows run from 0 to 6, so 7 is the first index outside the table.
    table.highlightDupPayRow(7); // ignored
    table.highlightDupPayRow(3);
    frames(table, 25);
    // The table has one highlight track per row, 3 + row, which makes 6 for row 3. The values each
    // blink on their own track 7 instead.
    EXPECT_EQ(table.table()->currentTrack(), 6u);
    EXPECT_TRUE(table.table()->isTrackPlaying(6)) << "the row's highlight loops";
    EXPECT_TRUE(table.value(3)->isTrackPlaying(7));
    EXPECT_FALSE(table.value(2)->isTrackPlaying(7));
    table.clearDupPayHighlights();
    EXPECT_FALSE(table.table()->isTrackPlaying(6));
    EXPECT_FALSE(table.value(3)->isTrackPlaying(7));

    table.slideDupPayTable(false);
    frames(table, 10);
    EXPECT_TRUE(table.isShown());
    // The slide-out must have advanced past 0 here, or the reset checked after the second call
    // would prove nothing.
    const float before = table.table()->trackFrame(2);
    EXPECT_GT(before, 0.0f);
    table.slideDupPayTable(false); // restarts the slide-out
    EXPECT_EQ(table.table()->trackFrame(2), 0.0f);
    frames(table, 10);
    EXPECT_TRUE(table.isShown()) << "still sliding after the restart";
    // Counting frames from here shows that the table is hidden by the end of the restarted slide,
    // not by the call.
    const int n = runUntil(table, [&] { return !table.isShown(); });
    EXPECT_GT(n, 0);
    EXPECT_FALSE(table.isShown());
    EXPECT_EQ(frames(table), 0);
}

TEST_F(ZephyrDoubleUpDisplaysTest, TitlePlateArrivesStandsAndHidesAfterLeaving)
{
    app::ObjectZPR_DupTitle title;
    start(title);
    EXPECT_EQ(frames(title), 0);
    title.showDupTitle();
    EXPECT_GT(frames(title), 0);
    EXPECT_EQ(shownBy(*title.plate()).anime, 0);
    // The plate plays 0 to arrive, 1 to stand and 2 to leave; 40 frames are enough to finish
    // either moving part.
    frames(title, 40);
    EXPECT_EQ(shownBy(*title.plate()).anime, 1);
    title.hideDupTitle();
    EXPECT_EQ(shownBy(*title.plate()).anime, 2);
    frames(title, 40);
    // Nothing is drawn any more once the leaving animation has run out.
    EXPECT_EQ(frames(title), 0);
}

} // namespace
