// A scene unit: the framework scenes, numbered sub-scenes and manipulators that set up and drive one view.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "basalt/Color32.h"
#include "zircon/scene/DrawList.h"

namespace jasper::resource {
class FrameBuffer;
}
namespace jasper::scene {
class CameraEntry;
}
namespace jasper::scene::element {
class Mesh;
}
namespace zircon::cjasper {
class BasicScene;
struct SceneRecord;
} // namespace zircon::cjasper
namespace zircon::util {
class ManipulatorInterface;
class Visitor;
class SceneUnitManipulator;
class PostEffectManipulator;
class DebugManipulator;
} // namespace zircon::util

namespace zircon::resource {
class UserShaderProvider;
}

namespace zircon::scene {

namespace element {
class LightEnv;
}

// One sub-scene (a render pass of its unit): its number in the unit, its pass value (the word its source gave
// it), the user-shader provider its local materials select with, and the shader-mode flags it gives the meshes
// it draws: words[0] the render flags, words[1] the soft-shadow level.
struct SubScene {
    std::int32_t id = -1;
    std::uint32_t source = 0;
    std::uint32_t words[2] = {0, 0};
    resource::UserShaderProvider* provider = nullptr;

    std::uint32_t getPassValue() const { return source; }
    // A framework mesh that takes unit flags and differs in its flags or level gets this pass's and reselects
    // its shaders; true when it changed.
    bool applyShaderModeFlags(jasper::scene::element::Mesh* mesh) const;
    std::int32_t accept(util::Visitor& visitor);
};

// The one word a sub-scene is created from.
struct SubSceneSource {
    std::uint32_t value = 0;
};

class SceneUnit {
public:
    // One colour target of the unit's own frame buffer.
    struct RenderTarget {
        std::uint64_t format = 1;
        std::uint64_t quality = 0;
        std::uint32_t mipLevel = 0;
    };

    class InitParam {
    public:
        static constexpr std::size_t kRenderTargetMax = 4;
        InitParam() = default;
        InitParam(const InitParam& other);
        InitParam& operator=(const InitParam& other);
        virtual ~InitParam() = default;

        std::vector<const SubSceneSource*> subSceneSources;
        std::uint32_t words0[4] = {0, 0, 0, 0};
        std::uint32_t shadowWidth = 0, shadowHeight = 0;
        bool flag0 = false;
        std::uint32_t word0 = 0;
        std::uint32_t drawOrder = 0;
        std::uint32_t word1 = 0;
        std::vector<RenderTarget> renderTargets; // at most four are used
        float aspect = 1.0f;
        bool externalFrameBuffer = false;
        bool flag1 = false;
        std::uint32_t frameBufferWidth = 0, frameBufferHeight = 0;
        std::uint32_t postEffectRect[4] = {0, 0, 0, 0};
        std::uint32_t viewportRect[4] = {0, 0, 0, 0}; // left, top, right, bottom
        std::uint32_t debugPosition[2] = {0, 0};
        bool sortFlag = true;
        bool postEffectOn = false;
        bool farColorClear = false;
        ore::Color32 clearColor{0, 0, 0, 0};
        bool multisample = false;
        bool farSplit = true;
        bool postEffectTarget = false;
        bool sharedFrameBuffer = false;
        bool shareDepth = false;
        bool farStencilClear = true;
        std::uint32_t clearStencil = 0;
        bool farDepthClear = true;
        float clearDepth = 1.0f;
        bool cameraUpdate = true;
        bool debug = false;
        std::string name;
        std::string cameraName;
        std::string lightEnvName;
        std::string frameBufferName;
        std::string unitManipulatorClass;
        std::string postEffectManipulatorClass;
        jasper::resource::FrameBuffer* frameBufferObject = nullptr;
        std::string text;
        std::string depthBufferName;
        std::uint32_t words1[3] = {0, 0, 0};
        std::uint32_t debugLimits[7] = {10, 18, 2048, 256, 256, 256, 256};
    };

    explicit SceneUnit(const InitParam& param);
    SceneUnit(const SceneUnit&) = delete;
    SceneUnit& operator=(const SceneUnit&) = delete;
    virtual ~SceneUnit();

    virtual SubScene* createSubScene(const SubSceneSource* source);
    virtual void destroySubScene(SubScene* subScene);
    virtual cjasper::BasicScene* createScene(const cjasper::SceneRecord* record);
    virtual void destroyScene(cjasper::BasicScene* scene);
    // Through the unit manipulator to the unit's main scene; nothing without one.
    virtual void addSpecialMesh(jasper::scene::element::Mesh* mesh, std::int32_t layer);
    virtual void addVisibleMesh(jasper::scene::element::Mesh* mesh, std::int32_t layer);

