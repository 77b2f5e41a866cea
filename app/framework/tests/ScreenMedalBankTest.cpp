// The medal bank window: numbers and their limits, notices, the remaining time, buttons and the window's tracks.
#include "ScreenFixture.h"
#include "ScreenRecording.h"

#include <cstring>

#include "GameLib/SceneHandle.h"
#include "framework/screen/MicaAnimeControl.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/screen/ObjPasswordMicaHandle.h"
#include "framework/screen/ObjTimeMicaHandle.h"
#include "framework/screen/ObjectMedalBank.h"

namespace {

using screen_test::castText;
using screen_test::shownBy;

// Every test gets its own loaded and started bank. The services are declared before the bank, so
// they are constructed first and outlive it.
class ScreenMedalBankTest : public screen_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped())
            return;
        scene = std::make_unique<glb::SceneHandle>(16, 64, 16, 16);
        // The order matters: load() starts the work, loadUntil() runs until the bank reports
        // ready, and only then is onStart() called.
        ASSERT_TRUE(bank.load());
        ASSERT_TRUE(loadUntil([&] { return bank.isReady(); }));
        bank.onStart();
    }
    void TearDown() override
    {
        // The bank is a member and would otherwise live on past the base TearDown, so its data is
        // released here first. This also runs after a skipped SetUp, when nothing was loaded.
        bank.release();
        scene.reset();
        ScreenTest::TearDown();
    }
    void frames(int n)
    {
        // Tracks and timed effects move on by one step per pass, so the counts in the tests are
        // frames.
        for (int i = 0; i < n; ++i) {
            bank.update();
            bank.draw(scene.get());
        }
    }
    screen_test::RecordingServices services;
    app::ObjectMedalBank bank;
    std::unique_ptr<glb::SceneHandle> scene;
};

TEST_F(ScreenMedalBankTest, NumbersAreLimitedAndOutOfRangeIndexesIgnored)
{
    // Seven digits make 9999999 the largest value that can be shown, and 12345678 is cut to it. A
    // value that fits, such as 4321, passes unchanged.
    EXPECT_EQ(bank.number(2)->digitCount(), 7u);
    bank.setNumber(2, 12345678);
    EXPECT_EQ(bank.number(2)->shownValue(), 9999999u);
    bank.setNumber(3, 4321);
    EXPECT_EQ(bank.number(3)->shownValue(), 4321u);
    // These calls have no result to compare; the test only needs them to return without harm.
    bank.setNumber(23, 5); // no such display
    bank.setNumberVisible(23, true);
    bank.setTime(1, 100); // only index 0
    EXPECT_EQ(bank.time()->value(), 0u);
    bank.setTime(0, 3725);
    // The value packs hours, minutes and seconds as decimal pairs. 3725 seconds are 1 h 2 min 5 s,
    // so 1 * 10000 + 2 * 100 + 5 = 10205.
    EXPECT_EQ(bank.time()->value(), 10205u);
    // 80 characters go in and 63 are kept.
    const std::string longText(80, '7');
    bank.setPassword(longText.c_str(), true);
    EXPECT_EQ(std::strlen(bank.password()->text()), 63u);
    // Index 50 is the highest button used in these tests, and 51 is just past it.
    bank.pressButton(51, 3); // ignored
    bank.setButtonState(51, 1);
}

TEST_F(ScreenMedalBankTest, OpenTheMenuAndCloseTheWindow)
{
    bank.openWindow();
    EXPECT_TRUE(bank.isShown());
    // Track 3 of the base panel selects its look: frame 6 for the bare window, frame 0 once the
    // menu is up.
    EXPECT_EQ(bank.panel(0)->trackFrame(3), 6.0f);
    bank.showMenu(0);
    EXPECT_EQ(bank.panel(0)->trackFrame(3), 0.0f);
    EXPECT_TRUE(bank.panel(1)->isVisible());
    EXPECT_TRUE(bank.button(1)->isVisible());
    EXPECT_FALSE(bank.button(0)->isVisible());
    // 40 frames are enough for the opening tracks of both panels to end, so the two controls have
    // moved on to track 1.
    frames(40);
    EXPECT_EQ(bank.control(0)->currentTrack(), 1u); // the opening ended, the loop runs
    EXPECT_EQ(bank.control(1)->currentTrack(), 1u);
    // This looks at what was drawn, whereas isVisible() above only reads the handle's flag.
    EXPECT_TRUE(shownBy(*bank.panel(0)).visible);
    bank.closeWindow();
    frames(40);
    EXPECT_FALSE(bank.isShown());
    EXPECT_FALSE(bank.panel(1)->isVisible()); // panel 1 closes once
}

