// The framework shader environment: its one instance, the scene parameters it owns and the format bindings.
#include "zircon/ShaderEnvironment.h"

#include "basalt/CheckReport.h"
#include "jasper/scene/SceneManager.h"
#include "jasper/resource/ResourceManager.h"
#include "zircon/resource/ShaderManager.h"
#include "zircon/resource/ShaderSelector.h"
#include "zircon/resource/format/PS3D.h"
#include "zircon/resource/format/PSEffect.h"
#include "zircon/resource/format/VS2D.h"
#include "zircon/resource/format/VS3D.h"
#include "zircon/scene/parameters/SceneParameters.h"

namespace zircon {

namespace {

// Ties the framework's scene parameters and shader manager to the renderer through one
// process-wide object. create() makes that object and runs initialize(), which hands the
// parameters and the two shader selectors to the renderer's managers and then binds addresses
// inside the parameters to numbered slots of the shader formats. A value changed in the parameters
// afterwards therefore needs no new binding. The destructor withdraws the renderer's references
// before it deletes what they point to, and two getters read light entries with a range check.
ShaderEnvironment* g_environment = nullptr;
// Path that the two range reports below carry in place of this file's own.
const char* const kLightsSource = "jasper/scene/parameters/LightsParameters";

} // namespace

void ShaderEnvironment::create(const char* shaderDirectory)
{
    if (g_environment != nullptr)
        return;
    // The pointer is set before initialize() runs, so getInstance() already gives the object while
    // its parts are being built.
    g_environment = new ShaderEnvironment;
    g_environment->initialize();
    // Null and an empty directory both leave the manager's setting alone. This has to follow
    // initialize(), because _shaderManager is null until then.
    if (shaderDirectory != nullptr && shaderDirectory[0] != '\0')
        g_environment->_shaderManager->setShaderDirectory(shaderDirectory);
}

void ShaderEnvironment::destroy()
{
    // The pointer is cleared after the delete, so a later create() can build a new environment;
    // with none present the delete does nothing.
    delete g_environment;
    g_environment = nullptr;
}

ShaderEnvironment* ShaderEnvironment::getInstance() { return g_environment; }

void ShaderEnvironment::initialize()
{
    // The renderer's managers are looked up here and not again later, so one that does not exist
    // yet goes without these parameters or selectors; they have to be created first.
    _sceneParameters = new scene::parameters::SceneParameters;
    if (jasper::scene::SceneManager* scenes = jasper::scene::SceneManager::getInstance())
        scenes->setSceneParameters(_sceneParameters);
    _shaderManager = new resource::ShaderManager;
    _shaderManager->initialize();
    // Meshes of the shading layer select with these while they pick their shaders.
    if (jasper::resource::ResourceManager* resources = jasper::resource::ResourceManager::getInstance())
        resources->setMeshSelectors(_shaderManager->getSelector2D(), _shaderManager->getSelector3D());

    // Scene-wide values are bound once: the formats read them through these pointers for every draw.
    scene::parameters::SceneParameters& s = *_sceneParameters;
    jasper::scene::parameters::LightsParameters& lights = s.getLightsParameters();
    resource::format::PS3D* ps = resource::format::PS3D::getInstance();
    resource::format::VS3D* vs = resource::format::VS3D::getInstance();
    ps->setParameter(1, &s.getCameraParameters().getView());
    // Slot numbers do not follow the colour index: colour 0 sits in slot 7, colour 1 in 11, colour
    // 2 in 12, colour 8 in 35 and colour 9 in 37. The loop below binds colours 3 to 7.
    ps->setParameter(7, lights.getColor(0));
    ps->setParameter(11, lights.getColor(1));
    ps->setParameter(12, lights.getColor(2));
    ps->setParameter(15, lights.getDirection(0));
    ps->setParameter(16, lights.getDirection(1));
    ps->setParameter(35, lights.getColor(8));
    ps->setParameter(37, lights.getColor(9));
    vs->setParameter(29, &s.getCameraParameters().getPosition());
    vs->setParameter(30, &s.getScatterValues());
    vs->setParameter(32, &s.getFogParam());
    vs->setParameter(33, &s.getHeightFogParam());
    vs->setParameter(34, &s.getFogColor());
    vs->setParameter(35, &s.getHeightFogColor());
    for (std::uint32_t i = 0; i < 5; ++i) {
        // With i = 0, colour 3 goes to vertex slot 14 and pixel slot 21; with i = 4, colour 7 goes
        // to slots 18 and 25.
        vs->setParameter(14 + i, lights.getColor(3 + i));
        ps->setParameter(21 + i, lights.getColor(3 + i));
    }
    // Texture values: 0 global cube, 1 global sphere, 2 light map, 3 shadow map, 4 depth.
    ps->setParameter(48, &s.getTextureValue(0));
    ps->setParameter(49, &s.getTextureValue(1));
    ps->setParameter(56, &s.getTextureValue(3));
    ps->setParameter(57, &s.getTextureValue(2));
    ps->setParameter(38, &s.getLightMapState());
    ps->setParameter(58, &s.getTextureValue(4));
    resource::format::VS2D::getInstance()->setParameter(0, &s.getHalfScreenSize());
    resource::format::PSEffect* effect = resource::format::PSEffect::getInstance();
    effect->setParameter(3, &s.getBufferSize());
    effect->setParameter(5, &s.getGaussWeights());
    effect->setParameter(4, &s.getBrightState());
    effect->setParameter(6, &s.getGlareStrength());
    effect->setParameter(7, &s.getDOFState());
}

ShaderEnvironment::~ShaderEnvironment()
{
    // A framework mesh makes a selector current only while its shapes select; none may outlive the manager.
    if (jasper::resource::ResourceManager* resources = jasper::resource::ResourceManager::getInstance())
        if (resources->getShaderSelector() == _shaderManager->getSelector3D() ||
            resources->getShaderSelector() == _shaderManager->getSelector2D())
            resources->setShaderSelector(nullptr);
    // Both mesh selectors were installed together, so finding the 3D one here stands for the pair;
    // a different selector found here is left in place.
    if (jasper::resource::ResourceManager* resources = jasper::resource::ResourceManager::getInstance())
        if (resources->getMeshSelector(false) == _shaderManager->getSelector3D())
            resources->setMeshSelectors(nullptr, nullptr);
    delete _shaderManager;
    _shaderManager = nullptr;
    // Parameters installed by another owner in the meantime stay; ours are withdrawn before the
    // delete so the scene manager keeps no pointer to freed memory.
    if (jasper::scene::SceneManager* scenes = jasper::scene::SceneManager::getInstance())
        if (scenes->getSceneParameters() == _sceneParameters)
            scenes->setSceneParameters(nullptr);
    delete _sceneParameters;
    _sceneParameters = nullptr;
}

// Gives a copy read from the light block at call time. With a count of 2, indices 0 and 1 are
// valid, while index 2 is reported and yields the zero vector.
agate::Vector3 ShaderEnvironment::getDirection(std::uint32_t index) const
{
    jasper::scene::parameters::LightsParameters& lights = _sceneParameters->getLightsParameters();
    if (index >= lights.getDirectionNum()) {
        ore::logFailedCheck("oreGfx", "out of range.", "idx < _DirectionNum", kLightsSource, 53);
        return agate::Vector3{0, 0, 0};
    }
    return *lights.getDirection(index)->get();
}

agate::Vector4 ShaderEnvironment::getColor(std::uint32_t index) const
{
    jasper::scene::parameters::LightsParameters& lights = _sceneParameters->getLightsParameters();
    if (index >= lights.getColorNum()) {
        ore::logFailedCheck("oreGfx", "out of range.", "idx < _ColorNum", kLightsSource, 56);
        return agate::Vector4{0, 0, 0, 0};
    }
    return *lights.getColor(index)->get();
}

} // namespace zircon
