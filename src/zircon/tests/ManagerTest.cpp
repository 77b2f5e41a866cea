// The framework manager: one instance, the order of its build and teardown, its meter switches and registries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "basalt/LogCapture.h"
#include "d3d9/Backend.h"
#include "jasper/scene/BasicScene.h"
#include "jasper/scene/SceneModules.h"
#include "zircon/GlobalEnv.h"
#include "zircon/cjasper/FrameworkScenes.h"
#include "zircon/resource/FactoryManager.h"
#include "zircon/GlobalEnvData.h"
#include "zircon/Manager.h"
#include "zircon/ShaderEnvironment.h"
#include "zircon/debug/FrameMeter.h"
#include "zircon/resource/SceneManager.h"

namespace {

zircon::Manager::InitParam nullWindow()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    d3d9::setBackend(d3d9::Backend::Null);
    zircon::Manager::InitParam param;
    param.setSize(64, 48);
    param.setTitle("ZirconManagerTest");
    param.setCreateWindow(true);
    param.setPresentInterval(0);
    return param;
}

// The framework's own lines, in order.
std::vector<std::string> frameworkLines(const std::vector<std::string>& messages)
{
    std::vector<std::string> lines;
    for (const std::string& m : messages)
        if (m.find("[oreGfxUtil] ") != std::string::npos && m.find("found") == std::string::npos)
            lines.push_back(m.substr(m.find('[')));
    return lines;
}

} // namespace

TEST(Manager, BuildsAndTearsDownInOrder)
{
    oreUtil::LogCapture log;
    zircon::Manager::InitParam param = nullWindow();
    zircon::Manager::create(param);
    zircon::Manager* manager = zircon::Manager::getInstance();
    ASSERT_NE(manager, nullptr);
    zircon::Manager::create(param); // a second create keeps the first
    EXPECT_EQ(zircon::Manager::getInstance(), manager);
    EXPECT_TRUE(manager->isStarted());
    EXPECT_NE(manager->getShaderManager(), nullptr);
    EXPECT_EQ(manager->getGlobalEnv(), manager->getDefaultGlobalEnv());
    EXPECT_EQ(manager->getGlobalEnv()->getData()->_PLight.getCount(), 4);
    EXPECT_TRUE(manager->getDebugManipulatorsEnabled());
    EXPECT_EQ(manager->getFrameMeter()->getTarget(), nullptr);
    EXPECT_EQ(manager->getMainScene(), nullptr);
    EXPECT_EQ(manager->getMainCamera(), nullptr);
    EXPECT_EQ(manager->getMainLightEnv(), nullptr);
    zircon::Manager::destroy();
    EXPECT_EQ(zircon::Manager::getInstance(), nullptr);
    EXPECT_EQ(zircon::ShaderEnvironment::getInstance(), nullptr);

    const std::vector<std::string> expected = {
        "[oreGfxUtil] start to initialize...",
        "[oreGfxUtil] create graphics system.",
        "[oreGfxUtil] create shader environment.",
        "[oreGfxUtil] create factories.",
        "[oreGfxUtil] create scene, camera and light-environment registries.",
        "[oreGfxUtil] create frame meter.",
        "[oreGfxUtil] create global environment.",
        "[oreGfxUtil] create frame-buffer registry.",
        "[oreGfxUtil] initializing done.",
        "[oreGfxUtil] destroy frame meter.",
        "[oreGfxUtil] destroy global environment.",
        "[oreGfxUtil] destroy registries.",
        "[oreGfxUtil] destroy shader environment.",
        "[oreGfxUtil] destroy factories.",
        "[oreGfxUtil] destroy graphics system.",
    };
    EXPECT_EQ(frameworkLines(log.logger.messages), expected);
}

TEST(Manager, MeterSwitchesAndFramesWithEveryoneOff)
{
    zircon::Manager::InitParam param = nullWindow();
    param.setMeterEnabled(false);
    zircon::Manager::create(param);
    zircon::Manager* manager = zircon::Manager::getInstance();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->isMeterVisible()); // active
    manager->setActive(false);
    EXPECT_FALSE(manager->isMeterVisible());
    ASSERT_TRUE(manager->isRunning());
    manager->frame(); // no meter step, still a frame of the graphics system
    EXPECT_EQ(manager->getFrameCount(), 1u);
    manager->setActive(true);
    EXPECT_TRUE(manager->isMeterVisible());
    EXPECT_EQ(manager->setUserValue(7), 7u);
    EXPECT_EQ(manager->getUserValue(), 7u);
    zircon::Manager::destroy();
}

TEST(Manager, RegistriesAndFactoryLookups)
{
    zircon::Manager::create(nullWindow());
    zircon::Manager* manager = zircon::Manager::getInstance();
    ASSERT_NE(manager, nullptr);
    {
        oreUtil::LogCapture log;
        EXPECT_EQ(manager->createByName("NoSuchFactory", "line", nullptr), nullptr);
        EXPECT_EQ(log.logger.messages.size(), 1u);
        EXPECT_TRUE(log.logger.saw("[oreGfxUtil] not found factory."));
    }
    jasper::scene::CameraEntry* camera = manager->createCamera("main");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->name, "main");
    EXPECT_EQ(manager->findCamera("main"), camera);
    jasper::scene::CameraEntry* again = manager->createCamera("main");
    EXPECT_EQ(manager->findCamera("main"), again);
    {
        oreUtil::LogCapture log;
        EXPECT_EQ(manager->findCamera("other"), nullptr);
        EXPECT_EQ(manager->findLightEnv("main"), nullptr);
        EXPECT_EQ(manager->findFrameBuffer("main"), nullptr);
        EXPECT_EQ(manager->findScene("main"), nullptr);
        EXPECT_TRUE(log.logger.saw("[oreGfxUtil] not found camera.  EXP : false  FILE : src/zircon/resource/CameraManager"));
        EXPECT_TRUE(log.logger.saw("[oreGfxUtil] not found light env  EXP : false"));
        EXPECT_TRUE(log.logger.saw("[oreGfxUtil] not found framebuffer  EXP : false"));
        EXPECT_TRUE(log.logger.saw("[oreGfxUtil] not found scene.  EXP : false"));
    }
    // Scene ids in add order, never reused; a taken name warns and is replaced.
    jasper::scene::BasicScene* a = manager->createBasicScene(1, 1, 1, 1);
    jasper::scene::BasicScene* b = manager->createBasicScene(2, 2, 2, 2);
    zircon::resource::SceneManager* scenes = manager->getSceneManager();
    scenes->add("a", a);
    {
        oreUtil::LogCapture log;
        scenes->add("a", b);
        EXPECT_TRUE(log.logger.saw("[oreGfxUtil] already exist scene."));
    }
    EXPECT_EQ(manager->findScene("a"), b);
    EXPECT_EQ(scenes->getId(b), 1);
    EXPECT_EQ(scenes->remove("a"), b);
    a->deleteLater();
    b->deleteLater();
    // The eight framework factories are registered; a scene made by name enters the scene registry.
    EXPECT_EQ(manager->getFactoryManager()->getCount(), 8u);
    zircon::cjasper::BasicScene* named = manager->createScene("named", nullptr);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(manager->findScene("named"), named);
    manager->destroyScene(named);
    zircon::Manager::destroy();
}
