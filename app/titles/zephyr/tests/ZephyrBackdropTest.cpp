// Zephyr's backdrop, smoke and logo over the title's sets: the current track, what is drawn, and when.
#include "ZephyrScreenFixture.h"

#include "GameLib/MicaHandle.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "zephyr/ObjectZPR_Background.h"
#include "zephyr/ObjectZPR_BackSmoke.h"
#include "zephyr/ObjectZPR_HitSmoke.h"
#include "zephyr/ObjectZPR_Logo.h"

namespace {

using screen_test::shownBy;

// Steps Zephyr's smoke, backdrop and logo objects frame by frame over the title's sets, and checks
// the current track, the animation that reaches the player and whether anything is drawn. A test
// loads a set, starts its objects, asks for an animation and then runs frames, whose result stands
// for the amount drawn. Track numbers serve as the visible state: a reel's smoke walks through
// three tracks in a row, while the backdrop stands on track 0 and has a track for each of its two
// changes. Waits for an end are capped, so a stuck animation fails a check and does not hang the
// run.
class ZephyrBackdropTest : public zephyr_test::DisplayTest {};


TEST_F(ZephyrBackdropTest, ReelSmokeRisesStandsLoopingAndVanishesAfterItsEnd)
{
    useSet("Zephyr_Slot_main");
    app::ObjectZPR_BackSmoke back;
    app::ObjectZPR_HitSmoke hit;
    start(back);
    start(hit);
    struct Case {
        app::ZephyrSmoke* smoke;
        // Each reel takes three tracks. The back smoke's reels begin after its four whole-screen
        // tracks, so reel 4 rises on 4 + 3 * 4 = 16; the hit smoke has no such offset, and its
        // reel 3 rises on 9.
        std::uint32_t reel, rising; // rising track; standing and ending follow
    } cases[] = {{&back, 0, 4}, {&back, 4, 16}, {&hit, 0, 0}, {&hit, 3, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.smoke->getName()) + " reel " + std::to_string(c.reel));
        app::MultiFrameMicaHandle& h = *c.smoke->smoke();
        EXPECT_EQ(frames(*c.smoke), 0) << "inactive after load draws nothing";
        c.smoke->playReelSmoke(true, c.reel);
        EXPECT_TRUE(c.smoke->isActive());
        EXPECT_EQ(h.currentTrack(), c.rising);
        EXPECT_GT(frames(*c.smoke, 5), 0);
        EXPECT_EQ(shownBy(h).anime, std::int32_t(c.rising)) << "only the current track reaches the player";
        int n = 0;
        while (h.currentTrack() == c.rising && n++ < 400)
            frames(*c.smoke);
        EXPECT_EQ(h.currentTrack(), c.rising + 1) << "the standing loop follows the rise";
        EXPECT_FALSE(c.smoke->isRising());
        // Far more frames than a single step needs, to show that the standing track loops and does
        // not run on into the ending by itself.
        frames(*c.smoke, 200);
        EXPECT_EQ(h.currentTrack(), c.rising + 1) << "it stands until its end is asked for";
        EXPECT_TRUE(c.smoke->isActive());
        c.smoke->playReelSmoke(false, c.reel);
        EXPECT_EQ(h.currentTrack(), c.rising + 2);
        n = 0;
        while (c.smoke->isActive() && n++ < 400)
            frames(*c.smoke);
        EXPECT_FALSE(c.smoke->isActive());
        // The track falls back to 0, which is also the rising track of the hit smoke's reel 0. The
        // track number alone therefore can't tell whether smoke is there; isActive does.
        EXPECT_EQ(h.currentTrack(), 0u);
        EXPECT_EQ(frames(*c.smoke), 0);
    }
}

// A reel's smoke stands over that reel, from its rise to its end; the whole-screen kinds drift
// across the screen.
TEST_F(ZephyrBackdropTest, ReelSmokeStandsOverItsOwnReelAndScreenSmokeCrossesTheScreen)
{
    useSet("Zephyr_Slot_main");
    app::ObjectZPR_BackSmoke back;
    app::ObjectZPR_HitSmoke hit;
    start(back);
    start(hit);
    // The matrix is taken as three rows of four, so element 3 is the x translation of the first
    // cast.
    auto castX = [](app::ZephyrSmoke& s) {
        float m[12];
        s.smoke()->getCastMatrix(m, 0, 0);
        return m[3];
    };
    for (app::ZephyrSmoke* smoke : {static_cast<app::ZephyrSmoke*>(&back), static_cast<app::ZephyrSmoke*>(&hit)}) {
        for (std::uint32_t reel = 0; reel < 5; ++reel) {
            SCOPED_TRACE(std::string(smoke->getName()) + " reel " + std::to_string(reel));
            // Reels stand 218 apart from x 204: reel 0 at 204, reel 4 at 204 + 872 = 1076.
            const float x = 204.0f + 218.0f * float(reel);
            smoke->playReelSmoke(true, reel);
            frames(*smoke);
            EXPECT_FLOAT_EQ(castX(*smoke), x) << "rising";
            frames(*smoke, 60);
            EXPECT_FLOAT_EQ(castX(*smoke), x) << "standing";
            smoke->playReelSmoke(false, reel);
            frames(*smoke);
            EXPECT_FLOAT_EQ(castX(*smoke), x) << "ending";
            // Cuts the ending short, so the next reel starts with no smoke left from this one.
            smoke->stopAllSmoke();
        }
    }
    back.playScreenSmoke(0);
    frames(back);
    const float from = castX(back);
    frames(back, 50);
    EXPECT_GT(castX(back) - from, 900.0f) << "across the screen";
}

