// The layered scene on the null device: which camera and lights each layer draws with.
#include "anim2d/LayeredScene.h"

#include "d3d9/Backend.h"
#include "jasper/System.h"
#include "jasper/scene/SceneManager.h"
#include "jasper/scene/element/Camera.h"
#include "jasper/scene/element/Lights.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class LayeredSceneTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The final 0 keeps a driver already chosen in the environment. This and the backend
        // choice come before the system starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        d3d9::setBackend(d3d9::Backend::Null);
        jasper::SystemParameters parameters(1);
        parameters.setCreateWindow(true);
        parameters.setTitle("LayeredSceneTest");
        parameters.setSize(0, 64, 48);
        parameters.setPresentInterval(0);
        ASSERT_TRUE(system.start(parameters));
        manager = jasper::scene::SceneManager::create();
    }
    void TearDown() override
    {
        // The system is a member and is destroyed after TearDown, so it can still run this last
        // frame once the manager is gone.
        jasper::scene::SceneManager::destroy();
        system.frame();
    }
    jasper::System system;
    jasper::scene::SceneManager* manager = nullptr;
};

TEST_F(LayeredSceneTest, LayersWithoutTheirOwnCameraDrawWithTheLastOne)
{
    jasper::scene::element::Camera camera;
    jasper::scene::element::Lights lights(1, 1, 1);
    // One camera and one set of lights are handed in for the three layers, so at first each layer
    // should report these same two pointers.
    auto* scene = new jasper::scene::LayeredScene(&camera, &lights, 3, 4, 4, 4, 4);
    ASSERT_EQ(scene->getLayerCount(), 3u);
    manager->addScene(1, scene);
    system.frame();
    system.frame();
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(scene->getDrawnCamera(i), &camera) << i;
        EXPECT_EQ(scene->getDrawnLights(i), &lights) << i;
    }

    // Layer 1 changes its camera (not final): layers 1 and 2 use it. Layer
    // 2 changes its lights as final: only layer 2 draws with them.
    scene->selectNextLayer();
    jasper::scene::element::Camera* own = scene->getCamera();
    // If the layer returned the shared camera, the wait below would end at once and the later
    // checks would prove nothing.
    ASSERT_NE(own, &camera);
    scene->setCameraChanged(false);
    scene->selectNextLayer();
    jasper::scene::element::Lights* ownLights = scene->getLights();
    ASSERT_NE(ownLights, &lights);
    scene->setLightsChanged(true);
    // Waits up to three frames for the change to reach drawing. The bound lets a change that never
    // arrives fail the checks below instead of hanging.
    for (int f = 0; f < 3 && scene->getDrawnCamera(1) != own; ++f)
        system.frame();
    EXPECT_EQ(scene->getDrawnCamera(0), &camera);
    EXPECT_EQ(scene->getDrawnCamera(1), own);
    EXPECT_EQ(scene->getDrawnCamera(2), own);
    EXPECT_EQ(scene->getDrawnLights(1), &lights);
    EXPECT_EQ(scene->getDrawnLights(2), ownLights);

    // The scene leaves the manager and a frame passes before its deletion is requested, so that
    // frame runs without it.
    manager->removeScene(scene);
    system.frame();
    scene->deleteLater();
}

} // namespace
