// The shader-feature flag table: short names and prelude lines of the 101 flags, in flag order.
#include "zircon/resource/ShaderFlagTable.h"

#include <iterator>

#include "zircon/resource/ShaderFlagSet.h"

namespace zircon::resource {

namespace {

// ORDER DSF
constexpr ShaderFlagEntry kTable[] = {
    {"DSF_Use_UserShader", "User", nullptr}, // 0
    {"DSF_ShaderType_Toon", "Toon", "#define _SHADERTYPE_TOON_\n"}, // 1
    {"DSF_LightingModel_VertexColor", "LMV", "#define _LIGHTINGMODEL_VERTEXCOLOR_\n"}, // 2
    {"DSF_LightingModel_Constant", "LMC", "#define _LIGHTINGMODEL_CONSTANT_\n"}, // 3
    {"DSF_Use_Color", "C", "#define _USE_COLOR_\n"}, // 4
    {"DSF_Use_Normal", "N", "#define _USE_NORMAL_\n"}, // 5
    {"DSF_Use_Specular", "s", "#define _USE_SPECULAR_\n"}, // 6
    {"DSF_Use_Normal_UByte4N", "b", "#define _USE_NORMAL_UBYTE4N_\n"}, // 7
    {"DSF_Use_PointLight", "Pl", "#define _USE_POINTLIGHT_\n"}, // 8
    {"DSF_PointLight_PerPixel", "pp", "#define _POINTLIGHT_PERPIXEL_\n"}, // 9
    {"DSF_Use_Reflect", "R", "#define _USE_REFLECT_\n"}, // 10
    {"DSF_Use_Fresnel", "F", "#define _USE_FRESNEL_\n"}, // 11
    {"DSF_Fresnel_Power1", "1", "#define _FRESNEL_POWER_1_ 1\n"}, // 12
    {"DSF_Fresnel_Power2", "2", "#define _FRESNEL_POWER_2_ 2\n"}, // 13
    {"DSF_Fresnel_Power4", "3", "#define _FRESNEL_POWER_4_ 4\n"}, // 14
    {"DSF_Fresnel_Alpha", "a", "#define _FRESNEL_ALPHA_\n"}, // 15
    {"DSF_Use_SoftEdge", "SE", "#define _USE_SOFTEDGE_\n"}, // 16
    {"DSF_Use_LocalDiffuse", "LD", "#define _USE_LOCAL_DIFFUSE_\n"}, // 17
    {"DSF_Use_LocalSpecular", "LS", "#define _USE_LOCAL_SPECULAR_\n"}, // 18
    {"DSF_Use_LocalIncandescence", "LI", "#define _USE_LOCAL_INCANDESCENCE_\n"}, // 19
    {"DSF_TexCoord_Num1", "T1", "#define _TEXCOORD_NUM_ 1\n"}, // 20
    {"DSF_TexCoord_Num2", "T2", "#define _TEXCOORD_NUM_ 2\n"}, // 21
    {"DSF_TexCoord_Num3", "T3", "#define _TEXCOORD_NUM_ 3\n"}, // 22
    {"DSF_Use_BlendWeight", "W2", "#define _USE_BLENDWEIGHT_\n"}, // 23
    {"DSF_Use_BlendIndices", "W4", "#define _USE_BLENDWEIGHT_\n#define _USE_BLENDINDICES_\n"}, // 24
    {"DSF_Use_Shadow", "Sh", "#define _USE_SHADOW_\n"}, // 25
    {"DSF_Use_SoftShadow5", "5", "#define _USE_SOFTSHADOW_5_\n"}, // 26
    {"DSF_Use_SoftShadow9", "9", "#define _USE_SOFTSHADOW_9_\n"}, // 27
    {"DSF_Use_SoftShadow17", "17", "#define _USE_SOFTSHADOW_17_\n"}, // 28
    {"DSF_Use_LocalShadowColor", "c", "#define _USE_LOCALSHADOWCOLOR_\n"}, // 29
    {"DSF_Use_LightMap", "Lm", "#define _USE_LIGHTMAP_\n"}, // 30
    {"DSF_Use_LocalDLight_Direc", "DD", "#define _USE_LOCAL_DLIGHT_DIREC_\n"}, // 31
    {"DSF_Use_LocalDLight_Color", "DC", "#define _USE_LOCAL_DLIGHT_COLOR_\n"}, // 32
    {"DSF_Use_LocalHSLight_Direc", "HD", "#define _USE_LOCAL_HSLIGHT_DIREC_\n"}, // 33
    {"DSF_Use_LocalHSLight_Sky", "HS", "#define _USE_LOCAL_HSLIGHT_SKY_\n"}, // 34
    {"DSF_Use_LocalHSLight_Ground", "HG", "#define _USE_LOCAL_HSLIGHT_GROUND_\n"}, // 35
    {"DSF_Use_LocalPLight_0", "P0", "#define _USE_LOCAL_PLIGHT_0\n"}, // 36
    {"DSF_Use_LocalPLight_1", "P1", "#define _USE_LOCAL_PLIGHT_1\n"}, // 37
    {"DSF_Use_LocalPLight_2", "P2", "#define _USE_LOCAL_PLIGHT_2\n"}, // 38
    {"DSF_Use_LocalPLight_3", "P3", "#define _USE_LOCAL_PLIGHT_3\n"}, // 39
    {"DSF_Use_LocalPLight_Number", "PN", "#define _USE_LOCAL_PLIGHT_NUMBER\n"}, // 40
    {"DSF_Use_LightScattering", "Sc", "#define _USE_LIGHTSCATTERING_\n"}, // 41
    {"DSF_Use_Fog", "Fo", "#define _USE_FOG_\n"}, // 42
    {"DSF_Use_HeightFog", "h", "#define _USE_HEIGHT_FOG_\n"}, // 43
    {"DSF_HeightFog_HQ", "hq", "#define _HEIGHT_FOG_HQ_\n"}, // 44
    {"DSF_Use_ScatteringScale", "s", "#define _USE_SCATTERINGSCALE_\n"}, // 45
    {"DSF_Mode_SemiHDR", "SHdr", "#define _MODE_SEMIHDR_ "}, // 46
    {"DSF_Output_Depth", "D", "#define _OUTPUT_DEPTH_\n"}, // 47
    {"DSF_DepthType_Distance", "Dtd", "#define _DEPTH_TYPE_DISTANCE_\n"}, // 48
    {"DSF_Use_Texture_Cube", "TC", "#define _USE_CUBE_TEXTURE_\n"}, // 49
    {"DSF_Use_GlobalCube", "g", "#define _USE_GLOBAL_CUBE_\n"}, // 50
    {"DSF_Use_SphereMap", "s", "#define _USE_SPHEREMAP_\n"}, // 51
    {"DSF_Use_Texture_1", "T1", "#define _USE_TEXTURE_1_\n"}, // 52
    {"DSF_Use_Tex0_With_UV1", "u", "#define _TEXTURE0_WITH_UV1_\n"}, // 53
    {"DSF_Use_Tex0_With_UV2", "u2", "#define _TEXTURE0_WITH_UV2_\n"}, // 54
    {"DSF_Use_Tex0_Scale", "s", "#define _USE_TEXTURE0_SCALE_\n"}, // 55
    {"DSF_Use_Tex0_Offset", "o", "#define _USE_TEXTURE0_OFFSET_\n"}, // 56
    {"DSF_Use_Texture_2", "T2", "#define _USE_TEXTURE_2_\n"}, // 57
    {"DSF_Use_Tex1_With_UV1", "u", "#define _TEXTURE1_WITH_UV1_\n"}, // 58
    {"DSF_Use_Tex1_With_UV2", "u2", "#define _TEXTURE1_WITH_UV2_\n"}, // 59
    {"DSF_Use_Tex1_Scale", "s", "#define _USE_TEXTURE1_SCALE_\n"}, // 60
    {"DSF_Use_Tex1_Offset", "o", "#define _USE_TEXTURE1_OFFSET_\n"}, // 61
    {"DSF_MultiTex_BlendFactor_Src1", "1", "#define _BLENDFACTOR_SRC_1_ 1\n"}, // 62
    {"DSF_MultiTex_BlendFactor_Src2", "2", "#define _BLENDFACTOR_SRC_2_ 2\n"}, // 63
    {"DSF_MultiTex_BlendFactor_Src4", "3", "#define _BLENDFACTOR_SRC_4_ 4\n"}, // 64
    {"DSF_MultiTex_BlendFactor_Dst1", "4", "#define _BLENDFACTOR_DST_1_ 1\n"}, // 65
    {"DSF_MultiTex_BlendFactor_Dst2", "5", "#define _BLENDFACTOR_DST_2_ 2\n"}, // 66
    {"DSF_MultiTex_BlendFactor_Dst4", "6", "#define _BLENDFACTOR_DST_4_ 4\n"}, // 67
    {"DSF_MultiTex_BlendFunc_1", "7", "#define _BLENDFUNC_1_ 1\n"}, // 68
    {"DSF_MultiTex_BlendFunc_2", "8", "#define _BLENDFUNC_2_ 2\n"}, // 69
    {"DSF_Use_Texture_3", "T3", "#define _USE_TEXTURE_3_\n"}, // 70
    {"DSF_Use_Tex2_With_UV1", "u", "#define _TEXTURE2_WITH_UV1_\n"}, // 71
    {"DSF_Use_Tex2_With_UV2", "u2", "#define _TEXTURE2_WITH_UV2_\n"}, // 72
    {"DSF_Use_Tex2_Scale", "s", "#define _USE_TEXTURE2_SCALE_\n"}, // 73
    {"DSF_Use_Tex2_Offset", "o", "#define _USE_TEXTURE2_OFFSET_\n"}, // 74
    {"DSF_MultiTex2_BlendFactor_Src1", "1", "#define _BLENDFACTOR2_SRC_1_ 1\n"}, // 75
    {"DSF_MultiTex2_BlendFactor_Src2", "2", "#define _BLENDFACTOR2_SRC_2_ 2\n"}, // 76
    {"DSF_MultiTex2_BlendFactor_Src4", "3", "#define _BLENDFACTOR2_SRC_4_ 4\n"}, // 77
    {"DSF_MultiTex2_BlendFactor_Dst1", "4", "#define _BLENDFACTOR2_DST_1_ 1\n"}, // 78
    {"DSF_MultiTex2_BlendFactor_Dst2", "5", "#define _BLENDFACTOR2_DST_2_ 2\n"}, // 79
    {"DSF_MultiTex2_BlendFactor_Dst4", "6", "#define _BLENDFACTOR2_DST_4_ 4\n"}, // 80
    {"DSF_MultiTex2_BlendFunc_1", "7", "#define _BLENDFUNC2_1_ 1\n"}, // 81
    {"DSF_MultiTex2_BlendFunc_2", "8", "#define _BLENDFUNC2_2_ 2\n"}, // 82
    {"DSF_Use_Texture_N", "TN", "#define _USE_NORMAL_TEXTURE_\n"}, // 83
    {"DSF_Use_Tangent", "t", "#define _USE_TANGENT_\n"}, // 84
    {"DSF_Use_Tangent_UByte4N", "b", "#define _USE_TANGENT_UBYTE4N_\n"}, // 85
    {"DSF_Use_TexN_With_UV1", "u", "#define _TEXTUREN_WITH_UV1_\n"}, // 86
    {"DSF_Use_TexN_With_UV2", "u2", "#define _TEXTUREN_WITH_UV2_\n"}, // 87
    {"DSF_Use_TexN_Scale", "s", "#define _USE_TEXTUREN_SCALE_\n"}, // 88
    {"DSF_Use_TexN_Offset", "o", "#define _USE_TEXTUREN_OFFSET_\n"}, // 89
    {"DSF_Use_CompressedNormalMap", "c", "#define _USE_COMPRESSED_NORMALMAP_\n"}, // 90
    {"DSF_Use_Texture_S", "TS", "#define _USE_SPECULAR_TEXTURE_\n"}, // 91
    {"DSF_Use_TexS_With_UV1", "u", "#define _TEXTURES_WITH_UV1_\n"}, // 92
    {"DSF_Use_TexS_With_UV2", "u2", "#define _TEXTURES_WITH_UV2_\n"}, // 93
    {"DSF_Use_TexS_Scale", "s", "#define _USE_TEXTURES_SCALE_\n"}, // 94
    {"DSF_Use_TexS_Offset", "o", "#define _USE_TEXTURES_OFFSET_\n"}, // 95
    {"DSF_Use_Texture_I", "TI", "#define _USE_INCANDESCENCE_TEXTURE_\n"}, // 96
    {"DSF_Use_TexI_With_UV1", "u", "#define _TEXTUREI_WITH_UV1_\n"}, // 97
    {"DSF_Use_TexI_With_UV2", "u2", "#define _TEXTUREI_WITH_UV2_\n"}, // 98
    {"DSF_Use_TexI_Scale", "s", "#define _USE_TEXTUREI_SCALE_\n"}, // 99
    {"DSF_Use_TexI_Offset", "o", "#define _USE_TEXTUREI_OFFSET_\n"}, // 100
};
// A row's position is its flag number, and the numbers at the row ends are only comments, so this
// check catches a missing or extra row but not two rows swapped. The order also matters to the key
// builder, which reaches flags by adding to a first one: soft shadow level 2 is flag 25 plus 2,
// row 27, and UV set 2 of the normal texture is flag 85 plus 2, row 87. Inserting a row inside
// such a run breaks those sums without breaking the build.
static_assert(std::size(kTable) == kShaderFlagCount);
// The count in the header is a plain number, so this second check ties it to the end of the
// enumeration. A new flag therefore needs three changes together: the enumerator, its row at the
// same position, and the header's count. The shader logger's record format gives a key four 32-bit
// words, 128 bits, which leaves room for 27 flags beyond the present 101.
static_assert(kShaderFlagCount == DSF_Max);

} // namespace

// The array has static storage, so the pointer stays valid for the whole run and the caller must
// not free it. The size is lost in the return type, so loops must stop at kShaderFlagCount. A
// reader has to test the prelude for null, as row 0 has none, and must not take a short name as
// unique: "s" stands for specular at 6, scattering scale at 45 and sphere map at 51, and "T1"
// appears at 20 and 52. Row 46 ends in a space with no line feed, so text added next stays on the
// same line as its value.
const ShaderFlagEntry* getShaderFlagTable() { return kTable; }

} // namespace zircon::resource
