// The framework's basic scene (the pre-draw copies into its scene parameters).
#include "zircon/cjasper/FrameworkScenes.h"

#include "jasper/resource/FrameBuffer.h"
#include "jasper/resource/Texture.h"
#include "jasper/scene/SceneManager.h"
#include "jasper/scene/SceneModules.h"
#include "jasper/scene/element/Lights.h"
#include "zircon/cjasper/SceneModelModule.h"
#include "zircon/scene/element/LightEnv.h"
#include "zircon/scene/element/LightMapProjector.h"
#include "zircon/scene/parameters/SceneParameters.h"
#include "zircon/util/Visitor.h"

namespace zircon::cjasper {

// Builds a scene around the framework's model module and feeds that module and the renderer's
// parameters. Meshes enter through the add calls, which hand them to the module with their layer
// as pass value. setLightEnv resolves an environment into lights, scatter, shadow and projection
// cameras. Before drawing, preDraw copies the scatter, the shadow and the four texture slots into
// the current scene parameters. drawModelModule then draws what the module has gathered and clears
// its lists.
BasicScene::BasicScene(std::uint32_t meshMax, std::uint32_t shapeMax, std::uint32_t punchMax, std::uint32_t transMax)
    : jasper::scene::BasicScene(&ModuleFactory::getInstance().withTexelSizes(0, 0), meshMax, shapeMax, punchMax,
                                transMax)
{
}

// The texel sizes are set inside the initializer list because the base constructor receives the
// factory, so the factory must carry them by then. The same two words are kept for getModuleWords;
// the four-argument constructor leaves them at 0, 0.
BasicScene::BasicScene(const SceneRecord& record)
    : jasper::scene::BasicScene(&ModuleFactory::getInstance().withTexelSizes(record.moduleWords[0],
                                                                          record.moduleWords[1]),
                                record.meshMax, record.shapeMax, record.punchMax, record.transMax),
      _moduleWords{record.moduleWords[0], record.moduleWords[1]}
{
}

BasicScene* BasicScene::create(std::uint32_t meshMax, std::uint32_t shapeMax, std::uint32_t punchMax,
                               std::uint32_t transMax, std::uint32_t moduleWord0, std::uint32_t moduleWord1)
{
    SceneRecord record;
    record.meshMax = meshMax;
    record.shapeMax = shapeMax;
    record.punchMax = punchMax;
    record.transMax = transMax;
    record.moduleWords[0] = moduleWord0;
    record.moduleWords[1] = moduleWord1;
    return new BasicScene(record);
}

BasicScene::~BasicScene() = default;

// The cast is unchecked. It holds because both constructors pass ModuleFactory to the base scene,
// so a new constructor must do the same.
SceneModelModule& BasicScene::getFrameworkModule()
{
    return static_cast<SceneModelModule&>(getModelModule());
}

// The layer travels with the mesh as its pass value: with pass values on it picks the local materials the
// mesh draws with in this scene's pass (-1, no layer, becomes 0xFFFFFFFF).
void BasicScene::addMesh(jasper::scene::element::Mesh* mesh, std::int32_t layer)
{
    getFrameworkModule().addMesh(mesh, static_cast<std::uint32_t>(layer));
}

// The caller's layer is dropped: layer 3 still arrives as 65535. Going through the virtual
// addVisibleMesh lets an override there see special meshes too.
void BasicScene::addSpecialMesh(jasper::scene::element::Mesh* mesh, std::int32_t)
{
    addVisibleMesh(mesh, kSpecialLayer);
}

void BasicScene::addVisibleMesh(jasper::scene::element::Mesh* mesh, std::int32_t layer)
{
    getFrameworkModule().addMesh(mesh, static_cast<std::uint32_t>(layer));
}

// Slot 0 is the shadow texture and slot 1 the far one. Slots 2 and 3 have no setter here and are
// filled through the public array.
void BasicScene::setShadowTexture(jasper::resource::Texture* texture) { sceneTextures[0].setCounted(texture); }

void BasicScene::setFarTexture(jasper::resource::Texture* texture) { sceneTextures[1].setCounted(texture); }

// Pointers are resolved once, here, and not copied deeply. Replacing the environment's shadow,
// scatter or light-map object later needs another call, and the environment's parts must stay
// alive while this scene still draws with them.
void BasicScene::setLightEnv(scene::element::LightEnv* lightEnv)
{
    // No environment leaves nothing of an earlier one behind.
    _lightEnv = lightEnv;
    setLights(lightEnv != nullptr ? lightEnv->lights : nullptr);
    scatter = lightEnv != nullptr ? lightEnv->scatter : nullptr;
    shadow = lightEnv != nullptr ? lightEnv->shadow : nullptr;
    // The environment's shadow and light-map cameras project every framework mesh ("mtxShadowPVW",
    // "mtxLightMapPVW").
    SceneModelModule& module = getFrameworkModule();
    // Reads the member assigned just above, so the shadow assignment has to come first.
    module.setShadowCamera(shadow != nullptr && shadow->camera != nullptr ? shadow->camera->camera : nullptr);
    module.setLightMapCamera(lightEnv != nullptr && lightEnv->lightMap != nullptr && lightEnv->lightMap->camera != nullptr
                                 ? lightEnv->lightMap->camera->camera
                                 : nullptr);
}

std::int32_t BasicScene::accept(util::Visitor& visitor) { return visitor.visitScene(*this); }

void BasicScene::drawModelModule()
{
    SceneModelModule& module = getFrameworkModule();
    if (module.getPassMode())
        module.drawLists(_drawListIndex);
    else
        module.draw();
    // Cleared in either mode and only after drawing, since both paths draw from what was added
    // before.
    module.clearDrawLists();
}

void BasicScene::preDraw()
{
    auto* parameters = dynamic_cast<scene::parameters::SceneParameters*>(jasper::getSceneParameters());
    if (parameters == nullptr)
        return;
    // The scene's environment: its light environment's scattering, and no fog (no framework scene
    // here sets one).
    scene::parameters::SceneParameters::EnvironmentSettings environment;
    if (scatter != nullptr && scatter->getConstants() != nullptr) {
        environment.scatter = scatter->getConstants()->get();
        environment.scatterCount = scatter->getConstants()->getArraySize();
    }
    // Set even without scatter: the default-built settings then replace whatever another scene
    // left in the shared parameters.
    parameters->setEnvironment(environment);
    if (shadow != nullptr)
        parameters->setShadowParameters(shadow);
    parameters->setTextureParameter2(&sceneTextures[0]);
    parameters->setTextureParameter4(&sceneTextures[1]);
    parameters->setTextureParameters01(&sceneTextures[2], &sceneTextures[3]);
}

} // namespace zircon::cjasper
