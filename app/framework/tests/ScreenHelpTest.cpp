// The help window's pages: stepping, jumps from the index page, Deca poker's schedules and the double-up limit page.
#include "ScreenFixture.h"
#include "ScreenRecording.h"

#include <sstream>

#include "GameLib/SceneHandle.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "framework/screen/ObjectDemoModeMenu.h"
#include "framework/screen/ObjectHelpFrame.h"
#include "framework/screen/ObjectServiceMenu.h"

namespace {

// A title's help set: pages of ten tracks, 10 frames each.
std::string helpSet(const char* name, int pages)
{
    // Builds the text of one set as the fixture's file store takes it. Page numbers are padded to
    // two digits, so page 9 becomes CommonPage_09 and page 11 becomes CommonPage_11. The ten bank
    // lines close each page with tracks 0 to 9, and the tests address tracks up to 9.
    std::ostringstream s;
    s << "set " << name << "\nsheet 0 96 32 name \"" << name << "\" file \"" << name << ".dds\"\n";
    s << "  crop 0 0 0 96 32 label \"PAGE\"\n";
    for (int p = 1; p <= pages; ++p) {
        s << "scene CommonPage_" << (p < 10 ? "0" : "") << p << "\nfamily\n";
        s << "  face 0 image active size 96 32 sheet 0 crop 0 patterns 0:0\n  cast 0 at 0 0 scale 1 1 inherit all\n";
        for (int t = 0; t < 10; ++t)
            s << "bank end 10\n";
    }
    return s.str();
}

// Registers the three help sets before a test body runs, since the help frame loads the one that
// belongs to services.game.
class ScreenHelpTest : public screen_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A skip in the base SetUp only returns from that function, so the derived one has to stop
        // by itself before it touches the files.
        if (IsSkipped())
            return;
        ASSERT_TRUE(files.addSet(helpSet("Zephyr_Help", 9)));
        ASSERT_TRUE(files.addSet(helpSet("po_Help", 11)));
        ASSERT_TRUE(files.addSet(helpSet("REGENT_Help", 7)));
        scene = std::make_unique<glb::SceneHandle>(16, 64, 16, 16);
    }
    void TearDown() override
    {
        // The scene goes before the base class tears down what it was created on.
        scene.reset();
        ScreenTest::TearDown();
    }
    // An ASSERT that fails in here returns from start() alone. The calling test carries on with an
    // object that had no onStart().
    void start(app::GameObject& o)
    {
        ASSERT_TRUE(o.load());
        ASSERT_TRUE(loadUntil([&] { return o.isReady(); }));
        o.onStart();
    }
    // One frame is an update followed by a draw, so checks made after it see the state the last
    // draw used.
    void frames(app::GameObject& o, int n)
    {
        for (int i = 0; i < n; ++i) {
            o.update();
            o.draw(scene.get());
        }
    }
    screen_test::RecordingServices services;
    std::unique_ptr<glb::SceneHandle> scene;
};

TEST_F(ScreenHelpTest, PagesStepAndStopAtBothEnds)
{
    app::ObjectHelpFrame help;
    // The game and the limit choice are set before start(), because loading and onStart() may
    // already read them.
    services.game = 0;
    services.limitChoice = 3;
    start(help);
    EXPECT_EQ(help.pageCount(), 9u);
    help.openHelp(true);
    EXPECT_TRUE(help.isOpen());
    // Opening plays track 9 of the page as well as the opening track.
    EXPECT_TRUE(help.pageHandle(0)->isTrackPlaying(9));
    help.prevPage(); // on page 0: nothing
    EXPECT_EQ(help.page(), 0u);
    // The tracks are 10 frames long, so 12 frames carry page 0 past the end of track 1 and into
    // track 2.
    frames(help, 12);
    EXPECT_EQ(help.pageHandle(0)->currentTrack(), 2u); // the opening ended, the loop runs
    // Eight steps lead from page 0 to page 8, the last of the nine.
    for (int p = 1; p < 9; ++p) {
        help.nextPage();
        frames(help, 1);
    }
    EXPECT_TRUE(help.isLastPage());
    help.nextPage(); // nothing
    EXPECT_EQ(help.page(), 8u);
    // Track 4 is used as a picture selector: limitChoice 3 parks it on frame 3.
    EXPECT_EQ(help.pageHandle(8)->trackFrame(4), 3.0f); // the double-up limit choice
    help.backToFirst();
    EXPECT_TRUE(help.isFirstPage());
    EXPECT_EQ(help.pageHandle(0)->currentTrack(), 1u);

    // Entry 2 of the index leads to page 6. The page number changes at once, while the jump itself
    // counts as done only after some frames.
    help.jumpFromIndex(2);
    EXPECT_EQ(help.page(), 6u);
    EXPECT_FALSE(help.isJumpDone());
    frames(help, 17);
    EXPECT_TRUE(help.isJumpDone());
    EXPECT_EQ(help.pageHandle(6)->currentTrack(), 0u);
    EXPECT_TRUE(help.pageHandle(6)->isTrackPlaying(0));
    // Entry 4 is refused, and the page reached by the jump before stays.
    help.jumpFromIndex(4); // no such entry
    EXPECT_EQ(help.page(), 6u);

    help.openHelp(false);
    // Closing also takes frames, so isOpen() is read after 20 of them and not right after the
    // call.
    frames(help, 20);
    EXPECT_FALSE(help.isOpen());
}

