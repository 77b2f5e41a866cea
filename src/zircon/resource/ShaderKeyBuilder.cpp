// The key builder of the 3D and 2D shader selectors.
#include "zircon/resource/ShaderKeyBuilder.h"

#include <utility>

#include "basalt/CheckReport.h"

namespace zircon::resource {

namespace {

// The UV-scroll warning of the 3D builder reports this path, so its message points at the selector
// and not at this file.
const char* const kSourcePath = "src/zircon/resource/ShaderSelector";

// Keeps a missing parameter apart from one stored as 0, which the point-light mode needs. The
// lookup uses find, so asking for a name never adds it to the map.
std::optional<std::int32_t> staticOf(const ShaderKeyInput& in, const char* name)
{
    auto at = in.staticParameters.find(name);
    if (at == in.staticParameters.end())
        return std::nullopt;
    return at->second;
}

// The fallback stands in only for a missing name; a stored 0 wins. With a fallback of 1 for
// "tsNormalMapType", a State must store 0 to switch tangents off.
std::int32_t staticOr(const ShaderKeyInput& in, const char* name, std::int32_t fallback)
{
    return staticOf(in, name).value_or(fallback);
}

// Texture kinds by name; a name without a kind is skipped.
int kindOf(const std::string& name)
{
    // "none" shares kind 0 with "base", so in the pixel key it takes up a base layer like a real
    // texture.
    if (name == "base" || name == "none")
        return 0;
    if (name == "normal")
        return 1;
    if (name == "specular")
        return 2;
    if (name == "incandescence")
        return 3;
    if (name == "environment")
        return 4;
    // The pixel loop drops this kind before it touches the layer counter, so an unknown name does
    // not shift the base textures after it.
    return -1;
}

// Spreads one layer's blend setting over eight consecutive flags starting at the given one: three
// for the source factor, three for the destination factor, two for the function.
void setBlendBits(ShaderFlagSet& key, std::uint32_t first, std::int32_t source, std::int32_t destination,
                  std::int32_t function)
{
    // With the defaults source 2, destination 3 and function 0 the code is 24 + 2 = 26, binary
    // 11010, so bits 1, 3 and 4 are set; from flag 62 that gives 63, 65 and 66. Nothing is masked:
    // factors must lie in 0 to 7 and the function in 0 to 3, because a source of 8 would land on
    // the lowest destination bit.
    const std::uint32_t code = std::uint32_t(function) << 6 | std::uint32_t(destination) << 3 | std::uint32_t(source);
    for (std::uint32_t k = 0; k < 8; ++k)
        if ((code >> k & 1u) != 0)
            key.set(first + k);
}

} // namespace

// Builds the key in passes whose order matters: the vertex layout first, then the features both
// stages share, then either the vertex part, which returns early, or the pixel part with textures
// and Fresnel. Later passes test bits and locals set by earlier ones. The same input gives
// different keys for the two stages, since several flags are set for one stage only.
ShaderFlagSet buildShaderKey3D(const ShaderKeyInput& in, bool vertex)
{
    ShaderFlagSet key;
    bool blendWeight = false, blendIndices = false, specularModel = false, shadowCaster = false;
    // -1 means that the layout has no texture coordinate; otherwise this holds the usage index of
    // the last one listed, so a layout with indices 0, 1, 2 in that order ends at 2.
    int texCoordIndex = -1;
    const std::uint32_t F = in.renderFlags;
    const bool hasModel = in.shadingModel.has_value();
    // A missing model becomes an empty string, which matches none of the names compared below.
    // Tests for "not this model" must check hasModel as well, or the empty string would pass them.
    const std::string model = hasModel ? *in.shadingModel : std::string();

    for (const ShaderKeyInput::Element& e : in.elements) {
        switch (e.usage) {
        case ShaderKeyInput::kBlendWeight:
            blendWeight = true;
            break;
        case ShaderKeyInput::kBlendIndices:
            blendIndices = true;
            break;
        case ShaderKeyInput::kNormal:
            key.set(DSF_Use_Normal);
            // Every named model except "lambert" gets specular and reflection here once the layout
            // has a normal. The local specularModel is read only at the end of the pixel part,
            // where it opens the Fresnel flags.
            if (hasModel && model != "lambert") {
                key.set(DSF_Use_Specular);
                key.set(DSF_Use_Reflect);
                specularModel = true;
            }
            if (vertex && e.type == ShaderKeyInput::kTypeUByte4N)
                key.set(DSF_Use_Normal_UByte4N);
            break;
        case ShaderKeyInput::kTexCoord:
            texCoordIndex = int(e.usageIndex);
            break;
        case ShaderKeyInput::kTangent:
            // A missing parameter counts as 1, so tangents are used unless the State stores 0.
            if (staticOr(in, "tsNormalMapType", 1) != 0) {
                key.set(DSF_Use_Tangent);
                if (vertex && e.type == ShaderKeyInput::kTypeUByte4N)
                    key.set(DSF_Use_Tangent_UByte4N);
            }
            break;
        case ShaderKeyInput::kColor:
            key.set(DSF_Use_Color);
            break;
        default:
            break;
        }
    }

    // A shadow caster skips the whole block of shared features: shadows, fog, depth, point lights,
    // local lights and lighting model.
    if (model == "shadowcaster") {
        shadowCaster = true;
    } else {
        // The mesh and the State must both ask for shadows; a State without the parameter counts
        // as a refusal.
        if ((F & ShaderKeyInput::kShadowReceiver) != 0 && staticOr(in, "tsShadowReceiver", 0) != 0) {
            key.set(DSF_Use_Shadow);
            // Levels 1, 2 and 3 give flags 26, 27 and 28, the 5, 9 and 17 variants. The upper
            // limit matters because the next flag, 29, is the local shadow colour.
            if (in.softShadowLevel != 0 && in.softShadowLevel <= 3)
                key.set(DSF_Use_Shadow + in.softShadowLevel);
            if (!key.test(DSF_Use_Normal) && in.hasNoLightingShadowColor)
                key.set(DSF_Use_LocalShadowColor);
        }
        // Without a positive scale neither fog nor scattering is set, whatever the mesh flags say.
        // When both mesh flags are on, fog wins, and the height-fog bits are looked at only inside
        // this block.
        if (in.scatteringScale.has_value() && *in.scatteringScale > 0.0f &&
            (F & (ShaderKeyInput::kFog | ShaderKeyInput::kLightScattering)) != 0) {
            key.set((F & ShaderKeyInput::kFog) != 0 ? DSF_Use_Fog : DSF_Use_LightScattering);
            if ((F & ShaderKeyInput::kHeightFog) != 0) {
                key.set(DSF_Use_HeightFog);
                if ((F & ShaderKeyInput::kHeightFogHQ) != 0)
                    key.set(DSF_HeightFog_HQ);
            }
            // A scale of exactly 1 needs no flag of its own; 0.5 sets flag 45.
            if (*in.scatteringScale != 1.0f)
                key.set(DSF_Use_ScatteringScale);
        }
        if ((F & ShaderKeyInput::kDistanceDepth) != 0)
            key.set(DSF_DepthType_Distance);
        if (in.softEdge.has_value() && *in.softEdge > 0.0f)
            key.set(DSF_Use_SoftEdge);
        // Must come after the soft-edge test, whose bit it reads. Depth goes out only when there
        // is no soft edge and neither the material nor the State blends.
        if ((F & ShaderKeyInput::kDepthOutput) != 0 && !key.test(DSF_Use_SoftEdge) && !in.materialAlphaBlend &&
            !in.stateAlphaBlend)
            key.set(DSF_Output_Depth);
        if (staticOr(in, "tsUserShader", 0) != 0)
            key.set(DSF_Use_UserShader);
        // The point-light bit is set first and then adjusted by the mode: 2 takes it away again, 1
        // adds per-pixel lighting if the last texture coordinate index is below 2, and a missing
        // or other mode leaves it as it is.
        if ((F & ShaderKeyInput::kPointLights) != 0) {
            key.set(DSF_Use_PointLight);
            if (std::optional<std::int32_t> mode = staticOf(in, "tsPointLightingMode")) {
                if (*mode == 1 && texCoordIndex < 2)
                    key.set(DSF_PointLight_PerPixel);
                else if (*mode == 2)
                    key.clear(DSF_Use_PointLight);
            }
        }
        if ((F & ShaderKeyInput::kLightMap) != 0)
            key.set(DSF_Use_LightMap);
        // The local bits are split between stages. 0x8, 0x20 and 0x100 to 0x1000 are read here for
        // both, 0x1 for the vertex key only, and 0x2, 0x4, 0x10, 0x40 and 0x80 for the pixel key
        // only.
        const std::uint32_t local = in.localFlags;
        if ((local & 0x8) != 0)
            key.set(DSF_Use_LocalDLight_Direc);
        if ((local & 0x20) != 0)
            key.set(DSF_Use_LocalHSLight_Direc);
        // Bits 8 to 11 map onto flags 36 to 39, so 0x300 sets the flags of point lights 0 and 1.
        for (std::uint32_t i = 0; i < 4; ++i)
            if ((local >> (8 + i) & 1u) != 0)
                key.set(DSF_Use_LocalPLight_0 + i);
        if ((local & 0x1000) != 0)
            key.set(DSF_Use_LocalPLight_Number);
        if (model == "vertex_color")
            key.set(DSF_LightingModel_VertexColor);
        else if (model == "constant")
            key.set(DSF_LightingModel_Constant);
    }

    const std::uint32_t local = in.localFlags;
    if (vertex) {
        if (!shadowCaster) {
            // The mesh bit alone is not enough: the material must also have a diffuse value.
            if ((local & 0x1) != 0 && in.hasDiffuse)
                key.set(DSF_Use_LocalDiffuse);
            for (const ShaderKeyInput::TextureSlot& t : in.textures) {
                // An empty slot does nothing to the vertex key, although the pixel loop counts it
                // as a base layer. Of the filled slots only normal and environment textures matter
                // here.
                if (!t.present)
                    continue;
                const int kind = kindOf(t.name);
                if (kind == 1)
                    key.set(DSF_Use_Texture_N);
                if (kind == 4) {
                    key.set(DSF_Use_Texture_Cube);
                    key.set(DSF_Use_Reflect);
                }
            }
            if (staticOr(in, "tsGlobalEnvironmentMap", 0) == 1) {
                key.set(DSF_Use_Texture_Cube);
                key.set(DSF_Use_Reflect);
            }
        }
        // Index 0 gives flag 20 for one coordinate set, index 2 gives flag 22 for three; a larger
        // index sets none. One slot in the list is enough, even an empty one, and shadow casters
        // get the flag too.
        if (!in.textures.empty() && texCoordIndex >= 0 && texCoordIndex <= 2)
            key.set(DSF_TexCoord_Num1 + std::uint32_t(texCoordIndex));
        // Only one of the two is set, because the prelude of the indices flag already defines the
        // blend-weight symbol as well. Indices without weights set nothing.
        if (blendWeight)
            key.set(blendIndices ? DSF_Use_BlendIndices : DSF_Use_BlendWeight);
        return key;
    }

    if (!shadowCaster) {
        if (blendWeight)
            key.set(DSF_Use_BlendWeight);
        if (staticOr(in, "tsShaderType", 0) == 1)
            key.set(DSF_ShaderType_Toon);
        if ((F & ShaderKeyInput::kSemiHdr) != 0)
            key.set(DSF_Mode_SemiHDR);
        // Only the value 1 counts. Unlike the vertex part, this also sets the global-cube flag and
        // opens the Fresnel block, even for a lambert model.
        if (staticOr(in, "tsGlobalEnvironmentMap", 0) == 1) {
            key.set(DSF_Use_Texture_Cube);
            key.set(DSF_Use_GlobalCube);
            key.set(DSF_Use_Reflect);
            specularModel = true;
        }
        if ((local & 0x4) != 0)
            key.set(DSF_Use_LocalIncandescence);
        if ((local & 0x10) != 0)
            key.set(DSF_Use_LocalDLight_Color);
        if ((local & 0x40) != 0)
            key.set(DSF_Use_LocalHSLight_Sky);
        if ((local & 0x80) != 0)
            key.set(DSF_Use_LocalHSLight_Ground);
    }
    // Set for each pixel key whatever the layout holds, whereas the vertex key has it only when
    // there is a colour element.
    key.set(DSF_Use_Color);
    // Both masks use the same layout: 0x1, 0x2 and 0x20 for the three base layers, 0x4 for
    // specular, 0x8 for normal and 0x10 for incandescence.
    const std::int32_t offsetMask = staticOr(in, "tsEnableUVOffset", 0);
    const std::int32_t scaleMask = staticOr(in, "tsEnableUVScale", 0);
    // Counts base textures only, so a normal map listed between two base textures leaves the
    // second one on layer 1.
    std::uint32_t layer = 0;
    for (const ShaderKeyInput::TextureSlot& t : in.textures) {
        int kind = 0;
        std::uint32_t uv = 0;
        if (t.present) {
            kind = kindOf(t.name);
            if (kind < 0)
                continue;
            uv = t.uvSet;
        }
        // A shadow caster keeps its base textures and drops the other kinds.
        if (kind != 0 && shadowCaster)
            continue;
        // Sets 1 and 2 have flags; 0 and anything above 2 are treated as set 0, which has none.
        const std::uint32_t set = uv >= 1 && uv <= 2 ? uv : 0;
        if (kind == 1) {
            key.set(DSF_Use_Texture_N);
            // Flag 85 is the one just before the normal texture's UV flags, so set 1 gives 86 and
            // set 2 gives 87. The specular and incandescence branches count from their own texture
            // flags, 91 and 96, in the same way.
            if (set >= 1)
                key.set(DSF_Use_Tangent_UByte4N + set);
            if ((scaleMask & 0x8) != 0)
                key.set(DSF_Use_TexN_Scale);
            if ((offsetMask & 0x8) != 0)
                key.set(DSF_Use_TexN_Offset);
            if (t.compressedNormalMap)
                key.set(DSF_Use_CompressedNormalMap);
        } else if (kind == 2) {
            key.set(DSF_Use_Texture_S);
            if (set >= 1)
                key.set(DSF_Use_Texture_S + set);
            if ((scaleMask & 0x4) != 0)
                key.set(DSF_Use_TexS_Scale);
            if ((offsetMask & 0x4) != 0)
                key.set(DSF_Use_TexS_Offset);
        } else if (kind == 3) {
            key.set(DSF_Use_Texture_I);
            if (set >= 1)
                key.set(DSF_Use_Texture_I + set);
            if ((scaleMask & 0x10) != 0)
                key.set(DSF_Use_TexI_Scale);
            if ((offsetMask & 0x10) != 0)
                key.set(DSF_Use_TexI_Offset);
        } else if (kind == 4) {
            key.set(DSF_Use_Texture_Cube);
            key.set(DSF_Use_Reflect);
            if (t.sphereMap)
                key.set(DSF_Use_SphereMap);
            specularModel = true;
        } else {
            // ORDER LAYERS: texture, first UV bit, scale, offset, mask of each base layer.
            struct Layer {
                // Here uv names the flag of set 1 itself, not the one before it, so the sum below
                // takes off 1: set 2 on the first layer is 53 + 2 - 1 = 54.
                std::uint32_t texture, uv, scale, offset;
                std::int32_t mask;
            };
            static constexpr Layer kLayers[3] = {
                {DSF_Use_Texture_1, DSF_Use_Tex0_With_UV1, DSF_Use_Tex0_Scale, DSF_Use_Tex0_Offset, 0x1},
                {DSF_Use_Texture_2, DSF_Use_Tex1_With_UV1, DSF_Use_Tex1_Scale, DSF_Use_Tex1_Offset, 0x2},
                {DSF_Use_Texture_3, DSF_Use_Tex2_With_UV1, DSF_Use_Tex2_Scale, DSF_Use_Tex2_Offset, 0x20},
            };
            // Also keeps the index inside kLayers and hasUVScroll, which both have three entries.
            if (layer >= 3)
                continue; // a fourth base texture sets no bit
            const Layer& l = kLayers[layer];
            key.set(l.texture);
            if (set >= 1)
                key.set(l.uv + set - 1);
            // Runs twice, for scale and then for offset. Both depend on the same scroll parameter
            // of the layer, so a layer that asks for both without having it warns twice.
            for (auto [mask, bit] : {std::pair{scaleMask, l.scale}, std::pair{offsetMask, l.offset}}) {
                if ((mask & l.mask) == 0)
                    continue;
                if (in.hasUVScroll[layer])
                    key.set(bit);
                else
                    ore::logCheckWarning("oreShader", "not found UV parameter.", "warn", kSourcePath, __LINE__);
            }
            // The first layer has no blend setting; the second and third each read their own three
            // parameters and fill their own run of eight flags.
            if (layer == 1)
                setBlendBits(key, DSF_MultiTex_BlendFactor_Src1, staticOr(in, "tsLayerBlendFactorSrc", 2),
                             staticOr(in, "tsLayerBlendFactorDst", 3), staticOr(in, "tsLayerBlendFunction", 0));
            if (layer == 2)
                setBlendBits(key, DSF_MultiTex2_BlendFactor_Src1, staticOr(in, "tsLayerBlendFactorSrc2", 2),
                             staticOr(in, "tsLayerBlendFactorDst2", 3), staticOr(in, "tsLayerBlendFunction2", 0));
            ++layer;
        }
    }
    // Reached through a normal with a model other than lambert, the global environment map or an
    // environment texture.
    if (specularModel) {
        if (in.fresnel.has_value()) {
            key.set(DSF_Use_Fresnel);
            // The power is cut to a whole number and stored less one in three bits, so 1 to 8 fit.
            // A z of 5 gives 4, which sets only flag 14; a z of 1 gives 0 and sets none of the
            // three.
            const std::int32_t p = std::int32_t(in.fresnel->z) - 1;
            for (std::uint32_t b = 0; b < 3; ++b)
                if ((p >> b & 1) != 0)
                    key.set(DSF_Fresnel_Power1 + b);
            if (in.stateAlphaBlend && !in.stateAlphaTest)
                key.set(DSF_Fresnel_Alpha);
        }
        if ((local & 0x2) != 0)
            key.set(DSF_Use_LocalSpecular);
    }
    return key;
}

// The 2D key depends only on colour and texture coordinates in the layout, plus the semi-HDR mesh
// flag for pixels. Material, State and texture slots are not read.
ShaderFlagSet buildShaderKey2D(const ShaderKeyInput& in, bool vertex)
{
    ShaderFlagSet key;
    // Remembered rather than set at once, because the same element means one coordinate set to the
    // vertex key and the first texture to the pixel key.
    bool texCoord = false;
    for (const ShaderKeyInput::Element& e : in.elements) {
        if (e.usage == ShaderKeyInput::kTexCoord)
            texCoord = true;
        else if (e.usage == ShaderKeyInput::kColor)
            key.set(DSF_Use_Color);
    }
    if (vertex) {
        if (texCoord)
            key.set(DSF_TexCoord_Num1);
    } else {
        if ((in.renderFlags & ShaderKeyInput::kSemiHdr) != 0)
            key.set(DSF_Mode_SemiHDR);
        if (texCoord)
            key.set(DSF_Use_Texture_1);
    }
    return key;
}

} // namespace zircon::resource
