// Framework scenes: the pre-draw copies into the framework's scene parameters and the post-effect scene's order.
#include <gtest/gtest.h>

#include <string>

#include "jasper/Renderer.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/Texture.h"
#include "jasper/scene/SceneManager.h"
#include "jasper/sync/SyncList.h"
#include "zircon/cjasper/FrameworkScenes.h"
#include "zircon/scene/element/LightEnv.h"
#include "zircon/scene/parameters/SceneParameters.h"

TEST(FrameworkScenes, PreDrawSetsTheEnvironmentAndCopiesShadowValuesAndSceneTextures)
{
    // These four singletons are enough for preDraw(), so the test runs without a window or a
    // manager. They are destroyed in the reverse order at the end.
    jasper::Renderer::create(nullptr);
    jasper::resource::ResourceManager::create(true);
    jasper::sync::SyncList::create();
    jasper::scene::SceneManager::create();
    {
        zircon::scene::parameters::SceneParameters parameters;
        jasper::scene::SceneManager::getInstance()->setSceneParameters(&parameters);
        zircon::scene::element::LightEnvShadow shadow;
        jasper::resource::Texture* shadowMap = jasper::resource::Texture::create();
        jasper::resource::Texture* a = jasper::resource::Texture::create();
        jasper::resource::Texture* b = jasper::resource::Texture::create();
        shadow.texture.set(shadowMap);
        {
            // The inner block ends the scene's life while the parameters, the shadow and the
            // textures it refers to still exist.
            zircon::cjasper::BasicScene scene(4, 4, 4, 4);
            scene.shadow = &shadow;
            // Slots 0 and 2 are filled and slot 1 stays empty, so the checks cover copied textures
            // as well as nulls.
            scene.sceneTextures[0].setCounted(a);
            scene.sceneTextures[2].setCounted(b);
            // An earlier scene's fog does not stay: each scene draws with its own environment (no fog).
            parameters.getFogParam().set(agate::Vector2{10, 20});
            parameters.getHeightFogColor().set(agate::Vector3{1, 1, 1});
            scene.preDraw();
            EXPECT_EQ(*parameters.getFogParam().get(), (agate::Vector2{0, 0}));
            EXPECT_EQ(*parameters.getHeightFogColor().get(), (agate::Vector3{0, 0, 0}));
            // Slots and texture values do not share numbers: the shadow map arrives in value 3,
            // scene texture 0 in value 2 and scene texture 2 in value 0. Distinct textures make a
            // mix-up between them visible.
            EXPECT_EQ(*parameters.getTextureValue(3).get(), shadowMap);
            EXPECT_EQ(*parameters.getVectorValue().get(), agate::Vector4(1, 1, 0, 0));
            EXPECT_EQ(*parameters.getTextureValue(2).get(), a);
            EXPECT_EQ(*parameters.getTextureValue(4).get(), nullptr); // an empty scene texture writes null
            EXPECT_EQ(*parameters.getTextureValue(0).get(), b);
            EXPECT_EQ(*parameters.getTextureValue(1).get(), nullptr);
        }
        // The parameters live on this block's stack, so the manager has to drop its pointer before
        // they go out of scope.
        jasper::scene::SceneManager::getInstance()->setSceneParameters(nullptr);
        shadowMap->release();
        a->release();
        b->release();
    }
    jasper::scene::SceneManager::destroy();
    jasper::sync::SyncList::destroy();
    jasper::resource::ResourceManager::destroy();
    jasper::Renderer::destroy();
}

TEST(FrameworkScenes, PostEffectSceneRegionAndDrawOrder)
{
    // Replaces each drawing step with one letter, so draw() can run with null constructor
    // arguments and no device, and the string shows which steps it called and in what order.
    struct Recording : zircon::cjasper::PostEffectScene {
        Recording() : PostEffectScene(nullptr, nullptr) {}
        std::string order;
        void uploadEffectParameters() override { order += "P"; }
        void drawDepthOfField() override { order += "D"; }
        void buildGlareBuffers() override { order += "G"; }
        void drawFilter() override { order += "O"; }
    };
    auto* scene = new Recording;
    // The viewport takes a position and a size, the region holds edges: 10 + 100 = 110 and 20 + 50
    // = 70. The rectangle set below passes those edges directly and describes the same region.
    scene->setOutputViewport(10, 20, 100, 50);
    EXPECT_EQ(scene->getRegion().right, 110u);
    EXPECT_EQ(scene->getRegion().bottom, 70u);
    scene->setOutputRect(10, 20, 110, 70);
    EXPECT_EQ(scene->getRegion().left, 10u);
    scene->draw();
    EXPECT_EQ(scene->order, "PDO"); // glare off
    scene->setGlareEnabled(true);
    // Glare gets a resolution besides being switched on, and the new value is synced before the
    // next draw.
    scene->getGlareResolution().set(zircon::cjasper::PostEffectScene::kGlare2);
    scene->getGlareResolution().sync();
    scene->draw();
    // The string still holds the first draw's PDO. The second adds PDGO: the glare buffers are
    // built after depth of field and before the final filter.
    EXPECT_EQ(scene->order, "PDOPDGO");
    delete scene;
}
