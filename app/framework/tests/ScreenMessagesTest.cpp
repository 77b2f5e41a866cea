// The cabinet's text screens and shows: attendant pay, the error cycle, the start-up check list, the warning page, big win.
#include "ScreenFixture.h"
#include "ScreenRecording.h"

#include "GameLib/SceneHandle.h"
#include "framework/screen/ScreenServices.h"
#include "glyphs/CodeUtils.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/screen/ObjectAdvertise.h"
#include "framework/screen/ObjectAttendantPayMessage.h"
#include "framework/screen/ObjectBigWin.h"
#include "framework/screen/ObjectErrorMessage.h"
#include "framework/screen/ObjectInitMessage.h"
#include "framework/screen/ObjectWarning.h"

namespace {

using screen_test::RecordingServices;
using screen_test::RecordingText;

// Holds the recorded services and a scene. Each test creates the screen object it needs, so no
// screen state carries over between tests.
class ScreenMessagesTest : public screen_test::ScreenTest {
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
    // Screens count their own frames, so one call here is one step of a blink, cycle or timer.
    void frame(app::GameObject& object)
    {
        object.update();
        object.draw(scene.get());
    }
    RecordingServices services;
    std::unique_ptr<glb::SceneHandle> scene;
};

TEST_F(ScreenMessagesTest, AttendantPayPrintsCauseAmountAndATwoDigitRemainder)
{
    app::ObjectAttendantPayMessage message;
    ASSERT_TRUE(message.load());
    // The recorder is fetched after load(), and the size checks below read what the screen asked
    // for when it made the font.
    RecordingText* text = services.text(app::kFontBold);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->width, 12u);
    EXPECT_EQ(text->height, 14u);
    struct Case {
        std::uint8_t cause;
        std::uint32_t hundredths;
        const char* causeLine;
        const char* medals;
        const char* remainder;
        const char* credits;
    } cases[] = {
        {1, 1234, "MAX PAY MEDAL", "      12 MEDAL(S)", "(0.34 MEDAL(S))", "REMAINDER        0 CREDIT(S)"},
        {2, 1200, "MAX MEDALS", "      12 MEDAL(S)", "<none>", "<none>"},
        {5, 1205, "MEDAL BANK DEPOSIT FAIL", "      12 MEDAL(S)", "(0.05 MEDAL(S))", "REMAINDER        0 CREDIT(S)"},
        {4, 99, "CREDIT CLEAR", "       0 MEDAL(S)", "(0.99 MEDAL(S))", "REMAINDER        1 CREDIT(S)"},
        {6, 300, "", "       3 MEDAL(S)", "<none>", "<none>"},
    };
    // One message object serves all cases, so a line left over from the case before would show up
    // as a mismatch.
    for (const Case& c : cases) {
        services.payCause = c.cause;
        services.payHundredths = c.hundredths;
        frame(message);
        EXPECT_EQ(text->at(260, 650), "ATTENDANT PAY");
        EXPECT_EQ(text->at(660, 650), "guide 3.0");
        EXPECT_EQ(text->at(260, 670), c.causeLine);
        EXPECT_EQ(text->at(260, 690), c.medals);
        EXPECT_EQ(text->at(560, 710), c.remainder) << c.hundredths;
        EXPECT_EQ(text->at(260, 710), c.credits) << c.hundredths;
    }
    // Nothing pending: the text is still drawn, empty.
    services.payCause = 0;
    // Remembered to tell a draw with no lines from no draw at all.
    const int draws = text->draws;
    frame(message);
    EXPECT_EQ(text->draws, draws + 1);
    EXPECT_TRUE(text->drawn.empty());
}

