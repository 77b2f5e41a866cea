// The coin exchange window: its number limits, the bonus reel's cells and where the engine's stop lands.
#include "ScreenFixture.h"
#include "ScreenRecording.h"

#include "GameLib/SceneHandle.h"
#include "framework/SlotDataRecord.h"
#include "framework/SlotLogic.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/screen/ObjectCoinExchangeFrame.h"
#include "framework/screen/SlotReelObj.h"

namespace {

using screen_test::shownBy;

// Counts the shapes the objects hand to the scene in a draw.
class CountingScene final : public glb::SceneHandle {
public:
    CountingScene() : glb::SceneHandle(16, 64, 16, 16) {}
    void addShape(jasper::scene::element::Shape* shape) override
    {
        // Counts first, then forwards, so the scene still receives each shape as it would without
        // the counter.
        ++shapes;
        glb::SceneHandle::addShape(shape);
    }
    int shapes = 0;
};

// Gives each test a loaded, started window and an engine with a single reel. The strip pointers
// handed to the engine refer to members of this fixture, so they stay valid for the whole test.
class ScreenCoinExchangeTest : public screen_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A skip raised in the base SetUp only leaves that function, so it has to be tested here.
        // Otherwise the rest of the set-up would run without what the base provides.
        if (IsSkipped())
            return;
        scene = std::make_unique<glb::SceneHandle>(16, 64, 16, 16);
        // A ten-stop strip of the three bonus symbols and a blank (0).
        static constexpr std::uint32_t kSymbols[10] = {1, 2, 3, 0, 1, 1, 2, 0, 3, 1};
        for (std::uint32_t i = 0; i < 10; ++i)
            strip[i] = {kSymbols[i], 1};
        // The end entry closes the strip and is not a stop: the reel built from it has length 10,
        // not 11.
        strip[10] = {app::kSlotEnd, 0};
        reels[0] = strip;
        reels[1] = nullptr;
        engine.setReels(reels, nullptr);
        services.engine = &engine;
        ASSERT_TRUE(window.load());
        ASSERT_TRUE(loadUntil([&] { return window.isReady(); }));
        window.onStart();
    }
    void TearDown() override
    {
        // The window goes first, while the scene it drew into and the base fixture's services
        // still exist.
        window.release();
        scene.reset();
        ScreenTest::TearDown();
    }
    void frame()
    {
        // One frame is an update followed by a draw. Tests that count frames count calls of this
        // pair.
        window.update();
        window.draw(scene.get());
    }
    screen_test::RecordingServices services;
    app::SlotStop strip[11];
    const app::SlotStop* reels[2];
    app::SlotLogic engine;
    app::ObjectCoinExchangeFrame window;
    std::unique_ptr<glb::SceneHandle> scene;
};

TEST_F(ScreenCoinExchangeTest, NumbersAreLimitedToTheirDisplays)
{
    // Both values are above what their displays can hold: 150 is shown as 99 and 120000 as 99999.
    // The later 7 shows that values within the limit pass unchanged.
    window.setCoinCount(150);
    window.setMedals(120000);
    frame();
    EXPECT_EQ(window.coinsNumber()->shownValue(), 99u);
    EXPECT_EQ(window.medalsNumber()->shownValue(), 99999u);
    window.setCoinCount(7);
    frame();
    EXPECT_EQ(window.coinsNumber()->shownValue(), 7u);
}

TEST_F(ScreenCoinExchangeTest, TheNumbersAreDrawnOnlyWithTheirWindow)
{
    CountingScene counted;
    // Runs one frame into the counting scene and returns only that frame's shapes, because the
    // counter is reset first.
    auto shapes = [&] {
        counted.shapes = 0;
        window.update();
        window.draw(&counted);
        return counted.shapes;
    };
    auto showNumbers = [&](bool on) {
        window.coinsNumber()->setVisible(on);
        window.medalsNumber()->setVisible(on);
    };
    window.setCoinCount(5);
    window.setMedals(50);
    ASSERT_FALSE(window.window()->isVisible());
    // The baseline with the window closed. If hiding the numbers lowered this count, they would
    // have been drawn outside their window.
    const int closed = shapes();
    showNumbers(false);
    EXPECT_EQ(shapes(), closed) << "the numbers are drawn without their window";
    showNumbers(true);
    window.setShown(true, true);
    window.open();
    const int open = shapes();
    showNumbers(false);
    // Only a drop is required, not an exact difference, so the test does not depend on how many
    // shapes a number is made of.
    EXPECT_LT(shapes(), open) << "the numbers are not drawn in their window";
}

