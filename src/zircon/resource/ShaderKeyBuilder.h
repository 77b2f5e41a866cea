// The shader selectors' key builder: the flag set of a draw from its vertex layout, mesh flags, state and material.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "math/Vector4.h"
#include "zircon/resource/ShaderFlagSet.h"

namespace zircon::resource {

// Everything the key depends on, taken from the scene graph's objects by the selectors.
struct ShaderKeyInput {
    // Engine vertex usages: 1 blend weight, 2 blend indices, 3 normal, 5 texture coordinate, 6 tangent, 9 colour.
    enum Usage : std::uint32_t { kBlendWeight = 1, kBlendIndices = 2, kNormal = 3, kTexCoord = 5, kTangent = 6, kColor = 9 };
    static constexpr std::uint32_t kTypeUByte4N = 8;
    // Mesh render flags.
    enum RenderFlag : std::uint32_t {
        kSemiHdr = 0x1, kDepthOutput = 0x2, kLightScattering = 0x4, kFog = 0x8, kHeightFog = 0x10,
        kHeightFogHQ = 0x20, kShadowReceiver = 0x40, kLightMap = 0x80, kPointLights = 0x100, kDistanceDepth = 0x200,
    };

    struct Element {
        std::uint32_t usage;
        std::uint32_t type;
        std::uint32_t usageIndex;
    };
    struct TextureSlot {
        bool present = false; // an empty slot counts as a base texture on UV set 0
        std::string name;     // "base", "normal", "specular", "incandescence", "environment", "none"
        std::uint32_t uvSet = 0;
        bool compressedNormalMap = false; // flag bit 4
        bool sphereMap = false;           // flag bit 3
    };

    std::vector<Element> elements;
    std::uint32_t renderFlags = 0;
    std::uint32_t softShadowLevel = 0; // 0 to 3
    std::uint32_t localFlags = 0;      // of the shading layer's shapes; 0 for others
    std::optional<std::string> shadingModel;
    std::map<std::string, std::int32_t> staticParameters; // the State's 32-bit integer parameters
    bool hasNoLightingShadowColor = false;
    std::optional<float> scatteringScale;
    std::optional<float> softEdge;
    bool hasDiffuse = false;
    std::optional<agate::Vector4> fresnel;
    std::vector<TextureSlot> textures;
    bool hasUVScroll[3] = {false, false, false}; // "tsUVScrollUV0" to "tsUVScrollUV2"
    bool materialAlphaBlend = false;             // the material's effective switch
    bool stateAlphaBlend = false;
    bool stateAlphaTest = false;
};

// The 3D key; a missing UV-scroll parameter warns "not found UV parameter." and leaves its bit clear.
ShaderFlagSet buildShaderKey3D(const ShaderKeyInput& input, bool vertex);
ShaderFlagSet buildShaderKey2D(const ShaderKeyInput& input, bool vertex);

} // namespace zircon::resource
