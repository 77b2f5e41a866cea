// Every screen object kind drawn on the OpenGL device from the sets built from the screen descriptions, checked in the copied frame.
#include "ScreenFixture.h"
#include "ScreenRecording.h"

#include <functional>

#include "GameLib/RenderTargetManager.h"
#include "GameLib/SceneHandle.h"
#include "GameLib/tests/SpriteTestShaders.h"
#include "beryl/resource/PixelFormat.h"
#include "framework/SlotDataRecord.h"
#include "framework/SlotLogic.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/screen/ObjectAdvertise.h"
#include "framework/screen/ObjectAttendantPayMessage.h"
#include "framework/screen/ObjectBigWin.h"
#include "framework/screen/ObjectButtomFrame.h"
#include "framework/screen/ObjectCoinExchangeFrame.h"
#include "framework/screen/ObjectErrorMessage.h"
#include "framework/screen/ObjectGameFrame.h"
#include "framework/screen/ObjectTouchEffect.h"
#include "framework/screen/ObjectUpAdvertise.h"
#include "framework/screen/ObjectWarning.h"
#include "framework/screen/SystemMenuSurface.h"
#include "jasper/command/CopyBuffer.h"
#include "zircon/cjasper/FrameworkScenes.h"

namespace {

using screen_test::shownBy;

constexpr std::uint32_t kWidth = 320, kHeight = 256; // a quarter of the 1280 x 1024 screen
constexpr std::uint32_t kClear = 0x203040;

// Draws real frames on the GL device and checks them by pixel. SetUp registers the sprite shaders
// and a 320 x 256 render target, render() runs one object and leaves its last frame in buffer, and
// at(), expectDrawn() and expectClear() read that buffer, so they need a finished render() first.
// Where pixels can't tell enough, tests ask the object's player through shownBy().
class ScreenDrawGLTest : public screen_test::ScreenTest {
protected:
    ScreenDrawGLTest() : ScreenTest(d3d9::Backend::GL) {}
    void SetUp() override
    {
        ScreenTest::SetUp();
        // On a skip the pointers below stay null, which is why TearDown tests each of them before
        // undoing its registration.
        if (IsSkipped())
            return;
        shaders = std::make_unique<glb_test::SpriteTestShaders>();
        glb::setSpriteShaders(shaders->shaders);
        targets = std::make_unique<glb::RenderTargetManager>(0);
        ASSERT_TRUE(targets->initialize({142, 1}));
        ASSERT_TRUE(targets->createTarget(0, 0, 2, kWidth, kHeight, 0, false, 0));
        glb::setRenderTargetManager(0, targets.get());
    }
    void TearDown() override
    {
        if (targets) {
            // The global registrations go before the objects they refer to, so nothing is left
            // registered to a destroyed manager or shader set.
            glb::setRenderTargetManager(0, nullptr);
            targets->release();
            targets.reset();
        }
        if (shaders) {
            glb::setSpriteShaders({});
            shaders.reset();
        }
        ScreenTest::TearDown();
    }
    // Starts the object, runs it for some frames and copies the last frame drawn.
    void render(app::GameObject& object, const std::function<void()>& prepare, int frames = 6,
                const std::function<void(int)>& beforeFrame = nullptr)
    {
        // The ASSERT macros need a function returning void, so the result is left in buffer
        // instead of being returned.
        ASSERT_TRUE(object.load());
        ASSERT_TRUE(loadUntil([&] { return object.isReady(); }));
        object.onStart();
        // Runs after onStart and before the first update, so what a test sets here already counts
        // in frame 0.
        prepare();
        glb::SceneHandle scene(64, 256, 16, 16);
        // Must stay the same colour as kClear: otherwise expectClear fails on untouched pixels and
        // expectDrawn passes on them.
        scene.configureClear(true, true, true, ore::Color32(0x20, 0x30, 0x40, 0xFF), 1.0f, 0);
        scene.setRenderTarget(0);
        scene.registerScene(10);
        buffer = std::make_unique<jasper::CopyBuffer>();
        buffer->setup(kWidth, kHeight, beryl::kPF_A8R8G8B8);
        for (int i = 0; i < frames; ++i) {
            // Called before update, so an input changed for frame i is seen by that same frame.
            if (beforeFrame)
                beforeFrame(i);
            object.update();
            object.draw(&scene);
            // Asked for on the last frame only, after its draw and before frame() runs it, so
            // earlier frames such as an opening animation are never what gets checked.
            if (i == frames - 1)
                scene.getScene()->requestCopyToBuffer(buffer.get());
            frame();
            loader.update();
        }
        ASSERT_TRUE(buffer->isDone());
    }
    // The pixel under a point of the 1280 x 1024 screen.
    std::uint32_t at(float x, float y) const
    {
        // Both axes shrink by 4 (1280 / 320 and 1024 / 256): the point (640, 480) reads pixel
        // (160, 120). There is no bounds check, so points must lie inside the screen.
        const auto px = std::uint32_t(x / 4.0f), py = std::uint32_t(y / 4.0f);
        const std::uint8_t* p = buffer->getResult() + py * buffer->getPitch() + px * 4;
        // A8R8G8B8 lies in memory as blue, green, red, alpha. Alpha is dropped, so the result
        // compares directly with a 0xRRGGBB value such as kClear.
        return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
    }
    void expectDrawn(float x, float y, const char* what) const
    {
        // Drawn means only different from the clear colour; a picture of exactly that colour would
        // count as not drawn.
        EXPECT_NE(at(x, y), kClear) << what << " at " << x << ", " << y;
    }
    void expectClear(float x, float y, const char* what) const
    {
        EXPECT_EQ(at(x, y), kClear) << what << " at " << x << ", " << y;
    }

