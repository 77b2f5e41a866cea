// The bottom frame, the game frame, the system-menu surfaces, the touch effect and the upper advert over the screen sets.
#include "ScreenFixture.h"
#include "ScreenRecording.h"

#include "GameLib/PrimitiveHandle.h"
#include "GameLib/SceneHandle.h"
#include "framework/screen/MessageObj.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/screen/ObjectButtomFrame.h"
#include "framework/screen/ObjectGameFrame.h"
#include "framework/screen/ObjectTouchEffect.h"
#include "framework/screen/ObjectUpAdvertise.h"
#include "framework/screen/SystemMenuSurface.h"
#include "framework/slot/BottomMessage.h"
#include "framework/slot/TitleFamily.h"

namespace {

using screen_test::shownBy;

class ScreenFramesTest : public screen_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped())
            return;
        scene = std::make_unique<glb::SceneHandle>(16, 64, 16, 16);
    }
    void TearDown() override
    {
        scene.reset();
        ScreenTest::TearDown();
    }
    void start(app::GameObject& object)
    {
        ASSERT_TRUE(object.load());
        ASSERT_TRUE(loadUntil([&] { return object.isReady(); }));
        object.onStart();
    }
    void frame(app::GameObject& object)
    {
        object.update();
        object.draw(scene.get());
    }
    screen_test::RecordingServices services;
    std::unique_ptr<glb::SceneHandle> scene;
};

TEST_F(ScreenFramesTest, BottomFramePrintsItsMessageAsTextAndTheWaitingCoins)
{
    app::ObjectButtomFrame frame_;
    start(frame_);
    screen_test::RecordingText* text = services.text(app::kFontBold);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->width, 18u);
    // No coins and an empty message: nothing is drawn.
    frame(frame_);
    EXPECT_EQ(text->draws, 0);

    app::MessageObj* messages = frame_.getMessage(0);
    ASSERT_NE(messages, nullptr);
    EXPECT_EQ(frame_.getMessage(1), messages);
    EXPECT_EQ(frame_.getMessage(2), nullptr);
    messages->setCount(1);
    messages->setMessage(0, u"100% PAYOUT %s %n");
    services.coins = 3;
    frame(frame_);
    EXPECT_EQ(text->at(160, 40), "100% PAYOUT %s %n");
    EXPECT_EQ(text->at(880, 40), "COIN:3");
}

TEST_F(ScreenFramesTest, BottomLinesWidenTextsAndClearWithNone)
{
    app::ObjectButtomFrame frame_;
    start(frame_);
    app::MessageObj* messages = frame_.getMessage(0);
    ASSERT_NE(messages, nullptr);
    const char* two[] = {"GAME OVER", "INSERT MEDALS"};
    const app::FamilyRow row{};
    app::showBottomLines(&frame_, row, two, 2);
    EXPECT_EQ(messages->getCurrent(), u"GAME OVER");
    bool second = false;
    for (int i = 0; i < 100 && !second; ++i) {
        messages->step();
        second = messages->getCurrent() == u"INSERT MEDALS";
    }
    EXPECT_TRUE(second);
    // No lines, or a table row's unset line: empty, never a text read from null.
    const char* none[3] = {};
    app::showBottomLines(&frame_, row, none, 0);
    EXPECT_EQ(messages->getCurrent(), u"");
    app::showBottomLines(&frame_, row, none, 1);
    EXPECT_EQ(messages->getCurrent(), u"");
    app::showBottomLines(nullptr, row, two, 2); // no frame: nothing to show on
}

