// The game frame's shown faces as the panel's areas, over the real frame object of the current screen.
#include "../../framework/tests/ScreenFixture.h"
#include "../../framework/tests/ScreenRecording.h"

#include "cabinet/InputDevices.h"
#include "cabinet/PanelManager.h"
#include "cabinet/SoftButtonFaces.h"
#include "framework/Factory.h"
#include "framework/GameModeManager.h"
#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "framework/screen/ObjectGameFrame.h"

#include <functional>
#include <vector>

namespace {

struct FacePointer final : app::MouseSource {
    bool held = false;
    int x = -1, y = -1;
    bool isButtonDown(int b) const override { return b == 0 && held; }
    bool isButtonPressed(int b) const override { return b == 0 && held; }
    bool isButtonReleased(int) const override { return false; }
    int pointerX() const override { return x; }
    int pointerY() const override { return y; }
};

class SoftButtonFacesTest : public screen_test::ScreenTest {
protected:
    SoftButtonFacesTest() : mouse(&pointer, 0, 0, 1279, 1023, false), panel(devices(), 0) {}
    app::PanelDevices devices()
    {
        app::PanelDevices d;
        d.mouse = &mouse;
        return d;
    }
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(app::createGameFactories());
        app::setScreenEnabled(0, true);
        app::setCurrentScreen(0);
        ASSERT_TRUE(app::createScreenManagers(0, nullptr));
        game = dynamic_cast<app::ObjectGameFrame*>(app::objectManager()->getOrCreate("ObjectGameFrame"));
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(loadUntil([&] { return game->isReady(); }));
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            app::destroyScreenManagers(0);
            app::destroyGameFactories();
            app::setScreenEnabled(0, false);
        }
        ScreenTest::TearDown();
    }
    // A click at a point after the frame's faces were bound: the inputs below 46 it reads as.
    std::vector<std::int32_t> clickAt(std::int32_t x, std::int32_t y)
    {
        app::updateSoftButtonFaces(panel);
        pointer.held = true;
        pointer.x = x;
        pointer.y = y;
        std::vector<std::int32_t> hit;
        for (std::int32_t id = 0; id < 46; ++id)
            if (panel.isTriggered(id))
                hit.push_back(id);
        pointer.held = false;
        return hit;
    }

    screen_test::RecordingServices services;
    FacePointer pointer;
    app::IOMouseImpl mouse;
    app::PanelManager panel;
    app::ObjectGameFrame* game = nullptr;
};

using Inputs = std::vector<std::int32_t>;

// Each face, touched at the lower right corner of where it is drawn (the faces are 160 x 64 at x 60, 260, 460,
// 660 and 860 from y 932, below the fixed areas of inputs 31 to 35), is the input it stands for in each face set.
TEST_F(SoftButtonFacesTest, EachShownFaceIsItsInputWhereItIsDrawn)
{
    game->start();
    struct Case {
        const char* what;
        std::function<void()> show;
        Inputs faces[5]; // a click on each face's corner
    };
    const Case cases[] = {
        {"bet reception", [&] { game->setButtonsShown(app::ObjectGameFrame::kNormalFaceSet); },
         {{31}, {32}, {}, {}, {35}}},
        {"double-up choice", [&] { game->setButtonsShown(app::ObjectGameFrame::kDoubleUpFaceSet); },
         {{}, {}, {33}, {34}, {35}}},
        {"pick", [&] { game->setButtonsShown(app::ObjectGameFrame::kPickFaceSet); }, {{}, {}, {2}, {3}, {4}}},
        {"help", [&] { game->setHelpMode(true); }, {{31}, {32}, {}, {34}, {35}}},
        {"help closed", [&] { game->setHelpMode(false); }, {{31}, {32}, {}, {}, {35}}},
        {"frame hidden", [&] { game->setFrameShown(false); }, {{}, {}, {}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.show();
        for (std::uint32_t s = 0; s < app::ObjectGameFrame::kButtons; ++s) {
            std::int32_t left = 0, top = 0, right = 0, bottom = 0;
            ASSERT_TRUE(game->buttonBox(s, left, top, right, bottom));
            ASSERT_EQ(top, 932);
            ASSERT_EQ(left, 60 + 200 * std::int32_t(s));
            EXPECT_EQ(clickAt(right - 1, bottom - 1), c.faces[s]) << "soft button " << s;
        }
    }
    // Where the COLLECT face lies under DOUBLE UP's fixed area, the face takes the touch; above it the area stays.
    game->setButtonsShown(app::ObjectGameFrame::kDoubleUpFaceSet);
    EXPECT_EQ(clickAt(900, 935), Inputs{35});
    EXPECT_EQ(clickAt(900, 900), Inputs{33});
    std::int32_t l = 0, t = 0, w = 0, h = 0;
    ASSERT_EQ(panel.getFaceAreaCount(), 3u);
    ASSERT_TRUE(panel.getFaceAreaRect(2, l, t, w, h));
    EXPECT_EQ((std::vector<std::int32_t>{l, t, w, h}), (std::vector<std::int32_t>{860, 932, 160, 64}));
    EXPECT_FALSE(panel.getFaceAreaRect(3, l, t, w, h));
}

// Deca poker's bet reception also shows HALF DOUBLE on soft button 3, the schedule choice's input 34.
TEST_F(SoftButtonFacesTest, DecaPokersBetReceptionFacesIncludeHalfDouble)
{
    services.game = 4;
    game->start();
    game->setButtonsShown(app::ObjectGameFrame::kNormalFaceSet);
    const Inputs want[] = {{31}, {32}, {}, {34}, {35}};
    for (std::uint32_t s = 0; s < app::ObjectGameFrame::kButtons; ++s) {
        std::int32_t left = 0, top = 0, right = 0, bottom = 0;
        ASSERT_TRUE(game->buttonBox(s, left, top, right, bottom));
        EXPECT_EQ(clickAt(left, top + 63), want[s]) << "soft button " << s;
    }
}

// The test menu or the error screen over the pick: no face is bound, so a touch on LEFT is no SELECT 2 to the
// menu; back in the game the faces are bound again. A frame not yet started binds none.
TEST_F(SoftButtonFacesTest, NoFaceIsBoundUnderAnOverlayOrBeforeTheFrameStarts)
{
    game->setButtonsShown(app::ObjectGameFrame::kPickFaceSet);
    EXPECT_EQ(clickAt(619, 995), Inputs{});
    game->start();
    EXPECT_EQ(clickAt(619, 995), Inputs{2});
    app::GameModeManager* modes = app::modeManager();
    ASSERT_NE(modes, nullptr);
    modes->setSystemMenuRequested(false);
    EXPECT_EQ(clickAt(619, 995), Inputs{});
    EXPECT_EQ(panel.getFaceAreaCount(), 0u);
    modes->clearSystemMenuRequested(false);
    EXPECT_EQ(clickAt(619, 995), Inputs{2});
    modes->setErrorRequested(false);
    EXPECT_EQ(clickAt(619, 995), Inputs{});
    modes->clearErrorRequested(false);
    EXPECT_EQ(clickAt(619, 995), Inputs{2});
}

} // namespace
