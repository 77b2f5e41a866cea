// Scripted start of a screen: boot mode, initialize mode and the selected title's loading mode, frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "framework/GameModeManager.h"
#include "framework/GameSceneManager.h"
#include "framework/ModeInitialize.h"
#include "framework/SystemFlags.h"

namespace {

using Lines = std::vector<std::string>;

class StartUp : public fwtest::Framework {
protected:
    // One game frame as far as the modes go: the change first, then the
    // active mode once the screen is ready.
    std::string frame()
    {
        app::GameModeManager* mm = app::modeManager();
        mm->update();
        if (mm->isReady()) {
            mm->updateActive();
            mm->drawActive();
        }
        return mm->currentModeName();
    }

    void boot()
    {
        ASSERT_NE(app::sceneManager()->getOrCreate("SceneNowLoading"), nullptr);
        app::modeManager()->ensureBootMode();
    }

    // Boot's frame, then the initialize mode's 50 updates (46 waiting, then
    // the error check, the reset-key check and the request), then the title.
    static Lines throughInitialize(const std::string& loading, int loadingFrames)
    {
        Lines names{"ModeBoot"};
        names.insert(names.end(), 50, "ModeInitialize");
        names.insert(names.end(), loadingFrames, loading);
        return names;
    }

    Lines frames(int count)
    {
        Lines names;
        for (int i = 0; i < count; ++i)
            names.push_back(frame());
        return names;
    }
};

TEST_F(StartUp, EachTitleIsReachedThroughBootAndInitialize)
{
    const char* roots[] = {"ModeZPR_GameRoot", "ModeNCT_GameRoot", "ModeMSC_GameRoot", "ModeRGN_GameRoot",
                           "ModeDCP_GameRoot"};
    for (std::uint32_t title = 0; title < 5; ++title) {
        app::destroyScreenManagers(0);
        backup.title = title;
        ASSERT_TRUE(app::createScreenManagers(0, &backup));
        boot();
        const std::string loading = app::ModeInitialize::titleLoadingModeName(title);
        EXPECT_EQ(frames(53), throughInitialize(loading, 2)) << title;
        app::GameModeManager* mm = app::modeManager();
        ASSERT_EQ(mm->stackSize(), 2u);
        EXPECT_STREQ(mm->modeAt(0)->getName(), roots[title]);
        EXPECT_EQ(mm->pendingCount(), 0u);
        EXPECT_EQ(backup.writes, 0); // loading is not in play
    }
    EXPECT_TRUE(fwtest::reports().empty());
}

TEST_F(StartUp, AnUnknownTitleLoadsZephyr)
{
    app::destroyScreenManagers(0);
    backup.title = 9;
    ASSERT_TRUE(app::createScreenManagers(0, &backup));
    boot();
    EXPECT_EQ(frames(52), throughInitialize("ModeZPR_Loading", 1));
}

TEST_F(StartUp, BootWaitsForThePreparedModeToBeReady)
{
    fwtest::RecordingConstructor initialize("ModeInitialize");
    app::ModeFactoryMap::getInstance()->add("ModeInitialize", &initialize);
    fwtest::modeLog().readyAnswer = false;
    boot();
    EXPECT_EQ(frames(5), (Lines(5, "ModeBoot")));
    fwtest::modeLog().readyAnswer = true;
    EXPECT_EQ(frames(2), (Lines{"ModeBoot", "ModeInitialize"}));
    app::destroyScreenManagers(0);
    fwtest::modeLog().take();
}

TEST_F(StartUp, ATestStartGoesToTheTestOnlyMode)
{
    app::SystemFlags::getInstance()->setTestStart(true);
    boot();
    EXPECT_EQ(frames(3), (Lines{"ModeBoot", "ModeOnlyTest", "ModeOnlyTest"}));
}

} // namespace