TEST_F(ScreenMessagesTest, AttendantPayHeadingBlinksEveryFifteenFrames)
{
    app::ObjectAttendantPayMessage message;
    ASSERT_TRUE(message.load());
    services.payCause = 3;
    services.payHundredths = 500;
    RecordingText* text = services.text(app::kFontBold);
    std::string pattern;
    for (int i = 0; i < 60; ++i) {
        frame(message);
        // One letter per frame, R for red and W for not red, makes the whole blink comparable as a
        // string.
        pattern += text->find("ATTENDANT PAY")->red() ? 'R' : 'W';
        EXPECT_FALSE(text->find("HOPPER SIZE")->red());
    }
    // The counter goes up before the colour is chosen, so the first frame counts as 1. Frames 1 to
    // 14 are white, 15 to 29 red, 30 to 44 white, 45 to 59 red, and frame 60 is white again.
    EXPECT_EQ(pattern, std::string(14, 'W') + std::string(15, 'R') + std::string(15, 'W') + std::string(15, 'R') + "W");
}

// The heading of each frame of the error overlay, with whether the code line showed.
std::vector<std::string> errorFrames(app::ObjectErrorMessage& overlay, RecordingText& text, glb::SceneHandle* scene,
                                     int frames)
{
    std::vector<std::string> out;
    for (int i = 0; i < frames; ++i) {
        overlay.update();
        overlay.draw(scene);
        std::string line = text.at(260, 452);
        const std::string code = text.at(260, 492);
        // The code line is cut to nine characters, "CODE " and four digits, to keep whatever
        // follows out of the comparison. A dash stands for a frame without it.
        line += code == "<none>" ? " -" : " " + code.substr(0, 9);
        out.push_back(line);
    }
    return out;
}

TEST_F(ScreenMessagesTest, ErrorCycleShowsEachActiveErrorForSixtyFramesInTableOrder)
{
    app::ObjectErrorMessage overlay;
    ASSERT_TRUE(overlay.load());
    RecordingText* text = services.text(app::kFontBold);
    // Rows 3, 9 and 36 are active, so the heading counts to 3 and gives the place among the active
    // rows, not the row number.
    services.errorManager.setActive(3);
    services.errorManager.setActive(9);
    services.errorManager.setActive(36);
    overlay.resetErrorCycle();
    const auto frames = errorFrames(overlay, *text, scene.get(), 200);
    // The expected codes come from the error table through codeOf(), padded to four digits to
    // match the nine characters kept by errorFrames().
    const std::string c3 = "CODE " + app::screenFormat("%04u", unsigned(app::ErrorManager::codeOf(3)));
    const std::string c9 = "CODE " + app::screenFormat("%04u", unsigned(app::ErrorManager::codeOf(9)));
    const std::string c36 = "CODE " + app::screenFormat("%04u", unsigned(app::ErrorManager::codeOf(36)));
    // A change pauses the code line for two frames.
    EXPECT_EQ(frames[0], "ERROR   (  1/  3) -");
    EXPECT_EQ(frames[1], "ERROR   (  1/  3) -");
    EXPECT_EQ(frames[2], "ERROR   (  1/  3) " + c3);
    EXPECT_EQ(frames[59], "ERROR   (  1/  3) " + c3);
    // Frames 0 to 59 belong to the first error and frame 60 starts the second. With the pause of
    // two frames, the codes appear at 2, 62, 122 and 182.
    EXPECT_EQ(frames[60], "ERROR   (  2/  3) -");
    EXPECT_EQ(frames[62], "ERROR   (  2/  3) " + c9);
    EXPECT_EQ(frames[122], "ERROR   (  3/  3) " + c36);
    EXPECT_EQ(frames[182], "ERROR   (  1/  3) " + c3);
    EXPECT_EQ(overlay.shownError(), 3u);

    // Row 9 goes while row 3 is shown: the walk counts only the active rows.
    services.errorManager.clear(9);
    // Row 3 came back at frame 180 and has used 20 of its 60 frames, so it stays for frames 0 to
    // 39 here. Row 36 takes over at 40 and shows its code from 42, and row 3 does so again from
    // 102.
    const auto later = errorFrames(overlay, *text, scene.get(), 110);
    EXPECT_EQ(later[0], "ERROR   (  1/  2) " + c3);
    EXPECT_EQ(later[39], "ERROR   (  1/  2) " + c3);
    EXPECT_EQ(later[42], "ERROR   (  2/  2) " + c36);
    EXPECT_EQ(later[102], "ERROR   (  1/  2) " + c3);
}