TEST_F(ScreenFramesTest, BottomLinesPrintWhereTheTitlesRowPlacesThem)
{
    app::ObjectButtomFrame frame_;
    start(frame_);
    screen_test::RecordingText* text = services.text(app::kFontBold);
    ASSERT_NE(text, nullptr);
    const char* line[] = {"GOOD LUCK!"};
    // A row that names no place: the frame's own, at the top left.
    app::showBottomLines(&frame_, app::FamilyRow{}, line, 1);
    frame(frame_);
    EXPECT_EQ(text->at(160, 40), "GOOD LUCK!");
    app::FamilyRow low{};
    low.messagePlace = {200.0f, 816.0f};
    app::showBottomLines(&frame_, low, line, 1);
    frame(frame_);
    EXPECT_EQ(text->at(200, 816), "GOOD LUCK!");
    EXPECT_EQ(text->at(160, 40), "<none>");
    // A window over the line leaves it out of that frame only.
    const auto draws = text->draws;
    frame_.hideMessageThisFrame();
    frame(frame_);
    EXPECT_EQ(text->draws, draws); // nothing printed: no text drawn this frame
    frame(frame_);
    EXPECT_EQ(text->draws, draws + 1);
    EXPECT_EQ(text->at(200, 816), "GOOD LUCK!");
    // Loaded again, the frame is back at its own place until a title's lines place it.
    ASSERT_TRUE(frame_.release());
    start(frame_);
    EXPECT_EQ(frame_.messagePlace().x, 160.0f);
    EXPECT_EQ(frame_.messagePlace().y, 40.0f);
}

TEST_F(ScreenFramesTest, MessageLineRotates)
{
    app::MessageObj line(5);
    line.setMessage(0, u"A");
    line.setMessage(1, u"B");
    line.setMessage(2, u"C");
    line.setCount(3);
    std::string seen;
    for (int i = 0; i < 6; ++i) {
        line.step(); // interval 0: every frame
        seen += char(line.getCurrent()[0]);
    }
    EXPECT_EQ(seen, "BCABCA");
    line.setInterval(2);
    seen.clear();
    for (int i = 0; i < 6; ++i) {
        line.step();
        seen += char(line.getCurrent()[0]);
    }
    EXPECT_EQ(seen, "ABBCCA");
    line.setCount(1); // the current index 0 stays
    EXPECT_EQ(line.currentIndex(), 0u);
}

TEST_F(ScreenFramesTest, BottomFrameDisplaysLabelsHoldsAndButtons)
{
    app::ObjectButtomFrame frame_;
    services.game = 3;
    start(frame_);
    EXPECT_EQ(frame_.lowerPart()->currentTrack(), 3u); // title 3's face track
    EXPECT_EQ(frame_.display(3)->digitCount(), 7u);
    frame(frame_);
    // Display 0 is placed at the panel's cast 20 (its seven places clear of the panel's edge band), relative
    // to the panel's picture at y 824.
    EXPECT_FLOAT_EQ(frame_.display(0)->getPlayer()->getMatrix()[3], 208.0f);
    EXPECT_FLOAT_EQ(frame_.display(0)->getPlayer()->getMatrix()[7], 848.0f);
    struct Case {
        std::uint32_t credit, medalLabel, creditLabel;
    } cases[] = {{0, 1, 1}, {1, 0, 1}, {50, 0, 0}, {100, 0, 1}, {101, 1, 1}, {12345, 1, 1}};
    for (const Case& c : cases) {
        services.credit = c.credit;
        frame(frame_);
        EXPECT_EQ(frame_.lowerPart()->trackFrame(5), float(c.medalLabel)) << c.credit;
        EXPECT_EQ(frame_.lowerPart()->trackFrame(4), float(c.creditLabel)) << c.credit;
        EXPECT_EQ(frame_.display(0)->shownValue(), c.credit);
        EXPECT_EQ(frame_.display(1)->shownValue(), c.credit / 50);
    }
    // Past MAX MEDALS display 0 shows the limit in whole medals.
    services.credit = 10000 * 100 + 5;
    frame(frame_);
    EXPECT_EQ(frame_.display(0)->shownValue(), 9999u);
    EXPECT_EQ(frame_.lowerPart()->trackFrame(5), 2.0f); // the caption's look without the decimal point
    services.credit = 9999 * 100;                        // at the limit: hundredths again, with the point
    frame(frame_);
    EXPECT_EQ(frame_.display(0)->shownValue(), 999900u);
    EXPECT_EQ(frame_.lowerPart()->trackFrame(5), 1.0f);

    services.win = 40;
    frame_.setDisplayValue(3, 777);
    frame_.setDisplayVisible(3, true); // holds display 4 too
    frame_.setDisplayVisible(5, true); // ignored
    frame_.setDisplayValue(9, 1);
    frame(frame_);
    EXPECT_EQ(frame_.display(3)->shownValue(), 777u);
    EXPECT_EQ(frame_.display(4)->shownValue(), 777u);
    frame_.clearDisplayFlags();
    frame(frame_);
    EXPECT_EQ(frame_.display(4)->shownValue(), 40u);

    // The square button: off, normal, and pressed for four frames.
    frame(frame_);
    EXPECT_EQ(frame_.squareButton()->getFrame(), 2.0f);
    frame_.setButtonVisible(0, true);
    frame_.flashSquareButton(0);
    frame_.flashSquareButton(1); // ignored
    std::string looks;
    for (int i = 0; i < 6; ++i) {
        frame(frame_);
        looks += char('0' + int(frame_.squareButton()->getFrame()));
    }
    EXPECT_EQ(looks, "111100");

    // The medal-bank button: state 6 is not drawn, 7 is refused, a press shows for one frame.
    frame_.setBankButtonState(7);
    frame(frame_);
    EXPECT_EQ(frame_.bankButton()->getFrame(), 6.0f);
    frame_.setBankButtonState(3);
    frame_.pressBankButton();
    frame(frame_);
    EXPECT_EQ(frame_.bankButton()->getFrame(), 4.0f);
    frame(frame_);
    EXPECT_EQ(frame_.bankButton()->getFrame(), 3.0f);
}