TEST_F(ScreenHelpTest, DecaPokerPagesFollowTheScheduleAndRegentHasNoLimitPage)
{
    services.game = 4;
    // The set holds 11 pages but a schedule shows nine. Page 0 uses handle 0 or 1 and page 7 uses
    // handle 8 or 9, depending on the schedule, while page 8 uses handle 10 in both.
    for (std::uint32_t schedule : {0u, 1u}) {
        services.schedule = schedule;
        app::ObjectHelpFrame help;
        start(help);
        EXPECT_EQ(help.handleOf(0), schedule == 0 ? 0u : 1u);
        EXPECT_EQ(help.handleOf(7), schedule == 0 ? 8u : 9u);
        EXPECT_EQ(help.handleOf(8), 10u);
        help.openHelp(true);
        // Eleven steps are more than the eight needed, so the extra three also show that the last
        // page holds.
        for (int p = 1; p < 12; ++p)
            help.nextPage();
        EXPECT_EQ(help.page(), 8u); // the last page whatever the schedule
        // Each schedule gets a new help object, so this one gives up its data before the next one
        // loads.
        help.release();
    }

    services.game = 3;
    // A choice other than 0 is needed here: the frame 0 expected below then shows that the choice
    // was not applied to page 6.
    services.limitChoice = 2;
    app::ObjectHelpFrame regent;
    start(regent);
    regent.openHelp(true);
    for (int p = 1; p < 7; ++p)
        regent.nextPage();
    EXPECT_TRUE(regent.isLastPage());
    frames(regent, 1);
    EXPECT_EQ(regent.pageHandle(6)->trackFrame(4), 0.0f);
}

TEST_F(ScreenHelpTest, DemoCaptionAndOperatorBoxes)
{
    app::ObjectDemoModeMenu demo;
    start(demo);
    // Taken after loading, so the recorder belongs to the font the object has asked for.
    screen_test::RecordingText* text = services.text("debug");
    frames(demo, 1);
    // An update and a draw have run by now, so a count of 0 means that a hidden menu prints
    // nothing.
    EXPECT_EQ(text->draws, 0); // not shown
    demo.setShown(true);
    demo.setEntryText("PRESET 3");
    // The mark colours the entry line alone; the FREE PLAY line keeps its colour.
    demo.setMarked(true);
    frames(demo, 1);
    EXPECT_EQ(text->at(10, 10), "FREE PLAY");
    EXPECT_EQ(text->at(10, 30), "PRESET 3");
    EXPECT_TRUE(text->find("PRESET 3")->red());
    EXPECT_FALSE(text->find("FREE PLAY")->red());

    app::ObjectServiceMenu service;
    start(service);
    screen_test::RecordingText* labels = services.text("debug");
    service.setShown(true);
    service.setItemLit(1, true);
    // The items are 0 to 2. Index 3 is ignored when set and reads back as not lit.
    service.setItemLit(3, true); // no such item
    EXPECT_FALSE(service.isItemLit(3));
    frames(service, 1);
    EXPECT_EQ(labels->at(0, 100), "TEST MODE");
    // Unlit items are printed at half brightness, 0.5, and lit ones at 1.0. Item 1, set above, is
    // the SERVICE COIN IN line.
    EXPECT_EQ(labels->find("TEST MODE")->colour[0], 0.5f);
    EXPECT_EQ(labels->at(0, 200), "SERVICE COIN IN");
    EXPECT_EQ(labels->find("SERVICE COIN IN")->colour[0], 1.0f);
    EXPECT_EQ(labels->at(0, 300), "CREDIT CLEAR");
}

} // namespace
