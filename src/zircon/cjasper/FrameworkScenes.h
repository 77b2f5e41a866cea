// The framework's basic scene (the pre-draw copies into its scene parameters); the post-effect scene comes with it.
#pragma once

#include <cstdint>
#include <string>

#include "jasper/scene/BasicScene.h"
#include "jasper/scene/Scene.h"
#include "jasper/sync/DelayDeleteObject.h"
#include "jasper/sync/SyncValue.h"
#include "zircon/cjasper/PostEffectScene.h"

namespace jasper::resource {
class FrameBuffer;
}
namespace jasper::scene::element {
class LightScatter;
}
namespace jasper::scene::element {
class Mesh;
}
namespace zircon::scene::element {
class LightEnv;
class LightEnvShadow;
} // namespace zircon::scene::element

namespace zircon::util {
class Visitor;
}

namespace zircon::cjasper {

class SceneModelModule;

// The six words a framework scene is built from: the base scene's four counts and two for its model module.
struct SceneRecord {
    std::uint32_t meshMax = 1000;
    std::uint32_t shapeMax = 3000;
    std::uint32_t punchMax = 500;
    std::uint32_t transMax = 0;
    std::uint32_t moduleWords[2] = {0, 0};
};

class BasicScene : public jasper::scene::BasicScene {
public:
    static constexpr std::int32_t kSpecialLayer = 65535;

    BasicScene(std::uint32_t meshMax, std::uint32_t shapeMax, std::uint32_t punchMax, std::uint32_t transMax);
    explicit BasicScene(const SceneRecord& record);
    // Not entered in any registry; the caller adds it to the renderer's scene list.
    static BasicScene* create(std::uint32_t meshMax, std::uint32_t shapeMax, std::uint32_t punchMax,
                              std::uint32_t transMax, std::uint32_t moduleWord0, std::uint32_t moduleWord1);
    ~BasicScene() override;

    // The one-argument forms are the two-argument forms with layer -1.
    void addMesh(jasper::scene::element::Mesh* mesh) override { addMesh(mesh, -1); }
    virtual void addSpecialMesh(jasper::scene::element::Mesh* mesh) { addSpecialMesh(mesh, -1); }
    virtual void addVisibleMesh(jasper::scene::element::Mesh* mesh) { addVisibleMesh(mesh, -1); }
    virtual void addMesh(jasper::scene::element::Mesh* mesh, std::int32_t layer);
    // The layer is forced to the special layer.
    virtual void addSpecialMesh(jasper::scene::element::Mesh* mesh, std::int32_t layer);
    virtual void addVisibleMesh(jasper::scene::element::Mesh* mesh, std::int32_t layer);

    // The environment's lights become the scene's; its scatter and shadow values are copied before each draw.
    void setLightEnv(scene::element::LightEnv* lightEnv);
    scene::element::LightEnv* getLightEnv() const { return _lightEnv; }
    void setShadowTexture(jasper::resource::Texture* texture);
    void setFarTexture(jasper::resource::Texture* texture);
    void setName(const char* name) { _name = name != nullptr ? name : ""; }
    const std::string& getName() const { return _name; }
    std::int32_t getDrawListIndex() const { return _drawListIndex; }
    void setDrawListIndex(std::int32_t index) { _drawListIndex = index; }
    std::int32_t accept(util::Visitor& visitor);
    const std::uint32_t* getModuleWords() const { return _moduleWords; }
    // The model module is always the framework's (shadow and light-map matrices, pass values).
    SceneModelModule& getFrameworkModule();
    // Copies the scatter, the shadow values and the scene textures into the
    // renderer's current scene parameters (when they are the framework's).
    void preDraw() override;

    jasper::scene::element::LightScatter* scatter = nullptr;
    scene::element::LightEnvShadow* shadow = nullptr;
    jasper::sync::SyncTextureTemplateUnsafe sceneTextures[4];

protected:
    // With pass values on, the lists draw with the local materials of this scene's pass (its draw-list
    // index); the pass values are cleared with the lists.
    void drawModelModule() override;

private:
    scene::element::LightEnv* _lightEnv = nullptr;
    std::string _name;
    std::int32_t _drawListIndex = -1;
    std::uint32_t _moduleWords[2] = {0, 0};
};

} // namespace zircon::cjasper
