// The debug scene's model and animation through the game's resources, with the framework up as the program has it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "DebugData.h"
#include "FakeFileSource.h"
#include "GameLib/AnimationHandle.h"
#include "GameLib/AnimeTrackTable.h"
#include "GameLib/ModelHandle.h"
#include "GameLib/ResourceLoader.h"
#include "HandleTestSupport.h"
#include "d3d9/Backend.h"
#include "jasper/scene/element/Mesh.h"
#include "modeldata/Libtopaz.h"
#include "jasper/scene/element/SceneTree.h"
#include "shading/AdditionalMethod.h"
#include "win32/Time.h"
#include "zircon/Manager.h"
#include "zircon/cjasper/FrameworkElements.h"
#include "zircon/option/Framework.h"

namespace {

// The program's own framework start, without its loop: the tests step the frames.
class StartedFramework : public zircon::option::Framework {
public:
    bool initialize() override { return true; }
    bool update() override { return true; }
    bool terminate() override { return true; }
};

// The framework as the program's start brings it up (no animation system made by hand), the handle
// layer's settings and a resource loader whose reads the test completes.
class FrameworkModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        d3d9::setBackend(d3d9::Backend::Null);
        zircon::Manager::InitParam param;
        param.setSize(64, 48);
        param.setTitle("FrameworkModelTest");
        param.setPresentInterval(0);
        ASSERT_TRUE(framework.setup(param));
        ASSERT_TRUE(screen.ok);
        glb::setSettingsObject(&screen.settings);
        glb::setCurrentScreen(0);
        // The fixtures write their files through the object system's classes.
        topaz::ensureClasses();
        ASSERT_TRUE(loader.init({5, 64}));
        glb::setResourceLoader(&loader);
    }
    void TearDown() override
    {
        loader.update();
        frame();
        loader.shutdown();
        glb::setResourceLoader(nullptr);
        glb::setSettingsObject(nullptr);
        if (zircon::Manager::getInstance() != nullptr) {
            zircon::Manager::destroy();
            timeEndPeriod(1); // the loop's end would give back the period setup took
        }
    }
    void frame()
    {
        zircon::Manager* manager = zircon::Manager::getInstance();
        if (manager != nullptr && manager->isRunning())
            manager->frame();
    }
    void arrive(const char* name, const std::vector<std::uint8_t>& bytes)
    {
        ASSERT_TRUE(files.complete(name, bytes)) << name;
        for (int i = 0; i < 4; ++i) {
            loader.update();
            frame();
        }
    }
    StartedFramework framework;
    glb_test::ScreenSettings screen{1280, 720};
    glb_test::FakeFileSource files;
    glb::ResourceLoader loader{&files};
};

TEST_F(FrameworkModelTest, TheDebugScenesAnimationLoadsAndPlaysOnItsModel)
{
    glb::ModelHandle model;
    glb::AnimeHandle anime;
    ASSERT_TRUE(model.load("./Data/test/graphic/umbel.tpo", 32));
    ASSERT_TRUE(anime.load("./Data/test/graphic/umbel.jdc"));
    loader.update();
    arrive("./Data/test/graphic/umbel.tpo", debugdata::umbelModel());
    arrive("./Data/test/graphic/umbel.jdc", debugdata::umbelAnimation());
    ASSERT_TRUE(model.isLoaded());
    ASSERT_TRUE(anime.isLoaded()); // no animation system, no database: the debug scene waited for ever
    ASSERT_NE(anime.getNodeAnimation(), nullptr);
    model.addAnimation(&anime, true);
    model.current = &anime;
    model.queued = nullptr;
    model.playAnimation(-1);
    model.update(false);
    const glb::AnimeTrack* track = model.getTrackTable()->findTrack(anime.getIndex());
    ASSERT_NE(track, nullptr);
    EXPECT_TRUE(track->_mapped);
    EXPECT_EQ(track->_endFrame, float(debugdata::kUmbelFrames));
}

TEST_F(FrameworkModelTest, TheGamesModelResourceBuildsFrameworkMeshesWithForcedDiffuse)
{
    glb::ModelHandle model;
    ASSERT_TRUE(model.load("./Data/test/graphic/umbel.tpo", 32));
    loader.update();
    arrive("./Data/test/graphic/umbel.tpo", debugdata::umbelModel());
    ASSERT_TRUE(model.isLoaded());
    jasper::scene::element::SceneTree* tree = model.getSceneTree();
    ASSERT_NE(tree, nullptr);
    ASSERT_GT(tree->getMeshNumber(), 0u);
    std::uint32_t shapes = 0;
    for (std::uint32_t m = 0; m < tree->getMeshNumber(); ++m) {
        jasper::scene::element::Mesh* mesh = tree->getMesh(m);
        ASSERT_NE(mesh, nullptr);
        EXPECT_TRUE(zircon::cjasper::isFrameworkMesh(mesh)) << m;
        for (std::uint32_t s = 0; s < mesh->getShapeNumber(); ++s, ++shapes) {
            jasper::scene::element::Shape* shape = mesh->getShape(s);
            // A framework shape carries the tables of its per-pass local materials.
            ASSERT_NE(zircon::cjasper::getShapeExpansion(shape), nullptr) << m << "/" << s;
            auto* terms = dynamic_cast<onyx::cjasper::AdditionalMethod*>(shape);
            ASSERT_NE(terms, nullptr);
            // The quad's material is white: only the forced switch gives it the local diffuse bit.
            EXPECT_NE(terms->getLightingTerms() & 1u, 0u) << m << "/" << s;
        }
    }
    EXPECT_GT(shapes, 0u);
}

} // namespace