TEST_F(ScreenFramesTest, BottomFrameLookUpMarkAndWinPanel)
{
    app::ObjectButtomFrame frame_;
    start(frame_);
    EXPECT_FALSE(frame_.lookUpMark()->isVisible());
    frame_.showLookUpMark();
    EXPECT_EQ(frame_.lookUpFramesLeft(), 150u);
    for (int i = 0; i < 30; ++i)
        frame(frame_);
    EXPECT_EQ(frame_.lookUpMark()->currentTrack(), 1u); // the opening ended, the loop runs
    const float loopFrame = frame_.lookUpMark()->trackFrame(1);
    frame_.showLookUpMark(); // while counting: the animation goes on, the count restarts
    EXPECT_EQ(frame_.lookUpFramesLeft(), 150u);
    EXPECT_EQ(frame_.lookUpMark()->currentTrack(), 1u);
    EXPECT_EQ(frame_.lookUpMark()->trackFrame(1), loopFrame);
    int frames = 0;
    while (frame_.lookUpMark()->isVisible() && frames < 400) {
        frame(frame_);
        ++frames;
    }
    EXPECT_EQ(frames, 150 + 19); // the count, then the closing track
    EXPECT_FALSE(shownBy(*frame_.lookUpMark()).visible);

    frame_.openPanel();
    for (int i = 0; i < 20; ++i)
        frame(frame_);
    EXPECT_EQ(frame_.winPanel()->getAnime(), 5);
    frame_.openPanel(); // already open
    EXPECT_EQ(frame_.winPanel()->getAnime(), 5);
    frame_.startPlayAnimation();
    EXPECT_TRUE(frame_.display(3)->isTrackPlaying(7));
    for (int i = 0; i < 25; ++i)
        frame(frame_);
    EXPECT_EQ(frame_.winPanel()->getAnime(), 2);
    frame_.stopPlayAnimation();
    EXPECT_TRUE(frame_.display(4)->isTrackPlaying(8));
    for (int i = 0; i < 25; ++i)
        frame(frame_);
    EXPECT_EQ(frame_.winPanel()->getAnime(), 0);
    frame_.closePanel(); // already idle
    EXPECT_EQ(frame_.winPanel()->getAnime(), 0);

    frame_.openBankAppear();
    for (int i = 0; i < 25; ++i)
        frame(frame_);
    EXPECT_EQ(frame_.bankAppear()->getAnime(), 1);
    frame_.closeBankAppear();
    for (int i = 0; i < 25; ++i)
        frame(frame_);
    EXPECT_FALSE(frame_.bankAppear()->isVisible());
}

