// The framework manager: one instance, the order of its build and teardown, its meter switches and registries.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "basalt/LogCapture.h"
#include "d3d9/Backend.h"
#include "jade_jasper/JadeSystem.h"
#include "jasper/System.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/Shader.h"
#include "jasper/scene/BasicScene.h"
#include "jasper/scene/SceneModules.h"
#include "zircon/GlobalEnv.h"
#include "zircon/cjasper/FrameworkScenes.h"
#include "zircon/cjasper/ModelLoader.h"
#include "zircon/resource/FactoryManager.h"
#include "zircon/GlobalEnvData.h"
#include "zircon/Manager.h"
#include "zircon/ShaderEnvironment.h"
#include "zircon/debug/FrameMeter.h"
#include "zircon/resource/DynLib.h"
#include "zircon/resource/PluginObject.h"
#include "zircon/util/TaskList.h"
#include "zircon/resource/SceneManager.h"

namespace {

zircon::Manager::InitParam nullWindow()
{
    // The last argument 0 leaves a value already in the environment as it is, so a run can choose
    // another driver from outside.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Chosen before the manager is created, because creating it brings up the graphics system.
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
    // Keeps the lines with the framework's tag and cuts off whatever stands before the first
    // bracket. Lines containing "found" are dropped, since those report lookups and not steps of
    // the build or teardown.
    std::vector<std::string> lines;
    for (const std::string& m : messages)
        if (m.find("[oreGfxUtil] ") != std::string::npos && m.find("found") == std::string::npos)
            lines.push_back(m.substr(m.find('[')));
    return lines;
}

} // namespace

