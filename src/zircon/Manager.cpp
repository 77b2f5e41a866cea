// The framework manager: build order, the per-frame step and teardown in the reverse dependency order.
#include "zircon/Manager.h"

#include <map>
#include <string>
#include <vector>

#include "basalt/LoggerList.h"
#include "beryl/option/WindowCreateHelper.h"
#include "basalt/Platform.h"
#include "jade_jasper/JadeSystem.h"
#include "jasper/Renderer.h"
#include "jasper/System.h"
#include "jasper/resource/Texture.h"
#include "jasper/scene/BasicScene.h"
#include "jasper/scene/SceneManager.h"
#include "zircon/GlobalEnv.h"
#include "zircon/ManagerFactory.h"
#include "zircon/ShaderEnvironment.h"
#include "zircon/debug/FrameMeter.h"
#include "zircon/extend/ExtendShaderManager.h"
#include "zircon/resource/FactoryInterface.h"
#include "zircon/resource/FrameworkFactories.h"
#include "zircon/scene/SceneSet.h"
#include "zircon/util/TaskList.h"
#include "zircon/util/Visitor.h"
#include "zircon/util/ManipulatorInterface.h"
#include "zircon/resource/CameraManager.h"
#include "zircon/resource/DynLib.h"
#include "zircon/resource/PluginObject.h"
#include "zircon/resource/FactoryManager.h"
#include "zircon/resource/FrameBufferManager.h"
#include "zircon/resource/LightEnvManager.h"
#include "zircon/resource/SceneManager.h"