TEST_F(ScreenFramesTest, GameFrameFacesButtonsAndValues)
{
    app::ObjectGameFrame frame_;
    services.game = 4;
    start(frame_);
    // Title 4's normal faces: 6, 5, hidden, 4, 3.
    const std::int32_t faces[5] = {6, 5, -1, 4, 3};
    for (std::uint32_t s = 0; s < 5; ++s) {
        EXPECT_EQ(frame_.button(s)->isVisible(), faces[s] >= 0) << s;
        if (faces[s] >= 0) {
            EXPECT_EQ(frame_.button(s)->getAnime(), faces[s]) << s;
        }
    }
    frame(frame_);
    // The panel's locators are relative to its picture: soft button s sits at (140 + 200 s, 964).
    for (std::uint32_t s : {0u, 4u}) {
        const float* m = frame_.button(s)->getPlayer()->getMatrix();
        EXPECT_FLOAT_EQ(m[3], 140.0f + 200.0f * float(s)) << s;
        EXPECT_FLOAT_EQ(m[7], 964.0f) << s;
    }
    EXPECT_EQ(frame_.buttonValue(0, 0)->shownValue(), 10u);
    EXPECT_TRUE(frame_.buttonValue(0, 0)->isVisible()); // disabled look
    EXPECT_FALSE(frame_.buttonValue(1, 0)->isVisible());

    frame_.setButtonEnabled(7, true); // logical 7 is soft button 0
    frame_.setButtonEnabled(11, true); // ignored
    frame_.triggerButtonEffect(11);   // ignored
    frame(frame_);
    EXPECT_EQ(frame_.button(0)->getFrame(), 1.0f);
    EXPECT_TRUE(frame_.buttonValue(1, 0)->isVisible());
    frame_.triggerButtonEffect(0);
    frame(frame_);
    EXPECT_EQ(frame_.button(0)->getFrame(), 2.0f);
    EXPECT_TRUE(frame_.buttonValue(2, 0)->isVisible());
    frame(frame_);
    EXPECT_EQ(frame_.button(0)->getFrame(), 1.0f);

    frame_.setCreditsPerMedal(1);
    frame(frame_);
    EXPECT_EQ(frame_.upperPart()->getFrame(), 1.0f);
    frame_.setCreditsPerMedal(2);
    frame(frame_);
    EXPECT_EQ(frame_.upperPart()->getFrame(), 0.0f);

    frame_.setButtonsShown(1); // the double-up faces: buttons 0 and 1 hidden
    EXPECT_FALSE(frame_.button(0)->isVisible());
    EXPECT_FALSE(frame_.button(1)->isVisible());
    EXPECT_EQ(frame_.button(4)->getAnime(), 2);
    EXPECT_FALSE(frame_.betBase()->isVisible());
    for (int i = 0; i < 25; ++i)
        frame(frame_);
    EXPECT_EQ(frame_.effect(4)->getAnime(), 8); // the face-2 effect loops 8
    EXPECT_EQ(frame_.effect(2)->getAnime(), 5);

    frame_.setHelpMode(true);
    EXPECT_EQ(frame_.button(0)->getAnime(), 10);
    EXPECT_FALSE(frame_.button(2)->isVisible());
    frame_.setHelpMode(false);
    EXPECT_EQ(frame_.button(0)->getAnime(), 6);
    frame_.setNetState(3); // refused
    frame(frame_);
    EXPECT_EQ(frame_.netIcon()->getFrame(), 2.0f);
    frame_.setNetState(0);
    frame(frame_);
    EXPECT_EQ(frame_.netIcon()->getFrame(), 0.0f);
}