// The whole life of the manager is captured and compared line by line, so an added, missing or
// swapped step fails the test.
TEST(Manager, BuildsAndTearsDownInOrder)
{
    // Starts before create(), whose first line is part of the expected list.
    oreUtil::LogCapture log;
    zircon::Manager::InitParam param = nullWindow();
    zircon::Manager::create(param);
    zircon::Manager* manager = zircon::Manager::getInstance();
    ASSERT_NE(manager, nullptr);
    zircon::Manager::create(param); // a second create keeps the first
    EXPECT_EQ(zircon::Manager::getInstance(), manager);
    EXPECT_TRUE(manager->isStarted());
    EXPECT_NE(manager->getShaderManager(), nullptr);
    // Until another environment is set, the current one is the default one.
    EXPECT_EQ(manager->getGlobalEnv(), manager->getDefaultGlobalEnv());
    EXPECT_EQ(manager->getGlobalEnv()->getData()->_PLight.getCount(), 4);
    EXPECT_TRUE(manager->getDebugManipulatorsEnabled());
    EXPECT_EQ(manager->getFrameMeter()->getTarget(), nullptr);
    EXPECT_EQ(manager->getMainScene(), nullptr);
    EXPECT_EQ(manager->getMainCamera(), nullptr);
    EXPECT_EQ(manager->getMainLightEnv(), nullptr);
    zircon::Manager::destroy();
    EXPECT_EQ(zircon::Manager::getInstance(), nullptr);
    // The shader environment has an instance of its own, and it must not outlive the manager.
    EXPECT_EQ(zircon::ShaderEnvironment::getInstance(), nullptr);

    // The teardown is not the build reversed: plug-ins go first, the registries go before the
    // animation system, the shader environment before the factories, and the graphics system last.
    // The build lines stand here once, so the second create() must not have logged any.
    const std::vector<std::string> expected = {
        "[oreGfxUtil] start to initialize...",
        "[oreGfxUtil] create graphics system.",
        "[oreGfxUtil] create shader environment.",
        "[oreGfxUtil] create factories.",
        "[oreGfxUtil] create scene, camera and light-environment registries.",
        "[oreGfxUtil] create frame meter.",
        "[oreGfxUtil] create global environment.",
        "[oreGfxUtil] create animation system.",
        "[oreGfxUtil] create frame-buffer registry.",
        "[oreGfxUtil] initializing done.",
        "[oreGfxUtil] destroy plug-ins.",
        "[oreGfxUtil] destroy frame meter.",
        "[oreGfxUtil] destroy global environment.",
        "[oreGfxUtil] destroy registries.",
        "[oreGfxUtil] destroy animation system.",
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
    // The meter's own switch is off, yet being active is enough to show it; only with both off is
    // it hidden.
    EXPECT_TRUE(manager->isMeterVisible()); // active
    manager->setActive(false);
    EXPECT_FALSE(manager->isMeterVisible());
    ASSERT_TRUE(manager->isRunning());
    manager->frame(); // no meter step, still a frame of the graphics system
    // Only frame() counts; the isRunning() call before it does not.
    EXPECT_EQ(manager->getFrameCount(), 1u);
    manager->setActive(true);
    EXPECT_TRUE(manager->isMeterVisible());
    EXPECT_EQ(manager->setUserValue(7), 7u);
    EXPECT_EQ(manager->getUserValue(), 7u);
    zircon::Manager::destroy();
}

TEST(Manager, GraphicsOptionReachesTheGraphicsSystem)
{
    // The last value uses the top bit and two low ones, so a loss through a narrower or signed
    // type on the way would show.
    for (std::uint32_t option : {0u, 1u, 0x80000005u}) {
        zircon::Manager::InitParam param = nullWindow();
        param.setGraphicsOption(option);
        zircon::Manager::create(param);
        zircon::Manager* manager = zircon::Manager::getInstance();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(manager->getSystem(), nullptr);
        EXPECT_EQ(manager->getSystem()->getParameters().getOption(), option);
        // Needed in each round: a create() while a manager exists keeps the first one, and the
        // next option would never arrive.
        zircon::Manager::destroy();
    }
}

TEST(Manager, RegistriesAndFactoryLookups)
{
    zircon::Manager::create(nullWindow());
    zircon::Manager* manager = zircon::Manager::getInstance();
    ASSERT_NE(manager, nullptr);
    {
        oreUtil::LogCapture log;
        EXPECT_EQ(manager->createByName("NoSuchFactory", "line", nullptr), nullptr);
        // Exactly one message for a failed lookup, not one from each layer it passes through.
        EXPECT_EQ(log.logger.messages.size(), 1u);
        EXPECT_TRUE(log.logger.saw("[oreGfxUtil] not found factory."));
    }
    jasper::scene::CameraEntry* camera = manager->createCamera("main");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->name, "main");
    EXPECT_EQ(manager->findCamera("main"), camera);
    // A taken name is no error for cameras: another create succeeds, and the name then leads to
    // the camera made last.
    jasper::scene::CameraEntry* again = manager->createCamera("main");
    EXPECT_EQ(manager->findCamera("main"), again);
    {
        // The four registries all answer an unknown name with null and a report of their own;
        // their wording differs, also in the full stop after the text.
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
    // Scene a got id 0 and b got 1, although b took over the name and the first entry is gone.
    EXPECT_EQ(scenes->getId(b), 1);
    EXPECT_EQ(scenes->remove("a"), b);
    // Neither being replaced nor remove() deletes a scene, so both are given up here by hand.
    a->deleteLater();
    b->deleteLater();
    // The eight framework factories are registered; a scene made by name enters the scene registry.
    EXPECT_EQ(manager->getFactoryManager()->getCount(), 8u);
    // Unlike createBasicScene(), this registers the scene under its name, and destroyScene() is
    // its counterpart.
    zircon::cjasper::BasicScene* named = manager->createScene("named", nullptr);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(manager->findScene("named"), named);
    manager->destroyScene(named);
    zircon::Manager::destroy();
}

TEST(Manager, BringsUpTheAnimationSystemConfiguredForTheFrameworkAndTakesItDown)
{
    // The manager creates the animation system itself, so none may be left from an earlier test.
    ASSERT_EQ(jade::jadeSystem::getInstance(), nullptr);
    zircon::Manager::InitParam param = nullWindow();
    param.setAnimationCapacity(7);
    zircon::Manager::create(param);
    jade::jadeSystem* animation = jade::jadeSystem::getInstance();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->getCapacity(), 7u);
    EXPECT_EQ(animation->getMaxUVAnimNum(), 10u);
    // Opacity goes into the alpha of "diffuse", emission drives "incandescence".
    EXPECT_STREQ(animation->getOpacityName(), "diffuse");
    // 8 is bit 3, the fourth component when x is bit 0.
    EXPECT_EQ(animation->getOpacityMask(), 8u);
    EXPECT_STREQ(animation->getEmissiveName(), "incandescence");
    EXPECT_STREQ(animation->getUVScrollName(0), "tsUVScrollUV0");
    zircon::Manager::destroy();
    // Takes the place of any explicit teardown: the animation system ends with the manager that
    // made it.
    EXPECT_EQ(jade::jadeSystem::getInstance(), nullptr);
}

