// The shared scenes on a started renderer: what each creates and releases, in which order, where it draws and what it clears.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "GameLib/RenderTargetManager.h"
#include "GameLib/SceneHandle.h"
#include "GameLib/ScreenContext.h"
#include "GameLib/Settings.h"
#include "d3d9/Backend.h"
#include "framework/GameObject.h"
#include "framework/GameObjectManager.h"
#include "framework/GameScene.h"
#include "framework/GameSceneManager.h"
#include "framework/ModeMicaViewer.h"
#include "framework/ModeTest.h"
#include "jasper/System.h"
#include "jasper/resource/FrameBuffer.h"
#include "jasper/scene/SceneManager.h"
#include "zircon/cjasper/FrameworkScenes.h"

namespace {

// Creates the shared scenes by name on a renderer with the null backend and compares what happened
// with what each case expects. The fixture starts the renderer, loads settings from a temporary
// script and registers two render targets before the framework's own set-up. A test then asks the
// scene manager for a scene, reads the object log through takeLog and the renderer's list through
// drawList, and releases the scene before the next case. Log and managers are shared by the cases
// of a test, so one that left something behind would disturb the next. The priority below marks
// the render targets' own output scene.
constexpr std::int32_t kOutputPriority = 142;

// The framework's tables, a renderer on the memory backend and two render
// targets of the main screen of different sizes, so a bound scene shows which.
class CommonScenes : public fwtest::Framework {
protected:
    // Each ASSERT leaves this function at once, and gtest still runs TearDown afterwards, so
    // TearDown has to cope with a set-up that stopped halfway.
    void SetUp() override
    {
        // The last argument 0 keeps a driver already named in the environment. Driver and backend
        // are chosen before start, which creates the window.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        d3d9::setBackend(d3d9::Backend::Null);
        jasper::SystemParameters parameters(1);
        parameters.setCreateWindow(true);
        parameters.setTitle("CommonScenesTest");
        parameters.setSize(0, 64, 48);
        parameters.setPresentInterval(0);
        ASSERT_TRUE(system.start(parameters));
        manager = jasper::scene::SceneManager::create();

        namespace fs = std::filesystem;
        // The process id in the name keeps test processes that run at the same time from
        // overwriting each other's file.
        const fs::path path = fs::temp_directory_path() / ("commonscenes_" + std::to_string(::getpid()) + ".lua");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before load opens the file.
        std::ofstream(path) << "Settings = { {'ScreenWidth', 1280}, {'ScreenHeight', 1024}, {'Aspect', 1.25} }\n";
        ASSERT_TRUE(settings.createState());
        ASSERT_TRUE(settings.load(path.string().c_str()));
        fs::remove(path);
        glb::setSettingsObject(&settings);

        // Must be a priority no tested scene uses, because drawList drops entries by this number
        // alone.
        ASSERT_TRUE(targets.initialize({std::uint32_t(kOutputPriority), 4}));
        ASSERT_TRUE(targets.createTarget(0, 0, 2, 640, 512, 0, false, 0));
        ASSERT_TRUE(targets.createTarget(1, 0, 2, 320, 256, 0, false, 0));
        glb::setRenderTargetManager(0, &targets);

        // Runs last, when the settings object and the render target manager are already registered
        // globally; TearDown undoes it first for the same reason.
        fwtest::Framework::SetUp();
        objects = std::make_unique<fwtest::RecordingSharedObjects>();
    }

    void TearDown() override
    {
        fwtest::Framework::TearDown();
        objects.reset();
        // The global pointer is taken back before the targets are released, so nobody can reach a
        // released manager through it. The settings below follow the same order.
        glb::setRenderTargetManager(0, nullptr);
        targets.release();
        glb::setSettingsObject(nullptr);
        settings.destroyState();
        if (manager == nullptr)
            return;
        // One frame carries out the changes still queued while the scene manager exists, and the
        // one after destroy does so for what destroy leaves.
        system.frame();
        jasper::scene::SceneManager::destroy();
        system.frame();
    }

    // The renderer's list once queued changes are made: priority and scene,
    // without the render targets' own output scene.
    std::vector<jasper::scene::SceneManager::Entry> drawList()
    {
        // Creating and releasing scenes only queues changes to the list; without this frame it
        // would still show the state before them.
        system.frame();
        std::vector<jasper::scene::SceneManager::Entry> list;
        for (const auto& entry : manager->getSceneList())
            if (entry.priority != kOutputPriority)
                list.push_back(entry);
        return list;
    }

