// The framework's basic scene (the pre-draw copies into its scene parameters) and the post-effect scene's draw order.
#pragma once

#include <cstdint>

#include "jasper/scene/BasicScene.h"
#include "jasper/scene/Scene.h"
#include "jasper/sync/DelayDeleteObject.h"
#include "jasper/sync/SyncValue.h"

namespace jasper::resource {
class FrameBuffer;
}
namespace jasper::scene::element {
class LightScatter;
}
namespace jasper::util {
class PostEffectHelper;
}
namespace zircon::scene::element {
class LightEnvShadow;
}

namespace zircon::cjasper {

class BasicScene : public jasper::scene::BasicScene {
public:
    BasicScene(std::uint32_t meshMax, std::uint32_t shapeMax, std::uint32_t punchMax, std::uint32_t transMax);
    ~BasicScene() override;
    // Copies the scatter, the shadow values and the scene textures into the
    // renderer's current scene parameters (when they are the framework's).
    void preDraw() override;

    jasper::scene::element::LightScatter* scatter = nullptr;
    scene::element::LightEnvShadow* shadow = nullptr;
    jasper::sync::SyncTextureTemplateUnsafe sceneTextures[4];
};

class PostEffectScene : public jasper::scene::Scene {
public:
    enum DOFResolution : std::uint32_t { kDOFOff = 0, kDOF1, kDOF2, kDOF3 };
    enum GlareResolution : std::uint32_t { kGlareOff = 0, kGlare1, kGlare2, kGlare3 };
    struct Region {
        std::uint32_t left = 0, top = 0, right = 0, bottom = 0;
    };
    static constexpr std::uint32_t kOutputShader = 19;

    // The region starts as the whole destination.
    PostEffectScene(jasper::util::PostEffectHelper* helper, jasper::resource::FrameBuffer* destination);
    ~PostEffectScene() override;

    void draw() override;
    virtual void drawDepthOfField() {}
    // The glare passes when glare is on and the draw-side resolution is not 0.
    virtual void drawGlare();
    virtual void drawGlarePasses() {}
    virtual void drawOutput();
    virtual void publishParameters() {}

    void setRegion(std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom);
    void setRegionRect(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height);
    const Region& getRegion() const { return _region; }
    void setGlareEnabled(bool on) { _glareEnabled = on; }
    jasper::sync::CopySyncTemplateUnsafe<DOFResolution>& getDOFResolution() { return *_dofResolution; }
    jasper::sync::CopySyncTemplateUnsafe<GlareResolution>& getGlareResolution() { return *_glareResolution; }

private:
    jasper::util::PostEffectHelper* _helper;
    jasper::resource::FrameBuffer* _destination;
    Region _region;
    bool _glareEnabled = false;
    jasper::sync::CopySyncTemplateUnsafe<DOFResolution>* _dofResolution;
    jasper::sync::CopySyncTemplateUnsafe<GlareResolution>* _glareResolution;
};

} // namespace zircon::cjasper
