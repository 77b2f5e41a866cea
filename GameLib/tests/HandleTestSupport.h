// Helpers of the handle tests: a captured log, a started renderer with its scene list, a settings object with a screen size.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "GameLib/ScreenContext.h"
#include "GameLib/Settings.h"
#include "basalt/LogCapture.h"
#include "d3d9/Backend.h"
#include "jasper/System.h"
#include "jasper/scene/SceneManager.h"
#include "zircon/ShaderEnvironment.h"

namespace glb_test {

using oreUtil::CapturingLogger;
using oreUtil::LogCapture;

// A settings object loaded from a script that sets the screen size.
class ScreenSettings {
public:
    ScreenSettings(std::uint32_t width, std::uint32_t height)
    {
        namespace fs = std::filesystem;
        const fs::path path = fs::temp_directory_path() / ("handles_conf_" + std::to_string(::getpid()) + ".lua");
        std::ofstream(path) << "Settings = { {'ScreenWidth', " << width << "}, {'ScreenHeight', " << height
                            << "} }\n";
        ok = settings.createState() && settings.load(path.string().c_str());
        fs::remove(path);
    }
    ~ScreenSettings() { settings.destroyState(); }
    glb::Settings settings;
    bool ok = false;
};

// The renderer on the Direct3D 9 stand-in (SDL offscreen; the memory backend
// unless a test asks for OpenGL), its scene list, and the handle layer's
// context with a 1280 x 720 screen. Everything the context held is cleared
// again afterwards.
class RendererTest : public ::testing::Test {
protected:
    static constexpr std::uint32_t kScreenWidth = 1280, kScreenHeight = 720;

    explicit RendererTest(d3d9::Backend backend = d3d9::Backend::Null) : _backend(backend) {}

    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        d3d9::setBackend(_backend);
        jasper::SystemParameters parameters(1);
        parameters.setCreateWindow(true);
        parameters.setTitle("GameLibHandleTest");
        parameters.setSize(0, 64, 48);
        parameters.setPresentInterval(0);
        const bool started = system.start(parameters);
        if (!started && _backend == d3d9::Backend::GL)
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        ASSERT_TRUE(started);
        manager = jasper::scene::SceneManager::create();
        ASSERT_TRUE(screen.ok);
        glb::setSettingsObject(&screen.settings);
        glb::setCurrentScreen(0);
    }
    void TearDown() override
    {
        for (std::uint32_t s = 0; s < glb::kScreenCount; ++s) {
            glb::setRenderTargetManager(s, nullptr);
            glb::setPostEffectManager(s, nullptr);
        }
        glb::setCurrentScreen(0);
        glb::setSettingsObject(nullptr);
        if (manager == nullptr)
            return;
        // The objects a test gave up are deleted after the next draws.
        system.frame();
        jasper::scene::SceneManager::destroy();
        system.frame();
        d3d9::setBackend(d3d9::Backend::Null);
    }

    // One frame: queued scene-list changes are made and deferred deletions run.
    void frame() { system.frame(); }

    // The priority of scene in the drawn list, or -1 when it is not there.
    int listedPriority(const jasper::scene::Scene* scene) const
    {
        for (const auto& entry : manager->getSceneList())
            if (entry.scene == scene)
                return entry.priority;
        return -1;
    }

    d3d9::Backend _backend;
    jasper::System system;
    jasper::scene::SceneManager* manager = nullptr;
    ScreenSettings screen{kScreenWidth, kScreenHeight};
};

// A renderer test with the framework's shader environment beside it, whose shader manager gives the
// post-effect shaders that render targets' quad drawers draw with.
class FrameworkShaderTest : public RendererTest {
protected:
    using RendererTest::RendererTest;
    void SetUp() override
    {
        RendererTest::SetUp();
        if (!IsSkipped() && manager != nullptr)
            zircon::ShaderEnvironment::create(nullptr);
    }
    void TearDown() override
    {
        zircon::ShaderEnvironment::destroy();
        RendererTest::TearDown();
    }
};

} // namespace glb_test
