// Bet reception's look-up marks on the screen's real frames, as every slot title shows them.
#include "ScreenFixture.h"
#include "ScreenRecording.h"

#include "framework/Factory.h"
#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "framework/screen/ObjectButtomFrame.h"
#include "framework/screen/ObjectGameFrame.h"
#include "framework/slot/LookUpMark.h"
#include "mosaicdepico/MosaicDePicoSlotTitle.h"
#include "nocturne/NocturneSlotTitle.h"
#include "zephyr/ZephyrSlotTitle.h"

#include <functional>
#include <memory>

namespace {

// Brings up screen 0 with the real factories and managers, then loads and starts the two frames
// that carry the marks. The frames come from the object manager, so the pointers are good only
// until TearDown destroys the screen's managers.
class LookUpMarkTest : public screen_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here,
        // and again in TearDown, which must not take down what was never set up.
        if (IsSkipped())
            return;
        ASSERT_TRUE(app::createGameFactories());
        app::setScreenEnabled(0, true);
        app::setCurrentScreen(0);
        ASSERT_TRUE(app::createScreenManagers(0, nullptr));
        bottom = start<app::ObjectButtomFrame>("ObjectButtomFrame");
        game = start<app::ObjectGameFrame>("ObjectGameFrame");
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
    // Call it once per name, as the table yields null for an object already live. It returns a
    // value, so it cannot use ASSERT; a failure is recorded and the tests check the pointers
    // themselves.
    template <class T> T* start(const char* name)
    {
        auto* object = dynamic_cast<T*>(app::objectManager()->getOrCreate(name));
        EXPECT_NE(object, nullptr) << name;
        if (object == nullptr)
            return nullptr;
        EXPECT_TRUE(loadUntil([&] { return object->isReady(); })) << name;
        object->onStart();
        return object;
    }
    screen_test::RecordingServices services;
    app::ObjectButtomFrame* bottom = nullptr;
    app::ObjectGameFrame* game = nullptr;
};

// The three slot titles and a card title (which calls the shared marks itself) show and hide the same.
TEST_F(LookUpMarkTest, EveryTitleShowsTheBottomMarkAndTheGameFramesWarning)
{
    ASSERT_NE(bottom, nullptr);
    ASSERT_NE(game, nullptr);
    app::ZephyrSlotTitle zephyr;
    app::NocturneSlotTitle nocturne;
    app::MosaicDePicoSlotTitle mosaic;
    struct Title {
        const char* name;
        std::function<void(bool, std::uint32_t)> show;
        std::function<void()> hide;
    };
    const Title titles[] = {
        {"Zephyr", [&](bool g, std::uint32_t k) { zephyr.showLookUpMark(g, k); }, [&] { zephyr.hideLookUpMarks(); }},
        {"Nocturne", [&](bool g, std::uint32_t k) { nocturne.showLookUpMark(g, k); },
         [&] { nocturne.hideLookUpMarks(); }},
        {"MosaicDePico", [&](bool g, std::uint32_t k) { mosaic.showLookUpMark(g, k); },
         [&] { mosaic.hideLookUpMarks(); }},
        {"card title", app::showFrameLookUpMark, app::hideFrameLookUpMarks},
    };
    // The titles act on the same two frames, so each round relies on the hide of the round before
    // it to start with both marks off.
    for (const Title& t : titles) {
        SCOPED_TRACE(t.name);
        // With false only the bottom frame's countdown starts, at its full length, and the game
        // frame's warning stays off.
        t.show(false, 0); // the first bet applied
        EXPECT_EQ(bottom->lookUpFramesLeft(), app::ObjectButtomFrame::kLookUpFrames);
        EXPECT_FALSE(game->isLookUpMarkShown());
        t.show(true, 1); // START without enough credit
        EXPECT_TRUE(game->isLookUpMarkShown());
        // One call clears both: the countdown drops to 0 at once instead of running out, and the
        // warning goes.
        t.hide();
        EXPECT_EQ(bottom->lookUpFramesLeft(), 0u);
        EXPECT_FALSE(game->isLookUpMarkShown());
    }
}

} // namespace
