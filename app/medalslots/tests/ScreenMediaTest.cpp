// A screen's sound and render set-up and teardown, on the memory graphics backend with fixture sound banks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameLib/PostEffectManager.h"
#include "GameLib/RenderTargetManager.h"
#include "GameLib/SceneHandle.h"
#include "GameLib/ScreenContext.h"
#include "GameLib/Settings.h"
#include "ScreenMedia.h"
#include "SoundBankWriter.h"
#include "d3d9/Backend.h"
#include "framework/Screen.h"
#include "jasper/System.h"
#include "jasper/scene/SceneManager.h"
#include "media/MovieChannelSet.h"
#include "media/SoundPlayer.h"
#include "media/XactDriver.h"
#include "pumice/Zdx.h"
#include "zircon/cjasper/FrameworkScenes.h"

namespace {

namespace fs = std::filesystem;

// The game's working directory with Zephyr's sound files only, settings with a
// 320 x 240 dual screen, a started renderer and the sound driver.
class ScreenMediaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("screen_media_" + std::to_string(::getpid()));
        fs::create_directories(dir / "Data/sound/ZPR");
        ASSERT_TRUE(soundbank::writeTitleSet((dir / "Data/sound/ZPR").string(), "ZEPHYR", {"COININ", "ERROR"}));
        saved = fs::current_path();
        fs::current_path(dir);

        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        d3d9::setBackend(d3d9::Backend::Null);
        jasper::SystemParameters parameters(1);
        parameters.setCreateWindow(true);
        parameters.setTitle("ScreenMediaTest");
        parameters.setSize(0, 64, 48);
        parameters.setPresentInterval(0);
        ASSERT_TRUE(system.start(parameters));
        scenes = jasper::scene::SceneManager::create();

        std::ofstream("conf.lua") << "Settings = { {'ScreenWidth', 320}, {'ScreenHeight', 240}, {'DualScreen', 1} }\n";
        ASSERT_TRUE(settings.createState());
        ASSERT_TRUE(settings.load("conf.lua"));
        glb::setSettingsObject(&settings);
        app::setScreenEnabled(0, true);
        app::setCurrentScreen(0);

        glb::XactDriver::Config config;
        ASSERT_TRUE(driver.initialize(&config));
    }
    void TearDown() override
    {
        app::tearDownScreenMedia(0);
        app::tearDownScreenMedia(1);
        driver.terminate();
        zdxExit();
        app::setScreenEnabled(0, false);
        glb::setSettingsObject(nullptr);
        settings.destroyState();
        if (scenes != nullptr) {
            system.frame();
            jasper::scene::SceneManager::destroy();
            system.frame();
        }
        fs::current_path(saved);
        fs::remove_all(dir);
    }

    int listedPriority(const jasper::scene::Scene* scene) const
    {
        for (const auto& entry : scenes->getSceneList())
            if (entry.scene == scene)
                return entry.priority;
        return -1;
    }

    fs::path dir, saved;
    jasper::System system;
    jasper::scene::SceneManager* scenes = nullptr;
    glb::Settings settings;
    glb::XactDriver driver;
};

TEST_F(ScreenMediaTest, TheMainScreenGetsItsSoundMoviesTargetsAndPostEffects)
{
    ASSERT_TRUE(app::setUpScreenMedia(0, {0, 100}));
    EXPECT_FALSE(app::setUpScreenMedia(0, {0, 100})); // once per screen

    glb::SoundPlayer* player = glb::soundPlayerOf(0);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->channelCount(), 64u);
    EXPECT_EQ(driver.reservedChannels(), 64u);
    ASSERT_EQ(player->waveBanks().size(), 1u); // Zephyr has no streaming bank
    EXPECT_EQ(player->waveBanks()[0], "./Data/sound/ZPR/ZEPHYR.xwb");
    EXPECT_EQ(player->getNumCues(), 2u);

    ASSERT_NE(app::movieChannels(), nullptr);
    EXPECT_EQ(app::movieChannels()->getChannelCount(), 1u);

    glb::RenderTargetManager* targets = glb::getRenderTargetManager(0);
    ASSERT_NE(targets, nullptr);
    for (std::uint32_t i = 0; i < 3; ++i) {
        ASSERT_NE(targets->getFrameBuffers(i), nullptr) << i;
        EXPECT_EQ(targets->getFrameBuffers(i)->getWidth(), 320u);
        EXPECT_EQ(targets->getFrameBuffers(i)->getHeight(), 240u);
    }
    EXPECT_EQ(targets->getFrameBuffers(3), nullptr);
    glb::SceneHandle* output = targets->getCompositionScene();
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->getScene()->getViewport(), (jasper::Rect{0, 0, 640, 240})); // both screens side by side
    system.frame();
    EXPECT_EQ(listedPriority(output->getScene()), 142);

    glb::PostEffectManager* postEffects = glb::getPostEffectManager(0);
    ASSERT_NE(postEffects, nullptr);
    EXPECT_EQ(postEffects->getScene(), nullptr); // every effect is off
    EXPECT_EQ(postEffects->getPriority(), 50u);

    app::tearDownScreenMedia(0);
    EXPECT_EQ(glb::soundPlayerOf(0), nullptr);
    EXPECT_EQ(glb::getRenderTargetManager(0), nullptr);
    EXPECT_EQ(glb::getPostEffectManager(0), nullptr);
    EXPECT_EQ(app::movieChannels(), nullptr);
    EXPECT_EQ(driver.reservedChannels(), 0u);
    EXPECT_EQ(driver.waveBankRefCount("./Data/sound/ZPR/ZEPHYR.xwb"), 0u);
}

TEST_F(ScreenMediaTest, AScreenWithoutSoundStillGetsItsTargets)
{
    // The main screen takes the whole channel budget; the upper one, of a title
    // whose files are missing, has no sound but the rest of its set-up.
    ASSERT_TRUE(app::setUpScreenMedia(0, {0, 50}));
    EXPECT_FALSE(app::setUpScreenMedia(1, {1, 50}));
    ASSERT_NE(glb::soundPlayerOf(1), nullptr);
    EXPECT_EQ(glb::soundPlayerOf(1)->channelCount(), 0u);
    EXPECT_EQ(glb::soundPlayerOf(1)->getNumCues(), 0u);
    ASSERT_NE(glb::getRenderTargetManager(1), nullptr);
    EXPECT_NE(glb::getRenderTargetManager(1)->getFrameBuffers(2), nullptr);
    EXPECT_EQ(app::currentScreen(), 0u); // the caller's screen is restored

    app::tearDownScreenMedia(1);
    EXPECT_EQ(driver.reservedChannels(), 64u); // the main screen's channels stay
    EXPECT_NE(glb::getRenderTargetManager(0), nullptr);
}

} // namespace
