// The scene unit's own manipulator: its main, far and shadow scenes, their draw order, the cameras' depth
// ranges fitted to the visible meshes every frame, and each mesh handed to the scenes that draw it.
#pragma once

#include <cstdint>

#include "basalt/Color32.h"
#include "math/Vector3.h"
#include "zircon/scene/SceneUnit.h"
#include "zircon/util/ManipulatorInterface.h"

namespace jasper::scene {
class BasicScene;
class CameraEntry;
} // namespace jasper::scene
namespace jasper::scene::element {
class Camera;
class Material;
}

namespace zircon::util {

// Code that draws into a unit's main scene outside the scene tree (drawWithMainScene).
class MainSceneDrawer {
public:
    // renderValue: the unit's; a and b: the caller's two words, passed through.
    virtual void draw(cjasper::BasicScene* mainScene, std::uint32_t renderValue, std::uint32_t a, std::uint32_t b) = 0;

protected:
    ~MainSceneDrawer() = default;
};

class SceneUnitManipulator : public ManipulatorInterface {
public:
    struct Range {
        float nearZ = 1.0f;
        float farZ = 1000.0f;
    };

    explicit SceneUnitManipulator(const scene::SceneUnit::InitParam& param);
    void setEnabled(bool on) override;
    ~SceneUnitManipulator() override;
    void setUp(scene::SceneUnit& unit) override;
    void initialize(scene::SceneUnit& unit) override;
    void update(scene::SceneUnit& unit) override;
    virtual void dispatchMeshes(scene::DrawList& list, bool split);
    virtual void dispatchShadowMeshes(scene::DrawList& list, bool split);
    virtual void updateMainScene(scene::SceneUnit& unit);
    virtual void updateShadowScene(scene::SceneUnit& unit);
    virtual void createScenes(scene::SceneUnit& unit);
    virtual void createShadowScenes(scene::SceneUnit& unit);
    virtual void registerScenes(scene::SceneUnit& unit);
    virtual void registerShadowScenes(scene::SceneUnit& unit);
    virtual void destroyScenes(scene::SceneUnit& unit);
    // The given scene, or the main scene when none is given.
    virtual void forwardSpecialMesh(cjasper::BasicScene* scene, jasper::scene::element::Mesh* mesh,
                                    std::int32_t layer);
    virtual void forwardVisibleMesh(cjasper::BasicScene* scene, jasper::scene::element::Mesh* mesh,
                                    std::int32_t layer);
    virtual void forwardSpecialMesh(jasper::scene::BasicScene* scene, jasper::scene::element::Mesh* mesh);
    virtual void forwardVisibleMesh(jasper::scene::BasicScene* scene, jasper::scene::element::Mesh* mesh);
    // Parameter hooks a derived manipulator may draw extra geometry in.
    virtual void onVS3DParameters(jasper::scene::element::Mesh*, std::uint32_t, jasper::scene::element::Material*,
                                  void*)
    {
    }
    virtual void onPS3DParameters(jasper::scene::element::Mesh*, std::uint32_t, jasper::scene::element::Material*,
                                  void*)
    {
    }
    virtual void onVS2DParameters(jasper::scene::element::Mesh*, std::uint32_t, jasper::scene::element::Material*,
                                  void*)
    {
    }
    virtual void onPS2DParameters(jasper::scene::element::Mesh*, std::uint32_t, jasper::scene::element::Material*,
                                  void*)
    {
    }
    // Ignored when empty in either direction; else the main and far scenes' viewport.
    void setViewport(std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom);
    // With a main scene: drawer.draw on it, the unit's render value and the two words, while the shader
    // manager selects user shaders with the unit's current provider (its current sub-scene's when one is set).
    void drawWithMainScene(scene::SceneUnit& unit, MainSceneDrawer& drawer, std::uint32_t a, std::uint32_t b);
    // The far scene's clear colour and depth when there is one, else the main scene's; the other clear
    // settings stay as they are.
    void setClearColour(const ore::Color32& colour, float depth);
    // The same for the stencil: its clear value and whether it is cleared.
    void setClearStencil(std::uint32_t value, bool clear);

    const scene::SceneUnit::InitParam& getParam() const { return _param; }
    jasper::resource::FrameBuffer* getOwnFrameBuffer() const { return _frameBuffer; }
    cjasper::BasicScene* getMainScene() const { return _mainScene; }
    cjasper::BasicScene* getFarScene() const { return _farScene; }
    jasper::scene::BasicScene* getShadowScene() const { return _shadowScene; }
    jasper::scene::BasicScene* getShadowFarScene() const { return _shadowFarScene; }
    jasper::scene::CameraEntry* getFarCamera() const { return _farCamera; }
    const Range& getMainRange() const { return _mainRange; }
    const Range& getFarRange() const { return _farRange; }
    bool getFarSplit() const { return _farSplit; }
    // The light environment's last warp decision for the shadow cameras.
    bool getWarp() const { return _warp; }

private:
    // A cascade's shadow volume: a box in light space (two axes across the light, then the light itself).
    struct ShadowVolume {
        agate::Vector3 axes[3];
        float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
        bool valid = false;
        // Whether a sphere reaches into the box.
        bool touches(const agate::Vector3& center, float radius) const;
    };
    // The cascade's view volume over range, clipped by the caster box; the shadow camera is fitted to it.
    ShadowVolume fitCascade(const jasper::scene::element::Camera& camera, const agate::Vector3& light,
                            const Range& range, const agate::Vector3& casterMin, const agate::Vector3& casterMax,
                            jasper::scene::CameraEntry* shadowCamera);
    void applyClearStates();

    scene::SceneUnit::InitParam _param;
    jasper::scene::CameraEntry* _camera = nullptr;
    scene::element::LightEnv* _lightEnv = nullptr;
    jasper::scene::CameraEntry* _farCamera = nullptr;
    jasper::scene::CameraEntry* _shadowCamera = nullptr;
    jasper::scene::CameraEntry* _shadowFarCamera = nullptr;
    cjasper::BasicScene* _mainScene = nullptr;
    cjasper::BasicScene* _farScene = nullptr;
    jasper::scene::BasicScene* _shadowScene = nullptr;
    jasper::scene::BasicScene* _shadowFarScene = nullptr;
    bool _farSplit = false;
    bool _warp = false;
    bool _registered = false;
    Range _mainRange, _farRange;
    agate::Vector3 _casterMin[2], _casterMax[2];
    jasper::resource::FrameBuffer* _frameBuffer = nullptr;
    jasper::resource::FrameBuffer* _shadowFrameBuffer = nullptr;
    bool _delegatesAdded = false;
    float _cascadeOffsets[2] = {0.0f, 0.0f};
    // The main scene's clear values, set by setClearColour and setClearStencil when there is no far scene.
    ore::Color32 _mainClearColour{255, 255, 255, 255};
    float _mainClearDepth = 1.0f;
    std::uint32_t _mainClearStencil = 0;
    bool _mainStencilClear = false;
};

} // namespace zircon::util