    const jasper::resource::FrameBuffer* frameBufferOf(std::uint32_t target) const
    {
        return targets.getFrameBuffers(target)->getFrameBuffer();
    }

    // Returns the lines logged since the last call. A moved-from vector has no specified content,
    // so the explicit clear is what guarantees that the next call starts from nothing.
    std::vector<std::string> takeLog()
    {
        auto out = std::move(fwtest::objectLog());
        fwtest::objectLog().clear();
        return out;
    }

    jasper::System system;
    jasper::scene::SceneManager* manager = nullptr;
    glb::Settings settings;
    glb::RenderTargetManager targets{0};
    std::unique_ptr<fwtest::RecordingSharedObjects> objects;
};

// Turns object names into expected log lines: "load " and "ObjectBigWin" give "load ObjectBigWin".
// The order of the names is kept.
std::vector<std::string> prefixed(const char* prefix, const std::vector<std::string>& names)
{
    std::vector<std::string> out;
    for (const auto& n : names)
        out.push_back(prefix + n);
    return out;
}

TEST_F(CommonScenes, EachSceneCreatesItsObjectsInOrderDrawsWhereItSaysAndReleasesInReverse)
{
    // objects is the order of creation and released the order of release; they are separate lists
    // because not every scene releases in reverse.
    struct Case {
        const char* scene;
        app::SceneCapacities capacities;
        std::uint32_t target;
        std::int32_t priority;
        std::vector<std::string> objects, released;
    };
    // Named once because its case needs it both ways: ObjectMedalBank is created first and
    // therefore released last.
    const std::vector<std::string> bottom = {"ObjectMedalBank",      "ObjectButtomFrame",   "ObjectGameFrame",
                                             "ObjectCoinExchangeFrame", "ObjectAttendantPayMessage",
                                             "ObjectDemoModeMenu",   "ObjectServiceMenu",   "ObjectTouchEffect"};
    const Case cases[] = {
        {"SceneBigWin", {100, 100, 0, 0}, 0, 90, {"ObjectBigWin"}, {"ObjectBigWin"}},
        {"SceneButtomFrame", {100, 100, 0, 0}, 0, 90, bottom, {bottom.rbegin(), bottom.rend()}},
        {"SceneErrorMessage", {10, 10, 0, 0}, 0, 100, {"ObjectErrorMessage"}, {"ObjectErrorMessage"}},
        {"SceneNowLoading", {10, 10, 0, 0}, 0, 100, {"ObjectInitMessage"}, {"ObjectInitMessage"}},
        {"SceneSystemMenu", {100, 100, 0, 0}, 0, 110, {"ObjectSystemMenu", "ObjectZPR_LastGameSymbol"},
         {"ObjectZPR_LastGameSymbol", "ObjectSystemMenu"}},
        {"SceneUpSystemMenu", {10, 10, 0, 0}, 1, 110, {"ObjectUpSystemMenu"}, {"ObjectUpSystemMenu"}},
        {"SceneWarning", {100, 100, 0, 0}, 0, 90, {"ObjectWarning"}, {"ObjectWarning"}},
        {"SceneMicaViewer", {1000, 1000, 0, 0}, 0, 60, {"ObjectMicaViewer"}, {"ObjectMicaViewer"}},
        {"SceneTest", {100, 300, 100, 100}, 0, 10, {"ObjectTest"}, {"ObjectTest"}},
        // The 2D test object goes before the movie it shows.
        {"SceneTest2D", {50, 50, 0, 0}, 0, 60, {"ObjectTest2D", "ObjectMovie"}, {"ObjectTest2D", "ObjectMovie"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        app::GameScene* scene = app::sceneManager()->getOrCreate(c.scene);
        ASSERT_NE(scene, nullptr);
        // Read straight after creation and emptied by reading, so the check after the release sees
        // release lines only.
        EXPECT_EQ(takeLog(), prefixed("load ", c.objects));
        std::vector<std::string> listed;
        for (const app::GameObject* object : scene->objects())
            listed.push_back(object->getName());
        EXPECT_EQ(listed, c.objects);
        EXPECT_EQ(scene->capacities().limit1, c.capacities.limit1);
        EXPECT_EQ(scene->capacities().limit2, c.capacities.limit2);
        EXPECT_EQ(scene->capacities().limit3, c.capacities.limit3);
        EXPECT_EQ(scene->capacities().limit4, c.capacities.limit4);

        const auto list = drawList();
        // An ASSERT, since the lines below index the first entry.
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].priority, c.priority);
        EXPECT_EQ(list[0].scene, scene->sceneHandle()->getScene());
        // Compares the frame buffer's address, so a scene bound to the other target fails even
        // though both targets belong to the same screen.
        EXPECT_EQ(scene->sceneHandle()->getScene()->getFrameBuffer(), frameBufferOf(c.target));

        ASSERT_TRUE(app::sceneManager()->release(c.scene));
        EXPECT_EQ(takeLog(), prefixed("release ", c.released));
        // Nothing may stay alive here: an object that is already live is neither loaded again nor
        // listed by the next scene that names it.
        EXPECT_EQ(app::objectManager()->size(), 0u);
        EXPECT_TRUE(drawList().empty());
    }
}

TEST_F(CommonScenes, TheSystemMenuListsTheSelectedTitlesLastGameObject)
{
    // Title 7 has no entry of its own and gets the same object as title 0.
    const std::pair<std::uint32_t, const char*> cases[] = {{0, "ObjectZPR_LastGameSymbol"},
                                                           {1, "ObjectNCT_LastGameSymbol"},
                                                           {2, "ObjectMSC_LastGameSymbol"},
                                                           {3, "ObjectRGN_LastGameCard"},
                                                           {4, "ObjectDCP_LastGameCard"},
                                                           {7, "ObjectZPR_LastGameSymbol"}};
    for (const auto& [title, name] : cases) {
        SCOPED_TRACE(title);
        // Set before the scene is created, because the object is chosen at creation; the release
        // then has to free that same object.
        backup.title = title;
        app::sceneManager()->getOrCreate("SceneSystemMenu");
        EXPECT_EQ(takeLog(), (std::vector<std::string>{"load ObjectSystemMenu", std::string("load ") + name}));
        app::sceneManager()->release("SceneSystemMenu");
        EXPECT_EQ(takeLog(), (std::vector<std::string>{std::string("release ") + name, "release ObjectSystemMenu"}));
    }
}

TEST_F(CommonScenes, AnObjectAlreadyLiveIsNotListedTwiceAndTheReleaseFreesItForAll)
{
    // Made directly through the object manager, so the scene finds it live. The takeLog below
    // throws away its load line.
    ASSERT_NE(app::objectManager()->getOrCreate("ObjectErrorMessage"), nullptr);
    takeLog();
    app::GameScene* scene = app::sceneManager()->getOrCreate("SceneErrorMessage");
    EXPECT_TRUE(scene->objects().empty());
    EXPECT_TRUE(takeLog().empty());
    app::sceneManager()->release("SceneErrorMessage");
    // The scene's list was empty, yet its release frees the object: release does not go by what
    // the scene itself created.
    EXPECT_EQ(takeLog(), std::vector<std::string>{"release ObjectErrorMessage"});
    EXPECT_EQ(app::objectManager()->find("ObjectErrorMessage"), nullptr);
}

// The cast is unchecked, so pass only scenes that really are BasicScene objects.
jasper::ClearState clearOf(const jasper::scene::Scene* scene)
{
    return static_cast<const jasper::scene::BasicScene*>(scene)->getClearState();
}

TEST_F(CommonScenes, TheClearScenesClearTheirTargetFirstAndTheDebugLayersClearNothing)
{
    struct Case {
        const char* scene;
        std::uint32_t target;
    };
    for (const Case c : {Case{"SceneClear", 0}, Case{"SceneUpClear", 1}}) {
        SCOPED_TRACE(c.scene);
        app::GameScene* scene = app::sceneManager()->getOrCreate(c.scene);
        EXPECT_TRUE(scene->objects().empty());
        const auto list = drawList();
        // The clearing handle and the scene's own; the spare handle is not registered.
        ASSERT_EQ(list.size(), 2u);
        // Both entries have priority 0, so their position in the list alone puts the clear ahead
        // of the drawing.
        const jasper::ClearState first = clearOf(list[0].scene);
        EXPECT_EQ(list[0].priority, 0);
        EXPECT_TRUE(first.clearColor && first.clearDepth && first.clearStencil);
        EXPECT_EQ(first.color, ore::Color32(0, 0, 0, 255));
        EXPECT_EQ(first.depth, 1.0f);
        EXPECT_EQ(first.stencil, 0u);
        EXPECT_EQ(static_cast<const jasper::scene::BasicScene*>(list[0].scene)->getFrameBuffer(),
                  frameBufferOf(c.target));
        EXPECT_EQ(list[1].priority, 0);
        EXPECT_EQ(list[1].scene, scene->sceneHandle()->getScene());
        // If the scene's own handle cleared colour too, it would do so a second time after the
        // clearing handle.
        EXPECT_FALSE(clearOf(list[1].scene).clearColor);
        app::sceneManager()->release(c.scene);
        EXPECT_TRUE(drawList().empty());
    }

    app::GameScene* debug = app::sceneManager()->getOrCreate("SceneDebugDisplay");
    const auto list = drawList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].priority, 120);
    EXPECT_EQ(list[1].priority, 130);
    EXPECT_EQ(list[1].scene, debug->sceneHandle()->getScene());
    // The colour and depth values are set on both layers, but with all three flags off they have
    // no effect, so the layers draw over what is already in target 0.
    for (const auto& entry : list) {
        const jasper::ClearState clear = clearOf(entry.scene);
        EXPECT_FALSE(clear.clearColor || clear.clearDepth || clear.clearStencil);
        EXPECT_EQ(clear.color, ore::Color32(0, 128, 128, 255));
        EXPECT_EQ(clear.depth, 1.0f);
        EXPECT_EQ(static_cast<const jasper::scene::BasicScene*>(entry.scene)->getFrameBuffer(), frameBufferOf(0));
    }
}

