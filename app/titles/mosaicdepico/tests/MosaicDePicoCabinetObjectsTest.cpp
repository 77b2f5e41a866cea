// MosaicDePico's title and demonstration over live cabinet objects of the screen's table: the bet buttons'
// flash on the game frame, the upper advert at a demonstration's start.
#include "../../zephyr/tests/BetKeyFlashes.h"
#include "../../zephyr/tests/ZephyrScreenFixture.h"
#include "../../zephyr/tests/ZephyrTempBackup.h"

#include <utility>

#include <gtest/gtest.h>

#include "GameLib/MicaHandle.h"
#include "cabinet/BackupUserAppli.h"
#include "framework/Factory.h"
#include "framework/GameObjectManager.h"
#include "framework/ModeCabinet.h"
#include "framework/Screen.h"
#include "framework/screen/ObjectGameFrame.h"
#include "framework/screen/ObjectUpAdvertise.h"
#include "framework/tests/KeyPanel.h"
#include "mosaicdepico/MosaicDePicoModes.h"
#include "mosaicdepico/MosaicDePicoSlotTitle.h"

namespace {

class MosaicDePicoCabinetObjectsTest : public zephyr_test::DisplayTest {
protected:
    void SetUp() override
    {
        // The base may skip the test; nothing further is built in that case.
        DisplayTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(backup.open());
        ASSERT_TRUE(app::createGameFactories());
        ASSERT_TRUE(app::createScreenManagers(0, nullptr));
        app::setCurrentScreen(0);
        app::setModeCabinet(&panel);
    }
    void TearDown() override
    {
        // The panel is a member of the fixture, so the global pointer to it is cleared before the
        // rest is taken down, in reverse order of SetUp.
        app::setModeCabinet(nullptr);
        app::destroyScreenManagers(0);
        app::destroyGameFactories();
        DisplayTest::TearDown();
    }
    // Gives null when the name yields no object or one of another type, so callers assert before
    // use; only a found object is started.
    template <class T> T* live(const char* name)
    {
        auto* object = dynamic_cast<T*>(app::objectManager()->getOrCreate(name));
        if (object != nullptr)
            start(*object);
        return object;
    }

    zephyr_test::TempBackup backup{"mosaic_cabinet_objects_"};
    fwtest::KeyPanel panel;
};

TEST_F(MosaicDePicoCabinetObjectsTest, BetButtonsFlashOnTheGameFrame)
{
    auto* frame = live<app::ObjectGameFrame>("ObjectGameFrame");
    ASSERT_NE(frame, nullptr);
    app::MosaicDePicoSlotTitle title;
    zephyr_test::expectDirectBetFlashes(title, *frame, [this](app::ObjectGameFrame& f) { frames(f); });
}

// The same flashes from the keys, through the title's own bet reception.
TEST_F(MosaicDePicoCabinetObjectsTest, BetKeysFlashTheirButtonsInBetReception)
{
    auto* frame = live<app::ObjectGameFrame>("ObjectGameFrame");
    ASSERT_NE(frame, nullptr);
    zephyr_test::expectBetKeyFlashes<app::ModeMSC_BetStartRecept>(
        *frame, *backup.context->backup()->common(), panel, [this](app::ObjectGameFrame& f) { frames(f); });
}

TEST_F(MosaicDePicoCabinetObjectsTest, DemonstrationSpinStartsTheUpperAdvert)
{
    auto* up = live<app::ObjectUpAdvertise>("ObjectUpAdvertise");
    ASSERT_NE(up, nullptr);
    // Two frames with the animation still at 0 show that the advert doesn't start by itself, so
    // the movement checked later comes from the mode's onStart.
    frames(*up);
    frames(*up);
    ASSERT_EQ(up->demonstration()->getFrame(), 0.0f);
    app::ModeMSC_DemoSlotSpin mode;
    mode.onStart();
    frames(*up);
    frames(*up);
    EXPECT_GT(up->demonstration()->getFrame(), 0.0f);
}

} // namespace