TEST_F(ScreenCoinExchangeTest, OpenCloseAndTheTransferButton)
{
    window.setShown(true, true);
    window.open();
    EXPECT_EQ(window.mode(), 0);
    EXPECT_TRUE(window.window()->isVisible());
    EXPECT_EQ(window.window()->trackFrame(4), 0.0f); // enabled
    frame();
    // The button part has a frame for each condition: 2 when exchange is possible, 3 once marked
    // as exchanged, and 0 after exchange is disabled. Each change is read after a frame().
    EXPECT_EQ(window.part(0)->getFrame(), 2.0f);
    EXPECT_TRUE(window.part(1)->isVisible());
    window.markExchanged();
    frame();
    EXPECT_EQ(window.part(0)->getFrame(), 3.0f);
    EXPECT_FALSE(window.part(1)->isVisible());
    window.clearMark();
    window.setExchangeEnabled(false);
    EXPECT_EQ(window.window()->currentTrack(), 1u);
    EXPECT_EQ(window.window()->trackFrame(4), 1.0f);
    frame();
    EXPECT_EQ(window.part(0)->getFrame(), 0.0f);
    window.close();
    int frames = 0;
    // The limit of 100 lets a window that does not hide fail the count below instead of hanging
    // the test.
    while (window.window()->isVisible() && frames < 100) {
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 15); // the closing track ends on its 14th frame and hides on the next
}

TEST_F(ScreenCoinExchangeTest, WithoutBonusOnlyTheFirstCellShowsTheMedalsPerCoin)
{
    window.setMedalsPer100(11);
    window.setShown(true, true);
    window.open();
    frame();
    // With 11 medals per 100 and no bonus, cell 0 carries the plain rate and cell 1 stays at 0.
    // The medals number is visible here, while the bonus case below expects it hidden.
    EXPECT_EQ(window.cellNumber(0)->shownValue(), 11u);
    EXPECT_EQ(window.cellNumber(1)->shownValue(), 0u);
    EXPECT_TRUE(window.medalsNumber()->isVisible());
    EXPECT_TRUE(window.part(3)->isVisible());
}

TEST_F(ScreenCoinExchangeTest, TheEngineStopLandsInThePayingCell)
{
    window.setMedalsPer100(10);
    window.setShown(true, true);
    window.setBonusOn(true);
    window.open();
    EXPECT_FALSE(window.medalsNumber()->isVisible());
    // These stops hold the symbols 1, 1, 3 and 1, so the paying cell must show 10, 10, 30 and 10.
    // Stops 0 and 9 also sit at the two ends of the strip, where the neighbouring rows wrap.
    for (std::int32_t stop : {0, 4, 8, 9}) {
        window.startReel();
        EXPECT_TRUE(window.balloon()->isVisible());
        // Thirty frames take the reel well into its spin. It does not stop by itself; only
        // stopReel below ends it.
        for (int i = 0; i < 30; ++i)
            frame();
        EXPECT_FALSE(window.isReelStopped());
        // The stop is set before stopReel, which is given the engine and has to find the result
        // there.
        engine.setStop(0, stop);
        window.stopReel(engine);
        int frames = 0;
        while (!window.reel()->isIdle() && frames < 200) {
            frame();
            ++frames;
        }
        EXPECT_EQ(frames, 20 + 6); // braking from -20 at 1.0, then the bounce
        frame();
        EXPECT_EQ(window.reel()->getSymbolAt(1), strip[stop].symbol) << stop;
        // Row 1's cell shows what that symbol pays.
        const std::uint32_t pays[4] = {0, 10, 20, 30};
        if (strip[stop].symbol != 0) {
            EXPECT_EQ(window.cellNumber(1)->shownValue(), pays[strip[stop].symbol]) << stop;
        }
        // At rest the reel must be exactly on a cell boundary. A remainder would leave the symbols
        // shifted against the window's rows.
        EXPECT_EQ(window.reel()->cellOffset(), 0);
    }
}

TEST_F(ScreenCoinExchangeTest, TheReelIsPlacedAtTheEngineStopAtLoad)
{
    // The stop has to be set before the strip is handed over, since the reel takes its starting
    // position from it: stop 6 gives top index 6 with no spin.
    engine.setStop(0, 6);
    window.setReelStrip(engine);
    EXPECT_EQ(window.reel()->topIndex(), 6);
    EXPECT_EQ(window.reel()->length(), 10);
    EXPECT_EQ(window.reel()->spinSpeed(), -20);
    EXPECT_TRUE(window.isReelStopped());
}

} // namespace
