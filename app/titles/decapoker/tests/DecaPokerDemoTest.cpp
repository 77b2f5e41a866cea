// Deca poker's demonstration played through its mode over a temporary backup and the title's core, with no
// screen objects (every display wait its nominal frames): the count up to the stored game's win.
#include "../../zephyr/tests/ZephyrTempBackup.h"

#include <memory>

#include <gtest/gtest.h>

#include "cabinet/BackupMemory.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/TitleBackupBlocks.h"
#include "decapoker/DecaPokerModes.h"
#include "decapoker/DecaPokerTitle.h"
#include "framework/Factory.h"
#include "framework/GameLogicContext.h"
#include "framework/GameLogicHolder.h"
#include "framework/ModeCabinet.h"
#include "framework/Screen.h"
#include "framework/SystemFlags.h"
#include "framework/TitleLogic.h"
#include "framework/tests/KeyPanel.h"

namespace {

struct DemoLogicContext final : app::GameLogicContext {
    std::uint8_t selectedGame() const override { return app::kGameDecaPoker; }
    std::uint32_t coinBonusSlotSetting() const override { return 0; }
    std::int64_t currentTime() const override { return 20261228; }
};

class DecaPokerDemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(app::createGameFactories());
        app::SystemFlags::create()->init();
        app::setScreenEnabled(0, true);
        app::setCurrentScreen(0);
        ASSERT_TRUE(app::createScreenManagers(0, nullptr));
        app::setModeCabinet(&panel);
        ASSERT_TRUE(backup.open());
        catalog = app::standInTitleCatalog();
        catalog.titles[app::kGameDecaPoker] = app::decaPokerLogicHooks();
        holder = std::make_unique<app::GameLogicHolder>(logicContext, catalog);
        holder->screen = 0;
        ASSERT_TRUE(holder->build());
        ASSERT_NE(app::DecaPokerTitle::core(), nullptr);
        common = backup.context->backup()->getBlock(app::titleBlockIndex(app::TitleDCP, app::TitleBlockCommon));
        ASSERT_NE(common, nullptr);
    }
    void TearDown() override
    {
        if (holder)
            holder->release();
        holder.reset();
        backup.close();
        app::setModeCabinet(nullptr);
        app::destroyScreenManagers(0);
        app::destroyGameFactories();
        app::SystemFlags::destroy();
        app::setScreenEnabled(0, false);
    }
    // One demonstration with the stored game's judged win: the frame (from 0) on which it asks for the
    // logo, -1 when it asks for another mode or for none within the limit.
    int demonstrationFrames(std::uint32_t judgedWin)
    {
        app::le::put32(common->data() + app::dcp_common::Win, judgedWin);
        app::DecaModeDemo mode(title);
        mode.load();
        mode.onStart();
        for (int f = 0; f < kLimit; ++f) {
            mode.update();
            if (mode.lastRequest() != app::SlotMode::Count)
                return mode.lastRequest() == app::SlotMode::Logo ? f : -1;
        }
        return -1;
    }

    static constexpr int kLimit = 20000;
    fwtest::KeyPanel panel;
    zephyr_test::TempBackup backup{"deca-demo-"};
    DemoLogicContext logicContext;
    app::TitleLogicCatalog catalog;
    std::unique_ptr<app::GameLogicHolder> holder;
    app::DecaPokerTitle title;
    app::BackupMemory* common = nullptr;
};

// After the ten hands are revealed a count runs from 0, one a frame, up to the stored game's judged win, and
// only then the closing 150 frames: a demonstration lasts the win's count of frames longer than one after a
// game without a win, whatever the win.
TEST_F(DecaPokerDemoTest, CountsUpToTheStoredWinBeforeItsClose)
{
    const int bare = demonstrationFrames(0);
    ASSERT_GT(bare, 150) << "the deal, the draw, the reveal and the closing 150 frames";
    for (const std::uint32_t win : {1u, 37u, 500u})
        EXPECT_EQ(demonstrationFrames(win), bare + int(win)) << "judged win " << win;
}

} // namespace
