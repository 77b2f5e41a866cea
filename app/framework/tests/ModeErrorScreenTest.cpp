// The error overlay over the screen's real objects: it keeps the money displays current and starts its error cycle afresh.
#include "ScreenFixture.h"
#include "ScreenRecording.h"

#include "GameLib/SceneHandle.h"
#include "framework/Factory.h"
#include "framework/GameObjectManager.h"
#include "framework/ModeCabinet.h"
#include "framework/ModeError.h"
#include "framework/Screen.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/screen/ObjectButtomFrame.h"
#include "framework/screen/ObjectErrorMessage.h"

namespace {

constexpr std::int32_t kMainDoor = 154;

// A cabinet whose main door stands open: the overlay stays up in its door step.
struct DoorOpenCabinet final : app::ModeCabinet {
    // Only the door's number reads as on, and it does so on every call, so the door never closes
    // during a test.
    bool isInputOn(std::int32_t i) override { return i == kMainDoor; }
    // No key is ever pressed, so nothing from the panel can move the overlay on.
    bool isInputTriggered(std::int32_t) override { return false; }
    void allLampsOn() override {}
    void allLampsOff() override {}
    void setButtonTextBytes(std::uint32_t, std::size_t, const std::uint8_t*) override {}
    app::ErrorManager* errors() override { return nullptr; }
    void setBackupWriteEnabled(bool) override {}
    void inhibitSelectors() override {}
    void stopPayout() override {}
    void playErrorCueRepeating() override {}
    void stopErrorCue() override {}
    bool isAttendantPayPending() override { return false; }
    void completeAttendantPay() override {}
    void updateSelectorLockouts() override {}
    void recordTroubleReset() override {}
    void resendButtonTexts() override {}
    void setExitAfterTestMenu() override {}
};

class ModeErrorScreenTest : public screen_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The base may have skipped the test, in which case nothing below is set up and TearDown
        // leaves it alone too.
        if (IsSkipped())
            return;
        ASSERT_TRUE(app::createGameFactories());
        app::setScreenEnabled(0, true);
        app::setCurrentScreen(0);
        ASSERT_TRUE(app::createScreenManagers(0, nullptr));
        // The overlay is given no cabinet of its own; this is where the door's state is made
        // known, before any test creates one.
        app::setModeCabinet(&cabinet);
        bottom = start<app::ObjectButtomFrame>("ObjectButtomFrame");
        message = start<app::ObjectErrorMessage>("ObjectErrorMessage");
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            // The cabinet is a member of this fixture and dies with it, so the global pointer must
            // not outlast the test.
            app::setModeCabinet(nullptr);
            app::destroyScreenManagers(0);
            app::destroyGameFactories();
            app::setScreenEnabled(0, false);
        }
        ScreenTest::TearDown();
    }
    template <class T> T* start(const char* name)
    {
        auto* object = dynamic_cast<T*>(app::objectManager()->getOrCreate(name));
        EXPECT_NE(object, nullptr) << name;
        if (object == nullptr)
            return nullptr;
        // A load that does not finish is recorded as a failure, but the object is still started
        // and returned.
        EXPECT_TRUE(loadUntil([&] { return object->isReady(); })) << name;
        object->onStart();
        return object;
    }
    screen_test::RecordingServices services;
    DoorOpenCabinet cabinet;
    app::ObjectButtomFrame* bottom = nullptr;
    app::ObjectErrorMessage* message = nullptr;
};

TEST_F(ModeErrorScreenTest, TheMoneyDisplaysFollowTheCreditWhileTheOverlayIsUp)
{
    ASSERT_NE(bottom, nullptr);
    services.credit = 500;
    // The one direct update of the bottom frame, to give a known starting value of 500. After it
    // only the overlay is updated, so any change on the displays must come through the overlay.
    bottom->update();
    ASSERT_EQ(bottom->display(0)->shownValue(), 500u);
    app::ModeError overlay;
    ASSERT_TRUE(overlay.load());
    // The title's modes, and with them the bottom frame's own update, are held from here on.
    for (const std::uint32_t credit : {1200u, 0u, 9900u}) {
        services.credit = credit;
        overlay.update();
        EXPECT_EQ(bottom->display(0)->shownValue(), credit);
        // The second display shows the credit divided by 50: 1200 gives 24, 0 gives 0 and 9900
        // gives 198.
        EXPECT_EQ(bottom->display(1)->shownValue(), credit / 50);
    }
    // Three updates have passed and the open door still keeps the overlay in this step.
    EXPECT_EQ(overlay.step(), 2);
}

// Errors 3 and 9 are both active, so the message has two to cycle through. shownError() counts
// from 0, the first of them, and 70 frames carry it past that one.
TEST_F(ModeErrorScreenTest, EachOpeningShowsTheErrorsFromTheFirst)
{
    ASSERT_NE(message, nullptr);
    services.errorManager.setActive(3);
    services.errorManager.setActive(9);
    glb::SceneHandle scene(16, 64, 16, 16);
    for (int i = 0; i < 70; ++i) { // past the first error's 60 frames
        message->update();
        message->draw(&scene);
    }
    // Without this check the final 0 would prove nothing, since the message might never have left
    // the first error.
    ASSERT_NE(message->shownError(), 0u);
    app::ModeError overlay;
    ASSERT_TRUE(overlay.load());
    // A single update of the freshly loaded overlay is enough to put the message back to the first
    // error.
    overlay.update();
    EXPECT_EQ(message->shownError(), 0u);
}

} // namespace
