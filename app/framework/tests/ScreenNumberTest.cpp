// Number displays and track controls over sets built from the screen descriptions: digits per track, width, counting, masks.
#include "ScreenFixture.h"

#include <cstring>
#include <string>

#include "framework/screen/MicaAnimeControl.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/screen/ObjBonusReelMicaHandle.h"
#include "framework/screen/ObjPasswordMicaHandle.h"
#include "framework/screen/ObjScrollNumMicaHandle.h"
#include "framework/screen/PushDrawControl.h"

namespace {

using screen_test::shownBy;

// Loads one number scene into several handle types and checks which frames their tracks show after
// value changes and updates. A test readies a handle, sets a value, calls update() and reads the
// result through digits() or trackFrame(). The track and animation controls sit on top of a
// handle, so their tests call the handle's update() first and the control's second. The bonus
// reels run without a scene.
class ScreenNumberTest : public screen_test::ScreenTest {
protected:
    // Loaded, set up and visible, as the cabinet objects use them.
    template <class Handle> void ready(Handle& h, const char* scene)
    {
        // A failed ASSERT_TRUE leaves this helper, not the calling test, which goes on with the
        // failure recorded.
        ASSERT_TRUE(loadHandle(h, "Soft_ConPane", scene));
        h.setupFromScene();
        h.setVisible(true);
    }
    // The digit frame of each drawn track and which digit casts show.
    static std::string digits(const app::MultiFrameMicaHandle& h)
    {
        std::string out;
        const auto shown = shownBy(h);
        // Track 0 holds the units, so the loop runs from the highest track down: 305 has frames 5,
        // 0, 3 on tracks 0, 1, 2 and reads "305". Testing before the decrement ends the unsigned
        // count at 0 without wrapping.
        for (std::uint32_t i = h.trackCount(); i-- > 0;)
            if (shown.casts.count(std::int32_t(i)) != 0)
                out += char('0' + int(h.trackFrame(i)));
        return out;
    }
};

TEST_F(ScreenNumberTest, DigitsWidthAndTheLimit)
{
    app::ObjNumberMicaHandle n;
    ready(n, "Num_Y_02");
    EXPECT_EQ(n.digitCount(), 5u);
    struct Case {
        std::uint32_t value;
        bool limited;
        const char* shown;
    } cases[] = {
        {0, false, "0"},          {7, false, "7"},        {305, false, "305"},
        {123456, true, "99999"},  // limited first
        {123456, false, "23456"}, // the upper digit is dropped
        {42, false, "42"},        // narrower again: the higher casts hide
    };
    // One handle serves all cases, so their order matters: 42 comes after a five-digit value and
    // proves that three casts hide again. Without the limit, 123456 keeps its lower five digits,
    // 23456.
    for (const Case& c : cases) {
        n.setValueImmediate(c.limited ? n.limitToDigits(c.value) : c.value);
        n.update();
        EXPECT_EQ(digits(n), c.shown) << c.value;
        EXPECT_EQ(n.currentTrack(), std::strlen(c.shown) - 1) << c.value;
    }
    // The minimum acts as the lowest allowed top track, not as a count: 2 keeps tracks 0 to 2
    // shown, so 5 reads "005".
    n.setMinimumDigits(2);
    n.setValueImmediate(5);
    n.update();
    EXPECT_EQ(digits(n), "005");
    n.setZeroFill(true);
    n.setValueImmediate(5);
    n.update();
    EXPECT_EQ(digits(n), "00005");
}

TEST_F(ScreenNumberTest, CountingMovesByStepEveryInterval)
{
    app::ObjNumberMicaHandle n;
    ready(n, "Num_Y_02");
    n.setValueImmediate(10);
    n.update();
    // With an interval of 2, every second update adds 4: 10, 14, 18. The third step would reach 22
    // and is cut to the target 20.
    n.setStep(4);
    n.setInterval(2);
    n.setValue(20);
    std::vector<std::uint32_t> seen;
    for (int i = 0; i < 8; ++i) {
        n.update();
        seen.push_back(n.shownValue());
    }
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{10, 14, 14, 18, 18, 20, 20, 20}));
    EXPECT_FALSE(n.isCounting());
    EXPECT_EQ(digits(n), "20");
    // From 20 to 13 takes a step of 4 and a shortened one of 3; at two updates a step, six updates
    // are enough.
    n.setValue(13); // downwards, not past the target
    for (int i = 0; i < 6; ++i)
        n.update();
    EXPECT_EQ(n.shownValue(), 13u);
    EXPECT_EQ(n.limitToDigits(99999), 99999u);
    app::ObjNumberMicaHandle none; // no scene: no digits
    EXPECT_EQ(none.limitToDigits(5), 0u);
}