TEST_F(ScreenMedalBankTest, NoticesWriteTheirTextAndWaitForTheirPanel)
{
    bank.openWindow();
    bank.showMenu(0);
    frames(40);
    // Only kinds 2, 4 and 7 carry a number, and each writes it to a cast of its own.
    struct Case {
        std::uint32_t kind;
        std::int32_t cast; // -1: no text
    } cases[] = {{1, -1}, {2, 53}, {3, -1}, {4, 59}, {5, -1}, {6, -1}, {7, 67}};
    for (const Case& c : cases) {
        // The three casts are emptied for each kind, or the text of an earlier notice would be
        // taken for this one's.
        bank.panel(1)->setCastText(0, 53, "");
        bank.panel(1)->setCastText(0, 59, "");
        bank.panel(1)->setCastText(0, 67, "");
        bank.showNotice(c.kind, 12);
        EXPECT_TRUE(bank.isNoticePending());
        // Kinds are passed counting from 1 and stored counting from 0, so kind 7 reads back as 6.
        EXPECT_EQ(bank.noticeKind(), c.kind - 1);
        EXPECT_FALSE(bank.isPanelAnimationEnded(6));
        for (std::int32_t cast : {53, 59, 67}) {
            const std::string text = castText(*bank.panel(1), cast);
            if (cast == c.cast) {
                EXPECT_NE(text.find("12"), std::string::npos) << c.kind;
                // The amount must sit inside a sentence: more than 20 bytes, not just the digits.
                EXPECT_GT(text.size(), 20u);
            } else {
                EXPECT_EQ(text, "") << c.kind << " cast " << cast;
            }
        }
        int n = 0;
        // The notice waits for its panel, so frames run until it is taken up. The limit of 100
        // keeps a stuck notice from hanging the test.
        while (bank.isNoticePending() && n < 100) {
            frames(1);
            ++n;
        }
        EXPECT_FALSE(bank.isNoticePending());
        // Track 15 picks the picture of the notice by the stored kind, and the control then plays
        // track 16.
        EXPECT_EQ(bank.panel(1)->trackFrame(15), float(c.kind - 1));
        EXPECT_EQ(bank.control(1)->currentTrack(), 16u);
    }
}

TEST_F(ScreenMedalBankTest, RemainingMinutesOnTheStatusPanel)
{
    bank.openWindow();
    bank.showStatus(0);
    ASSERT_TRUE(bank.panel(9)->isVisible());
    // The text has only the minutes within the hour: 3600 s are 60 min and give 00, 3660 s are 61
    // min and give 01. 359999 s are 99 h 59 min 59 s. One second more would wrap to 00 but stays
    // at 59, so the time is limited first.
    struct Case {
        std::uint32_t seconds;
        const char* minutes;
    } cases[] = {{3599, "59"}, {3600, "00"}, {3660, "01"}, {359999, "59"}, {360000, "59"}};
    for (const Case& c : cases) {
        bank.setRemainingSeconds(c.seconds);
        // The text is read after one frame, once the new time has passed through update and draw.
        frames(1);
        EXPECT_EQ(castText(*bank.panel(9), 55), app::shiftJisOf((std::string("        ") + c.minutes + "分").c_str()))
            << c.seconds;
    }
}