TEST_F(ScreenMessagesTest, ErrorCycleWithOneErrorAndWithNone)
{
    app::ObjectErrorMessage overlay;
    ASSERT_TRUE(overlay.load());
    RecordingText* text = services.text(app::kFontBold);
    // With row 0 the shown row doesn't change at the start, so the code line is there from the
    // first frame.
    services.errorManager.setActive(0); // the row shown first: no change pause
    overlay.resetErrorCycle();
    // 130 frames pass the 60-frame limit twice, which shows that going round to the same single
    // error causes no pause either.
    const auto frames = errorFrames(overlay, *text, scene.get(), 130);
    for (const auto& f : frames)
        EXPECT_EQ(f.substr(0, 23), "ERROR   (  1/  1) CODE ");
    // The texts of the error string table come with the code line.
    services.errorManager.setText(1, 0, "second line");
    errorFrames(overlay, *text, scene.get(), 1);
    EXPECT_EQ(text->at(260, 532), "second line");
    EXPECT_EQ(text->at(260, 512), "<none>");

    services.errorManager.clear(0);
    errorFrames(overlay, *text, scene.get(), 1);
    // With no error active, even the heading is gone.
    EXPECT_TRUE(text->drawn.empty());
    // The door notice and the firmware warning don't depend on the error cycle: both are printed
    // although no error is active.
    services.inputs[app::ObjectErrorMessage::kBellyDoorInput] = true;
    overlay.setFirmwareWarning(true);
    errorFrames(overlay, *text, scene.get(), 1);
    EXPECT_EQ(text->at(260, 452), "<none>");
    EXPECT_EQ(text->at(260, 786), "BELLY BOX DOOR OPEN");
    EXPECT_EQ(text->at(660, 786), "guide 1.0");
    EXPECT_EQ(text->at(260, 766), "<none>");
    EXPECT_EQ(text->at(260, 846), "WARNING    Pluma CARD READER FIRMWARE VERSION MISMATCHED.");
    EXPECT_EQ(text->at(260, 866), "guide 5.0");
    EXPECT_EQ(text->at(260, 886), "guide 5.1");
}

TEST_F(ScreenMessagesTest, CheckListLinesWordsAndBlinkingCheck)
{
    app::ObjectInitMessage list;
    ASSERT_TRUE(list.load());
    RecordingText* text = services.text(app::kFontBold);
    EXPECT_EQ(text->width, 16u);
    // Lines stand 20 apart from height 200, so line n is at 200 + 20 * n. State 3 prints OK, 4
    // prints NG, 1 a turning mark, and 2 the label alone.
    list.setLineState(0, 3);
    list.setLineState(1, 2);
    list.setLineState(2, 4);
    list.setLineState(3, 1);
    list.setLineState(5, 3); // no such line
    list.setLineState(2, 7); // no such state
    list.setSubLineState(3, 3);
    list.setSubLineState(4, 1);
    list.setSubLineState(5, 2);
    list.setSubLineState(6, 5); // no such state
    list.setSubLineState(7, 1); // no such line
    frame(list);
    EXPECT_EQ(text->at(200, 200), "LOADING");
    EXPECT_EQ(text->at(700, 200), ":OK");
    EXPECT_EQ(text->at(200, 220), "STARTUP MODE");
    EXPECT_EQ(text->at(700, 220), "<none>");
    EXPECT_EQ(text->at(700, 240), ":NG");
    EXPECT_EQ(text->at(700, 260), ":\x81\x5E"); // frame 1 of the spinner
    EXPECT_EQ(text->at(200, 280), "<none>");
    EXPECT_EQ(text->at(220, 360), "<none>"); // sub-lines wait for the network test line
    EXPECT_EQ(list.subLineState(6), 0u);

    list.setLineState(4, 5);
    std::string check;
    // The single frame drawn above was frame 1, so these 30 passes are frames 2 to 31 of the
    // blink.
    for (int i = 0; i < 30; ++i) {
        frame(list);
        check += text->at(720, 380) == "CHECK" ? 'C' : '.';
        EXPECT_EQ(text->at(720, 360), "GOOD");
        EXPECT_EQ(text->at(720, 400), "N/A");
    }
    EXPECT_EQ(text->at(700, 280), ":SERVER");
    EXPECT_EQ(text->at(220, 420), "MEDAL BANK COMMUNICATION");
    // A sub-line still in state 0 prints its label and dots, with an empty word beside them.
    EXPECT_EQ(text->at(700, 420), "...");
    EXPECT_EQ(text->at(720, 420), "");
    // frames 2..31: CHECK for frames below 15 of every 30.
    EXPECT_EQ(check, std::string(13, 'C') + std::string(15, '.') + "CC");
}

