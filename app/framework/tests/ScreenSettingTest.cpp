// The game-setting window: which rates it offers, in what order, and the rate it writes back when the stored one is not allowed.
#include "ScreenFixture.h"
#include "ScreenRecording.h"

#include "GameLib/SceneHandle.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/screen/ObjectSettingFrame.h"

namespace {

class ScreenSettingTest : public screen_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped())
            return;
        scene = std::make_unique<glb::SceneHandle>(16, 64, 16, 16);
        ASSERT_TRUE(frame.load());
        ASSERT_TRUE(loadUntil([&] { return frame.isReady(); }));
        frame.onStart();
    }
    void TearDown() override
    {
        frame.release();
        scene.reset();
        ScreenTest::TearDown();
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            frame.update();
            frame.draw(scene.get());
        }
    }
    screen_test::RecordingServices services;
    app::ObjectSettingFrame frame;
    std::unique_ptr<glb::SceneHandle> scene;
};

TEST_F(ScreenSettingTest, OfferedRatesTheirOrderAndTheStoredRate)
{
    static const app::ObjectSettingFrame::AllowedRow rows[] = {
        {1, 1, 1, 1, 1, 1, 1, 1}, // eight allowed: the first six from index 7 down
        {0, 0, 0, 1, 0, 0, 0, 0}, // one: the rate group is hidden
        {0, 1, 0, 0, 0, 1, 0, 0}, // the stored index 7 is not allowed
    };
    services.rate = 7;
    frame.setup(0, rows);
    EXPECT_EQ(frame.rateCount(), 6u);
    for (std::uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(frame.rateValue(i), i + 1) << i; // index 7 - i: 1, 2, ... credits per medal
    EXPECT_EQ(frame.rateSel(), 0u);
    EXPECT_TRUE(frame.groupEnabled(0));
    EXPECT_EQ(frame.currentRate()->shownValue(), 1u);
    services.rate = 4;
    frame.selectRate(4);
    EXPECT_EQ(frame.rateSel(), 3u);
    EXPECT_EQ(frame.rateButton(3)->getFrame(), 1.0f);
    EXPECT_EQ(frame.rateButton(0)->getFrame(), 0.0f);

    frame.setup(1, rows);
    EXPECT_EQ(frame.rateCount(), 1u);
    EXPECT_FALSE(frame.groupEnabled(0));
    EXPECT_EQ(frame.rateButton(1)->getFrame(), 2.0f); // not offered
    EXPECT_EQ(services.rate, 3u);                     // 4 is not allowed in this row

    services.rate = 7;
    frame.setup(2, rows);
    EXPECT_EQ(frame.rateCount(), 2u);
    EXPECT_EQ(services.rate, 1u); // the lowest allowed index replaces it
    EXPECT_EQ(frame.rateSel(), 1u);
    EXPECT_EQ(frame.currentRate()->shownValue(), 7u);
}

TEST_F(ScreenSettingTest, OpenChooseAndClose)
{
    frame.setup(0, nullptr);
    frame.open(true);
    EXPECT_TRUE(frame.isOpen());
    frame.setGroupA(1);
    frame.setGroupA(3); // no such choice
    EXPECT_EQ(frame.groupAButton(1)->getFrame(), 1.0f);
    EXPECT_EQ(frame.groupAButton(0)->getFrame(), 0.0f);
    EXPECT_EQ(frame.groupAText(1)->currentTrack(), 2u);
    frame.playGroupAChange();
    EXPECT_EQ(frame.groupAText(1)->currentTrack(), 1u);
    frame.pressAction(0);
    frame.pressAction(2); // no such button
    int n = 0;
    while (!frame.isActionEffectEnded() && n < 100) {
        frames(1);
        ++n;
    }
    EXPECT_LT(n, 100);
    frame.open(false);
    frames(20);
    EXPECT_FALSE(frame.isOpen());
}

} // namespace