TEST(Manager, AShaderGivenBackIsFreedNotHeldToTheEnd)
{
    zircon::Manager::create(nullWindow());
    jasper::resource::ResourceManager* resources = jasper::resource::ResourceManager::getInstance();
    ASSERT_NE(resources, nullptr);
    // An array and not a pointer, so that sizeof gives the length of the text; the 1 subtracted in
    // the call leaves out the closing NUL.
    static const char kSource[] = "float4 main() : COLOR { return float4(1, 0, 0, 1); }";
    jasper::resource::Shader* shader =
        resources->createPixelShader("ManagerTestShader", kSource, sizeof kSource - 1, nullptr, nullptr, 0);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(resources->findPixelShader("ManagerTestShader"), shader);
    // Gives back the test's reference. The shader is not expected to be gone until the frame has
    // run.
    shader->release();
    zircon::Manager::getInstance()->frame(); // the safe point where given-back resources go
    // The name has to go together with the shader, or the lookup would return a freed pointer.
    EXPECT_EQ(resources->findPixelShader("ManagerTestShader"), nullptr);
    zircon::Manager::destroy();
}

namespace {

// Runs for a number of steps, or until stopped plus one more step to wind down.
class CountedTask : public zircon::util::Task {
public:
    CountedTask(const char* name, int steps, int* deleted) : Task(name), _left(steps), _deleted(deleted) {}
    // The counter belongs to the test, so it shows when the list has really deleted a task.
    ~CountedTask() override { ++*_deleted; }
    // The result says whether the task wants another step; false ends it, and the list then
    // deletes it.
    bool step() override
    {
        // With _windDown at 1 the first step after a stop returns true (1 > 0) and the next false
        // (0 > 0).
        if (isStopping())
            return _windDown-- > 0;
        // With 2 steps the first call leaves 1 and returns true, the second leaves 0 and returns
        // false.
        return --_left > 0;
    }

private:
    int _left;
    int _windDown = 1;
    int* _deleted;
};

class CountedPluginObject : public zircon::resource::PluginObject {
public:
    // Keeps only the pointer, so the vector has to live until the manager has been destroyed.
    explicit CountedPluginObject(std::vector<std::string>* calls) : _calls(calls) {}
    void releaseResources() override { _calls->push_back("resources"); }
    void release() override
    {
        // Recorded before the delete, since _calls is a member and gone afterwards. As the object
        // deletes itself, it has to come from new and must not be used after release().
        _calls->push_back("release");
        delete this;
    }

private:
    std::vector<std::string>* _calls;
};

} // namespace

// Each isRunning() gives every task one step, so the calls below are counted steps and none can be
// added or dropped without shifting the numbers.
TEST(Manager, TasksStepEachRunningTestAndStopByNameOrWithTheGraphicsSystem)
{
    zircon::Manager::create(nullWindow());
    zircon::Manager* manager = zircon::Manager::getInstance();
    zircon::util::TaskList* tasks = manager->getTaskList();
    ASSERT_NE(tasks, nullptr);
    EXPECT_EQ(tasks->size(), 0u);
    int deleted = 0;
    tasks->add(std::make_unique<CountedTask>("short", 2, &deleted));
    tasks->add(std::make_unique<CountedTask>("long", 100, &deleted));
    tasks->add(std::make_unique<CountedTask>("left", 100, &deleted));
    ASSERT_TRUE(manager->isRunning());
    EXPECT_EQ(tasks->size(), 3u);
    ASSERT_TRUE(manager->isRunning()); // "short" finishes at its second step
    EXPECT_EQ(tasks->size(), 2u);
    EXPECT_EQ(deleted, 1);
    // Only asks the task to stop. It stays in the list until its step() returns false, which takes
    // two more rounds here.
    manager->stopTask("long");
    ASSERT_TRUE(manager->isRunning()); // winding down
    EXPECT_EQ(tasks->size(), 2u);
    ASSERT_TRUE(manager->isRunning());
    EXPECT_EQ(tasks->size(), 1u);
    EXPECT_EQ(deleted, 2);
    // The list is cleared once isRunning() finds the graphics system stopped. "left" still has
    // most of its 100 steps to go and is deleted all the same.
    manager->requestQuit();
    manager->frame();
    EXPECT_FALSE(manager->isRunning());
    EXPECT_EQ(tasks->size(), 0u); // cleared once the graphics system stopped
    EXPECT_EQ(deleted, 3);
    zircon::Manager::destroy();
}

