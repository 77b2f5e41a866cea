// The framework manager: the process-wide owner of the graphics system and every framework service.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace jasper {
class System;
}
namespace jasper::resource {
class FrameBuffer;
class Shader;
} // namespace jasper::resource
namespace jasper::scene {
class BasicScene;
class CameraEntry;
class Scene;
} // namespace jasper::scene
namespace zircon {
class GlobalEnv;
}
namespace zircon::cjasper {
class BasicScene;
}
namespace zircon::debug {
class FrameMeter;
}
namespace zircon::resource {
class CameraManager;
class FactoryManager;
class FrameBufferManager;
class LightEnvManager;
class DynLib;
class PluginObject;
class SceneManager;
class ShaderManager;
} // namespace zircon::resource
namespace zircon::scene {
class SceneSet;
class SceneSetLine;
class SceneUnit;
struct SceneSetRecord;
struct SceneSetLineRecord;
struct SubScene;
struct SubSceneSource;
} // namespace zircon::scene
namespace zircon::scene::element {
class LightEnv;
}
namespace zircon::util {
class ManipulatorInterface;
class Visitor;
class CreateVisitor;
class InitializeVisitor;
class UpdateVisitor;
class TaskList;
}
namespace zircon::extend {
class ExtendShaderManager;
struct ExtendShaderDesc;
}

namespace zircon {

class Manager {
public:
    using WindowProcedure = std::intptr_t (*)(void* window, std::uint32_t message, std::uintptr_t wParam,
                                              std::intptr_t lParam);

    // The window-creation and framework-creation record; the caller keeps it,
    // the manager copies what it needs.
    class InitParam {
    public:
        InitParam();

        void setSize(std::uint32_t width, std::uint32_t height)
        {
            _width = width;
            _height = height;
        }
        void getSize(std::uint32_t* width, std::uint32_t* height) const
        {
            if (width != nullptr)
                *width = _width;
            if (height != nullptr)
                *height = _height;
        }
        std::uint32_t getWidth() const { return _width; }
        std::uint32_t getHeight() const { return _height; }
        void setFullScreen(bool on) { _fullScreen = on; }
        bool getFullScreen() const { return _fullScreen; }
        void setWindowFrame(bool on) { _windowFrame = on; }
        bool getWindowFrame() const { return _windowFrame; }
        void setGraphicsOption(std::uint32_t option) { _graphicsOption = option; }
        std::uint32_t getGraphicsOption() const { return _graphicsOption; }
        void setScreenCount(std::uint32_t count) { _screenCount = count; }
        std::uint32_t getScreenCount() const { return _screenCount; }
        void setAnimationCapacity(std::uint32_t capacity) { _animationCapacity = capacity; }
        std::uint32_t getAnimationCapacity() const { return _animationCapacity; }
        void setShaderOption(bool on) { _shaderOption = on; }
        bool getShaderOption() const { return _shaderOption; }
        void setTextureOption(bool on) { _textureOption = on; }
        bool getTextureOption() const { return _textureOption; }
        void setMeterEnabled(bool on) { _meterEnabled = on; }
        bool getMeterEnabled() const { return _meterEnabled; }
        void setDebugOption(bool on) { _debugOption = on; }
        bool getDebugOption() const { return _debugOption; }
        void setParentWindow(void* window) { _parentWindow = window; }
        void* getParentWindow() const { return _parentWindow; }
        void setCreateWindow(bool on) { _createWindow = on; }
        bool getCreateWindow() const { return _createWindow; }
        void setInstance(void* instance) { _instance = instance; }
        void* getInstance() const { return _instance; }
        void setWindowProcedure(WindowProcedure procedure) { _windowProcedure = procedure; }
        WindowProcedure getWindowProcedure() const { return _windowProcedure; }
        void setAcceptFiles(bool on) { _acceptFiles = on; }
        bool getAcceptFiles() const { return _acceptFiles; }
        void setShowCursor(bool on) { _showCursor = on; }
        bool getShowCursor() const { return _showCursor; }
        // Null keeps the graphics system's default title "oreGfx DirectX Release".
        void setTitle(const char* title) { _title = title; }
        const char* getTitle() const { return _title; }
        // 0 presents without waiting for the display (tests and benchmarks); 1 is the default.
        void setPresentInterval(std::uint32_t interval) { _presentInterval = interval; }
        std::uint32_t getPresentInterval() const { return _presentInterval; }

