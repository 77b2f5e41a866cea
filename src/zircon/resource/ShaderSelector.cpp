// The selectors: the draw's inputs read from the scene graph, the key built, the shader asked of the manager.
#include "zircon/resource/ShaderSelector.h"

#include "jasper/resource/State.h"
#include "jasper/resource/Texture.h"
#include "jasper/resource/VertexDeclaration.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Shape.h"
#include "zircon/resource/ShaderManager.h"

namespace zircon::resource {

namespace {

// ORDER STATICS: the State's integer parameters the key reads.
const char* const kStaticNames[] = {
    "tsNormalMapType",       "tsShadowReceiver",       "tsUserShader",          "tsPointLightingMode",
    "tsGlobalEnvironmentMap", "tsShaderType",          "tsEnableUVOffset",      "tsEnableUVScale",
    "tsLayerBlendFactorSrc", "tsLayerBlendFactorDst",  "tsLayerBlendFunction",  "tsLayerBlendFactorSrc2",
    "tsLayerBlendFactorDst2", "tsLayerBlendFunction2",
};
// A mask tested against a texture's record flags, so it picks one bit (bit 4, value 16); a record
// flags value of 0x18 marks a texture as both compressed normal map and sphere map.
constexpr std::uint32_t kCompressedNormalFlag = 0x10;
constexpr std::uint32_t kSphereMapFlag = 0x8;

} // namespace

// Fills the input in three independent parts, and a null shape, state or material just leaves its
// fields at what the caller passed in. Elements and textures are appended, not replaced, so the
// input must be a fresh one; reusing it across draws would pile up entries and change the key.
void readShaderKeyInput(jasper::resource::State* state, jasper::scene::element::Shape* shape,
                        jasper::scene::element::Material* material, ShaderKeyInput* in)
{
    if (shape != nullptr)
        if (jasper::resource::VertexDeclaration* declaration = shape->getShaderVertexDeclaration())
            for (std::uint32_t i = 0; i < declaration->getElementNumber(); ++i)
                in->elements.push_back(
                    {declaration->getUsage(i), declaration->getType(i), declaration->getUsageIndex(i)});
    if (state != nullptr) {
        const char* model = state->getLightingName();
        // An empty lighting name counts the same as none: the input's shading model is left as it
        // was.
        if (model != nullptr && model[0] != '\0')
            in->shadingModel = model;
        // A parameter the State lacks is not written at all, while one set to 0 is written as 0.
        for (const char* name : kStaticNames)
            if (jasper::resource::StaticUserParameter* p = state->getStaticUserParameter(name))
                in->staticParameters[name] = p->getS32();
        in->stateAlphaBlend = state->alphaBlendFlag();
        in->stateAlphaTest = state->alphaTestFlag();
        // The material's blend flag is taken from the State, so it is set even when the material
        // is null and the function returns just below.
        in->materialAlphaBlend = in->stateAlphaBlend;
    }
    if (material == nullptr)
        return;
    // Only the presence of this parameter counts, as with diffuse and the UV scrolls below; its
    // value is not read here. The scale, soft edge and fresnel are read by value and keep their
    // earlier value when absent.
    in->hasNoLightingShadowColor = material->getUserParameter("tsNoLightingShadowColor") != nullptr;
    if (jasper::resource::UserParameter* p = material->getUserParameter("tsScatteringScale"))
        in->scatteringScale = p->getFloat();
    if (jasper::resource::UserParameter* p = material->getUserParameter("tsSoftEdge"))
        in->softEdge = p->getFloat();
    in->hasDiffuse = material->getUserParameter("diffuse") != nullptr;
    if (jasper::resource::UserParameter* p = material->getUserParameter("fresnel"))
        in->fresnel = p->getVector4();
    const char* const scrolls[3] = {"tsUVScrollUV0", "tsUVScrollUV1", "tsUVScrollUV2"};
    for (int i = 0; i < 3; ++i)
        in->hasUVScroll[i] = material->getUserParameter(scrolls[i]) != nullptr;
    // One slot is pushed per texture index, even when the holder or its resource is null. That
    // keeps slot i in step with texture i of the material; skipping the empty ones would shift all
    // later slots.
    for (std::uint32_t i = 0; i < material->getStateTextureNumber(); ++i) {
        ShaderKeyInput::TextureSlot slot;
        const jasper::sync::SyncTextureTemplate* holder = material->getTexture(i);
        if (const jasper::resource::Texture* t = holder != nullptr ? holder->getResource() : nullptr) {
            slot.present = true;
            slot.name = t->getName();
            slot.uvSet = t->getUVSetIndex();
            slot.compressedNormalMap = (t->getRecordFlags() & kCompressedNormalFlag) != 0;
            slot.sphereMap = (t->getRecordFlags() & kSphereMapFlag) != 0;
        }
        in->textures.push_back(slot);
    }
}

// The reader runs after the scene graph has been read, so it sees the filled input and its writes
// win. It needs a shape to work from and is skipped without one.
ShaderKeyInput ShaderSelector::inputOf(jasper::resource::State* state, jasper::scene::element::Shape* shape,
                                       jasper::scene::element::Material* material) const
{
    ShaderKeyInput input;
    readShaderKeyInput(state, shape, material, &input);
    if (_reader != nullptr && shape != nullptr)
        _reader(shape, &input);
    return input;
}

jasper::resource::Shader* ShaderSelector::selectVertexShader(jasper::resource::State* state,
                                                             jasper::scene::element::Shape* shape,
                                                             jasper::scene::element::Material* material)
{
    // The last argument marks the vertex stage, and the pixel method passes false on otherwise
    // equal input, so one draw can yield two different keys. The user-shader flag is tested on the
    // finished key, not on the State's parameter.
    const ShaderFlagSet key = buildShaderKey3D(inputOf(state, shape, material), true);
    return key.test(DSF_Use_UserShader) ? _manager->getUserVertexShader(key, state, shape, material)
                                        : _manager->getVertexShader(key);
}

jasper::resource::Shader* ShaderSelector::selectPixelShader(jasper::resource::State* state,
                                                            jasper::scene::element::Shape* shape,
                                                            jasper::scene::element::Material* material)
{
    // The inputs are read again rather than kept from the vertex selection, so the two calls need
    // no fixed order.
    const ShaderFlagSet key = buildShaderKey3D(inputOf(state, shape, material), false);
    return key.test(DSF_Use_UserShader) ? _manager->getUserPixelShader(key, state, shape, material)
                                        : _manager->getPixelShader(key);
}

// Unlike the 3D selector, this one has no mesh flags reader and no user shader branch: the key
// goes straight to the manager's 2D lookup.
jasper::resource::Shader* ShaderSelector2D::selectVertexShader(jasper::resource::State* state,
                                                               jasper::scene::element::Shape* shape,
                                                               jasper::scene::element::Material* material)
{
    ShaderKeyInput input;
    readShaderKeyInput(state, shape, material, &input);
    return _manager->getVertexShader2D(buildShaderKey2D(input, true));
}

jasper::resource::Shader* ShaderSelector2D::selectPixelShader(jasper::resource::State* state,
                                                              jasper::scene::element::Shape* shape,
                                                              jasper::scene::element::Material* material)
{
    ShaderKeyInput input;
    readShaderKeyInput(state, shape, material, &input);
    return _manager->getPixelShader2D(buildShaderKey2D(input, false));
}

} // namespace zircon::resource
