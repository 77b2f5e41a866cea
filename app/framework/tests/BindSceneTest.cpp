// Binding a scene to a screen: the current screen's render target and size, the back buffer, and what changes nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameLib/RenderTargetManager.h"
#include "GameLib/SceneHandle.h"
#include "GameLib/ScreenContext.h"
#include "GameLib/Settings.h"
#include "d3d9/Backend.h"
#include "framework/Screen.h"
#include "jasper/System.h"
#include "jasper/resource/FrameBuffer.h"
#include "jasper/scene/SceneManager.h"
#include "zircon/cjasper/FrameworkScenes.h"

namespace {

// Checks app::bindSceneToScreen by the viewport and frame buffer it leaves in a scene. The fixture
// starts a renderer on the null backend, loads a small settings script and makes screen 0 current;
// the tests then register render-target managers or switch the current screen, bind, and compare.
// Screen flags, managers and the settings object are shared by the whole process, so TearDown puts
// them back for the next test. Expected viewports are given as position and size, while
// jasper::Rect holds corners: rect(1280, 0, 1280, 1024) ends at x 2560.
jasper::Rect rect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    return jasper::Rect{x, y, x + width, y + height};
}

// A started renderer on the memory backend, and settings with a 1280 x 1024 screen.
class BindScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last argument 0 keeps a driver already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        d3d9::setBackend(d3d9::Backend::Null);
        jasper::SystemParameters parameters(1);
        parameters.setCreateWindow(true);
        parameters.setTitle("BindSceneTest");
        parameters.setSize(0, 64, 48);
        parameters.setPresentInterval(0);
        ASSERT_TRUE(system.start(parameters));
        manager = jasper::scene::SceneManager::create();

        namespace fs = std::filesystem;
        // The process id in the name keeps test processes that run side by side off each other's
        // script.
        const fs::path path = fs::temp_directory_path() / ("bindscene_" + std::to_string(::getpid()) + ".lua");
        // The stream is a temporary, so the script is flushed and closed when this statement ends,
        // before load reads it. screenMode() reaches a derived fixture's override because SetUp
        // runs after construction.
        std::ofstream(path) << "Settings = { {'ScreenWidth', 1280}, {'ScreenHeight', 1024}, {'ScreenMode', "
                            << screenMode() << "} }\n";
        ASSERT_TRUE(settings.createState());
        ASSERT_TRUE(settings.load(path.string().c_str()));
        fs::remove(path);
        glb::setSettingsObject(&settings);
        app::setScreenEnabled(0, true);
        app::setCurrentScreen(0);
    }
    void TearDown() override
    {
        // The registered managers are locals of a test body and are gone by now, so their pointers
        // must not stay registered.
        for (std::uint32_t s = 0; s < app::kScreenCount; ++s) {
            glb::setRenderTargetManager(s, nullptr);
            app::setScreenEnabled(s, false);
        }
        app::setCurrentScreen(0);
        glb::setSettingsObject(nullptr);
        settings.destroyState();
        // A failed ASSERT in SetUp still leads here; when the system did not start, there is no
        // scene manager to destroy.
        if (manager == nullptr)
            return;
        system.frame();
        jasper::scene::SceneManager::destroy();
        system.frame();
    }
    virtual int screenMode() const { return 0; }

    jasper::System system;
    jasper::scene::SceneManager* manager = nullptr;
    glb::Settings settings;
};

TEST_F(BindScene, TargetsOfTheCurrentScreenAndTheBackBuffer)
{
    glb::RenderTargetManager main(0), upper(1);
    ASSERT_TRUE(main.initialize({142, 4}));
    ASSERT_TRUE(upper.initialize({142, 4}));
    // The two screens get targets of different sizes in the same slot, so the viewport alone tells
    // whose target was bound.
    ASSERT_TRUE(main.createTarget(1, 0, 2, 640, 512, 0, false, 0));
    ASSERT_TRUE(upper.createTarget(1, 0, 2, 320, 240, 0, false, 0));
    glb::setRenderTargetManager(0, &main);
    glb::setRenderTargetManager(1, &upper);

    glb::SceneHandle scene(0, 0, 0, 0);
    app::bindSceneToScreen(&scene, 1);
    EXPECT_EQ(scene.getScene()->getViewport(), rect(0, 0, 640, 512));
    EXPECT_EQ(scene.getScene()->getFrameBuffer(), main.getFrameBuffers(1)->getFrameBuffer());

    // The back buffer of the only screen: the target's frame buffer stays, the viewport is the screen's.
    app::bindSceneToScreen(&scene, -1);
    // The size comes from the settings script, not from the 64 x 48 window.
    EXPECT_EQ(scene.getScene()->getViewport(), rect(0, 0, 1280, 1024));
    EXPECT_EQ(scene.getScene()->getFrameBuffer(), main.getFrameBuffers(1)->getFrameBuffer());

    // The upper screen, with both screens on: its own target, and its half of the back buffer.
    app::setScreenEnabled(1, true);
    app::setCurrentScreen(1);
    app::bindSceneToScreen(&scene, 1);
    EXPECT_EQ(scene.getScene()->getViewport(), rect(0, 0, 320, 240));
    EXPECT_EQ(scene.getScene()->getFrameBuffer(), upper.getFrameBuffers(1)->getFrameBuffer());
    app::bindSceneToScreen(&scene, -1);
    // Under screen mode 0 the upper screen lies to the right of the main one, so its left edge is
    // the main screen's width, 1280.
    EXPECT_EQ(scene.getScene()->getViewport(), rect(1280, 0, 1280, 1024));

    main.release();
    upper.release();
}

TEST_F(BindScene, NothingChangesForANullSceneOrAMissingTarget)
{
    // Passes by returning without a crash; there is no scene to inspect.
    app::bindSceneToScreen(nullptr, 0);
    glb::SceneHandle scene(0, 0, 0, 0);
    // A viewport that matches neither the screen nor a target, so a bind that touched it would
    // show.
    scene.setViewport(1, 2, 3, 4);
    app::bindSceneToScreen(&scene, 0); // the screen has no render-target set
    EXPECT_EQ(scene.getScene()->getViewport(), rect(1, 2, 3, 4));

    glb::RenderTargetManager main(0);
    ASSERT_TRUE(main.initialize({142, 4}));
    glb::setRenderTargetManager(0, &main);
    app::bindSceneToScreen(&scene, 2); // an empty slot
    app::bindSceneToScreen(&scene, 9); // past the table
    EXPECT_EQ(scene.getScene()->getViewport(), rect(1, 2, 3, 4));
    main.release();
}

class BindSceneStacked : public BindScene {
protected:
    int screenMode() const override { return 1; }
};

TEST_F(BindSceneStacked, TheUpperScreenSitsBelowTheMainOneInScreenMode1)
{
    glb::SceneHandle scene(0, 0, 0, 0);
    app::setScreenEnabled(1, true);
    app::setCurrentScreen(1);
    app::bindSceneToScreen(&scene, -1);
    // Under screen mode 1 the offset moves from x to y: the top edge is the main screen's height,
    // 1024, and the bottom edge 2048.
    EXPECT_EQ(scene.getScene()->getViewport(), rect(0, 1024, 1280, 1024));
    EXPECT_EQ(glb::currentScreen(), 1u); // the handle layer follows the framework's current screen
}

} // namespace
