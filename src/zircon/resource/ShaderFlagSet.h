// The 128-bit set of shader-feature flags (101 used) and the flag numbers the selectors and the generator share.
#pragma once

#include <cstdint>

namespace zircon::resource {

// ORDER DSF: the numbers index the flag table in ShaderFlagTable.cpp.
enum ShaderFlag : std::uint32_t {
    // Only this first value is written out; the others count up by one, so a flag's number is its
    // position in the list. Inserting, removing or moving a line renumbers everything after it,
    // and both the flag table and any stored set have to follow.
    DSF_Use_UserShader = 0,
    DSF_ShaderType_Toon,
    DSF_LightingModel_VertexColor,
    DSF_LightingModel_Constant,
    DSF_Use_Color,
    DSF_Use_Normal,
    DSF_Use_Specular,
    DSF_Use_Normal_UByte4N,
    DSF_Use_PointLight,
    DSF_PointLight_PerPixel,
    DSF_Use_Reflect,
    DSF_Use_Fresnel,
    DSF_Fresnel_Power1,
    DSF_Fresnel_Power2,
    DSF_Fresnel_Power4,
    DSF_Fresnel_Alpha,
    DSF_Use_SoftEdge,
    DSF_Use_LocalDiffuse,
    DSF_Use_LocalSpecular,
    DSF_Use_LocalIncandescence,
    DSF_TexCoord_Num1,
    DSF_TexCoord_Num2,
    DSF_TexCoord_Num3,
    DSF_Use_BlendWeight,
    DSF_Use_BlendIndices,
    DSF_Use_Shadow,
    DSF_Use_SoftShadow5,
    DSF_Use_SoftShadow9,
    DSF_Use_SoftShadow17,
    DSF_Use_LocalShadowColor,
    DSF_Use_LightMap,
    DSF_Use_LocalDLight_Direc,
    // Number 32, the first flag kept in words[1].
    DSF_Use_LocalDLight_Color,
    DSF_Use_LocalHSLight_Direc,
    DSF_Use_LocalHSLight_Sky,
    DSF_Use_LocalHSLight_Ground,
    DSF_Use_LocalPLight_0,
    DSF_Use_LocalPLight_1,
    DSF_Use_LocalPLight_2,
    DSF_Use_LocalPLight_3,
    DSF_Use_LocalPLight_Number,
    DSF_Use_LightScattering,
    DSF_Use_Fog,
    DSF_Use_HeightFog,
    DSF_HeightFog_HQ,
    DSF_Use_ScatteringScale,
    DSF_Mode_SemiHDR,
    DSF_Output_Depth,
    DSF_DepthType_Distance,
    DSF_Use_Texture_Cube,
    DSF_Use_GlobalCube,
    DSF_Use_SphereMap,
    DSF_Use_Texture_1,
    DSF_Use_Tex0_With_UV1,
    DSF_Use_Tex0_With_UV2,
    DSF_Use_Tex0_Scale,
    DSF_Use_Tex0_Offset,
    DSF_Use_Texture_2,
    DSF_Use_Tex1_With_UV1,
    DSF_Use_Tex1_With_UV2,
    DSF_Use_Tex1_Scale,
    DSF_Use_Tex1_Offset,
    DSF_MultiTex_BlendFactor_Src1,
    DSF_MultiTex_BlendFactor_Src2,
    // Number 64, which opens words[2]. Src1 and Src2 just above are 62 and 63 in words[1], so
    // these three can't be read with one shift and mask of a single word.
    DSF_MultiTex_BlendFactor_Src4,
    DSF_MultiTex_BlendFactor_Dst1,
    DSF_MultiTex_BlendFactor_Dst2,
    DSF_MultiTex_BlendFactor_Dst4,
    DSF_MultiTex_BlendFunc_1,
    DSF_MultiTex_BlendFunc_2,
    DSF_Use_Texture_3,
    DSF_Use_Tex2_With_UV1,
    DSF_Use_Tex2_With_UV2,
    DSF_Use_Tex2_Scale,
    DSF_Use_Tex2_Offset,
    DSF_MultiTex2_BlendFactor_Src1,
    DSF_MultiTex2_BlendFactor_Src2,
    DSF_MultiTex2_BlendFactor_Src4,
    DSF_MultiTex2_BlendFactor_Dst1,
    DSF_MultiTex2_BlendFactor_Dst2,
    DSF_MultiTex2_BlendFactor_Dst4,
    DSF_MultiTex2_BlendFunc_1,
    DSF_MultiTex2_BlendFunc_2,
    DSF_Use_Texture_N,
    DSF_Use_Tangent,
    DSF_Use_Tangent_UByte4N,
    DSF_Use_TexN_With_UV1,
    DSF_Use_TexN_With_UV2,
    DSF_Use_TexN_Scale,
    DSF_Use_TexN_Offset,
    DSF_Use_CompressedNormalMap,
    DSF_Use_Texture_S,
    DSF_Use_TexS_With_UV1,
    DSF_Use_TexS_With_UV2,
    DSF_Use_TexS_Scale,
    DSF_Use_TexS_Offset,
    // Number 96, the first flag in words[3]; the list ends at number 100, bit 4 of that word.
    DSF_Use_Texture_I,
    DSF_Use_TexI_With_UV1,
    DSF_Use_TexI_With_UV2,
    DSF_Use_TexI_Scale,
    DSF_Use_TexI_Offset,
    // The count of flags, not a flag itself. It is lower than the set's capacity of 128, and the
    // range checks below use the capacity.
    DSF_Max // 101
};

// Flag i is bit i mod 32 of word i / 32.
struct ShaderFlagSet {
    // A new set starts with no flags.
    std::uint32_t words[4] = {0, 0, 0, 0};

    // Flag 70, for example, is bit 6 of words[2]. The range check comes first, so a number of 128
    // or more reads as not set instead of indexing past the array.
    bool test(std::uint32_t i) const { return i < 128 && (words[i / 32] >> (i % 32) & 1u) != 0; }
    // Numbers of 128 and up are ignored without notice. The unsigned 1u keeps the shift well
    // defined up to bit 31.
    void set(std::uint32_t i)
    {
        if (i < 128)
            words[i / 32] |= 1u << (i % 32);
    }
    // The inverted mask changes the one bit and keeps the other 31 flags of its word.
    void clear(std::uint32_t i)
    {
        if (i < 128)
            words[i / 32] &= ~(1u << (i % 32));
    }
    void clearAll() { words[0] = words[1] = words[2] = words[3] = 0; }
    // Compares all 128 bits, so a bit set at 101 or above makes two sets differ even when their
    // named flags agree.
    bool operator==(const ShaderFlagSet& other) const
    {
        return words[0] == other.words[0] && words[1] == other.words[1] && words[2] == other.words[2] &&
               words[3] == other.words[3];
    }
};

} // namespace zircon::resource