    private:
        std::uint32_t _width = 800;
        std::uint32_t _height = 600;
        bool _fullScreen = false;
        bool _windowFrame = true;
        std::uint32_t _graphicsOption = 1;
        std::uint32_t _screenCount = 1;
        std::uint32_t _animationCapacity = 1024;
        bool _shaderOption = false;
        bool _textureOption = false;
        bool _meterEnabled = true;
        bool _debugOption = false;
        void* _parentWindow = nullptr;
        bool _createWindow = false;
        void* _instance = nullptr;
        WindowProcedure _windowProcedure = nullptr;
        bool _acceptFiles = false;
        bool _showCursor = true;
        const char* _title = nullptr;
        std::uint32_t _presentInterval = 1;
    };

    // Made under the factory name "Manager"; a second create keeps the first manager.
    static void create(const InitParam& param);
    static void destroy();
    static Manager* getInstance();

    explicit Manager(const InitParam& param);
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;
    virtual ~Manager();

    // The factory "Scene": a framework scene named after the name; null without the factory.
    virtual cjasper::BasicScene* createScene(const char* name, const void* record);
    virtual void destroyScene(cjasper::BasicScene* scene);
    // The scene tree's nodes through their named factories; null without the factory.
    virtual scene::SceneSet* createSceneSet(const scene::SceneSetRecord& record);
    virtual void destroySceneSet(scene::SceneSet* set);
    virtual scene::SceneUnit* createSceneUnit(const void* initParam);
    virtual void destroySceneUnit(scene::SceneUnit* unit);
    virtual scene::SubScene* createSubScene(const scene::SubSceneSource* source);
    virtual void destroySubScene(scene::SubScene* subScene);
    // Through the factory of the manipulator's kind.
    virtual void destroyManipulator(util::ManipulatorInterface* manipulator);
    virtual std::uint32_t getUserValue() const;
    virtual std::uint32_t setUserValue(std::uint32_t value);

    // A line through its factory; null without the factory. addSceneSetLine keeps it.
    virtual scene::SceneSetLine* createSceneSetLine(const scene::SceneSetLineRecord& record);
    // The visitors the scene tree is built, initialised and updated with, and their deletion.
    virtual util::CreateVisitor* createCreateVisitor();
    virtual util::InitializeVisitor* createInitializeVisitor();
    virtual util::UpdateVisitor* createUpdateVisitor();
    virtual void deleteObject(util::Visitor* visitor);
    std::int32_t accept(util::Visitor& visitor);

    // A line from its record, without children, appended to the manager's lines (which own it); the
    // create visitor calls it. Null without the factory.
    scene::SceneSetLine* addSceneSetLine(const scene::SceneSetLineRecord& record);
    // The create visitor over a line record: the line, its sets, units and sub-scenes each built from the
    // last record to the first, so children stand in the reverse order of their records.
    scene::SceneSetLine* buildSceneSetLine(const scene::SceneSetLineRecord& record);
    // The initialize visitor over every line.
    void initializeSceneTree();
    // The update visitor, every level from the last child to the first; frame() runs it.
    void updateSceneTree();
    std::size_t getSceneSetLineCount() const;
    scene::SceneSetLine* getSceneSetLine(std::size_t index) const;
    const std::vector<scene::SceneSetLine*>& getSceneSetLines() const;
    // Three update switches (off after construction); with one on, units update in their own mode.
    void setUpdateSwitch(unsigned index, bool on);
    bool anyUpdateSwitchOn() const;
    // A scene unit's own frame buffer, named after the unit (the unit's InitParam).
    jasper::resource::FrameBuffer* createUnitFrameBuffer(const void* initParam);

