// The scene unit's construction, set-up, per-frame step and teardown; the nodes come and go through the manager.
#include "zircon/scene/SceneUnit.h"

#include "basalt/CheckReport.h"
#include "jasper/scene/SceneManager.h"
#include "zircon/Manager.h"
#include "zircon/cjasper/FrameworkElements.h"
#include "zircon/cjasper/FrameworkScenes.h"
#include "zircon/resource/FactoryInterface.h"
#include "zircon/util/Visitor.h"
#include "zircon/util/DebugManipulator.h"
#include "zircon/util/PostEffectManipulator.h"
#include "zircon/util/SceneUnitManipulator.h"

namespace zircon::scene {

// Builds one view from an InitParam, drives it each frame and takes it down again. The constructor
// has the Manager create the manipulators by factory name, then setUp reads the settings back from
// the unit manipulator, resolves cameras, lights and frame buffers by name, and lets each
// manipulator prepare itself. After that, initialize, update, setEnabled and setMode are passed on
// to the manipulators in the order they were added. Scenes and sub-scenes are also made by the
// Manager but listed here, and the destructor releases them before the manipulators.
SceneUnit::InitParam::InitParam(const InitParam& other) { *this = other; }

// Copies field by field, so a field added to InitParam must be added here as well, or copies keep
// its default; the copy constructor relies on this too. The sub-scene sources are copied as
// pointers, so both objects refer to the same sources.
SceneUnit::InitParam& SceneUnit::InitParam::operator=(const InitParam& other)
{
    // Needed because renderTargets.assign below must not be given a range from the vector it is
    // filling.
    if (this == &other)
        return *this;
    subSceneSources = other.subSceneSources;
    std::copy(std::begin(other.words0), std::end(other.words0), words0);
    shadowWidth = other.shadowWidth;
    shadowHeight = other.shadowHeight;
    flag0 = other.flag0;
    word0 = other.word0;
    drawOrder = other.drawOrder;
    word1 = other.word1;
    // Cuts the list at kRenderTargetMax: six targets copy as min(6, 4) = 4, while two copy as two.
    renderTargets.assign(other.renderTargets.begin(),
                         other.renderTargets.begin() +
                             static_cast<std::ptrdiff_t>(std::min(other.renderTargets.size(), kRenderTargetMax)));
    aspect = other.aspect;
    externalFrameBuffer = other.externalFrameBuffer;
    flag1 = other.flag1;
    frameBufferWidth = other.frameBufferWidth;
    frameBufferHeight = other.frameBufferHeight;
    std::copy(std::begin(other.postEffectRect), std::end(other.postEffectRect), postEffectRect);
    std::copy(std::begin(other.viewportRect), std::end(other.viewportRect), viewportRect);
    std::copy(std::begin(other.debugPosition), std::end(other.debugPosition), debugPosition);
    sortFlag = other.sortFlag;
    postEffectOn = other.postEffectOn;
    farColorClear = other.farColorClear;
    clearColor = other.clearColor;
    multisample = other.multisample;
    farSplit = other.farSplit;
    postEffectTarget = other.postEffectTarget;
    sharedFrameBuffer = other.sharedFrameBuffer;
    shareDepth = other.shareDepth;
    farStencilClear = other.farStencilClear;
    clearStencil = other.clearStencil;
    farDepthClear = other.farDepthClear;
    clearDepth = other.clearDepth;
    cameraUpdate = other.cameraUpdate;
    debug = other.debug;
    name = other.name;
    cameraName = other.cameraName;
    lightEnvName = other.lightEnvName;
    frameBufferName = other.frameBufferName;
    unitManipulatorClass = other.unitManipulatorClass;
    postEffectManipulatorClass = other.postEffectManipulatorClass;
    frameBufferObject = other.frameBufferObject;
    text = other.text;
    depthBufferName = other.depthBufferName;
    std::copy(std::begin(other.words1), std::end(other.words1), words1);
    std::copy(std::begin(other.debugLimits), std::end(other.debugLimits), debugLimits);
    return *this;
}

// The unit manipulator is added first, so it also comes first in every later pass over the list.
// If a named factory makes an object of another type, the dynamic_cast leaves the typed pointer
// null while the object stays in _manipulators.
SceneUnit::SceneUnit(const InitParam& param)
{
    Manager* manager = Manager::getInstance();
    const char* unitClass =
        param.unitManipulatorClass.empty() ? resource::kFactorySceneUnitManipulator : param.unitManipulatorClass.c_str();
    _unitManipulator = dynamic_cast<util::SceneUnitManipulator*>(addManipulator(unitClass, param));
    // Post effects are left out just when the frame buffer is external and the unit neither shares
    // it nor is a post-effect target. For example, externalFrameBuffer alone skips this block, but
    // adding sharedFrameBuffer brings it back.
    if (param.sharedFrameBuffer || param.postEffectTarget || !param.externalFrameBuffer) {
        const char* postClass = param.postEffectManipulatorClass.empty() ? resource::kFactoryPostEffectManipulator
                                                                         : param.postEffectManipulatorClass.c_str();
        _postEffectManipulator = dynamic_cast<util::PostEffectManipulator*>(addManipulator(postClass, param));
    }
    if (manager != nullptr && manager->getDebugManipulatorsEnabled() && param.debug)
        _debugManipulator =
            dynamic_cast<util::DebugManipulator*>(addManipulator(resource::kFactoryDebugManipulator, param));
    setUp();
}

// Settings come from the unit manipulator's own parameter, not from the constructor's argument.
// Without that manipulator the unit still gets a draw list and default values, but an empty name,
// no camera and no light environment.
void SceneUnit::setUp()
{
    const InitParam* param = _unitManipulator != nullptr ? &_unitManipulator->getParam() : nullptr;
    _name = param != nullptr ? param->name : "";
    _camera = nullptr;
    _lightEnv = nullptr;
    _drawList = new DrawList(DrawList::kDefaultCapacity);
    _enabled = true;
    _stateFlags = 0;
    if (param != nullptr) {
        // Bit 0 marks a post-effect target whose post effect starts switched off.
        if (param->postEffectTarget && !param->postEffectOn)
            _stateFlags |= 1u;
        setFarSplitRequested(param->farSplit);
        _farColorClear = param->farColorClear;
        _clearColor = param->clearColor;
    }
    _distance = 100.0f;
    _ratio = 0.3f;
    if (Manager* manager = Manager::getInstance(); manager != nullptr && param != nullptr) {
        _camera = manager->findCamera(param->cameraName.c_str());
        _lightEnv = manager->findLightEnv(param->lightEnvName.c_str());
        // A frame buffer is looked up by name just when the manipulator does not already have its
        // own.
        if (_unitManipulator->getOwnFrameBuffer() == nullptr && !param->frameBufferName.empty())
            _frameBuffer = manager->findFrameBuffer(param->frameBufferName.c_str());
    }
    // Runs after the name, camera, light environment and draw list are filled in, so manipulators
    // can read them from the unit.
    for (util::ManipulatorInterface* manipulator : _manipulators)
        manipulator->setUp(*this);
    // Asked again because a manipulator's setUp may have made the buffer; the unit's own buffer
    // replaces one found by name.
    if (_unitManipulator != nullptr && _unitManipulator->getOwnFrameBuffer() != nullptr)
        _frameBuffer = _unitManipulator->getOwnFrameBuffer();
    if (_postEffectManipulator != nullptr)
        _postEffectValue = _postEffectManipulator->getValue();
    if (_debugManipulator != nullptr) {
        _debugValues[0] = _debugManipulator->getValue(0);
        _debugValues[1] = _debugManipulator->getValue(1);
    }
}

// The order matters: the unit manipulator must still exist when destroyScenes is called through
// it, so manipulators go after all scenes. The virtual destroy calls run this class's versions
// here, not those of a derived class.
SceneUnit::~SceneUnit()
{
    Manager* manager = Manager::getInstance();
    for (SubScene* subScene : _subScenes)
        if (subScene != nullptr)
            destroySubScene(subScene);
    _subScenes.clear();
    // The unit manipulator's scenes leave through it, so the unit never destroys a scene twice.
    if (_unitManipulator != nullptr)
        _unitManipulator->destroyScenes(*this);
    // Slots emptied by dropScene are null and are skipped, which leaves the scenes nobody else has
    // destroyed.
    for (cjasper::BasicScene* scene : _scenes)
        if (scene != nullptr)
            destroyScene(scene);
    _scenes.clear();
    for (util::ManipulatorInterface* manipulator : _manipulators)
        if (manipulator != nullptr && manager != nullptr)
            manager->destroyManipulator(manipulator);
    _manipulators.clear();
    delete _drawList;
}

SubScene* SceneUnit::createSubScene(const SubSceneSource* source)
{
    Manager* manager = Manager::getInstance();
    return manager != nullptr ? manager->createSubScene(source) : nullptr;
}

void SceneUnit::destroySubScene(SubScene* subScene)
{
    if (Manager* manager = Manager::getInstance())
        manager->destroySubScene(subScene);
}

cjasper::BasicScene* SceneUnit::createScene(const cjasper::SceneRecord* record)
{
    Manager* manager = Manager::getInstance();
    if (manager == nullptr)
        return nullptr;
    // Numbered by the current list length: a unit named "Main" with two listed scenes makes
    // "Main_Scene2". The list grows in addScene, so repeated direct calls to createScene would
    // reuse the same name.
    const std::string name = _name + "_Scene" + std::to_string(_scenes.size());
    return manager->createScene(name.c_str(), record);
}

void SceneUnit::destroyScene(cjasper::BasicScene* scene)
{
    if (Manager* manager = Manager::getInstance())
        manager->destroyScene(scene);
}

void SceneUnit::addSpecialMesh(jasper::scene::element::Mesh* mesh, std::int32_t layer)
{
    if (_unitManipulator != nullptr)
        _unitManipulator->forwardSpecialMesh(static_cast<cjasper::BasicScene*>(nullptr), mesh, layer);
}

void SceneUnit::addVisibleMesh(jasper::scene::element::Mesh* mesh, std::int32_t layer)
{
    if (_unitManipulator != nullptr)
        _unitManipulator->forwardVisibleMesh(static_cast<cjasper::BasicScene*>(nullptr), mesh, layer);
}

SubScene* SceneUnit::addSubScene(const SubSceneSource* source)
{
    SubScene* subScene = createSubScene(source);
    if (subScene == nullptr)
        return nullptr;
    // The id is the index the sub-scene is about to take, which is what getSubScene looks up.
    // Entries stay in place until the destructor, so ids remain valid.
    subScene->id = static_cast<std::int32_t>(_subScenes.size());
    _subScenes.push_back(subScene);
    return subScene;
}

SubScene* SceneUnit::getSubScene(std::uint32_t id) const
{
    // The id is unsigned, so a -1 passed in becomes 4294967295 and is rejected by the same test.
    if (id >= _subScenes.size()) {
        ore::logFailedCheck("SceneUnit", "id is range over.", "id < _subSceneVec.size()", "src/zircon/scene/SceneUnit",
                            1311);
        return nullptr;
    }
    return _subScenes[id];
}

cjasper::BasicScene* SceneUnit::addScene(const cjasper::SceneRecord* record, jasper::scene::CameraEntry* camera,
                                         element::LightEnv* lightEnv, jasper::resource::FrameBuffer* frameBuffer)
{
    cjasper::BasicScene* scene = createScene(record);
    if (scene == nullptr)
        return nullptr;
    // The scene receives the camera the entry holds now, not the entry itself. Null arguments here
    // and below leave the scene's current setting untouched.
    if (camera != nullptr)
        scene->setCamera(camera->camera);
    if (lightEnv != nullptr)
        scene->setLightEnv(lightEnv);
    if (frameBuffer != nullptr)
        scene->setFrameBuffer(frameBuffer);
    _scenes.push_back(scene);
    return scene;
}

util::ManipulatorInterface* SceneUnit::addManipulator(const char* factoryName, const InitParam& param)
{
    Manager* manager = Manager::getInstance();
    if (manager == nullptr)
        return nullptr;
    auto* manipulator = static_cast<util::ManipulatorInterface*>(manager->createByName(factoryName, factoryName, &param));
    // Null is kept out of the list because setUp, initialize, update and setEnabled call each
    // entry without testing it.
    if (manipulator != nullptr)
        _manipulators.push_back(manipulator);
    return manipulator;
}

// Empties the slot instead of erasing it. A loop over _scenes therefore stays valid if a scene is
// dropped during it, and the length used for scene names does not shrink: after dropping one of
// three scenes, the next name still ends in 3.
void SceneUnit::dropScene(cjasper::BasicScene* scene)
{
    for (cjasper::BasicScene*& entry : _scenes)
        if (entry == scene)
            entry = nullptr;
}

void SceneUnit::initialize()
{
    for (util::ManipulatorInterface* manipulator : _manipulators)
        manipulator->initialize(*this);
}

void SceneUnit::update()
{
    for (util::ManipulatorInterface* manipulator : _manipulators)
        manipulator->update(*this);
}

// update does not test this flag, so a disabled unit still forwards updates; manipulators learn
// the state here and other code can ask isEnabled.
void SceneUnit::setEnabled(bool on)
{
    _enabled = on;
    for (util::ManipulatorInterface* manipulator : _manipulators)
        manipulator->setEnabled(on);
}

// Offers the mesh straight to each remaining scene, without the unit manipulator and layer that
// addVisibleMesh uses.
void SceneUnit::forEachScene(jasper::scene::element::Mesh* mesh)
{
    for (cjasper::BasicScene* scene : _scenes)
        if (scene != nullptr)
            scene->addVisibleMesh(mesh);
}

std::int32_t SceneUnit::accept(util::Visitor& visitor) { return visitor.visitSceneUnit(*this); }

// Reaches the manipulators present now; addManipulator does not hand the stored mode to one added
// later.
void SceneUnit::setMode(std::uint8_t mode)
{
    _mode = mode;
    for (util::ManipulatorInterface* manipulator : _manipulators)
        if (manipulator != nullptr)
            manipulator->setMode(mode);
}

bool SubScene::applyShaderModeFlags(jasper::scene::element::Mesh* mesh) const
{
    if (!cjasper::isFrameworkMesh(mesh))
        return false;
    // This cast is valid only because isFrameworkMesh has already accepted the mesh.
    auto* framework = static_cast<cjasper::Mesh*>(mesh);
    if (!framework->needsFlagUpdate(words[0], words[1]))
        return false;
    // Bits outside the mesh's mask stay the mesh's own (a 2D mesh lets units change bit 0 only).
    const std::uint32_t mask = framework->getRenderFlagMask();
    // With mask 1, mesh flags 6 and pass flags 9, the result is (6 & ~1) | (9 & 1) = 7. The level
    // in words[1] is not masked.
    framework->setRenderFlags((framework->getRenderFlags() & ~mask) | (words[0] & mask), words[1]);
    // Comes after setRenderFlags so that the selection works from the new flags; the early return
    // above spares unchanged meshes this step.
    framework->reselectShaders(jasper::getSceneParameters());
    return true;
}

std::int32_t SubScene::accept(util::Visitor& visitor) { return visitor.visitSubScene(*this); }

} // namespace zircon::scene