TEST_F(ScreenMessagesTest, WarningPageTimesOutThenTheLogoRunsToItsEnd)
{
    app::ObjectWarning warning;
    ASSERT_TRUE(warning.load());
    ASSERT_TRUE(loadUntil([&] { return warning.isReady(); }));
    RecordingText* text = services.text(app::kFontLight);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->width, 32u);
    warning.show();
    int updates = 0;
    // The limit of 1000 ends the loop if the timer doesn't run; the count below then fails instead
    // of the test hanging.
    while (!warning.isTimeUp() && updates < 1000) {
        frame(warning);
        ++updates;
    }
    EXPECT_EQ(updates, 300);
    EXPECT_TRUE(warning.wasDrawn());
    // The recorder keeps the text as handed over, so the $b[1] mark and the leading spaces are
    // part of what is compared.
    EXPECT_EQ(text->at(234, 220), "$b[1]               WARNING");
    EXPECT_EQ(text->at(234, 400), "$b[1]  EXPORT,SALES,DISTRIBUTION AND/OR");
    EXPECT_EQ(text->at(234, 700), "$b[1]VIOLATING PARTY TO LEGAL PROCEEDINGS.");
    EXPECT_EQ(text->drawn.size(), 10u);
    // Restarting takes back the time-up state without another show().
    warning.restartTimer();
    EXPECT_FALSE(warning.isTimeUp());

    // The page is hidden first; otherwise it would go on being drawn and the unchanged draw count
    // below would not hold.
    warning.hidePage();
    warning.startLogo();
    EXPECT_FALSE(warning.isLogoDone());
    const int before = text->draws;
    updates = 0;
    while (!warning.isLogoDone() && updates < 1000) {
        frame(warning);
        ++updates;
    }
    EXPECT_EQ(updates, 130);
    EXPECT_EQ(text->draws, before); // the page is not drawn any more
    // The logo stays on screen after its end and goes only with stopLogo().
    EXPECT_TRUE(screen_test::shownBy(*warning.logo()).visible);
    warning.stopLogo();
    EXPECT_FALSE(screen_test::shownBy(*warning.logo()).visible);
}

