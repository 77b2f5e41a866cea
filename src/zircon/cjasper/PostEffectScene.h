// The post-effect scene: final filter, glare at up to five falling resolutions and depth of field over a 3D scene's image.
#pragma once

#include <cstdint>

#include "jasper/scene/Scene.h"
#include "jasper/sync/DelayDeleteObject.h"
#include "jasper/sync/SyncValue.h"
#include "math/Vector2.h"
#include "math/Vector3.h"

namespace jasper::resource {
class FrameBuffer;
class Shader;
class Texture;
class TexturesFrameBuffer;
} // namespace jasper::resource
namespace jasper::util {
class PostEffectHelper;
}

namespace zircon::cjasper {

class PostEffectScene : public jasper::scene::Scene {
public:
    enum DOFResolution : std::uint32_t { kDOFOff = 0, kDOF1, kDOF2, kDOF3, DOFResolution_Max };
    enum GlareResolution : std::uint32_t { kGlareOff = 0, kGlare1, kGlare2, kGlare3, GlareResolution_Max };

    // Quad slots of the passes.
    static constexpr std::uint32_t kSlotBright = 0, kSlotCopy = 1, kSlotDOF = 2, kSlotGlareX = 3, kSlotDOFX = 4,
                                   kSlotGlareY = 11, kSlotDOFY = 12, kSlotFilter = 19, kSlotCount = 20;
    static constexpr std::uint32_t kTextureSlots = 6;
    // Intermediate buffers of the helper's table.
    static constexpr std::uint32_t kBufferCount = 12;

    struct Region {
        std::uint32_t left = 0, top = 0, right = 0, bottom = 0;
    };

    struct GaussWeightSet {
        float variance = 0;
        float weight[8] = {};
        std::uint32_t count = 0;
    };
    // Offsets 0, 0.75, 1.75 ... 6.75; weight[0] + 2 * (weight[1] + ...) is 1.
    static void computeGaussWeights(float variance, GaussWeightSet& set);

    // The values uploaded into the post-effect globals, and what they are derived from.
    struct EffectParameters {
        EffectParameters();
        ~EffectParameters();
        EffectParameters(const EffectParameters&) = delete;
        EffectParameters& operator=(const EffectParameters&) = delete;

        // Range S: the shader manager's semi-HDR range with semiHdr, else 1.
        void setGlareThreshold(float threshold);
        void setGlareStrength(float strength);

        jasper::sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector2>* bufferSize;
        jasper::sync::SyncValueArrayTemplateDTOnlyUnsafe<float>* gaussWeight;
        jasper::sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector2>* brightState;
        jasper::sync::SyncValueTemplateDTOnlyUnsafe<float>* glareStrength;
        jasper::sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector2>* dofState;
        float glareThreshold = 2.0f;
        float glareStrengthBase = 1.0f;
        std::uint8_t semiHdr = 0;
    };

    PostEffectScene();
    // Not initialized: the output rectangle starts as the whole output, and
    // without initialize the passes draw nothing.
    PostEffectScene(jasper::util::PostEffectHelper* helper, jasper::resource::FrameBuffer* output);
    ~PostEffectScene() override;

    void draw() override;
    virtual void drawDepthOfField();
    virtual void drawGlare();
    virtual void buildGlareBuffers();
    virtual void drawFilter();
    virtual void uploadEffectParameters();
    // Once, before the first draw; the owner then writes effectParameters.semiHdr.
    virtual void initialize(jasper::resource::FrameBuffer* source, bool semiHdr, bool hdrBuffers, bool glare,
                            bool depthOfField, jasper::resource::FrameBuffer* output);