// A soft button at rest is its face alone: the press look is the face's frame 2 for the frames
// pressed, and the effect picture over a normal or help face draws nothing. Only the double-up's
// live buttons draw their animated effects.
TEST_F(ScreenFramesTest, GameFramePressLookLastsThePressAndNoEffectStaysOverTheFaces)
{
    app::ObjectGameFrame frame_;
    start(frame_);
    const std::uint32_t shown[] = {0, 1, 4}; // title 0's normal faces 6, 5, -, -, 3
    auto effectsDrawn = [&] {
        std::string drawn;
        for (std::uint32_t s = 0; s < 5; ++s)
            if (frame_.effect(s)->isVisible() && !shownBy(*frame_.effect(s)).casts.empty())
                drawn += std::to_string(s);
        return drawn;
    };
    for (int f = 0; f < 30; ++f) {
        frame(frame_);
        ASSERT_EQ(effectsDrawn(), "") << "frame " << f;
    }
    for (std::uint32_t s : shown)
        EXPECT_FALSE(shownBy(*frame_.button(s)).casts.empty()) << "face " << s << " is drawn";

    frame_.setButtonEnabled(4, true); // soft button 4, the game-setting button
    frame_.triggerButtonEffect(4);
    frame(frame_);
    EXPECT_EQ(frame_.button(4)->getFrame(), 2.0f);
    EXPECT_EQ(effectsDrawn(), "");
    for (int f = 0; f < 30; ++f) {
        frame(frame_);
        ASSERT_EQ(frame_.button(4)->getFrame(), 1.0f) << "frame " << f;
        ASSERT_EQ(effectsDrawn(), "") << "frame " << f;
    }

    frame_.setHelpMode(true);
    frame(frame_);
    EXPECT_EQ(effectsDrawn(), "") << "help faces";
    frame_.setHelpMode(false);
    frame_.setFrameShown(false);
    frame_.setFrameShown(true);
    frame(frame_);
    EXPECT_EQ(effectsDrawn(), "") << "frame shown again";

    frame_.setButtonsShown(1);
    for (int f = 0; f < 5; ++f)
        frame(frame_);
    EXPECT_EQ(effectsDrawn(), "234") << "the double-up's live buttons glow";
    frame_.setButtonEnabled(9, false); // soft button 3
    frame(frame_);
    EXPECT_EQ(effectsDrawn(), "24");
    frame_.setButtonsShown(0);
    for (int f = 0; f < 30; ++f) {
        frame(frame_);
        ASSERT_EQ(effectsDrawn(), "") << "normal faces again, frame " << f;
    }
}

// The double-up pick's faces: soft buttons 2 to 4 name SELECT 2 to 4 as LEFT, MIDDLE and RIGHT
// (faces 11 to 13, without effects) and the title's three reels get their labels; a title whose
// own screen names its reels (Nocturne, title 1) shows none. The choice's faces take them away.
TEST_F(ScreenFramesTest, GameFramePickFacesNameTheKeysAndLabelTheTitlesReels)
{
    struct Case {
        std::uint32_t title;
        std::set<std::int32_t> labels;
    };
    for (const Case& c : {Case{0, {1, 2, 3}}, Case{1, {}}, Case{2, {1, 2, 3}}}) {
        SCOPED_TRACE(c.title);
        services.game = c.title;
        app::ObjectGameFrame frame_;
        start(frame_);
        frame(frame_);
        EXPECT_FALSE(frame_.pickLabels()->isVisible());
        frame_.setButtonsShown(app::ObjectGameFrame::kPickFaceSet);
        for (int f = 0; f < 5; ++f)
            frame(frame_);
        EXPECT_FALSE(frame_.button(0)->isVisible());
        EXPECT_FALSE(frame_.button(1)->isVisible());
        for (std::uint32_t s = 2; s < 5; ++s) {
            EXPECT_EQ(frame_.button(s)->getAnime(), std::int32_t(9 + s)) << s;
            EXPECT_FALSE(shownBy(*frame_.button(s)).casts.empty()) << s;
            EXPECT_FALSE(frame_.effect(s)->isVisible() && !shownBy(*frame_.effect(s)).casts.empty()) << s;
        }
        const screen_test::Shown labels = shownBy(*frame_.pickLabels());
        EXPECT_TRUE(labels.visible);
        EXPECT_EQ(labels.anime, std::int32_t(c.title));
        std::set<std::int32_t> drawn = labels.casts;
        drawn.erase(0);
        EXPECT_EQ(drawn, c.labels);

        frame_.setButtonsShown(app::ObjectGameFrame::kDoubleUpFaceSet);
        frame(frame_);
        EXPECT_FALSE(frame_.pickLabels()->isVisible());
        EXPECT_EQ(frame_.button(2)->getAnime(), 0);
        frame_.setButtonsShown(app::ObjectGameFrame::kPickFaceSet);
        frame_.setFrameShown(false); // the medal bank takes the frame
        EXPECT_FALSE(frame_.pickLabels()->isVisible());
    }
}

