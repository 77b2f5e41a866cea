// The preset demo menu of free play: its selection and the screen's caption that shows it.
#include <gtest/gtest.h>

#include "cabinet/DemoSikomiManager.h"
#include "framework/Factory.h"
#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "framework/screen/ObjectDemoModeMenu.h"

namespace {

class DemoSikomiManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(app::createGameFactories());
        app::setScreenEnabled(0, true);
        app::setCurrentScreen(0);
        ASSERT_TRUE(app::createScreenManagers(0, nullptr));
        menu.addEntry("NORMAL");
        menu.addEntry("ROYAL");
        menu.addEntry("FOUR CARD");
        menu.resetSelection();
    }
    void TearDown() override
    {
        app::destroyScreenManagers(0);
        app::destroyGameFactories();
        app::setScreenEnabled(0, false);
    }
    app::ObjectDemoModeMenu* caption()
    {
        return dynamic_cast<app::ObjectDemoModeMenu*>(app::objectManager()->getOrCreate("ObjectDemoModeMenu"));
    }
    app::DemoSikomiManager menu;
};

TEST_F(DemoSikomiManagerTest, FreePlayShowsTheSelectedEntryAndItsMark)
{
    app::ObjectDemoModeMenu* shown = caption();
    ASSERT_NE(shown, nullptr);
    struct Frame {
        bool freePlay, next;
        bool shown;
        const char* entry;
        bool marked;
    };
    const Frame frames[] = {
        {true, false, true, "NORMAL", true},      // after the reset: the first entry, marked
        {true, true, true, "ROYAL", false},       // input 42: the next entry, unmarked
        {true, true, true, "FOUR CARD", false},
        {true, true, true, "NORMAL", false},      // wraps after the last
        {false, true, false, "NORMAL", false},    // not free play: hidden, the selection stays
    };
    for (const Frame& f : frames) {
        menu.update(f.freePlay, f.next);
        EXPECT_EQ(shown->isShown(), f.shown) << f.entry;
        if (f.shown) {
            EXPECT_EQ(shown->entryText(), f.entry);
            EXPECT_EQ(shown->isMarked(), f.marked) << f.entry;
        }
        EXPECT_EQ(menu.entry(menu.selection()), f.entry);
    }
}

} // namespace
