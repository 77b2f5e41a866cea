// The normalisation of a camera-visible state's parameters into the built-in lighting model.
#include <cstring>
#include <string>
#include <vector>

#include "modeldata/Image.h"
#include "modeldata/State.h"
#include "shading/ModelLoader.h"
#include "shading/PreparationPass.h"

namespace onyx::cjasper {

namespace {

// Rebuilds a state's user parameters into the set the lighting model expects. One walk over the
// old list multiplies colours and their scales into running values, swaps environment textures for
// a roughness level, and picks a rule for each parameter. The rule starts as kDrop, so a name
// whose branch only folds its value leaves the list. The list is then emptied and refilled with
// the kept parameters in their old order, followed by the computed colours and the zeroed
// point-light entries.
enum class Rule { kDrop, kKeepUnchanged, kKeep0, kKeep1 };

bool in(const char* name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (std::strcmp(name, n) == 0)
            return true;
    return false;
}

} // namespace

void PreparationPass::normaliseState(ModelLoader& loader, topaz::State& state)
{
    // Starting from 1 lets factors multiply in whatever order the list holds them, and a missing
    // one changes nothing: diffuse 0.5 with tsDiffuseScale 2 gives 1. The fourth component carries
    // opacity for diffuse and shininess for specular.
    double diffuse[4] = {1, 1, 1, 1}, specular[4] = {1, 1, 1, 1}, incandescence[3] = {1, 1, 1};
    // Starts at 0, not 1: an emissive colour without tsIncandescenceScale comes out black, while
    // (0.5, 1, 1) with scale 2 gives (1, 2, 2).
    double incandescenceScale = 0;
    float fresnel[4] = {1, 0, 4, 0};
    bool fresnelEnabled = false;
    std::vector<topaz::Parameter*> kept;
    for (obsidian::s32 i = 0; i < state._userParameter.getArraySize(); ++i) {
        auto* p = state._userParameter.getAs<topaz::Parameter>(i);
        if (p == nullptr)
            continue;
        const char* name = p->_name.c_str();
        // Used for a parameter that has no value, so the branches below can read v without a null
        // test.
        const topaz::Variant empty;
        const topaz::Variant& v = p->_value != nullptr ? *p->_value : empty;
        const agate::Vector4& c = v._valueColor;
        Rule rule = Rule::kDrop;
        if (std::strcmp(name, "tsRoughness") == 0) {
            // The cast truncates: 0.55 gives level 5, while 0.05 gives 0 and 1.5 gives 15. Both of
            // those fall outside 1 to 10 and leave the textures as they are.
            const int level = int(v._valueF32 * 10.0f);
            if (level >= 1 && level <= 10)
                for (obsidian::s32 t = 0; t < state._texture.getArraySize(); ++t) {
                    auto* tex = state._texture.getAs<topaz::Texture>(t);
                    if (tex == nullptr || !(tex->_textureType == "environment"))
                        continue;
                    // A null result keeps the original environment texture in its slot.
                    if (topaz::Texture* l = loader.getEnvironmentLevel(tex->getFullName(), std::uint32_t(level)))
                        state._texture.set(t, l);
                }
        } else if (std::strcmp(name, "diffuse") == 0) {
            diffuse[0] *= c.x, diffuse[1] *= c.y, diffuse[2] *= c.z;
        } else if (std::strcmp(name, "opacity") == 0) {
            diffuse[3] *= v._valueF32;
        } else if (std::strcmp(name, "tsDiffuseScale") == 0) {
            for (int k = 0; k < 3; ++k)
                diffuse[k] *= v._valueF32;
        } else if (std::strcmp(name, "specular") == 0) {
            specular[0] *= c.x, specular[1] *= c.y, specular[2] *= c.z;
        } else if (std::strcmp(name, "shininess") == 0) {
            specular[3] *= v._valueF32;
        } else if (std::strcmp(name, "tsSpecularScale") == 0) {
            for (int k = 0; k < 3; ++k)
                specular[k] *= v._valueF32;
        } else if (std::strcmp(name, "emissive") == 0) {
            incandescence[0] *= c.x, incandescence[1] *= c.y, incandescence[2] *= c.z;
        } else if (std::strcmp(name, "tsIncandescenceScale") == 0) {
            incandescenceScale = v._valueF32;
        } else if (std::strcmp(name, "tsShaderType") == 0) {
            rule = v._valueS32 != 0 ? Rule::kKeep1 : Rule::kDrop;
        } else if (std::strcmp(name, "tsFresnelScale") == 0) {
            fresnel[0] = v._valueF32;
            // The scale alone decides whether a fresnel entry is added; bias and power have no
            // effect without it.
            fresnelEnabled = v._valueF32 != 0.0f;
        } else if (std::strcmp(name, "tsFresnelBias") == 0) {
            fresnel[1] = v._valueF32;
        } else if (std::strcmp(name, "tsFresnelPower") == 0) {
            // The power is read from the integer field, and zero or a negative value falls back to
            // 4.
            fresnel[2] = v._valueS32 > 0 ? float(v._valueS32) : 4.0f;
        } else if (in(name, {"tsDirectionLightingDirection", "tsDirectionLightingColor", "tsHemisphereLightingDirection",
                             "tsHemisphereLightingSky", "tsHemisphereLightingGround"})) {
            rule = Rule::kKeepUnchanged;
        } else if (std::strcmp(name, "tsScatteringScale") == 0) {
            rule = Rule::kKeep0;
        } else if (in(name, {"tsLayerBlendFactorSrc", "tsLayerBlendFactorDst", "tsLayerBlendFunction",
                             "tsLayerBlendFactorSrc2", "tsLayerBlendFactorDst2", "tsLayerBlendFunction2",
                             "tsGlobalEnvironmentMap", "tsEnableUVOffset", "tsEnableUVScale", "tsUserShader",
                             "tsNormalMapType", "tsPointLightingMode"})) {
            rule = Rule::kKeep1;
        } else if (std::strcmp(name, "tsShadowReceiver") == 0) {
            rule = loader._shadowSupport ? Rule::kKeep1 : Rule::kDrop;
        } else if (in(name, {"tsShadowCaster", "tsVisibleToCamera", "ambient", "tsNormalMapScale",
                             "tsDetailMapDiffuseRepeat", "tsDetailMapSpecularRepeat"})) {
            rule = Rule::kDrop;
        } else {
            // A name not listed above is kept as a constant with user ID 0, not dropped.
            rule = Rule::kKeep0;
        }
        if (rule == Rule::kDrop)
            continue;
        if (rule == Rule::kKeep0)
            p->_userID = 0;
        else if (rule == Rule::kKeep1)
            p->_userID = 1;
        // Holds a reference while the list is emptied below; the refill loop releases it once the
        // parameter is in the new list.
        p->addRef();
        kept.push_back(p);
    }
    const double scaled[3] = {incandescence[0] * incandescenceScale, incandescence[1] * incandescenceScale,
                              incandescence[2] * incandescenceScale};
    struct Colour {
        const char* name;
        agate::Vector4 value;
    };
    // These three come first, then fresnel if enabled, then nine point-light entries, so 12 or 13
    // are added. The loader test checks this count and both ends of the order.
    std::vector<Colour> added = {
        {"diffuse", {float(diffuse[0]), float(diffuse[1]), float(diffuse[2]), float(diffuse[3])}},
        {"specular", {float(specular[0]), float(specular[1]), float(specular[2]), float(specular[3])}},
        {"incandescence", {float(scaled[0]), float(scaled[1]), float(scaled[2]), float(incandescenceScale * 0.0)}},
    };
    if (fresnelEnabled)
        added.push_back({"fresnel", {fresnel[0], fresnel[1], fresnel[2], fresnel[3]}});
    for (const char* n : {"tsPointLightingPosition0", "tsPointLightingColor0", "tsPointLightingPosition1",
                          "tsPointLightingColor1", "tsPointLightingPosition2", "tsPointLightingColor2",
                          "tsPointLightingPosition3", "tsPointLightingColor3", "tsPointLightingNumber"})
        added.push_back({n, {0, 0, 0, 0}});
    state.createUserParameters(0);
    state._userParameter.resize(obsidian::s32(kept.size() + added.size()));
    obsidian::s32 i = 0;
    for (topaz::Parameter* p : kept) {
        state._userParameter.set(i++, p);
        p->release();
    }
    for (const Colour& c : added) {
        topaz::Parameter* p = static_cast<topaz::Parameter*>(topaz::Parameter::ensureClass()->create());
        if (p != nullptr) {
            auto* v = static_cast<topaz::Variant*>(topaz::Variant::ensureClass()->create());
            p->_name = c.name;
            p->_userID = 0;
            if (v != nullptr) {
                // Type 2 is the colour type, used for each added entry, even
                // tsPointLightingNumber.
                v->_variantType = 2;
                v->_valueColor = c.value;
            }
            p->_value = v; // the parameter takes the creator's reference
        }
        state._userParameter.set(i++, p);
        if (p != nullptr)
            p->release();
    }
}

} // namespace onyx::cjasper