TEST_F(ScreenMedalBankTest, WarningsButtonsAndPanelEnds)
{
    bank.openWindow();
    bank.showWarning(14); // no such message: nothing, not even the hiding
    EXPECT_FALSE(bank.panel(12)->isVisible());
    bank.showWarning(3);
    EXPECT_TRUE(bank.panel(12)->isVisible());
    // The message number is the frame of track 3, so warning 3 shows frame 3.
    EXPECT_EQ(bank.panel(12)->trackFrame(3), 3.0f);
    EXPECT_TRUE(bank.button(50)->isVisible());
    EXPECT_EQ(bank.button(50)->trackFrame(3), 6.0f);
    // The pressed look, frame 7, lasts for the 2 frames given here, after which the button falls
    // back to frame 6.
    bank.pressButton(50, 2);
    EXPECT_EQ(bank.button(50)->trackFrame(3), 7.0f);
    frames(2);
    EXPECT_EQ(bank.button(50)->trackFrame(3), 6.0f);

    bank.showPasswordInput(0);
    for (std::uint32_t i = 5; i <= 19; ++i)
        EXPECT_TRUE(bank.button(i)->isVisible()) << i;
    EXPECT_EQ(bank.button(20)->trackFrame(1), 1.0f); // the second keypad
    bank.setButtonState(4, 2);
    // State 2 puts the same track 3 on frame 8.
    EXPECT_EQ(bank.button(4)->trackFrame(3), 8.0f); // disabled look
    // A panel that does not exist counts as not ended, the same answer as for one still running.
    EXPECT_FALSE(bank.isPanelAnimationEnded(99));
    frames(40);
    EXPECT_FALSE(bank.isPanelAnimationEnded(0)); // the base window loops
    bank.showPasswordInput(9);                   // the entry panel closes once
    // The end shows for one frame, until the control hides the panel.
    int endedAt = -1;
    // The query is repeated after every frame because the end can be seen in one frame only. i
    // starts at 0, so 28 stands for the 29th frame after the call.
    for (int i = 0; i < 40 && endedAt < 0; ++i) {
        frames(1);
        if (bank.isPanelAnimationEnded(7))
            endedAt = i;
    }
    EXPECT_EQ(endedAt, 28);
    frames(1);
    // One frame after the end was seen, the control has hidden the entry panel.
    EXPECT_FALSE(bank.panel(2)->isVisible());

    // The index 5 is out of range for track 7 and falls back to frame 0. The two flags pick the
    // tracks of controls 3 and 4: false gives track 1 and true gives track 0.
    bank.showConfirm(0, false, 5, true, 2);
    EXPECT_EQ(bank.panel(3)->trackFrame(7), 0.0f); // index 3 or more shows 0
    EXPECT_EQ(bank.control(3)->currentTrack(), 1u);
    EXPECT_EQ(bank.control(4)->currentTrack(), 0u);
    EXPECT_TRUE(bank.number(0)->isVisible());
    bank.showResult(3);
    // The result panel's track 2 is left on its last frame. The end is read from the panel, so the
    // test doesn't depend on the length in the data.
    EXPECT_EQ(bank.panel(7)->trackFrame(2), bank.panel(7)->trackEndFrame(2));
}

TEST_F(ScreenMedalBankTest, OperationSelectAndPinUnderTheFrontEndsNames)
{
    // The flags are the reverse of those in the confirm test, so the tracks of controls 3 and 4
    // change places. Index 9 again falls back to frame 0.
    bank.showOperationSelect(true, 0, false, 9);
    EXPECT_EQ(bank.panel(4)->trackFrame(7), 0.0f);
    EXPECT_EQ(bank.control(3)->currentTrack(), 0u);
    EXPECT_EQ(bank.control(4)->currentTrack(), 1u);
    bank.pressOperationButton(1);
    // Pressing operation button 1 moves track 4 of the panel to frame 1.
    EXPECT_EQ(bank.panel(4)->trackFrame(4), 1.0f);
    bank.setPinText("1234", false);
    // The PIN goes into the same display that setPassword() fills.
    EXPECT_STREQ(bank.password()->text(), "1234");
}

} // namespace