TEST_F(ScreenNumberTest, PasswordShowsDigitsOrTheMaskAndKeepsItsFieldEnd)
{
    app::ObjPasswordMicaHandle p;
    ready(p, "Num_Y_02");
    p.setText("4a7");
    p.update();
    EXPECT_TRUE(p.isVisible());
    // Track 0 takes the last character, so "4a7" is stored as 7, a, 4. Frame 10 serves both for a
    // character that is no digit and for the mask.
    EXPECT_EQ(p.trackFrame(0), 7.0f);
    EXPECT_EQ(p.trackFrame(1), 10.0f); // not a digit
    EXPECT_EQ(p.trackFrame(2), 4.0f);
    EXPECT_EQ(p.currentTrack(), 2u);
    p.setDigitsVisible(false);
    p.update();
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(p.trackFrame(i), 10.0f);
    p.setText("");
    EXPECT_FALSE(p.isVisible());

    // A text past the field is cut at 63 characters and the bytes after the field stay untouched.
    struct Guarded {
        app::ObjPasswordMicaHandle handle;
        char after[16];
    };
    auto g = std::make_unique<Guarded>();
    std::memset(g->after, 0x5A, sizeof g->after);
    const std::string longText(200, '8');
    g->handle.setText(longText.c_str());
    EXPECT_EQ(std::strlen(g->handle.text()), 63u);
    for (char c : g->after)
        EXPECT_EQ(c, 0x5A);
    // The boundary from the other side: 63 characters are kept whole.
    const std::string exact(63, '1');
    g->handle.setText(exact.c_str());
    EXPECT_EQ(std::string(g->handle.text()), exact);
}

TEST_F(ScreenNumberTest, TrackControlQueuesTheNextTrackOrHides)
{
    app::MultiFrameMicaHandle h;
    ASSERT_TRUE(loadHandle(h, "Soft_ConPane", "Num_Y_02"));
    app::MultiMicaAnimeControl control(&h);
    EXPECT_EQ(h.trackEndFrame(0), 11.0f);
    control.play(0, 0.0f, false, false);
    // playNext() takes its start frame last, while play() takes it second.
    control.playNext(2, true, false, 3.0f);
    EXPECT_TRUE(h.isVisible());
    int frames = 0;
    // The cap of 50 ends the loop if the switch never comes; the frame count below then fails.
    while (h.currentTrack() == 0 && frames < 50) {
        h.update();
        control.update();
        ++frames;
    }
    EXPECT_EQ(frames, 10); // the track ends on its last frame
    EXPECT_EQ(h.currentTrack(), 2u);
    // Still the start frame, because the control switches tracks after the handle's update of the
    // same pass.
    EXPECT_EQ(h.trackFrame(2), 3.0f);
    EXPECT_TRUE(h.isTrackPlaying(2));
    EXPECT_FALSE(h.isTrackPlaying(0));

    control.play(1, 5.0f, false, true); // once: hides at the end
    EXPECT_EQ(h.trackFrame(1), 5.0f);
    // From frame 5 the last frame, 10, is five updates away, so ten leave room to spare.
    for (int i = 0; i < 10; ++i) {
        h.update();
        control.update();
    }
    EXPECT_FALSE(h.isVisible());
    EXPECT_FALSE(control.isQueued());
}

TEST_F(ScreenNumberTest, HandleControlQueuesTheNextAnimation)
{
    glb::MicaHandle h;
    ASSERT_TRUE(loadHandle(h, "Soft_ConPane", "Num_Y_02"));
    app::MicaAnimeControl control(&h);
    control.play(1, 0.0f, false, false);
    control.playNext(3, true, false);
    for (int i = 0; i < 20; ++i) {
        h.update();
        control.update();
    }
    EXPECT_EQ(h.getAnime(), 3);
    EXPECT_EQ(control.currentAnimation(), 3u);
    control.showStopped(2, 4.0f);
    EXPECT_EQ(h.getAnime(), 2);
    EXPECT_EQ(h.getFrame(), 0.0f); // stopping rewinds
    control.play(0, 0.0f, false, true);
    for (int i = 0; i < 20; ++i) {
        h.update();
        control.update();
    }
    EXPECT_FALSE(h.isVisible());
}