// Modules, plug-in libraries and plug-in objects are handed to the manager, and its destruction
// has to stop, release and unload them.
TEST(Manager, ModulesAndPlugInsGoWithTheManager)
{
    // The variable is the sign the plug-in leaves when it is stopped, so one left from before
    // would make the check pass without it.
    unsetenv("ZIRCON_PLUGIN_STOPPED");
    zircon::Manager::create(nullWindow());
    zircon::Manager* manager = zircon::Manager::getInstance();
    void* block = manager->addModule("module", 64, 3);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(manager->addModule("module", 128, 9), block); // a taken name keeps its block
    std::uint32_t count = 0;
    EXPECT_EQ(manager->findModule("module", &count), block);
    // Still the 3 from the first call: the refused size and number change nothing.
    EXPECT_EQ(count, 3u);
    // The pointer for the count may be left out.
    EXPECT_EQ(manager->findModule("absent"), nullptr);

    auto library = std::make_unique<zircon::resource::DynLib>(ZIRCON_STOPPING_PLUGIN);
    ASSERT_TRUE(library->load());
    // Taken before the move, which leaves the unique_ptr empty.
    zircon::resource::DynLib* held = library.get();
    EXPECT_TRUE(manager->addPluginLibrary("stopping", std::move(library)));
    EXPECT_EQ(manager->findPluginLibrary("stopping"), held);
    // The refusal comes from the name alone; this second library was never loaded.
    EXPECT_FALSE(manager->addPluginLibrary("stopping", std::make_unique<zircon::resource::DynLib>("x")));
    std::vector<std::string> calls;
    // Ownership passes to the manager, which ends the object through release().
    EXPECT_TRUE(manager->addPluginObject("object", new CountedPluginObject(&calls)));
    zircon::Manager::destroy();

    EXPECT_NE(getenv("ZIRCON_PLUGIN_STOPPED"), nullptr);
    // RTLD_NOLOAD gives a handle only if the library is still in the process, so null shows that
    // it was unloaded. A handle received this way counts as another reference, hence the dlclose
    // below.
    void* still = dlopen(ZIRCON_STOPPING_PLUGIN, RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(still, nullptr);
    if (still != nullptr)
        dlclose(still);
    // Resources go first and the object after them, each exactly once.
    EXPECT_EQ(calls, (std::vector<std::string>{"resources", "release"}));
    unsetenv("ZIRCON_PLUGIN_STOPPED");
}

// Covers the ways a loader can end: released once, released twice and deleted without a release. A
// name registered anew in the meantime must survive.
TEST(Manager, AModelLoadersReleaseDropsItsNameFromTheResourceListOnce)
{
    zircon::Manager::create(nullWindow());
    zircon::Manager* manager = zircon::Manager::getInstance();
    // Serves only as an address the list can hold; its value is never read.
    int kept = 0;
    {
        zircon::cjasper::ModelLoader loader;
        loader.setName("umbel");
        ASSERT_TRUE(manager->registerResource("umbel", &loader));
        EXPECT_FALSE(manager->registerResource("umbel", &kept)); // a taken name is refused
        // Removes the name the loader was given with setName(), which is why the test registers it
        // under the same one.
        loader.release();
        EXPECT_EQ(manager->findResource("umbel"), nullptr);
        ASSERT_TRUE(manager->registerResource("umbel", &kept)); // another model under the same name since
        loader.release();                                       // a second release does nothing
        EXPECT_EQ(manager->findResource("umbel"), &kept);
    }
    EXPECT_EQ(manager->findResource("umbel"), &kept); // released before, so its end leaves the name alone
    {
        // Destroyed at the end of the block without a release() call, so its destructor has to do
        // that work while the manager still exists.
        zircon::cjasper::ModelLoader deleted;
        deleted.setName("other");
        ASSERT_TRUE(manager->registerResource("other", &deleted));
    }
    EXPECT_EQ(manager->findResource("other"), nullptr); // deleting an unreleased loader drops its name too
    zircon::Manager::destroy();
}
