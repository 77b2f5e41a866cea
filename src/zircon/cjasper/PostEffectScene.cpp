// The post-effect scene: final filter, glare at up to five falling resolutions and depth of field over a 3D scene's image.
#include "zircon/cjasper/PostEffectScene.h"

#include <cmath>
#include <cstring>

#include "basalt/CheckReport.h"
#include "jasper/resource/FrameBuffer.h"
#include "jasper/resource/State.h"
#include "jasper/resource/Texture.h"
#include "jasper/util/PostEffectHelper.h"
#include "math/Vector4.h"
#include "zircon/Manager.h"
#include "zircon/ShaderEnvironment.h"
#include "zircon/UnitScale.h"
#include "zircon/resource/ShaderFlagSet.h"
#include "zircon/resource/ShaderManager.h"
#include "zircon/resource/ShaderSourceGenerator.h"
#include "zircon/scene/parameters/SceneParameters.h"

namespace zircon::cjasper {

namespace {

// Runs a chain of full-screen passes over a rendered scene image: depth of field, then glare, then
// a final filter into the output. initialize wraps the source textures, picks a shader for each
// quad slot and creates the helper with its twelve intermediate buffers. The setters store
// settings in synchronised values or in the fill board's state, and the draw passes read them
// back. Blur sizes, Gauss weights and glare values reach the shaders only through
// uploadEffectParameters, so a pass that changes them uploads again before it draws. Depth of
// field and glare share buffers 0 to 3, which ties them to their order.
constexpr const char* kSourcePath = "src/zircon/cjasper/PostEffectScene";
constexpr std::uint32_t kFormatHdr = 66; // four 16-bit float channels
constexpr std::uint32_t kFormatArgb = 1;
constexpr std::uint32_t kAddressClamp = 2;
constexpr std::uint32_t kFilterLinear = 1;
constexpr std::uint32_t kBlendAdd = 0, kBlendSrcAlpha = 4, kBlendInvSrcAlpha = 5;
// A filter value of the fill board's state, handed over by its index; nothing for an unknown name.
void setFillParameter(jasper::util::PostEffectHelper& helper, const char* name, const agate::Vector4& value)
{
    const std::int32_t index = helper.getFillBoard().getState()->getUserParameterIndex(name);
    if (index >= 0)
        helper.setShaderParameter(std::uint32_t(index), value);
}

constexpr float kGaussOffsets[8] = {0.0f, 0.75f, 1.75f, 2.75f, 3.75f, 4.75f, 5.75f, 6.75f};

resource::ShaderManager* shaderManager()
{
    // The manager's own shader manager wins; the shader environment is asked only when there is no
    // manager or it has none. The result can be null, and callers check for that.
    if (Manager* manager = Manager::getInstance(); manager != nullptr && manager->getShaderManager() != nullptr)
        return manager->getShaderManager();
    ShaderEnvironment* environment = ShaderEnvironment::getInstance();
    return environment != nullptr ? environment->getShaderManager() : nullptr;
}

scene::parameters::SceneParameters* sceneParameters()
{
    ShaderEnvironment* environment = ShaderEnvironment::getInstance();
    return environment != nullptr ? environment->getSceneParameters() : nullptr;
}

resource::ShaderFlagSet flagsOf(std::uint32_t word)
{
    resource::ShaderFlagSet set;
    // Only the first word is filled, so post-effect flags must fit in 32 bits.
    set.words[0] = word;
    return set;
}

jasper::resource::Shader* postEffectShader(std::uint32_t type, std::uint32_t word)
{
    resource::ShaderManager* manager = shaderManager();
    return manager != nullptr ? manager->getPostEffectShader(type, flagsOf(word)) : nullptr;
}

// Direction bit with the tap bit of 2 to 8 taps.
std::uint32_t gaussFlags(std::uint32_t directionBit, std::uint32_t taps) { return directionBit | 1u << (taps + 2); }

jasper::resource::Texture* textureOf(jasper::resource::FrameBuffer* frameBuffer)
{
    // The cast gives null both for a null buffer and for another kind of frame buffer, so callers
    // get a null texture instead of a failure.
    auto* textures = dynamic_cast<jasper::resource::TexturesFrameBuffer*>(frameBuffer);
    return textures != nullptr ? textures->getParameters().colorTextures[0].texture : nullptr;
}

} // namespace

// Samples exp(-x² / (2 * variance)) at the fixed offsets, stops at the first negligible weight and
// normalises the rest. Variance 0.3 gives 1, 0.392 and 0.006, and the fourth sample falls below
// 0.0001, so count is 3; the normalised weights are about 0.386, 0.302 and 0.005. Variance 3 keeps
// all 8. Only the first count entries are valid afterwards, since later ones may hold leftovers.
void PostEffectScene::computeGaussWeights(float variance, GaussWeightSet& set)
{
    set.variance = variance;
    float sum = 0;
    set.count = 8;
    for (std::uint32_t i = 0; i < 8; ++i) {
        const float x = kGaussOffsets[i];
        // A variance of zero or less takes weight 0 at the first tap, which ends the loop with
        // count 0. The division by variance is then never made, nor the one by sum, as the last
        // loop has nothing to do.
        const float w = variance > 0 ? std::exp(-0.5f * x * x / variance) : 0.0f;
        set.weight[i] = w;
        if (w < 0.0001f) {
            set.count = i;
            break;
        }
        if (i == 0) {
            set.weight[0] = w * 0.5f;
            sum += set.weight[0];
        } else {
            sum += 2.0f * w;
        }
    }
    // The centre tap counts once and every other tap twice (both sides), so the halved centre sums to 1.
    for (std::uint32_t i = 0; i < set.count; ++i)
        set.weight[i] /= sum;
}

PostEffectScene::EffectParameters::EffectParameters()
    : bufferSize(new jasper::sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector2>),
      gaussWeight(new jasper::sync::SyncValueArrayTemplateDTOnlyUnsafe<float>),
      brightState(new jasper::sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector2>),
      glareStrength(new jasper::sync::SyncValueTemplateDTOnlyUnsafe<float>),
      dofState(new jasper::sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector2>)
{
    // The array gets its full eight entries up front, the largest count computeGaussWeights can
    // produce.
    gaussWeight->resize(8);
    bufferSize->set(agate::Vector2{0, 0});
    // Called for its side effect too: it fills both brightState and glareStrength. semiHdr is
    // still 0 here, so they become (2, 1) and 1.
    setGlareThreshold(2.0f);
    dofState->set(agate::Vector2{200.0f, 0.005f});
}

PostEffectScene::EffectParameters::~EffectParameters()
{
    bufferSize->deleteLater();
    gaussWeight->deleteLater();
    brightState->deleteLater();
    glareStrength->deleteLater();
    dofState->deleteLater();
}

// Derives the bright-pass values from the threshold and the current semiHdr. With semiHdr set and
// a range of 2.2, a threshold of 2.0 gives scale 1 / 0.2 = 5, brightState (0.909, 5) and a glare
// strength of a fifth of its base. semiHdr is read only during the call, so after changing it the
// threshold must be set again for the derived values to follow.
void PostEffectScene::EffectParameters::setGlareThreshold(float t)
{
    resource::ShaderManager* manager = shaderManager();
    const float range = semiHdr != 0 ? (manager != nullptr ? manager->getSemiHdrRange() : 2.2f) : 1.0f;
    // Keeps the threshold at least 0.1 below the range, so the scale stays finite and does not
    // exceed about 10.
    if (semiHdr != 0 && t > range - 0.1f)
        t = range - 0.1f;
    glareThreshold = t;
    const float scale = semiHdr != 0 ? 1.0f / (range - t) : 1.0f;
    brightState->set(agate::Vector2{t / range, scale});
    glareStrength->set(semiHdr != 0 ? glareStrengthBase / scale : glareStrengthBase);
}

void PostEffectScene::EffectParameters::setGlareStrength(float s)
{
    // The base is kept unscaled so that a later threshold change can derive the strength afresh
    // instead of scaling an already scaled value.
    glareStrengthBase = s;
    if (semiHdr == 0) {
        glareStrength->set(s);
        return;
    }
    resource::ShaderManager* manager = shaderManager();
    const float range = manager != nullptr ? manager->getSemiHdrRange() : 2.2f;
    // The same scale as in setGlareThreshold, rebuilt from the stored threshold; both formulas
    // must change together or the strength would depend on which setter ran last.
    glareStrength->set(s / (1.0f / (range - glareThreshold)));
}

PostEffectScene::PostEffectScene()
    : _dofParams(new jasper::sync::CopySyncTemplateUnsafe<agate::Vector3>(agate::Vector3{0, 0, 0})),
      _dofResolution(new jasper::sync::CopySyncTemplateUnsafe<DOFResolution>(kDOFOff)),
      _glareResolution(new jasper::sync::CopySyncTemplateUnsafe<GlareResolution>(kGlareOff)),
      _sourceTexture(new jasper::sync::CopySyncTemplateUnsafe<jasper::resource::Texture*>(nullptr)),
      _sourceTargetSync(new jasper::sync::CopySyncTemplateUnsafe<jasper::resource::FrameBuffer*>(nullptr)),
      _effectParameters(new EffectParameters)
{
    // Only the variances are set here. The counts stay 0 until computeGaussWeights runs.
    _dofWeights.variance = 0.3f;
    _glareWeights.variance = 3.0f;
}

PostEffectScene::PostEffectScene(jasper::util::PostEffectHelper* helper, jasper::resource::FrameBuffer* output)
    : PostEffectScene()
{
    // A helper passed in stays with the caller: _ownsHelper remains false, so the destructor does
    // not delete it.
    _helper = helper;
    _output = output;
    if (output != nullptr)
        _outputRect = Region{0, 0, output->getWidth(), output->getHeight()};
}

PostEffectScene::~PostEffectScene()
{
    if (_ownsHelper)
        delete _helper;
    if (_sourceTarget != nullptr)
        _sourceTarget->release();
    delete _effectParameters;
    _dofParams->deleteLater();
    _dofResolution->deleteLater();
    _glareResolution->deleteLater();
    _sourceTexture->deleteLater();
    _sourceTargetSync->deleteLater();
}

void PostEffectScene::initialize(jasper::resource::FrameBuffer* source, bool semiHdr, bool hdrBuffers, bool glare,
                                 bool depthOfField, jasper::resource::FrameBuffer* output)
{
    // The test is on ownership, not on _helper, so a scene built around a caller's helper can
    // still be initialized and then switches to its own.
    if (_ownsHelper) {
        ore::logFailedCheck("oreShader", "already initialized.", "_pPostEffectHelper == NULL", kSourcePath, __LINE__);
        return;
    }
    _glareEnabled = glare;
    _dofEnabled = depthOfField;

    _sourceColor = _sourceDepth = nullptr;
    if (source != nullptr) {
        // The type name is compared first because the static_cast below does no check itself.
        // Colour slot 1 is taken as the depth input; a multisampled source supplies colour only,
        // and for other types both textures stay null.
        if (std::strcmp(source->getTypeName(), jasper::resource::TexturesFrameBuffer::kTypeName) == 0) {
            const auto& slots = static_cast<jasper::resource::TexturesFrameBuffer*>(source)->getParameters();
            _sourceColor = slots.colorTextures[0].texture;
            _sourceDepth = slots.colorTextures[1].texture;
        } else if (std::strcmp(source->getTypeName(), jasper::resource::MSAAFrameBuffer::kTypeName) == 0) {
            _sourceColor = static_cast<jasper::resource::MSAAFrameBuffer*>(source)->getColorTexture();
        }
    }
    _sourceTexture->set(_sourceColor);

    _output = output;
    _outputRect = Region{0, 0, output != nullptr ? output->getWidth() : 0u,
                         output != nullptr ? output->getHeight() : 0u};

    if (_sourceTarget != nullptr)
        _sourceTarget->release();
    // A frame buffer around the source colour alone, so the depth-of-field pass can draw into the
    // scene image while it reads the depth texture as an input.
    _sourceTarget = jasper::resource::TexturesFrameBuffer::create();
    jasper::resource::TexturesFrameBuffer::InitParam target;
    target.colorTextures[0].texture = _sourceColor;
    _sourceTarget->initialize(target);
    _sourceTargetSync->set(_sourceTarget);

    computeGaussWeights(0.3f, _dofWeights);
    // Has to precede the shader choice below, because the glare slots are picked by
    // _glareWeights.count.
    computeGaussWeights(3.0f, _glareWeights);

    jasper::util::PostEffectHelper::InitParam param;
    jasper::util::FillBoard::InitParam& quad = param.getFillBoard();
    quad.setCount(kSlotCount);
    quad.setShader(kSlotBright, postEffectShader(resource::ShaderType_GlareBright, hdrBuffers ? 1u : 0u));
    quad.setShader(kSlotCopy, postEffectShader(resource::ShaderType_Copy, 0));
    quad.setShader(kSlotDOF, postEffectShader(resource::ShaderType_DOF, 0));
    // Glare variance is fixed, so one shader for each direction is enough. With 8 taps the words
    // are 0x404 and 0x408: the direction bit plus bit 10.
    quad.setShader(kSlotGlareX, postEffectShader(resource::ShaderType_Gauss, gaussFlags(1u << 2, _glareWeights.count)));
    quad.setShader(kSlotGlareY, postEffectShader(resource::ShaderType_Gauss, gaussFlags(1u << 3, _glareWeights.count)));
    // Depth-of-field strength can change the tap count from frame to frame, so shaders for 2 to 8
    // taps are all prepared. Slots 4 to 10 blur horizontally and 12 to 18 vertically; blurBuffer
    // finds them as count + 2 and count + 10.
    for (std::uint32_t i = 0; i < 7; ++i) {
        quad.setShader(kSlotDOFX + i, postEffectShader(resource::ShaderType_Gauss, gaussFlags(1u << 0, i + 2)));
        quad.setShader(kSlotDOFY + i, postEffectShader(resource::ShaderType_Gauss, gaussFlags(1u << 1, i + 2)));
    }
    _semiHdr = semiHdr ? 1 : 0;
    _colorFilter = _contrastFilter = _gammaFilter = 0;
    _sharpnessQuality = 0;
    _glareModeForShader = glare ? 3u : 0u;
    // filterFlags uses bits 0 to 10 only, so this value can never match and the next
    // getFilterShader is bound to fetch. The switches above must be set before that call.
    _cachedFlags = 0xFFFFFFFFu;
    quad.setShader(kSlotFilter, getFilterShader());

    const std::uint32_t w = source != nullptr ? source->getWidth() : 0u;
    const std::uint32_t h = source != nullptr ? source->getHeight() : 0u;
    const std::uint32_t format = hdrBuffers ? kFormatHdr : kFormatArgb;
    auto pair = [&](std::uint32_t first, std::uint32_t shift) {
        // Two equal buffers per level, since a blur goes from the first to the second and back. A
        // 1280x720 source gives 640x360 at shift 1, 320x180 at shift 2 and 40x22 at shift 5, where
        // the shift drops the fraction.
        param.setFrameBuffer(first, w >> shift, h >> shift, format, 0);
        param.setFrameBuffer(first + 1, w >> shift, h >> shift, format, 0);
    };
    // Every index is described so the table always has twelve entries; unused ones stay empty.
    for (std::uint32_t i = 0; i < kBufferCount; ++i)
        param.setFrameBuffer(i, 0, 0, format, 0);
    // The half and quarter size pairs are made in all cases, because both depth of field and glare
    // can use them.
    pair(0, 1);
    pair(2, 2);
    if (glare) {
        pair(4, 3);
        pair(6, 4);
        pair(8, 5);
    }
    if (depthOfField)
        pair(10, 0);
    _helper = new jasper::util::PostEffectHelper(param);
    _ownsHelper = true;

    // Clamping stops taps beyond the border from wrapping round to the opposite edge. Linear
    // magnification smooths the small glare images when the filter pass enlarges them.
    if (glare)
        for (std::uint32_t i = 0; i <= 8; ++i)
            if (jasper::resource::Texture* texture = textureOf(_helper->getFrameBuffer(i))) {
                texture->setAddressU(kAddressClamp);
                texture->setAddressV(kAddressClamp);
                texture->setMagFilter(kFilterLinear);
            }

    jasper::resource::State* state = _helper->getFillBoard().getState();
    // A missing or zero-sized output counts as 1, which keeps the reciprocals below finite.
    const float ow = output != nullptr && output->getWidth() != 0 ? float(output->getWidth()) : 1.0f;
    const float oh = output != nullptr && output->getHeight() != 0 ? float(output->getHeight()) : 1.0f;
    // The parameters live in the fill board's state, so they can be added only once the helper
    // exists. The filter setters look them up by these exact names.
    state->reserveUserParameters(3);
    state->addUserParameterVector4("FilterParam", agate::Vector4(1, 1, 0, 0));
    state->addUserParameterVector4("ColorFilter", agate::Vector4(0, 0, 0, 0));
    state->addUserParameterVector4("SharpnessParam", agate::Vector4(1.0f / ow, 1.0f / oh, 1.0f, 0));

    setDOFDistance(20.0f);
    // Strength 0 yields no taps, so depth of field stays off, even when enabled, until a larger
    // strength is set.
    setDOFStrength(0.0f);
    setDOFInsistence(1.0f);
    setDOFResolution(kDOF2);
    setGlareResolution(kGlare3);
}

void PostEffectScene::draw()
{
    // The order matters. Depth of field blends into the source image that glare and the filter
    // then read, and it must be done with buffers 0 to 3 before glare overwrites them.
    uploadEffectParameters();
    drawDepthOfField();
    drawGlare();
    drawFilter();
}

void PostEffectScene::uploadEffectParameters()
{
    scene::parameters::SceneParameters* parameters = sceneParameters();
    if (parameters == nullptr)
        return;
    const EffectParameters& e = *_effectParameters;
    // The setters change only the stored values; this call hands the current ones over. Without
    // scene parameters nothing is uploaded and the passes go on.
    parameters->setPostEffect(scene::parameters::SceneParameters::PostEffectSettings{
        *e.bufferSize->get(), e.gaussWeight->get(), e.gaussWeight->getArraySize(), *e.brightState->get(),
        *e.glareStrength->get(), *e.dofState->get()});
}

void PostEffectScene::blurBuffer(std::uint32_t a, std::uint32_t b, const GaussWeightSet& weights, bool glareSet)
{
    if (_helper == nullptr)
        return;
    jasper::resource::FrameBuffer* first = _helper->getFrameBuffer(a);
    // Both buffers of a pair have the same size, so the size of the first serves both directions.
    _effectParameters->bufferSize->set(first != nullptr ? agate::Vector2{float(first->getWidth()),
                                                                          float(first->getHeight())}
                                                        : agate::Vector2{0, 0});
    if (weights.count > 0)
        _effectParameters->gaussWeight->set(weights.weight, weights.count, 0);
    // Must come before the two draws, which depend on the size and weights just stored.
    uploadEffectParameters();
    // Three depth-of-field taps select slots 5 and 13. A count below 2 would land on a slot of
    // another pass, which is why drawDepthOfField leaves early in that case.
    const std::uint32_t horizontal = glareSet ? kSlotGlareX : weights.count + 2;
    const std::uint32_t vertical = glareSet ? kSlotGlareY : weights.count + 10;
    _helper->drawIdsToId(horizontal, b, &a, 1, 0, 0);
    _helper->drawIdsToId(vertical, a, &b, 1, 0, 0);
}

// Goes without a null check of its own, so _helper must be known to exist before the call.
void PostEffectScene::copyBuffer(std::uint32_t from, std::uint32_t to)
{
    _helper->drawIdsToId(kSlotCopy, to, &from, 1, 0, 0);
}

void PostEffectScene::drawDepthOfField()
{
    if (!_dofEnabled || _helper == nullptr)
        return;
    const agate::Vector3 params = _dofParams->getDraw();
    const DOFResolution resolution = _dofResolution->getDraw();
    // Besides the switched-off cases, this keeps params.y from being zero in the division further
    // down.
    if (params.y == 0 || params.z == 0 || resolution == kDOFOff || resolution >= DOFResolution_Max)
        return;
    // The weights are rebuilt only when the strength, used here as the variance, has changed since
    // the last build.
    if (params.x != _dofWeights.variance) {
        computeGaussWeights(params.x, _dofWeights);
        uploadEffectParameters();
    }
    // One tap would be no blur at all. The second weight survives from a strength of about 0.031
    // upwards: 0.03 gives exp(-9.375), which is below 0.0001.
    if (_dofWeights.count < 2)
        return;
    // Picks the working pair: mode 2 uses half size, mode 3 full size and mode 1 quarter size. A
    // higher mode therefore means a sharper and costlier blur.
    std::uint32_t a = 0, b = 1;
    if (resolution == kDOF3)
        a = 10, b = 11;
    else if (resolution == kDOF1)
        a = 2, b = 3;
    jasper::resource::Texture* source = _sourceTexture->getDraw();
    _helper->drawToId(kSlotCopy, a, &source, 1, 0, 0);
    blurBuffer(a, b, _dofWeights, false);
    jasper::resource::Texture* blurred = textureOf(_helper->getFrameBuffer(a));
    // Stores the distance and the insistence divided by it. A scaled distance of 200 with
    // insistence 1 gives (200, 0.005), the same pair the constructor starts with.
    _effectParameters->dofState->set(agate::Vector2{params.y, params.z / params.y});
    uploadEffectParameters();
    // A source without a colour texture leaves nothing to blend into.
    if (_sourceColor == nullptr)
        return;
    jasper::resource::Texture* textures[2] = {_sourceDepth, blurred};
    // Blending is on for this one draw, mixing by the shader's alpha into the scene image. It has
    // to be switched off again, as the later passes use the same helper and are meant to overwrite
    // their targets.
    _helper->setBlend(true, kBlendAdd, kBlendSrcAlpha, kBlendInvSrcAlpha);
    _helper->draw(kSlotDOF, _sourceTargetSync->getDraw(), textures, 2, 0, 0);
    _helper->setBlend(false, 0, 0, 0);
}

void PostEffectScene::drawGlare()
{
    const GlareResolution resolution = _glareResolution->getDraw();
    if (_glareEnabled && resolution != kGlareOff && resolution < GlareResolution_Max)
        buildGlareBuffers();
}

// Extracts the bright parts into the largest level of the chosen mode, then repeatedly blurs a
// level and copies it into the next smaller one. Each level starts from an already blurred image,
// so the glow widens on the way down. Mode 1 fills buffers 4, 6 and 8, mode 2 adds 2, and mode 3
// adds 0; the odd-numbered buffers are scratch space for the blur.
void PostEffectScene::buildGlareBuffers()
{
    if (_helper == nullptr)
        return;
    jasper::resource::Texture* source = _sourceTexture->getDraw();
    switch (_glareResolution->getDraw()) {
    case kGlare1:
        _helper->drawToId(kSlotBright, 4, &source, 1, 0, 0);
        break;
    case kGlare2:
        _helper->drawToId(kSlotBright, 2, &source, 1, 0, 0);
        blurBuffer(2, 3, _glareWeights, true);
        copyBuffer(2, 4);
        break;
    case kGlare3:
        _helper->drawToId(kSlotBright, 0, &source, 1, 0, 0);
        blurBuffer(0, 1, _glareWeights, true);
        copyBuffer(0, 2);
        blurBuffer(2, 3, _glareWeights, true);
        copyBuffer(2, 4);
        break;
    default:
        return;
    }
    // The three smallest levels are common to all modes. Each case above must leave its image in
    // buffer 4 for them.
    blurBuffer(4, 5, _glareWeights, true);
    copyBuffer(4, 6);
    blurBuffer(6, 7, _glareWeights, true);
    copyBuffer(6, 8);
    blurBuffer(8, 9, _glareWeights, true);
}

void PostEffectScene::drawFilter()
{
    if (_helper == nullptr || _output == nullptr)
        return;
    jasper::resource::Texture* textures[kTextureSlots] = {_sourceTexture->getDraw(), nullptr, nullptr,
                                                          nullptr, nullptr, nullptr};
    std::uint32_t count = 1;
    const GlareResolution resolution = _glareResolution->getDraw();
    if (_glareEnabled && resolution != kGlareOff && resolution < GlareResolution_Max) {
        // Smallest level first, so the levels a mode does not fill are at the end and the count
        // cuts them off. Mode 1 gives 4 textures, the source with buffers 8, 6 and 4; mode 3 gives
        // 6, which exactly fills kTextureSlots.
        const std::uint32_t buffers[5] = {8, 6, 4, 2, 0};
        for (std::uint32_t i = 0; i < 5; ++i)
            textures[i + 1] = textureOf(_helper->getFrameBuffer(buffers[i]));
        count = resolution + 3;
    }
    _helper->drawRegion(kSlotFilter, _output,
                        jasper::util::PostEffectHelper::Region{_outputRect.left, _outputRect.top, _outputRect.right,
                                                               _outputRect.bottom},
                        textures, count, 0, 0);
}

// Packs the switches into the word that selects the filter shader. Semi-HDR with gamma and glare
// mode 3 gives 0x109, bits 0, 3 and 8; sharpness quality 2 would add 0x50.
std::uint32_t PostEffectScene::filterFlags() const
{
    std::uint32_t flags = 0;
    if (_semiHdr != 0)
        flags |= 1u << 0;
    if (_colorFilter != 0)
        flags |= 1u << 1;
    if (_contrastFilter != 0)
        flags |= 1u << 2;
    if (_gammaFilter != 0)
        flags |= 1u << 3;
    if (_sharpnessQuality != 0) {
        flags |= 1u << 4;
        // The quality bits run downwards, 1 to bit 7 and 3 to bit 5. Another non-zero quality sets
        // bit 4 alone.
        if (_sharpnessQuality == 1)
            flags |= 1u << 7;
        else if (_sharpnessQuality == 2)
            flags |= 1u << 6;
        else if (_sharpnessQuality == 3)
            flags |= 1u << 5;
    }
    if (_glareEnabled && _glareModeForShader != 0) {
        // Mode 3 is expressed by bit 8 without a further bit; only modes 1 and 2 add their own.
        flags |= 1u << 8;
        if (_glareModeForShader == 1)
            flags |= 1u << 9;
        else if (_glareModeForShader == 2)
            flags |= 1u << 10;
    }
    return flags;
}

jasper::resource::Shader* PostEffectScene::getFilterShader()
{
    const std::uint32_t flags = filterFlags();
    if (flags == _cachedFlags)
        return _cachedShader;
    _cachedShader = postEffectShader(resource::ShaderType_Copy, flags);
    _cachedFlags = flags;
    return _cachedShader;
}

void PostEffectScene::setFilterMode(std::uint8_t color, std::uint8_t contrast, std::uint8_t gamma,
                                    std::uint32_t sharpnessQuality)
{
    _colorFilter = color;
    _contrastFilter = contrast;
    _gammaFilter = gamma;
    _sharpnessQuality = sharpnessQuality;
    // The fields must be stored first, because getFilterShader builds its flags from them.
    if (_helper != nullptr)
        _helper->setShader(kSlotFilter, getFilterShader());
}

void PostEffectScene::setColorFilter(const agate::Vector3& rgb)
{
    if (_helper != nullptr)
        setFillParameter(*_helper, "ColorFilter", agate::Vector4(rgb.x, rgb.y, rgb.z, 0));
}

void PostEffectScene::setFilterParamX(float v)
{
    if (_helper == nullptr)
        return;
    jasper::resource::State* state = _helper->getFillBoard().getState();
    if (jasper::resource::UserParameter* p = state->getUserParameter("FilterParam")) {
        agate::Vector4 value = p->getVector4();
        // Changes x in a copy of the current vector and writes the whole back, so the value set
        // through setFilterParamY survives.
        value.x = v;
        setFillParameter(*_helper, "FilterParam", value);
    }
}

void PostEffectScene::setFilterParamY(float v)
{
    if (_helper == nullptr)
        return;
    jasper::resource::State* state = _helper->getFillBoard().getState();
    if (jasper::resource::UserParameter* p = state->getUserParameter("FilterParam")) {
        agate::Vector4 value = p->getVector4();
        value.y = v;
        setFillParameter(*_helper, "FilterParam", value);
    }
}

void PostEffectScene::setSharpness(float radius, float insistence)
{
    if (_helper == nullptr || _output == nullptr)
        return;
    jasper::resource::State* state = _helper->getFillBoard().getState();
    if (jasper::resource::UserParameter* p = state->getUserParameter("SharpnessParam")) {
        const float w = _output->getWidth() != 0 ? float(_output->getWidth()) : 1.0f;
        const float h = _output->getHeight() != 0 ? float(_output->getHeight()) : 1.0f;
        const agate::Vector4 old = p->getVector4();
        // Turns a radius in output pixels into a fraction of the output: radius 2 at 1280x720
        // gives about (0.00156, 0.00278). The old w is carried over.
        setFillParameter(*_helper, "SharpnessParam", agate::Vector4(radius / w, radius / h, insistence, old.w));
    }
}

void PostEffectScene::setGlareResolution(std::int32_t mode)
{
    if (mode < 0 || mode >= std::int32_t(GlareResolution_Max)) {
        ore::logFailedCheck("oreShader", "wrong argument.", "reso >= 0 && reso < GlareResolution_Max", kSourcePath,
                            __LINE__);
        return;
    }
    _glareResolution->set(GlareResolution(mode));
    // The mode is kept twice: the synchronised value is for the draw passes, while this plain copy
    // is what filterFlags reads at once for the shader choice below.
    _glareModeForShader = std::uint32_t(mode);
    if (_helper != nullptr)
        _helper->setShader(kSlotFilter, getFilterShader());
}

void PostEffectScene::setDOFResolution(std::int32_t mode)
{
    if (mode < 0 || mode >= std::int32_t(DOFResolution_Max)) {
        ore::logFailedCheck("oreShader", "wrong argument.", "reso >= 0 && reso < DOFResolution_Max", kSourcePath,
                            __LINE__);
        return;
    }
    _dofResolution->set(DOFResolution(mode));
}

void PostEffectScene::setDOFStrength(float v)
{
    if (v < 0) {
        ore::logCheckWarning("oreShader", "out of range.", "warn", kSourcePath, __LINE__);
        v = 0;
    }
    _dofParams->getWritable().x = v;
    _dofParams->requestCopy();
}

void PostEffectScene::setDOFDistance(float v)
{
    if (v < 0) {
        ore::logCheckWarning("oreShader", "out of range.", "warn", kSourcePath, __LINE__);
        v = 0;
    }
    // The unscaled distance is kept for getDOFDistance, while the draw passes receive it
    // multiplied by unitScale.
    _dofDistance = v;
    _dofParams->getWritable().y = unitScale * v;
    _dofParams->requestCopy();
}

void PostEffectScene::setDOFInsistence(float v)
{
    if (v < 0) {
        ore::logCheckWarning("oreShader", "out of range.", "warn", kSourcePath, __LINE__);
        v = 0;
    }
    _dofParams->getWritable().z = v;
    _dofParams->requestCopy();
}

void PostEffectScene::setOutputRect(std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom)
{
    _outputRect = Region{left, top, right, bottom};
}

void PostEffectScene::setOutputViewport(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height)
{
    // Turns a size into edges, as Region holds right and bottom rather than width and height: x
    // 100 with width 640 gives right 740.
    _outputRect = Region{x, y, x + width, y + height};
}

} // namespace zircon::cjasper