TEST_F(CommonScenes, TheMenuAndTestScenesDrawWithTheirOwnCameraAndTheTestSceneWithItsLights)
{
    for (const char* name : {"SceneSystemMenu", "SceneUpSystemMenu", "SceneTest", "SceneErrorMessage"}) {
        SCOPED_TRACE(name);
        app::GameScene* scene = app::sceneManager()->getOrCreate(name);
        // SceneErrorMessage is the counterexample: its handle has neither camera nor light, while
        // of the other three only SceneTest also has a light.
        const bool ownCamera = std::string(name) != "SceneErrorMessage";
        EXPECT_EQ(scene->sceneHandle()->getCamera(), ownCamera ? scene->camera() : nullptr);
        const bool ownLight = std::string(name) == "SceneTest";
        EXPECT_EQ(scene->sceneHandle()->getLight(), ownLight ? scene->light() : nullptr);
        app::sceneManager()->release(name);
    }
}

TEST_F(CommonScenes, TheViewerAndTestModesBringTheirScenesAndTakeThemAway)
{
    struct Case {
        std::unique_ptr<app::GameMode> mode;
        std::vector<std::string> loaded, released;
    };
    // A plain array, because a vector filled from braces would have to copy the unique_ptr
    // members. The scenes of a mode are released in the order they were loaded, not in reverse.
    Case cases[] = {
        {std::make_unique<app::ModeTest>(),
         {"load ObjectTest", "load ObjectTest2D", "load ObjectMovie"},
         {"release ObjectTest", "release ObjectTest2D", "release ObjectMovie"}},
        {std::make_unique<app::ModeMicaViewer>(),
         {"load ObjectMicaViewer", "load ObjectErrorMessage"},
         {"release ObjectMicaViewer", "release ObjectErrorMessage"}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.mode->getName());
        ASSERT_TRUE(c.mode->load());
        EXPECT_EQ(takeLog(), c.loaded);
        EXPECT_EQ(c.mode->scenes().size(), 2u);
        // The updates must neither load nor release anything, or extra lines would appear in the
        // log read after unload.
        c.mode->update();
        c.mode->update();
        ASSERT_TRUE(c.mode->unload());
        EXPECT_EQ(takeLog(), c.released);
        EXPECT_EQ(app::sceneManager()->size(), 0u);
    }
}

} // namespace
