// A screen's sound and render set-up and teardown, on the memory graphics backend with fixture sound banks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameLib/PostEffectManager.h"
#include "GameLib/RenderTargetManager.h"
#include "GameLib/SceneHandle.h"
#include "GameLib/ScreenContext.h"
#include "GameLib/Settings.h"
#include "GameLib/TextureHandle.h"
#include "GameLib/PrimitiveHandle.h"
#include "ScreenComposite.h"
#include "ScreenMedia.h"
#include "SoundBankWriter.h"
#include "d3d9/Backend.h"
#include "framework/Screen.h"
#include "jasper/System.h"
#include "jasper/command/RenderTargetCommand.h"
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

        std::ofstream("conf.lua") << "Settings = { {'ScreenWidth', 320}, {'ScreenHeight', 240}, {'DualScreen', 1}, "
                                 "{'DrawScale', 1.5}, {'InverseScreen', 2}, {'ScreenMode', 1} }\n";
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

TEST_F(ScreenMediaTest, TheCompositeCopiesBothTargetsOntoTheWindow)
{
    const app::CompositeLayout read = app::compositeLayout(settings);
    EXPECT_EQ(read.drawWidth, 480.0f);
    EXPECT_EQ(read.drawHeight, 360.0f);
    EXPECT_EQ(read.inverseScreen, 2u);
    EXPECT_TRUE(read.dualScreen);
    EXPECT_EQ(read.screenMode, 1u);

    ASSERT_TRUE(app::setUpScreenMedia(0, {0, 100}));
    // With "DualScreen" the upper screen has its place in the window, and its scenes are drawn.
    EXPECT_TRUE(glb::getRenderTargetManager(0)->isShown(1));
    struct Quad {
        float x, y, u0, v0, u1, v1; // top-left corner, texture coordinates of top-left and bottom-right
        bool copied;                // shown at the targets' own 320 x 240, unturned: copied as the pass opens
    };
    struct Case {
        app::CompositeLayout layout;
        Quad main, upper;
    };
    const Case cases[] = {
        // One screen: the main screen at the origin whatever the screen mode says; the upper screen's
        // place lies outside the window and it is not drawn.
        {{320, 240, 0, false, 0}, {0, 0, 0, 0, 1, 1, true}, {}},
        {{320, 240, 0, false, 1}, {0, 0, 0, 0, 1, 1, true}, {}},
        // Both screens side by side, then the upper screen on top; each turned by its own bit.
        {{320, 240, 1, true, 0}, {0, 0, 1, 1, 0, 0, false}, {320, 0, 0, 0, 1, 1, true}},
        {{480, 360, 2, true, 3}, {0, 360, 0, 0, 1, 1, false}, {0, 0, 1, 1, 0, 0, false}},
    };
    glb::RenderTargetManager* targets = glb::getRenderTargetManager(0);
    jasper::command::RenderTargetCommand& pass = targets->getCompositionScene()->getScene()->getRenderTargetCommand();
    for (const Case& c : cases) {
        glb::SpriteHandle sprite(true, 2);
        app::compositeScreen(sprite, c.layout);
        const std::uint8_t* data = sprite.getVertexData();
        ASSERT_NE(data, nullptr);
        const Quad* quads[2] = {&c.main, &c.upper};
        std::uint32_t batch = 0;
        for (std::uint32_t t = 0; t < 2; ++t) {
            const Quad& e = *quads[t];
            const bool shown = t == 0 || c.layout.dualScreen;
            std::int32_t x = -1, y = -1;
            const jasper::resource::Texture* copy = pass.getOpeningCopy(t, &x, &y);
            if (shown && e.copied) {
                EXPECT_EQ(copy, targets->getTexture(t)->getTexture()) << "target " << t;
                EXPECT_EQ(x, std::int32_t(e.x));
                EXPECT_EQ(y, std::int32_t(e.y));
                continue;
            }
            EXPECT_EQ(copy, nullptr) << "target " << t;
            if (!shown)
                continue;
            // Six vertices of x, y, z, u, v and a colour word each: the first is the top-left
            // corner, the fifth the bottom-right.
            EXPECT_EQ(sprite.getBatchVertices(batch), 6u) << t; // one texture per batch
            float tl[5], br[5];
            std::memcpy(tl, data + (6 * batch + 0) * 24, sizeof tl);
            std::memcpy(br, data + (6 * batch + 4) * 24, sizeof br);
            const float w = c.layout.drawWidth, h = c.layout.drawHeight;
            const float got[] = {tl[0], tl[1], br[0], br[1], tl[3], tl[4], br[3], br[4]};
            const float want[] = {e.x, e.y, e.x + w, e.y + h, e.u0, e.v0, e.u1, e.v1};
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(got[i], want[i]) << "target " << t << " value " << i << " mode " << c.layout.screenMode;
            EXPECT_EQ(std::memcmp(data + (6 * batch) * 24 + 20, "\xff\xff\xff\xff", 4), 0) << "white";
            ++batch;
        }
        if (batch < 2) {
            EXPECT_EQ(sprite.getBatchVertices(batch), 0u) << "no further quad";
        }
    }
}

} // namespace