    void setFilterMode(std::uint8_t color, std::uint8_t contrast, std::uint8_t gamma, std::uint32_t sharpnessQuality);
    void setColorFilter(const agate::Vector3& rgb);
    void setFilterParamX(float v);
    void setFilterParamY(float v);
    void setSharpness(float radius, float insistence);
    // Modes outside 0..3 are reported and dropped.
    void setGlareResolution(std::int32_t mode);
    void setDOFResolution(std::int32_t mode);
    // Negative values become 0 with a warning.
    void setDOFStrength(float v);
    void setDOFDistance(float v);
    void setDOFInsistence(float v);
    void setGlareThreshold(float threshold) { effectParameters().setGlareThreshold(threshold); }
    void setGlareStrength(float strength) { effectParameters().setGlareStrength(strength); }
    void setOutputRect(std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom);
    void setOutputViewport(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height);
    jasper::resource::Shader* getFilterShader();
    // The flag set of the filter shader for the current switches.
    std::uint32_t filterFlags() const;

    const Region& getRegion() const { return _outputRect; }
    // Glare switched on without initialize (its buffers are then missing and its passes report it).
    void setGlareEnabled(bool on) { _glareEnabled = on; }
    bool isGlareEnabled() const { return _glareEnabled; }
    bool isDOFEnabled() const { return _dofEnabled; }
    jasper::sync::CopySyncTemplateUnsafe<DOFResolution>& getDOFResolution() { return *_dofResolution; }
    jasper::sync::CopySyncTemplateUnsafe<GlareResolution>& getGlareResolution() { return *_glareResolution; }
    jasper::sync::CopySyncTemplateUnsafe<agate::Vector3>& getDOFParams() { return *_dofParams; }
    float getDOFDistance() const { return _dofDistance; }
    EffectParameters& effectParameters() { return *_effectParameters; }
    const GaussWeightSet& getGlareWeights() const { return _glareWeights; }
    const GaussWeightSet& getDOFWeights() const { return _dofWeights; }
    jasper::util::PostEffectHelper* getHelper() const { return _helper; }
    jasper::resource::Texture* getSourceColor() const { return _sourceColor; }
    jasper::resource::Texture* getSourceDepth() const { return _sourceDepth; }
    jasper::resource::TexturesFrameBuffer* getSourceTarget() const { return _sourceTarget; }
    jasper::resource::FrameBuffer* getOutput() const { return _output; }

protected:
    // Draws buffer a into b and back (the result in a).
    void blurBuffer(std::uint32_t a, std::uint32_t b, const GaussWeightSet& weights, bool glareSet);

private:
    void copyBuffer(std::uint32_t from, std::uint32_t to);

    jasper::resource::TexturesFrameBuffer* _sourceTarget = nullptr;
    jasper::resource::Texture* _sourceColor = nullptr;
    jasper::resource::Texture* _sourceDepth = nullptr;
    jasper::resource::FrameBuffer* _output = nullptr;
    std::uint8_t _semiHdr = 0;
    std::uint8_t _colorFilter = 0, _contrastFilter = 0, _gammaFilter = 0;
    std::uint32_t _sharpnessQuality = 0;
    std::uint32_t _glareModeForShader = 0;
    std::uint32_t _cachedFlags = 0xFFFFFFFFu;
    jasper::resource::Shader* _cachedShader = nullptr;
    jasper::util::PostEffectHelper* _helper = nullptr;
    bool _ownsHelper = false;
    GaussWeightSet _glareWeights;
    GaussWeightSet _dofWeights;
    bool _dofEnabled = false;
    jasper::sync::CopySyncTemplateUnsafe<agate::Vector3>* _dofParams;
    jasper::sync::CopySyncTemplateUnsafe<DOFResolution>* _dofResolution;
    float _dofDistance = 0;
    bool _glareEnabled = false;
    jasper::sync::CopySyncTemplateUnsafe<GlareResolution>* _glareResolution;
    jasper::sync::CopySyncTemplateUnsafe<jasper::resource::Texture*>* _sourceTexture;
    jasper::sync::CopySyncTemplateUnsafe<jasper::resource::FrameBuffer*>* _sourceTargetSync;
    EffectParameters* _effectParameters;
    Region _outputRect;
};

} // namespace zircon::cjasper