TEST_F(ScreenNumberTest, PushShowsThePressedFrameForItsHoldAndFollowsItsParent)
{
    app::MultiFrameMicaHandle button, panel;
    ASSERT_TRUE(loadHandle(button, "Soft_ConPane", "Num_Y_02"));
    ASSERT_TRUE(loadHandle(panel, "Soft_ConPane", "Num_Y_02"));
    app::PushDrawControl push;
    push.handle = &button;
    push.track = 1;
    push.normalFrame = 2.0f;
    push.pressedFrame = 3.0f;
    push.disabledFrame = 4.0f;
    push.parent = &panel;
    push.parentPart = 2; // a digit cast 52 pixels left of the panel's origin
    // The hold counts updates: the pressed frame shows at once, survives the first update and
    // gives way to the normal frame at the second.
    push.press(2);
    EXPECT_EQ(button.trackFrame(1), 3.0f);
    push.update();
    EXPECT_EQ(button.trackFrame(1), 3.0f);
    push.update();
    EXPECT_EQ(button.trackFrame(1), 2.0f);
    push.setEnabled(false);
    EXPECT_EQ(button.trackFrame(1), 4.0f);
    // A press while disabled must not replace the disabled frame.
    push.press(0);
    EXPECT_EQ(button.trackFrame(1), 4.0f);
    ASSERT_NE(button.getPlayer(), nullptr);
    EXPECT_TRUE(button.getPlayer()->isMatrixUsed());
    EXPECT_FLOAT_EQ(button.getPlayer()->getMatrix()[3], -52.0f);
}

TEST_F(ScreenNumberTest, RollingNumberRollsUpAndDropsAtOnce)
{
    app::ObjScrollNumMicaHandle n;
    ready(n, "Num_Y_02");
    // A digit spans 30 positions, so 12 puts the units at 2 * 30 = 60 and the tens at 1 * 30 = 30.
    n.setValueImmediate(12);
    EXPECT_EQ(n.digitPosition(0), 60u);
    EXPECT_EQ(n.digitPosition(1), 30u);
    n.setValue(19); // higher: the units roll 5 positions a frame
    std::vector<std::uint32_t> units;
    for (int i = 0; i < 5; ++i) {
        n.update();
        units.push_back(n.digitPosition(0));
    }
    EXPECT_EQ(units, (std::vector<std::uint32_t>{65, 70, 75, 80, 85}));
    // The way from 60 to 270 is 210 positions, or 42 updates of 5: the five above and these 37.
    for (int i = 0; i < 37; ++i)
        n.update();
    EXPECT_EQ(n.digitPosition(0), 270u);
    n.update();
    EXPECT_EQ(n.digitPosition(0), 270u); // arrived
    // The units go on upwards from 270 and reach 300 after six updates, which wraps to 0, halfway
    // to their target of 30.
    n.setValue(21); // the units wrap past 9
    for (int i = 0; i < 6; ++i)
        n.update();
    EXPECT_EQ(n.digitPosition(0), 0u);
    n.setValue(3); // lower: at once
    EXPECT_EQ(n.digitPosition(0), 90u);
    EXPECT_EQ(n.digitPosition(1), 0u);
}

TEST_F(ScreenNumberTest, BonusReelsSpinStopAndRefuseWhatIsOutOfRange)
{
    app::ObjBonusReelMicaHandle reels; // no scene: a strip of 300
    EXPECT_EQ(reels.getStripLength(), 300u);
    reels.startReels();
    reels.setReelStopTarget(0, 3);
    reels.setReelStopTarget(1, 300); // past the strip: ignored
    // Four updates give 2.0, half a position each, so two more reach the target 3.
    for (int i = 0; i < 4; ++i)
        reels.update();
    EXPECT_FLOAT_EQ(reels.reelPosition(0), 2.0f);
    reels.stopReel(0);
    reels.stopReel(3); // no such reel
    for (int i = 0; i < 2; ++i)
        reels.update();
    EXPECT_TRUE(reels.isReelStopped(0));
    EXPECT_FLOAT_EQ(reels.reelPosition(0), 3.0f);
    EXPECT_FALSE(reels.isReelStopped(1));
    EXPECT_TRUE(reels.isReelStopped(3));
    // Setting a position also stops the reel; 299 is the last one on the strip.
    reels.setReelPosition(1, 299);
    EXPECT_TRUE(reels.isReelStopped(1));
    EXPECT_FLOAT_EQ(reels.reelPosition(1), 299.0f);
    reels.setReelPosition(2, 300); // ignored
    EXPECT_FALSE(reels.isReelStopped(2));
    // At half a position an update, 600 updates cover a whole strip of 300, so reel 2 must pass
    // its end.
    for (int i = 0; i < 600; ++i)
        reels.update();
    EXPECT_LT(reels.reelPosition(2), 300.0f); // wraps
}

} // namespace