TEST_F(ScreenMessagesTest, BigWinStepsAndTheWholeShow)
{
    app::ObjectBigWin show;
    ASSERT_TRUE(show.load());
    ASSERT_TRUE(loadUntil([&] { return show.isReady(); }));
    show.onStart();
    EXPECT_EQ(show.number()->digitCount(), 7u);
    // The step grows with the win: 2 up to 5000, 4 from 5001, 8 at 10000. For 1234567 it is 984,
    // which is 8 times the 123 full ten thousands. A win of 0 still has one digit.
    struct Case {
        std::uint32_t win, step, digits;
    } cases[] = {{0, 2, 1}, {9, 2, 1}, {5000, 2, 4}, {5001, 4, 4}, {9999, 4, 4}, {10000, 8, 5}, {1234567, 984, 7}};
    for (const Case& c : cases) {
        // start() is called again while the previous show is running, and each time the show is
        // back in phase 1.
        show.start(c.win);
        EXPECT_EQ(show.step(), c.step) << c.win;
        EXPECT_EQ(show.digits(), c.digits) << c.win;
        EXPECT_EQ(show.phase(), 1u);
    }

    show.start(100);
    show.requestEnd(); // before the count settles: ignored
    int frames = 0;
    while (show.numberPhase() < 3 && frames < 2000) {
        frame(show);
        // Asked in every pass, to show that requests made while the number is still counting don't
        // cut the show short.
        show.requestEnd();
        ++frames;
    }
    ASSERT_EQ(show.numberPhase(), 3u) << frames;
    EXPECT_EQ(show.number()->shownValue(), 100u);
    // The track follows from the number of digits: 100 has three, so 15 - 3 gives track 12.
    EXPECT_EQ(show.number()->currentTrack(), 15u - 3u);
    EXPECT_TRUE(screen_test::shownBy(*show.number()).visible);
    // No frame has run since the number settled, so the show can't have finished, even though the
    // loop's last pass also asked for the end.
    EXPECT_FALSE(show.isFinished());
    show.requestEnd();
    // frames is not reset, so 4000 limits both loops together.
    while (!show.isFinished() && frames < 4000) {
        frame(show);
        ++frames;
    }
    EXPECT_TRUE(show.isFinished());
    EXPECT_EQ(show.phase(), 0u);
    EXPECT_FALSE(screen_test::shownBy(*show.title()).visible);
}

TEST_F(ScreenMessagesTest, AdvertPlaysOnlyWhenStarted)
{
    app::ObjectAdvertise advert;
    ASSERT_TRUE(advert.load());
    ASSERT_TRUE(loadUntil([&] { return advert.isReady(); }));
    advert.onStart();
    advert.play();
    // 300 frames let the movie run on for a while; the position must have left 0 without an end
    // being reported.
    for (int i = 0; i < 300; ++i)
        frame(advert);
    EXPECT_FALSE(advert.demonstration()->isEnd()); // it loops
    EXPECT_GT(advert.demonstration()->getFrame(), 0.0f);
    advert.stop();
    EXPECT_FALSE(advert.isPlaying());
    EXPECT_EQ(advert.demonstration()->getFrame(), 0.0f);
    // One more frame after stop() shows that updates no longer move the movie.
    frame(advert);
    EXPECT_EQ(advert.demonstration()->getFrame(), 0.0f);
}

TEST(ScreenText, ALongWideTextConvertsAsOneWholeConversionWould)
{
    // Longer than the converter's piece, mixing one- and two-byte characters, into a string that
    // held a longer text before.
    std::u16string wide;
    // Every third character takes two bytes in Shift-JIS and the others one, so the 300 characters
    // become 400 bytes and two-byte ones fall on even and odd offsets.
    for (int i = 0; i < 300; ++i)
        wide += i % 3 == 0 ? u'\u30a2' : char16_t(u'A' + i % 26);
    std::vector<garnet::CodeUtils::u16> units(wide.begin(), wide.end());
    // The converter reads up to a zero unit, which the vector copied from the string doesn't have.
    units.push_back(0);
    // Two bytes for each character and one for the terminator is the upper limit, 601 here.
    std::string whole(wide.size() * 2 + 1, '\0');
    ASSERT_GT(garnet::CodeUtils::utf16ToSjis(reinterpret_cast<garnet::CodeUtils::u8*>(whole.data()), units.data(),
                                             garnet::CodeUtils::i32(whole.size())),
              0);
    // Cuts the buffer at the first zero byte, so the unused tail takes no part in the comparison.
    whole.resize(std::char_traits<char>::length(whole.c_str()));
    // The 1000 characters are longer than the result, so any that were left behind would make the
    // strings differ.
    std::string out(1000, 'x');
    app::toMultiByte(wide.c_str(), out);
    EXPECT_EQ(out, whole);
    EXPECT_EQ(app::toMultiByte(wide.c_str()), whole);
    // An empty text has to clear the string as well, not leave the last result in it.
    app::toMultiByte(u"", out);
    EXPECT_EQ(out, "");
}

} // namespace
