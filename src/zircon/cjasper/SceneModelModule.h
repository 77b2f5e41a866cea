// The framework's model module: projector matrices for framework meshes and per-mesh pass values for local materials.
#pragma once

#include <cstdint>
#include <memory>

#include "jasper/scene/BasicScene.h"
#include "jasper/scene/SceneModules.h"
#include "jasper/sync/SwapSync.h"

namespace jasper::scene::element {
class Camera;
class Mesh;
class Shape;
class SceneTree;
} // namespace jasper::scene::element

namespace zircon::cjasper {

class SceneModelModule : public jasper::scene::SceneModelModule {
public:
    // Pass values run beside the mesh list: values[i] belongs to mesh entry i
    // (0xFFFFFFFF for a mesh whose first shape is not a framework shape).
    struct PassBuffer {
        std::uint32_t* values = nullptr;
        std::uint32_t count = 0;
    };
    static constexpr std::uint32_t kNoPassValue = 0xFFFFFFFFu;

    SceneModelModule(std::uint32_t meshMax, std::uint32_t shapeMax, std::uint32_t punchMax, std::uint32_t transMax,
                     std::uint32_t texelWidth, std::uint32_t texelHeight, bool passMode);
    ~SceneModelModule() override;

    // Update side.
    void addModel(jasper::scene::element::SceneTree* model, std::uint32_t passValue);
    void addMesh(jasper::scene::element::Mesh* mesh, std::uint32_t passValue);
    void addSingleShape(jasper::scene::element::Shape* shape, std::uint32_t passValue);
    // A shape without mesh.
    void addShape(jasper::scene::element::Shape* shape);

    // Draw side.
    void prepare() override;
    void drawLists(std::int32_t pass);
    void clearDrawLists();

    void setShadowCamera(jasper::scene::element::Camera* camera) { _shadowCamera = camera; }
    void setLightMapCamera(jasper::scene::element::Camera* camera) { _lightMapCamera = camera; }
    jasper::scene::element::Camera* getShadowCamera() const { return _shadowCamera; }
    jasper::scene::element::Camera* getLightMapCamera() const { return _lightMapCamera; }
    const float* getTextureBias() const { return _textureBias; }
    std::uint32_t getPassCapacity() const { return _passCapacity; }
    bool getPassMode() const { return _passMode; }
    // With pass values the lists draw with the local materials of the scene's pass.
    bool drawsAsAdded() const override { return !_passMode && jasper::scene::SceneModelModule::drawsAsAdded(); }
    const PassBuffer& getUpdatePassBuffer() { return _passBuffer.getUpdate(); }
    const PassBuffer& getDrawPassBuffer() { return _passBuffer.getDraw(); }

private:
    void recordPassValue(std::uint32_t meshesBefore, std::uint32_t passValue);

    jasper::sync::SwapSyncTemplate<PassBuffer> _passBuffer;
    std::unique_ptr<std::uint32_t[]> _passStorage[2];
    std::uint32_t _passCapacity = 0;
    bool _passMode = false;
    float _textureBias[16] = {};
    jasper::scene::element::Camera* _shadowCamera = nullptr;
    jasper::scene::element::Camera* _lightMapCamera = nullptr;
};

// Builds framework model modules; the framework scene hands it the shadow-map
// texel sizes of the scene being built.
class ModuleFactory : public jasper::scene::SceneModuleFactory {
public:
    static ModuleFactory& getInstance();
    jasper::scene::SceneModelModule* createModelModule(std::uint32_t meshMax, std::uint32_t shapeMax,
                                                       std::uint32_t punchMax, std::uint32_t transMax) override;
    ModuleFactory& withTexelSizes(std::uint32_t width, std::uint32_t height)
    {
        _texelWidth = width;
        _texelHeight = height;
        return *this;
    }
    // The framework's pass-value switch; off by default.
    void setPassMode(bool on) { _passMode = on; }
    bool getPassMode() const { return _passMode; }

private:
    std::uint32_t _texelWidth = 0;
    std::uint32_t _texelHeight = 0;
    bool _passMode = false;
};

} // namespace zircon::cjasper