    // False once the graphics system has stopped (after a quit request, a
    // window close or a failed start); also stamps the frame's start time.
    bool isRunning();
    // The frame meter's step, the scene tree's update and the graphics system's frame.
    void frame();
    void setActive(bool on);
    bool isActive() const;
    bool isMeterVisible() const;
    void requestQuit();
    bool getDebugOption() const;
    void setDebugManipulatorsEnabled(bool on);
    bool getDebugManipulatorsEnabled() const;

    // Whether the graphics system started; on failure the program stops
    // with getStartMessage() ("failed to init graphics." or "createWindow failed.").
    bool isStarted() const;
    const char* getStartMessage() const;
    // The window of a screen, null when there is none.
    void* getWindowHandle(std::uint32_t screen = 0) const;
    std::uint32_t getFrameCount() const;

    // The main scene, camera and light environment the scene-unit manipulators set; not owned.
    void setMainScene(cjasper::BasicScene* scene);
    cjasper::BasicScene* getMainScene() const;
    void setMainCamera(jasper::scene::CameraEntry* camera);
    jasper::scene::CameraEntry* getMainCamera() const;
    void setMainLightEnv(scene::element::LightEnv* lightEnv);
    scene::element::LightEnv* getMainLightEnv() const;

    // Looks the factory up by name and calls its create-by-name entry; null when it is not registered.
    void* createByName(const char* factoryName, const char* name, const void* record);
    // A plain scene of the graphics system, always with the counts 1000, 3000, 500 and 0.
    jasper::scene::BasicScene* createBasicScene(std::uint32_t meshMax, std::uint32_t shapeMax,
                                                std::uint32_t punchMax, std::uint32_t transMax);

    // The name registries; lookups of absent names warn and give null.
    jasper::scene::Scene* findScene(const char* name) const;
    jasper::scene::CameraEntry* findCamera(const char* name) const;
    jasper::scene::CameraEntry* createCamera(const char* name);
    scene::element::LightEnv* findLightEnv(const char* name) const;
    jasper::resource::FrameBuffer* findFrameBuffer(const char* name) const;
    resource::SceneManager* getSceneManager() const;
    resource::CameraManager* getCameraManager() const;
    resource::LightEnvManager* getLightEnvManager() const;
    resource::FrameBufferManager* getFrameBufferManager() const;

    // The shader-output mode (bit 0: semi-HDR encoding) every extension shader registration takes.
    void setShaderOutputMode(std::uint32_t mode);
    std::uint32_t getShaderOutputMode() const;
    extend::ExtendShaderManager* getExtendShaderManager() const;
    // The pixel shader registered under name, or null after "not found shader".
    jasper::resource::Shader* findExtendShader(const char* name) const;
    // Builds each described shader from its file with the prelude of the output mode and registers it
    // under its entry name; a taken name is reported.
    void registerExtendShaders(const std::vector<extend::ExtendShaderDesc>& list);

    // The per-frame tasks isRunning steps; stopTask stops the tasks of that name, each deleted once finished.
    util::TaskList* getTaskList() const;
    void stopTask(const char* name);
    // Named blocks from the engine allocator, given back when the manager goes; a taken name keeps its block.
    void* addModule(const char* name, std::size_t size, std::uint32_t count);
    void* findModule(const char* name, std::uint32_t* count = nullptr) const;
    // Plug-in libraries and objects by name, the manager owning them; a taken name is refused.
    bool addPluginLibrary(const char* name, std::unique_ptr<resource::DynLib> library);
    resource::DynLib* findPluginLibrary(const char* name) const;
    bool addPluginObject(const char* name, resource::PluginObject* object);
    resource::PluginObject* findPluginObject(const char* name) const;

    // The resource list: loaded models by their registration name (not owned); a taken name is refused.
    bool registerResource(const char* name, void* resource);
    void* findResource(const char* name) const;
    // Drops the entry under that name; an absent or empty name changes nothing.
    void dropResource(const char* name);

    jasper::System* getSystem() const;
    resource::FactoryManager* getFactoryManager() const;
    resource::ShaderManager* getShaderManager() const;
    debug::FrameMeter* getFrameMeter() const;
    GlobalEnv* getGlobalEnv() const;
    GlobalEnv* getDefaultGlobalEnv() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace zircon