    SubScene* addSubScene(const SubSceneSource* source);
    // Null after "id is range over." for an id at or past the count.
    SubScene* getSubScene(std::uint32_t id) const;
    cjasper::BasicScene* addScene(const cjasper::SceneRecord* record, jasper::scene::CameraEntry* camera,
                                  element::LightEnv* lightEnv, jasper::resource::FrameBuffer* frameBuffer);
    // Not added when the factory is missing.
    util::ManipulatorInterface* addManipulator(const char* factoryName, const InitParam& param);

    // The scene leaves the unit's list (its destroyer has taken it).
    void dropScene(cjasper::BasicScene* scene);

    void initialize();
    void update();
    void setEnabled(bool on);
    void forEachScene(jasper::scene::element::Mesh* mesh);
    std::int32_t accept(util::Visitor& visitor);
    // The mode byte, passed on to every manipulator.
    void setMode(std::uint8_t mode);
    std::uint8_t getMode() const { return _mode; }

    bool isEnabled() const { return _enabled; }
    bool isFarSplitRequested() const { return _farSplit[0] != 0 && _farSplit[1] != 0; }
    void setFarSplitRequested(bool on) { _farSplit[0] = _farSplit[1] = on ? 1 : 0; }
    std::uint32_t getStateFlags() const { return _stateFlags; }
    void setStateFlags(std::uint32_t flags) { _stateFlags = flags; }
    float getDistance() const { return _distance; }
    float getRatio() const { return _ratio; }
    const std::string& getName() const { return _name; }
    jasper::scene::CameraEntry* getCamera() const { return _camera; }
    element::LightEnv* getLightEnv() const { return _lightEnv; }
    jasper::resource::FrameBuffer* getFrameBuffer() const { return _frameBuffer; }
    DrawList* getDrawList() const { return _drawList; }
    const std::vector<cjasper::BasicScene*>& getScenes() const { return _scenes; }
    std::size_t getSubSceneCount() const { return _subScenes.size(); }
    const std::vector<SubScene*>& getSubScenes() const { return _subScenes; }
    const std::vector<util::ManipulatorInterface*>& getManipulators() const { return _manipulators; }
    util::SceneUnitManipulator* getUnitManipulator() const { return _unitManipulator; }
    util::PostEffectManipulator* getPostEffectManipulator() const { return _postEffectManipulator; }
    util::DebugManipulator* getDebugManipulator() const { return _debugManipulator; }
    std::uint32_t getUserValue() const { return _userValue; }
    // The pass being drawn (null between passes) and the unit's own user-shader provider, which code
    // drawing into the main scene outside the tree selects user shaders with.
    const SubScene* getCurrentSubScene() const { return _currentSubScene; }
    void setCurrentSubScene(const SubScene* subScene) { _currentSubScene = subScene; }
    resource::UserShaderProvider* getUserShaderProvider() const { return _provider; }
    void setUserShaderProvider(resource::UserShaderProvider* provider) { _provider = provider; }

private:
    void setUp();

    std::vector<cjasper::BasicScene*> _scenes;
    std::vector<SubScene*> _subScenes;
    jasper::scene::CameraEntry* _camera = nullptr;
    element::LightEnv* _lightEnv = nullptr;
    jasper::resource::FrameBuffer* _frameBuffer = nullptr;
    bool _enabled = false;
    std::uint8_t _mode = 1;
    std::uint8_t _farSplit[2] = {1, 1};
    float _distance = 100.0f;
    bool _drawFlag = true;
    bool _farColorClear = false;
    ore::Color32 _clearColor{0, 0, 0, 0};
    float _ratio = 0.3f;
    std::uint32_t _stateFlags = 0;
    std::vector<util::ManipulatorInterface*> _manipulators;
    util::SceneUnitManipulator* _unitManipulator = nullptr;
    util::PostEffectManipulator* _postEffectManipulator = nullptr;
    util::DebugManipulator* _debugManipulator = nullptr;
    std::uint32_t _postEffectValue = 0;
    std::uint32_t _debugValues[2] = {0, 0};
    std::uint32_t _userValue = 0;
    const SubScene* _currentSubScene = nullptr;
    resource::UserShaderProvider* _provider = nullptr;
    std::string _name;
    DrawList* _drawList = nullptr;
};

} // namespace zircon::scene