    // Tests set its fields to give the objects their credit, touch or pay state. It lasts for the
    // whole test, so a value set for one object is still there for the next.
    screen_test::RecordingServices services;
    std::unique_ptr<glb_test::SpriteTestShaders> shaders;
    std::unique_ptr<glb::RenderTargetManager> targets;
    std::unique_ptr<jasper::CopyBuffer> buffer;
};

TEST_F(ScreenDrawGLTest, AdvertAndBigWin)
{
    app::ObjectAdvertise advert;
    render(advert, [&] { advert.play(); });
    expectDrawn(640, 480, "demonstration");
    expectClear(100, 100, "outside the demonstration");
    EXPECT_EQ(shownBy(*advert.demonstration()).casts, (std::set<std::int32_t>{0}));

    app::ObjectBigWin show;
    render(show, [&] { show.start(1234); });
    expectDrawn(640, 280, "big-win title");
    expectClear(640, 900, "the hidden backdrop and showers");
}

TEST_F(ScreenDrawGLTest, TextPanels)
{
    app::ObjectErrorMessage overlay;
    render(overlay, [&] { services.errorManager.setActive(5); });
    // The background already covers the clear colour, so expectDrawn would pass without the panel.
    // Comparing two points shows that something lies over the background.
    EXPECT_NE(at(640, 500), at(640, 300)) << "error panel over the background";
    expectClear(640, 780, "no door panel");

    app::ObjectAttendantPayMessage pay;
    render(pay, [&] {
        services.payCause = 1;
        services.payHundredths = 1234;
    });
    EXPECT_NE(at(640, 670), kClear) << "attendant-pay panel";
    expectClear(640, 500, "above the panel");

    app::ObjectWarning warning;
    render(warning, [&] { warning.show(); });
    // Black differs from the clear colour 0x203040, so this also proves that the page was drawn.
    EXPECT_EQ(at(640, 512), 0x000000u) << "black page";
}

TEST_F(ScreenDrawGLTest, SystemMenuTouchAndUpperAdvert)
{
    app::ObjectSystemMenu menu;
    render(menu, [&] {}, 1);
    EXPECT_EQ(at(640, 512), 0x000000u) << "black background";
    // Rectangles come after the first draw.
    app::ObjectSystemMenu menu2;
    // Driven by hand because fillRect has to come between update and draw, while render() offers a
    // hook only before update.
    ASSERT_TRUE(menu2.load());
    {
        glb::SceneHandle scene(64, 256, 16, 16);
        scene.configureClear(true, true, true, ore::Color32(0x20, 0x30, 0x40, 0xFF), 1.0f, 0);
        scene.setRenderTarget(0);
        scene.registerScene(10);
        buffer = std::make_unique<jasper::CopyBuffer>();
        buffer->setup(kWidth, kHeight, beryl::kPF_A8R8G8B8);
        // The rectangle of frame 0 is dropped, as nothing has been drawn yet; the later frames
        // take it, and frame 3 is copied.
        for (int i = 0; i < 4; ++i) {
            menu2.update();
            menu2.fillRect(100, 100, 300, 300, 0xFFFF0000u);
            menu2.draw(&scene);
            if (i == 3)
                scene.getScene()->requestCopyToBuffer(buffer.get());
            frame();
        }
        ASSERT_TRUE(buffer->isDone());
        EXPECT_EQ(at(200, 200), 0xFF0000u) << "filled rectangle";
        EXPECT_EQ(at(600, 600), 0x000000u) << "background beside it";
        menu2.release();
    }
    frame();

    app::ObjectTouchEffect touch;
    render(touch, [&] { services.touch = {true, 640, 512}; }, 3);
    expectDrawn(640, 512, "pointer");
    expectClear(200, 200, "away from the touch");
    // A touch and its release: once its animation has played, the pointer leaves nothing behind.
    app::ObjectTouchEffect played;
    // The touch is on in frame 0 only; the other 29 frames give the animation time to finish.
    render(played, [&] { services.touch = {true, 640, 512}; }, 30, [&](int i) { services.touch.on = i == 0; });
    expectClear(640, 512, "the pointer once its animation has played");

    app::ObjectUpAdvertise up;
    // Only the panel is asked for. startAnimation() is not called, so the demonstration area must
    // stay clear.
    render(up, [&] { up.setIdPanelVisible(true); });
    EXPECT_NE(at(640, 930), kClear) << "identification panel";
    expectClear(640, 480, "the demonstration waits for its start");
}

TEST_F(ScreenDrawGLTest, WarningWindowBalloonAndLookUpMarkOnlyWhenAskedFor)
{
    // Started and left alone: nothing over the reels.
    app::ObjectGameFrame idle;
    // The second half checks these same three points as drawn once asked for, which shows that the
    // points are well chosen and the clear results here mean something.
    render(idle, [] {});
    expectClear(640, 660, "warning window");
    expectClear(1120, 800, "info balloon");
    app::ObjectButtomFrame idleBottom;
    render(idleBottom, [] {});
    expectClear(640, 790, "look-up mark");

    app::ObjectGameFrame asked;
    render(asked, [&] {
        // The window counts down 150 frames, so it is still open in the sixth frame, the one
        // copied.
        asked.showLookUpMark(0);
        asked.openInfoBalloon();
    });
    expectDrawn(640, 660, "warning window");
    expectDrawn(1120, 800, "info balloon");
    app::ObjectButtomFrame askedBottom;
    render(askedBottom, [&] { askedBottom.showLookUpMark(); });
    expectDrawn(640, 790, "look-up mark");
}

TEST_F(ScreenDrawGLTest, FramesAndNumbers)
{
    app::ObjectButtomFrame bottom;
    render(bottom, [&] {
        services.credit = 12345;
        bottom.setBankButtonState(0);
    });
    expectDrawn(640, 850, "lower part");
    EXPECT_TRUE(shownBy(*bottom.display(0)).visible);
    EXPECT_EQ(shownBy(*bottom.display(0)).casts, (std::set<std::int32_t>{0, 1, 2, 3, 4})) << "12345: five digits";
    EXPECT_EQ(shownBy(*bottom.bankButton()).casts, (std::set<std::int32_t>{0}));

    app::ObjectGameFrame game;
    render(game, [&] {});
    expectDrawn(20, 910, "upper part");
    EXPECT_TRUE(shownBy(*game.button(0)).visible);
    // Title 0's normal faces are 6, 5, none, none and 3, so soft button 2 has no face to show.
    EXPECT_FALSE(shownBy(*game.button(2)).visible);

    app::ObjectCoinExchangeFrame exchange;
    // A four-stop bonus strip.
    app::SlotStop strip[5] = {{1, 1}, {2, 1}, {3, 1}, {0, 1}, {app::kSlotEnd, 0}};
    // Both lists carry their own end: kSlotEnd closes the strip after its four stops, and the null
    // pointer closes the list of reels.
    const app::SlotStop* reels[2] = {strip, nullptr};
    app::SlotLogic engine;
    engine.setReels(reels, nullptr);
    // The services hold just the address, so the engine has to live through the render below.
    services.engine = &engine;
    render(exchange, [&] {
        exchange.setShown(true, true);
        exchange.setCoinCount(12);
        exchange.open();
    });
    expectDrawn(640, 450, "coin exchange window");
    expectClear(100, 100, "outside the window");
    // The count 12 has two digits, so only casts 0 and 1 are visible.
    EXPECT_EQ(shownBy(*exchange.coinsNumber()).casts, (std::set<std::int32_t>{0, 1}));
}

} // namespace
