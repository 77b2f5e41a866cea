// A title's game on screen 0 for a mode test (the program's Zephyr, or another title): the factories, the screen's managers, a key panel, a live backup and the title core.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "ZephyrTempBackup.h"
#include "cabinet/SystemContext.h"
#include "framework/Factory.h"
#include "framework/GameLogicContext.h"
#include "framework/GameLogicHolder.h"
#include "framework/ModeCabinet.h"
#include "framework/Screen.h"
#include "framework/SystemFlags.h"
#include "framework/TitleLogic.h"
#include "framework/tests/KeyPanel.h"
#include "zephyr/GameLogicZPR.h"
#include "zephyr/ZephyrSlotTitle.h"

namespace zephyr_test {

// The title is chosen by its game number and its core's hooks.
struct TitleRig {
    // Fixed answers apart from the game number. The constant time keeps a game's records the same
    // from run to run.
    struct Context final : app::GameLogicContext {
        explicit Context(std::uint8_t g) : game(g) {}
        std::uint8_t selectedGame() const override { return game; }
        std::uint32_t coinBonusSlotSetting() const override { return 0; }
        std::int64_t currentTime() const override { return 77; }
        std::uint8_t game;
    };

    TitleRig(const char* backupPrefix, std::uint8_t game, app::TitleLogicHooks hooks)
        : backup(backupPrefix), context(game), hooks_(hooks)
    {
    }

    // Call with ASSERT_NO_FATAL_FAILURE.
    void start()
    {
        // The steps build on each other: the screen's managers need the factories, and the holder
        // is built last, with panel and backup in place. stop() has to be called by the test, as
        // there is no destructor that does it.
        ASSERT_TRUE(app::createGameFactories());
        app::SystemFlags::create()->init();
        app::setScreenEnabled(0, true);
        app::setCurrentScreen(0);
        ASSERT_TRUE(app::createScreenManagers(0, nullptr));
        app::setModeCabinet(&panel);
        ASSERT_TRUE(backup.open());
        catalog = app::standInTitleCatalog();
        catalog.titles[context.game] = hooks_;
        holder = std::make_unique<app::GameLogicHolder>(context, catalog);
        holder->screen = 0;
        ASSERT_TRUE(holder->build());
        titleCore = holder->getTitleCore();
        ASSERT_NE(titleCore, nullptr);
    }
    void stop()
    {
        // The holder is still null when start() failed before making it, so stop() also works
        // after a partial start.
        if (holder)
            holder->release();
        holder.reset();
        backup.close();
        // The panel is a member of this rig and was lent by address, so the pointer is withdrawn
        // before the rig can go away.
        app::setModeCabinet(nullptr);
        app::destroyScreenManagers(0);
        app::destroyGameFactories();
        app::SystemFlags::destroy();
        app::setScreenEnabled(0, false);
    }

    fwtest::KeyPanel panel;
    TempBackup backup;
    Context context;
    app::TitleLogicCatalog catalog;
    // Declared after context and catalog, so it is destroyed before the two objects it was built
    // from.
    std::unique_ptr<app::GameLogicHolder> holder;
    // Borrowed from the holder: not to be used after stop().
    app::TitleGameCore* titleCore = nullptr;

private:
    app::TitleLogicHooks hooks_;
};

struct GameRig : TitleRig {
    explicit GameRig(const char* backupPrefix) : TitleRig(backupPrefix, app::kGameZephyr, app::zephyrLogicHooks()) {}
    // Hides the base start(), which is not virtual. Called through a TitleRig reference, core
    // would stay null.
    void start()
    {
        ASSERT_NO_FATAL_FAILURE(TitleRig::start());
        // The cast is unchecked and relies on the constructor having chosen Zephyr's hooks.
        core = static_cast<app::GameLogicZPR*>(titleCore);
    }
    app::GameLogicZPR* core = nullptr;
};

} // namespace zephyr_test