namespace zircon {

namespace {

// The singleton; the framework's only mutable process-wide state besides the manager factory.
Manager* g_manager = nullptr;

// Builds the framework's services in order, runs them frame by frame and tears them down again,
// with all of their pointers kept in one private Impl. A main loop alternates isRunning(), which
// steps the tasks, with frame(), which updates the scene tree and then the graphics system. Scene
// objects are made and destroyed through factories looked up by name, while visitors walk the tree
// to create, initialise and update it. Named tables hold modules, plug-ins and resources, each
// with its own ownership rule.
void info(const char* text) { oreUtil::logInfo(text); }

} // namespace

// The raw pointers are freed by hand in ~Manager, because their order matters and destroying the
// Impl would free none of them. The shader manager, default environment, main scene, main camera
// and main light environment are never freed through their fields here.
struct Manager::Impl {
    jasper::System* system = nullptr;
    bool started = false;
    // True only when the constructor made the scene manager itself; one that already existed is
    // left alone at teardown.
    bool ownsSceneManager = false;
    GlobalEnv* currentEnv = nullptr;
    GlobalEnv* defaultEnv = nullptr;
    bool debugManipulators = true;
    debug::FrameMeter* meter = nullptr;
    resource::ShaderManager* shaderManager = nullptr; // owned by the shader environment
    resource::FactoryManager* factories = nullptr;
    resource::SceneManager* scenes = nullptr;
    resource::CameraManager* cameras = nullptr;
    resource::LightEnvManager* lightEnvs = nullptr;
    resource::FrameBufferManager* frameBuffers = nullptr;
    std::uint32_t userValue = 0;
    bool meterEnabled = true;
    bool fullScreen = false;
    bool active = true;
    bool debugOption = false;
    std::uint32_t frameCount = 0;
    bool quitRequested = false;
    std::vector<cjasper::BasicScene*> mainScene{nullptr}; // one element, null
    jasper::scene::CameraEntry* mainCamera = nullptr;
    scene::element::LightEnv* mainLightEnv = nullptr;
    std::vector<scene::SceneSetLine*> lines;
    bool updateSwitches[3] = {false, false, false};
    util::UpdateVisitor* updateVisitor = nullptr; // made at the first update, kept: it holds nothing between frames
    extend::ExtendShaderManager* extendShaders = nullptr;
    std::uint32_t shaderOutputMode = 0;
    util::TaskList* tasks = nullptr;
    struct Module {
        void* block = nullptr; // from the engine allocator
        std::uint32_t count = 0;
    };
    std::map<std::string, Module>* modules = nullptr;
    std::map<std::string, std::unique_ptr<resource::DynLib>>* pluginLibraries = nullptr;
    std::map<std::string, resource::PluginObject*>* pluginObjects = nullptr;
    jade::jadeSystem* animation = nullptr;
    // Borrowed pointers: neither dropResource() nor the destructor frees what they point to.
    std::map<std::string, void*> resources;
};

// Every create() call needs an InitParam, so asking for the factory here means it has been reached
// before the first manager is requested.
Manager::InitParam::InitParam() { ManagerFactory::getInstance(); }

// A second call while a manager exists does nothing, and its parameters are ignored. The
// constructor has already set g_manager by the time the factory returns; this assignment stores
// the factory's own result.
void Manager::create(const InitParam& param)
{
    if (g_manager != nullptr)
        return;
    g_manager = static_cast<Manager*>(
        ManagerFactory::getInstance().createByName(resource::kFactoryManager, &param));
}

// The pointer is cleared only after the factory is done, so getInstance() still answers while the
// services are being torn down. Calling this without a manager does nothing.
void Manager::destroy()
{
    Manager* manager = g_manager;
    if (manager == nullptr)
        return;
    ManagerFactory::getInstance().destroy(manager);
    g_manager = nullptr;
}

Manager* Manager::getInstance() { return g_manager; }

Manager::Manager(const InitParam& param) : _impl(std::make_unique<Impl>())
{
    // Lets the services built below reach the manager while it is still being built.
    if (g_manager == nullptr)
        g_manager = this;
    Impl& m = *_impl;
    info("[oreGfxUtil] start to initialize...");

    jasper::SystemParameters parameters(param.getScreenCount());
    // Every screen gets the same size: with two screens at 1280 by 720, screens 0 and 1 are both
    // set to 1280 by 720.
    for (std::uint32_t i = 0; i < param.getScreenCount(); ++i)
        parameters.setSize(i, param.getWidth(), param.getHeight());
    if (param.getTitle() != nullptr)
        parameters.setTitle(param.getTitle());
    parameters.setFullScreen(param.getFullScreen());
    parameters.setWindowFrame(param.getWindowFrame());
    parameters.setOption(param.getGraphicsOption());
    parameters.setCreateWindow(param.getCreateWindow());
    parameters.setWindow(param.getParentWindow());
    parameters.setInstance(param.getInstance());
    parameters.setUserWindowProc(param.getWindowProcedure());
    parameters.setAcceptDroppedFiles(param.getAcceptFiles());
    parameters.setShowCursor(param.getShowCursor());
    parameters.setPresentInterval(param.getPresentInterval());
    // Shaders given back are freed at once: the framework's shader manager keeps the ones it still selects.
    parameters.setKeepResources(false);

    info("[oreGfxUtil] create graphics system.");
    m.system = new jasper::System;
    // A failed start does not stop the construction; the result is kept, and callers learn of it
    // from isStarted() and getStartMessage().
    m.started = m.system->start(parameters);
    if (jasper::Renderer* renderer = jasper::Renderer::getInstance()) {
        renderer->setMipBiasAdjust(param.getTextureOption());
        // The scene manager is shared, so it is created only when nobody has done so, and the flag
        // records who must destroy it.
        if (jasper::scene::SceneManager::getInstance() == nullptr) {
            jasper::scene::SceneManager::create();
            m.ownsSceneManager = true;
        }
    }

    info("[oreGfxUtil] create shader environment.");
    ShaderEnvironment::create(nullptr);
    if (ShaderEnvironment* environment = ShaderEnvironment::getInstance()) {
        environment->setTransparentShadowCasters(param.getShaderOption());
        // Borrowed from the environment, which is why the destructor only clears this pointer
        // after destroying the environment.
        m.shaderManager = environment->getShaderManager();
    }

    info("[oreGfxUtil] create factories.");
    m.factories = new resource::FactoryManager;
    resource::registerFrameworkFactories(*m.factories);

    info("[oreGfxUtil] create scene, camera and light-environment registries.");
    m.scenes = new resource::SceneManager;
    m.cameras = new resource::CameraManager;
    m.lightEnvs = new resource::LightEnvManager;
    m.modules = new std::map<std::string, Impl::Module>;
    m.pluginLibraries = new std::map<std::string, std::unique_ptr<resource::DynLib>>;
    m.pluginObjects = new std::map<std::string, resource::PluginObject*>;

    info("[oreGfxUtil] create frame meter.");
    m.meter = new debug::FrameMeter;

    info("[oreGfxUtil] create global environment.");
    m.tasks = new util::TaskList;
    m.currentEnv = new GlobalEnv;
    // Both pointers name the same object, so the destructor must delete it through one of them
    // only.
    m.defaultEnv = m.currentEnv;

    // Material and UV animations drive the framework shaders' parameter names.
    info("[oreGfxUtil] create animation system.");
    m.animation = jade::jadeSystem::create(param.getAnimationCapacity(), 10);
    m.animation->configureChannels();

    info("[oreGfxUtil] create frame-buffer registry.");
    m.frameBuffers = new resource::FrameBufferManager;
    m.extendShaders = new extend::ExtendShaderManager;

    m.debugManipulators = true;
    m.meter->setTarget(nullptr);
    m.meterEnabled = param.getMeterEnabled();
    m.fullScreen = param.getFullScreen();
    m.debugOption = param.getDebugOption();
    m.active = true;
    info("[oreGfxUtil] initializing done.");
}

// Scene objects and services go before the things they rely on: the shader environment, the
// factories and finally the graphics system. Pointers are cleared as each service goes, so a late
// call through a getter sees null rather than freed memory.
Manager::~Manager()
{
    Impl& m = *_impl;
    deleteObject(m.updateVisitor);
    m.updateVisitor = nullptr;
    // The scene tree goes first: its nodes reach the registries and factories as they leave.
    if (resource::FactoryInterface* factory = m.factories->find(resource::kFactorySceneSetLine))
        for (scene::SceneSetLine* line : m.lines)
            factory->destroy(line);
    // The lines were destroyed through the factory that made them, so only their stale pointers
    // are left to drop.
    m.lines.clear();
    info("[oreGfxUtil] destroy plug-ins.");
    for (auto& [name, library] : *m.pluginLibraries)
        library->unload();
    delete m.pluginLibraries;
    m.pluginLibraries = nullptr;
    for (auto& [name, object] : *m.pluginObjects) {
        // Each object gives up its resources before its reference is dropped, while the
        // registries, shaders and graphics system are still alive.
        object->releaseResources();
        object->release();
    }
    delete m.pluginObjects;
    m.pluginObjects = nullptr;
    info("[oreGfxUtil] destroy frame meter.");
    delete m.meter;
    m.meter = nullptr;
    info("[oreGfxUtil] destroy global environment.");
    delete m.currentEnv;
    m.currentEnv = nullptr;
    info("[oreGfxUtil] destroy registries.");
    // Module blocks came from Platform::allocate(), so they must go back through the same
    // allocator. They are raw memory here, and no destructor runs for what a module has built
    // inside.
    for (auto& [name, module] : *m.modules)
        ore::Platform::deallocate(module.block);
    delete m.modules;
    m.modules = nullptr;
    delete m.scenes;
    m.scenes = nullptr;
    delete m.cameras;
    m.cameras = nullptr;
    delete m.lightEnvs;
    m.lightEnvs = nullptr;
    delete m.frameBuffers;
    m.frameBuffers = nullptr;
    info("[oreGfxUtil] destroy animation system.");
    // The animation system is destroyed through its own static function, so the member is cleared
    // and not deleted.
    jade::jadeSystem::destroy();
    m.animation = nullptr;
    delete m.tasks;
    m.tasks = nullptr;
    delete m.extendShaders;
    m.extendShaders = nullptr;
    info("[oreGfxUtil] destroy shader environment.");
    ShaderEnvironment::destroy();
    m.shaderManager = nullptr;
    info("[oreGfxUtil] destroy factories.");
    delete m.factories;
    m.factories = nullptr;
    info("[oreGfxUtil] destroy graphics system.");
    if (m.ownsSceneManager)
        jasper::scene::SceneManager::destroy();
    delete m.system;
    m.system = nullptr;
    // Covers a manager that is destroyed without passing through destroy(), and leaves the pointer
    // alone when it names another instance.
    if (g_manager == this)
        g_manager = nullptr;
}

// Like the other create functions, this returns null when no factory is registered under the name.
// Its counterpart below looks up the same factory, so an object goes back to where it was made.
cjasper::BasicScene* Manager::createScene(const char* name, const void* record)
{
    return static_cast<cjasper::BasicScene*>(createByName(resource::kFactoryScene, name, record));
}

void Manager::destroyScene(cjasper::BasicScene* scene)
{
    if (resource::FactoryInterface* factory = _impl->factories->find(resource::kFactoryScene))
        factory->destroy(scene);
}

scene::SceneSet* Manager::createSceneSet(const scene::SceneSetRecord& record)
{
    return static_cast<scene::SceneSet*>(createByName(resource::kFactorySceneSet, record.name.c_str(), &record));
}

void Manager::destroySceneSet(scene::SceneSet* set)
{
    if (resource::FactoryInterface* factory = _impl->factories->find(resource::kFactorySceneSet))
        factory->destroy(set);
}

// Units have no name parameter, so the factory's name is also passed as the object's name;
// createSubScene() does the same.
scene::SceneUnit* Manager::createSceneUnit(const void* initParam)
{
    return static_cast<scene::SceneUnit*>(createByName(resource::kFactorySceneUnit, resource::kFactorySceneUnit, initParam));
}

void Manager::destroySceneUnit(scene::SceneUnit* unit)
{
    if (resource::FactoryInterface* factory = _impl->factories->find(resource::kFactorySceneUnit))
        factory->destroy(unit);
}

scene::SubScene* Manager::createSubScene(const scene::SubSceneSource* source)
{
    return static_cast<scene::SubScene*>(createByName(resource::kFactorySubScene, resource::kFactorySubScene, source));
}

void Manager::destroySubScene(scene::SubScene* subScene)
{
    if (resource::FactoryInterface* factory = _impl->factories->find(resource::kFactorySubScene))
        factory->destroy(subScene);
}

// A manipulator's kind doubles as the name of its factory. One whose kind has no registered
// factory is deleted directly, so both sorts can be handed in here.
void Manager::destroyManipulator(util::ManipulatorInterface* manipulator)
{
    if (manipulator == nullptr)
        return;
    if (resource::FactoryInterface* factory = _impl->factories->find(manipulator->getKind().c_str()))
        factory->destroy(manipulator);
    else
        delete manipulator;
}

// Only creates the line. It is not entered in the manager's list, so it takes no part in
// getSceneSetLines() and is not destroyed with the manager; use addSceneSetLine() for that.
scene::SceneSetLine* Manager::createSceneSetLine(const scene::SceneSetLineRecord& record)
{
    return static_cast<scene::SceneSetLine*>(createByName(resource::kFactorySceneSetLine, record.name.c_str(), &record));
}

util::CreateVisitor* Manager::createCreateVisitor() { return new util::CreateVisitor; }
util::InitializeVisitor* Manager::createInitializeVisitor() { return new util::InitializeVisitor; }
util::UpdateVisitor* Manager::createUpdateVisitor() { return new util::UpdateVisitor; }
void Manager::deleteObject(util::Visitor* visitor) { delete visitor; }
// Hands the manager to the visitor, which decides what to do with the tree; the result is the
// visitor's own.
std::int32_t Manager::accept(util::Visitor& visitor) { return visitor.visitManager(*this); }

// A line entered here is destroyed by the manager's destructor. A failed creation adds nothing, so
// the list never receives a null from this function.
scene::SceneSetLine* Manager::addSceneSetLine(const scene::SceneSetLineRecord& record)
{
    scene::SceneSetLine* line = createSceneSetLine(record);
    if (line != nullptr)
        _impl->lines.push_back(line);
    return line;
}

// Creates a line by way of a visitor that carries the record. The visitor keeps only a pointer to
// the record during the walk, and the created line must be read from it before it is deleted.
scene::SceneSetLine* Manager::buildSceneSetLine(const scene::SceneSetLineRecord& record)
{
    util::CreateVisitor* visitor = createCreateVisitor();
    visitor->setLineParameter(&record);
    accept(*visitor);
    scene::SceneSetLine* line = visitor->getCreatedLine();
    deleteObject(visitor);
    return line;
}

void Manager::initializeSceneTree()
{
    util::InitializeVisitor* visitor = createInitializeVisitor();
    accept(*visitor);
    deleteObject(visitor);
}

// Unlike the other two visitors, this one is reused from frame to frame, which saves an allocation
// on each update; the destructor deletes it.
void Manager::updateSceneTree()
{
    if (_impl->updateVisitor == nullptr)
        _impl->updateVisitor = createUpdateVisitor();
    accept(*_impl->updateVisitor);
}

const std::vector<scene::SceneSetLine*>& Manager::getSceneSetLines() const { return _impl->lines; }

void Manager::setUpdateSwitch(unsigned index, bool on)
{
    if (index < 3)
        _impl->updateSwitches[index] = on;
}

bool Manager::anyUpdateSwitchOn() const
{
    const bool* s = _impl->updateSwitches;
    return s[0] || s[1] || s[2];
}

std::size_t Manager::getSceneSetLineCount() const { return _impl->lines.size(); }

scene::SceneSetLine* Manager::getSceneSetLine(std::size_t index) const
{
    return index < _impl->lines.size() ? _impl->lines[index] : nullptr;
}

// Makes one texture per render target, then a frame buffer from them. The argument is untyped and
// is cast without a check, so it must point to a SceneUnit::InitParam or be null, which gives null
// back.
jasper::resource::FrameBuffer* Manager::createUnitFrameBuffer(const void* initParam)
{
    if (initParam == nullptr)
        return nullptr;
    const auto& param = *static_cast<const scene::SceneUnit::InitParam*>(initParam);
    resource::FrameBufferManager::ColorTarget targets[resource::FrameBufferManager::kMultiTargetMax];
    std::uint32_t count = 0;
    for (const scene::SceneUnit::RenderTarget& target : param.renderTargets) {
        // The array has a fixed size, so targets beyond kMultiTargetMax are ignored and not
        // written past its end.
        if (count == resource::FrameBufferManager::kMultiTargetMax)
            break;
        targets[count].texture = resource::FrameBufferManager::createRenderTexture(
            param.frameBufferWidth, param.frameBufferHeight, static_cast<std::uint32_t>(target.format));
        targets[count].mipLevel = target.mipLevel;
        ++count;
    }
    // The colour format: the first target's quality value with targets, else A8R8G8B8 multisampled, else none.
    std::uint32_t colorFormat = 100;
    // Without multisampling the value stays 100, however many targets there are. With it, two
    // targets give the quality of the first, and no targets give 1.
    if (param.multisample)
        colorFormat = count != 0 ? static_cast<std::uint32_t>(param.renderTargets[0].quality) : 1;
    jasper::resource::FrameBuffer* frameBuffer = _impl->frameBuffers->create(
        param.name.c_str(), param.frameBufferWidth, param.frameBufferHeight, colorFormat, true,
        param.shareDepth ? param.depthBufferName.c_str() : nullptr, param.multisample, param.sharedFrameBuffer, count,
        count != 0 ? targets : nullptr);
    // Drops the references held since the textures were made. This has to wait until create() has
    // received them.
    for (std::uint32_t i = 0; i < count; ++i)
        targets[i].texture->release();
    return frameBuffer;
}

std::uint32_t Manager::getUserValue() const { return _impl->userValue; }

std::uint32_t Manager::setUserValue(std::uint32_t value) { return _impl->userValue = value; }

// Meant to be called once per turn of the loop, because each call also steps the task list. Tasks
// get one last step when the system has stopped and are then cleared. Without a system it returns
// false before touching them.
bool Manager::isRunning()
{
    if (_impl->system == nullptr)
        return false;
    // The system's own test stamps the frame's start, so it runs even after a quit request.
    const bool running = _impl->system->isRunning();
    _impl->tasks->step();
    if (!running)
        _impl->tasks->clear();
    return running && !_impl->quitRequested;
}

// The tree is updated before the system's frame, so that frame works with this turn's state. The
// count rises at the end, so during the first frame getFrameCount() still gives 0, and it rises
// even when there is no system.
void Manager::frame()
{
    Impl& m = *_impl;
    if (m.meterEnabled || m.fullScreen || m.active)
        m.meter->step();
    updateSceneTree();
    if (m.system != nullptr)
        m.system->frame();
    ++m.frameCount;
}

void Manager::setActive(bool on) { _impl->active = on; }

bool Manager::isActive() const { return _impl->active; }

// Must stay the same condition as the one guarding the meter's step in frame(), or a visible meter
// could stand still.
bool Manager::isMeterVisible() const { return _impl->meterEnabled || _impl->fullScreen || _impl->active; }

void Manager::requestQuit()
{
    // A quit asked for before the first frame (during initialize) must end
    // the loop without a frame, so the manager answers it itself at once.
    _impl->quitRequested = true;
    jasper::System::requestQuit();
}

bool Manager::getDebugOption() const { return _impl->debugOption; }

void Manager::setDebugManipulatorsEnabled(bool on) { _impl->debugManipulators = on; }

bool Manager::getDebugManipulatorsEnabled() const { return _impl->debugManipulators; }

bool Manager::isStarted() const { return _impl->started; }

const char* Manager::getStartMessage() const
{
    return _impl->system != nullptr ? _impl->system->getStartMessage() : nullptr;
}

// When the system makes its own windows, the helper is asked for the given screen. Otherwise there
// is only the window passed in at start-up, which answers for screen 0; other screens give null.
void* Manager::getWindowHandle(std::uint32_t screen) const
{
    if (_impl->system == nullptr)
        return nullptr;
    if (_impl->system->getParameters().getCreateWindow())
        return beryl::option::WindowCreateHelper::getWindow(screen);
    return screen == 0 ? _impl->system->getParameters().getWindow() : nullptr;
}

std::uint32_t Manager::getFrameCount() const { return _impl->frameCount; }

// The vector starts with one null entry, so this normally overwrites element 0. The scene is
// borrowed: the previous one is neither destroyed nor released.
void Manager::setMainScene(cjasper::BasicScene* scene)
{
    if (_impl->mainScene.empty())
        _impl->mainScene.push_back(scene);
    else
        _impl->mainScene[0] = scene;
}

cjasper::BasicScene* Manager::getMainScene() const
{
    return _impl->mainScene.empty() ? nullptr : _impl->mainScene[0];
}

void Manager::setMainCamera(jasper::scene::CameraEntry* camera) { _impl->mainCamera = camera; }
jasper::scene::CameraEntry* Manager::getMainCamera() const { return _impl->mainCamera; }
void Manager::setMainLightEnv(scene::element::LightEnv* lightEnv) { _impl->mainLightEnv = lightEnv; }
scene::element::LightEnv* Manager::getMainLightEnv() const { return _impl->mainLightEnv; }

// Common path of the create functions. The result is untyped, so each caller must cast to the type
// that the named factory makes; the record is passed on unread.
void* Manager::createByName(const char* factoryName, const char* name, const void* record)
{
    resource::FactoryInterface* factory = _impl->factories->find(factoryName);
    return factory != nullptr ? factory->createByName(name, record) : nullptr;
}

jasper::scene::BasicScene* Manager::createBasicScene(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t)
{
    return jasper::scene::BasicScene::create(1000, 3000, 500, 0);
}

jasper::scene::Scene* Manager::findScene(const char* name) const { return _impl->scenes->find(name); }
jasper::scene::CameraEntry* Manager::findCamera(const char* name) const { return _impl->cameras->find(name); }
jasper::scene::CameraEntry* Manager::createCamera(const char* name) { return _impl->cameras->create(name); }
scene::element::LightEnv* Manager::findLightEnv(const char* name) const { return _impl->lightEnvs->find(name); }
jasper::resource::FrameBuffer* Manager::findFrameBuffer(const char* name) const
{
    return _impl->frameBuffers->find(name);
}
resource::SceneManager* Manager::getSceneManager() const { return _impl->scenes; }
resource::CameraManager* Manager::getCameraManager() const { return _impl->cameras; }
resource::LightEnvManager* Manager::getLightEnvManager() const { return _impl->lightEnvs; }
resource::FrameBufferManager* Manager::getFrameBufferManager() const { return _impl->frameBuffers; }

void Manager::setShaderOutputMode(std::uint32_t mode) { _impl->shaderOutputMode = mode; }
std::uint32_t Manager::getShaderOutputMode() const { return _impl->shaderOutputMode; }
extend::ExtendShaderManager* Manager::getExtendShaderManager() const { return _impl->extendShaders; }

// Gives null once the extension manager has been deleted during teardown, where a direct call
// would go through a null pointer.
jasper::resource::Shader* Manager::findExtendShader(const char* name) const
{
    return _impl->extendShaders != nullptr ? _impl->extendShaders->getShader(name) : nullptr;
}

void Manager::registerExtendShaders(const std::vector<extend::ExtendShaderDesc>& list)
{
    if (_impl->extendShaders != nullptr)
        _impl->extendShaders->registerShaders(list);
}

util::TaskList* Manager::getTaskList() const { return _impl->tasks; }

void Manager::stopTask(const char* name) { _impl->tasks->stop(name); }

// Returns the block for a name, allocating it on first use. A repeated name gets the existing
// block, and the new size and count are ignored: after asking for 64 bytes, a request for 128
// under that name still returns the 64-byte block. The manager frees the block.
void* Manager::addModule(const char* name, std::size_t size, std::uint32_t count)
{
    if (name == nullptr)
        return nullptr;
    auto [at, added] = _impl->modules->try_emplace(name);
    if (added) {
        at->second.block = ore::Platform::allocate(size);
        at->second.count = count;
    }
    return at->second.block;
}

// The count is optional and is written only when the module is found, so a caller should set its
// own value beforehand.
void* Manager::findModule(const char* name, std::uint32_t* count) const
{
    auto at = name != nullptr ? _impl->modules->find(name) : _impl->modules->end();
    if (at == _impl->modules->end())
        return nullptr;
    if (count != nullptr)
        *count = at->second.count;
    return at->second.block;
}

// Takes ownership in every case: a library refused for a null or duplicate name is destroyed when
// the call returns. The first library under a name stays.
bool Manager::addPluginLibrary(const char* name, std::unique_ptr<resource::DynLib> library)
{
    if (name == nullptr || library == nullptr)
        return false;
    return _impl->pluginLibraries->try_emplace(name, std::move(library)).second;
}

resource::DynLib* Manager::findPluginLibrary(const char* name) const
{
    auto at = name != nullptr ? _impl->pluginLibraries->find(name) : _impl->pluginLibraries->end();
    return at != _impl->pluginLibraries->end() ? at->second.get() : nullptr;
}

// On success the manager takes over one reference and releases it at teardown. On false the object
// still belongs to the caller, unlike a refused library.
bool Manager::addPluginObject(const char* name, resource::PluginObject* object)
{
    if (name == nullptr || object == nullptr)
        return false;
    return _impl->pluginObjects->try_emplace(name, object).second;
}

resource::PluginObject* Manager::findPluginObject(const char* name) const
{
    auto at = name != nullptr ? _impl->pluginObjects->find(name) : _impl->pluginObjects->end();
    return at != _impl->pluginObjects->end() ? at->second : nullptr;
}

// The first pointer under a name wins; to replace it, call dropResource() first. Empty names are
// refused here, which matches the test in dropResource().
bool Manager::registerResource(const char* name, void* resource)
{
    if (name == nullptr || *name == 0 || resource == nullptr)
        return false;
    return _impl->resources.try_emplace(name, resource).second;
}

void* Manager::findResource(const char* name) const
{
    auto at = name != nullptr ? _impl->resources.find(name) : _impl->resources.end();
    return at != _impl->resources.end() ? at->second : nullptr;
}

// Forgets the name only and leaves the resource itself to its owner. An unknown name is ignored.
void Manager::dropResource(const char* name)
{
    if (name != nullptr && *name != 0)
        _impl->resources.erase(name);
}

// The pointers returned here and below remain the manager's property and must not be deleted or
// kept beyond its lifetime.
jasper::System* Manager::getSystem() const { return _impl->system; }
resource::FactoryManager* Manager::getFactoryManager() const { return _impl->factories; }
resource::ShaderManager* Manager::getShaderManager() const { return _impl->shaderManager; }
debug::FrameMeter* Manager::getFrameMeter() const { return _impl->meter; }
GlobalEnv* Manager::getGlobalEnv() const { return _impl->currentEnv; }
GlobalEnv* Manager::getDefaultGlobalEnv() const { return _impl->defaultEnv; }

} // namespace zircon
