// Regent's modes over a temporary backup, the title's core and a key panel: the fixture of the mode tests.
#pragma once

#include "RegentDisplayTest.h"
#include "../../zephyr/tests/ZephyrTempBackup.h"
#include "framework/tests/KeyPanel.h"

#include <memory>

#include "cabinet/TitleBackupBlocks.h"
#include "framework/Factory.h"
#include "framework/GameLogicContext.h"
#include "framework/GameLogicHolder.h"
#include "framework/GameObjectManager.h"
#include "framework/ModeCabinet.h"
#include "framework/Screen.h"
#include "framework/SystemFlags.h"
#include "framework/TitleLogic.h"
#include "regent/GameLogicRGN.h"
#include "regent/RegentAutoPlay.h"
#include "regent/RegentModes.h"
#include "regent/RegentTable.h"

namespace regent_test {

using Panel = fwtest::KeyPanel;

// Fixed answers for the title logic: selectedGame() names the catalog slot that SetUp fills with
// Regent's hooks, and the constant time keeps runs alike.
struct RegentContext final : app::GameLogicContext {
    std::uint8_t selectedGame() const override { return app::kGameRegent; }
    std::uint32_t coinBonusSlotSetting() const override { return 0; }
    std::int64_t currentTime() const override { return 20261218; }
};

class RegentModeTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to stop by
        // itself.
        if (IsSkipped())
            return;
        ASSERT_TRUE(app::createGameFactories());
        app::SystemFlags::create()->init();
        app::setScreenEnabled(0, true);
        app::setCurrentScreen(0);
        ASSERT_TRUE(app::createScreenManagers(0, nullptr));
        app::setModeCabinet(&panel);
        ASSERT_TRUE(backup.open());
        catalog = app::standInTitleCatalog();
        // Regent's hooks go into the catalog before the holder is made from it, and the core is
        // fetched after build() has succeeded.
        catalog.titles[app::kGameRegent] = app::regentLogicHooks();
        holder = std::make_unique<app::GameLogicHolder>(logicContext, catalog);
        holder->screen = 0;
        ASSERT_TRUE(holder->build());
        core = title.core();
        ASSERT_NE(core, nullptr);
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped or failed SetUp, when holder may still be null. The
        // holder goes before the backup, screen managers, factories and flags that were set up
        // ahead of it.
        if (holder)
            holder->release();
        holder.reset();
        backup.close();
        app::setModeCabinet(nullptr);
        app::destroyScreenManagers(0);
        app::destroyGameFactories();
        app::SystemFlags::destroy();
        app::setScreenEnabled(0, false);
        DisplayTest::TearDown();
    }
    // The frame (from 0) on which the mode requests another of the family's modes; -1 past limit.
    template <class M> int requestFrame(M& mode, int limit)
    {
        for (int f = 0; f < limit; ++f) {
            mode.update();
            // Count stands for no request. Frames start at 0, so a mode that asks on its 900th
            // update gives 899.
            if (mode.lastRequest() != app::SlotMode::Count)
                return f;
        }
        return -1;
    }
    std::uint8_t* titleBlock() { return title.blocks()->records.title.data(); }
    // A game played out by the computer strategy on every seat, won by the player or not.
    void finishGame(bool playerWins)
    {
        for (int tries = 0; tries < 200; ++tries) {
            core->dealRegentRound();
            core->beginScenario();
            app::playRegentGame(*core, true);
            // Seat 0 is the player, and the last to play is the winner. Deals repeat until the
            // result fits, and that finished table stays in the core for the mode under test.
            if ((core->table().playState().lastPlayer == 0) == playerWins)
                return;
        }
        FAIL() << "no game went the way asked";
    }

    Panel panel;
    zephyr_test::TempBackup backup{"regent-modes-"};
    RegentContext logicContext;
    app::TitleLogicCatalog catalog;
    // Declared after the context and catalog, so it is destroyed before them.
    std::unique_ptr<app::GameLogicHolder> holder;
    app::RegentTitle title;
    app::GameLogicRGN* core = nullptr;
};

} // namespace regent_test