TEST_F(ScreenFramesTest, GameFrameBalloonsBetRangeAndWarningWindow)
{
    app::ObjectGameFrame frame_;
    start(frame_);
    EXPECT_FALSE(frame_.warningWindow()->isVisible());
    EXPECT_FALSE(frame_.infoBalloon()->isVisible());
    frame_.closeBalloon(0); // hidden: nothing
    EXPECT_FALSE(frame_.isBalloonShown(0));
    frame_.openBalloon(1);
    EXPECT_TRUE(frame_.isBalloonShown(1));
    EXPECT_EQ(frame_.balloon(1)->trackFrame(3), 1.0f);
    for (int i = 0; i < 20; ++i)
        frame(frame_);
    EXPECT_EQ(frame_.balloon(1)->currentTrack(), 1u);
    frame_.openBalloon(1); // shown: nothing
    EXPECT_EQ(frame_.balloon(1)->currentTrack(), 1u);
    frame_.closeBalloon(1);
    for (int i = 0; i < 20; ++i)
        frame(frame_);
    EXPECT_FALSE(frame_.isBalloonShown(1));
    EXPECT_FALSE(frame_.isBalloonShown(2));

    // No range until one is set: the panel and its numbers stay away.
    EXPECT_FALSE(frame_.betRangePanel()->isVisible());
    EXPECT_FALSE(frame_.betRangeNumber(0)->isVisible());
    EXPECT_FALSE(frame_.betRangeNumber(1)->isVisible());
    frame_.showBetRange(1, 50);
    frame(frame_);
    EXPECT_TRUE(frame_.betRangePanel()->isVisible());
    EXPECT_TRUE(frame_.betRangeNumber(0)->isVisible());
    EXPECT_EQ(frame_.betRangeNumber(1)->shownValue(), 50u);
    // The minimum (1) sits on cast 7 of the panel, the maximum on cast 6.
    const float* m0 = frame_.betRangeNumber(0)->getPlayer()->getMatrix();
    const float* m1 = frame_.betRangeNumber(1)->getPlayer()->getMatrix();
    EXPECT_FLOAT_EQ(m0[3], 640.0f + 60.0f);
    EXPECT_FLOAT_EQ(m1[3], 640.0f + 160.0f);

    frame_.showLookUpMark(0);
    for (int i = 0; i < 20; ++i) {
        frame(frame_);
        frame_.showLookUpMark(0); // the same kind keeps the window and its animation
    }
    EXPECT_TRUE(frame_.warningWindow()->isTrackEnded(0));
    frame_.showLookUpMark(1); // another kind restarts it
    EXPECT_TRUE(frame_.warningWindow()->isTrackPlaying(0));
    EXPECT_TRUE(frame_.isLookUpMarkShown());
    int frames = 0;
    while (frame_.isLookUpMarkShown() && frames < 400) {
        frame(frame_);
        ++frames;
    }
    EXPECT_EQ(frames, 150);
    EXPECT_EQ(frame_.warningWindow()->currentTrack(), 2u); // closing
    for (int i = 0; i < 20 && frame_.warningWindow()->isVisible(); ++i)
        frame(frame_);
    EXPECT_FALSE(frame_.warningWindow()->isVisible()) << "gone once the closing track ended";
    frame_.showLookUpMark(0);
    EXPECT_TRUE(frame_.warningWindow()->isVisible());
    frame_.hideLookUpMark();
    EXPECT_FALSE(frame_.warningWindow()->isVisible());
    EXPECT_FALSE(frame_.isLookUpMarkShown());
}