TEST_F(ZephyrBackdropTest, OutOfRangeSmokeIsIgnoredAndANewSmokeTakesTheCurrentTrack)
{
    useSet("Zephyr_Slot_main");
    app::ObjectZPR_BackSmoke back;
    start(back);
    // Reels run from 0 to 4 and whole-screen smokes from 0 to 3, so 5 and 4 are the first values
    // refused.
    back.playReelSmoke(true, 5);
    back.playScreenSmoke(4);
    EXPECT_FALSE(back.isActive());
    EXPECT_EQ(frames(back), 0);

    back.playReelSmoke(true, 2);
    frames(back, 3);
    back.playScreenSmoke(1); // replaces the rising smoke of reel 2
    // A whole-screen smoke's number is its track. Reel 2 was rising on track 10, and the new smoke
    // takes over at once, with no ending for the old one.
    EXPECT_EQ(back.smoke()->currentTrack(), 1u);
    EXPECT_FALSE(back.isRising());
    frames(back);
    EXPECT_EQ(shownBy(*back.smoke()).anime, 1);
    int n = 0;
    while (back.isActive() && n++ < 400)
        frames(back);
    EXPECT_FALSE(back.isActive()) << "a whole-screen smoke plays once and vanishes";
}

TEST_F(ZephyrBackdropTest, BackgroundChangesAndReset)
{
    useSet("Zephyr_Slot_main");
    app::ObjectZPR_Background bg;
    start(bg);
    app::MultiFrameMicaHandle& h = *bg.backdrop();
    EXPECT_GT(frames(bg, 130), 0) << "the backdrop is always drawn";
    EXPECT_EQ(h.currentTrack(), 0u);
    EXPECT_TRUE(h.isTrackPlaying(0)) << "the standing backdrop loops";

    bg.playBackgroundChange1();
    frames(bg, 5);
    EXPECT_EQ(h.currentTrack(), 1u);
    EXPECT_EQ(shownBy(h).anime, 1);
    EXPECT_GT(h.trackFrame(1), 0.0f);

    // The second change takes two calls, unlike the first: select holds it at frame 0 however many
    // frames go by, and play lets it run.
    bg.selectBackgroundChange2();
    frames(bg, 5);
    EXPECT_EQ(h.currentTrack(), 2u);
    EXPECT_EQ(h.trackFrame(2), 0.0f) << "selected, not playing";
    bg.playBackgroundChange2();
    frames(bg, 5);
    EXPECT_GT(h.trackFrame(2), 0.0f);
    bg.stopBackgroundChange2();
    // Read with no frame in between, so the stop itself must rewind the track.
    EXPECT_EQ(h.trackFrame(2), 0.0f);

    bg.resetBackground();
    EXPECT_EQ(h.currentTrack(), 0u);
    EXPECT_EQ(h.trackFrame(0), 0.0f);
}

TEST_F(ZephyrBackdropTest, LogoDrawsOnlyBetweenPlayAndStop)
{
    useSet("Zephyr_Slot_Adv");
    app::ObjectZPR_Logo logo;
    start(logo);
    EXPECT_EQ(frames(logo, 3), 0);
    logo.playLogo();
    EXPECT_TRUE(logo.isPlaying());
    EXPECT_GT(frames(logo, 10), 0);
    EXPECT_GT(logo.logo()->getFrame(), 0.0f);
    logo.stopLogo();
    EXPECT_FALSE(logo.isPlaying());
    // Stopping also rewinds, so the next play starts from the first frame.
    EXPECT_EQ(logo.logo()->getFrame(), 0.0f);
    EXPECT_EQ(frames(logo, 3), 0);
}

// In the program the logo mode asks for the logo on its first frame, before the logo's scene has
// started the object: the start that follows keeps it playing, once, to the art's end.
TEST_F(ZephyrBackdropTest, LogoPlayedBeforeItsStartRunsOnceToItsEnd)
{
    useSet("Zephyr_Slot_Adv");
    app::ObjectZPR_Logo logo;
    // Loading and starting are done by hand here, to get playLogo in between the two.
    ASSERT_TRUE(logo.load());
    ASSERT_TRUE(loadUntil([&] { return logo.isReady(); }));
    logo.playLogo();
    logo.onStart();
    const float length = logo.logo()->getFrameCount();
    ASSERT_GT(length, 1.0f);
    int played = 0, drawn = 0;
    // Counts the frames until the end is reported; the limit of 1000 keeps a looping logo from
    // running for ever.
    for (; played < 1000 && !logo.logo()->isEnd(); ++played)
        drawn += frames(logo) > 0 ? 1 : 0;
    EXPECT_GE(drawn, played - 1) << "drawn while it plays (it fades in from nothing)";
    EXPECT_TRUE(logo.logo()->isEnd());
    EXPECT_TRUE(logo.advertise()->isEnd());
    // One update advances the art by one frame, so the count matches the art's length, give or
    // take a frame at the ends.
    EXPECT_NEAR(float(played), length, 1.0f);
    frames(logo, 30);
    EXPECT_TRUE(logo.logo()->isEnd()) << "played once, not looping";
}

} // namespace