TEST_F(ScreenFramesTest, SystemMenuDropsWhatComesBeforeItsFirstDrawAndPastItsRoom)
{
    app::ObjectSystemMenu menu;
    start(menu);
    menu.drawLine(0, 0, 10, 10, 0xFFFFFFFFu); // before the first draw
    menu.fillRect(0, 0, 10, 10, 0xFFFFFFFFu);
    EXPECT_EQ(menu.lines()->getWritten(), 0u);
    EXPECT_EQ(menu.quads()->getWritten(), 0u);
    frame(menu);
    for (int i = 0; i < 300; ++i) {
        menu.drawLine(0, float(i), 100, float(i), 0xFF00FF00u);
        menu.fillRect(0, float(i), 10, float(i) + 1, 0x80FF0000u);
    }
    EXPECT_EQ(menu.linesLeft(), 0u);
    EXPECT_EQ(menu.lines()->getWritten(), 256u);
    EXPECT_EQ(menu.lines()->getDropped(), 0u); // refused here, never pushed past the batch
    EXPECT_EQ(menu.quads()->getWritten(), 256u);
    EXPECT_EQ(menu.quads()->getDropped(), 0u);
    frame(menu);
    EXPECT_EQ(menu.linesLeft(), 256u);

    screen_test::RecordingText* text = services.text(app::kFontLight);
    ASSERT_NE(text, nullptr);
    menu.drawText(10, 30, ore::Color32(255, 0, 0, 255), "TEST MENU");
    menu.drawWideText(10, 50, ore::Color32(255, 255, 255, 255), u"I/O TEST");
    frame(menu);
    EXPECT_EQ(text->at(14, 50), "$b[1]TEST MENU");
    EXPECT_TRUE(text->find("$b[1]TEST MENU")->red());
    EXPECT_EQ(text->at(14, 70), "$b[1]I/O TEST");

    screen_test::RecordingText* warning = services.text(app::kFontBold);
    menu.setResetKeyWarning(true);
    frame(menu);
    EXPECT_EQ(warning->at(260, 826), "WARNING    TURN OFF THE RESET KEY SW.");
    EXPECT_EQ(warning->at(760, 826), "guide 4.0");
}

TEST_F(ScreenFramesTest, TouchEffectFollowsTheTouchOverTheClick)
{
    app::ObjectTouchEffect touch;
    start(touch);
    EXPECT_FALSE(touch.pointer()->isVisible());
    services.click = {true, 300, 400};
    services.touch = {true, 100, 200};
    frame(touch);
    EXPECT_TRUE(touch.pointer()->isVisible());
    EXPECT_FLOAT_EQ(touch.pointer()->getPlayer()->getMatrix()[3], 100.0f);
    EXPECT_FLOAT_EQ(touch.pointer()->getPlayer()->getMatrix()[7], 200.0f);
    services.touch.on = false;
    frame(touch);
    EXPECT_FLOAT_EQ(touch.pointer()->getPlayer()->getMatrix()[3], 300.0f);
}

TEST_F(ScreenFramesTest, UpperAdvertPanelAndAnimationWaitToBeAskedFor)
{
    app::ObjectUpAdvertise advert;
    start(advert);
    screen_test::RecordingText* id = services.text("debug");
    ASSERT_NE(id, nullptr);
    frame(advert);
    EXPECT_EQ(id->draws, 0);
    EXPECT_EQ(advert.demonstration()->getFrame(), 0.0f);
    advert.setIdPanelVisible(true);
    advert.startAnimation();
    frame(advert);
    frame(advert);
    EXPECT_GT(advert.demonstration()->getFrame(), 0.0f);
    // "MAIN ID    " and 16 characters: 27 characters, centred in 480 pixels.
    EXPECT_EQ(id->at(400 + (480 - 270) / 2, 905 + 27), "MAIN ID    AAVE-01A12345678");
    services.boardId = "TOO-LONG-IDENTIFICATION";
    advert.setIdPanelPosition(0, 0);
    frame(advert);
    EXPECT_EQ(id->at((480 - 270) / 2, 27), "MAIN ID    TOO-LONG-IDENTIF");
}

} // namespace
