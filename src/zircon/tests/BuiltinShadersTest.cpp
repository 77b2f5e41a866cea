// The eight built-in shader texts compile through the Cg stand-in under every flag set the selectors can make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cg/Cg.h"
#include "zircon/resource/BuiltinShaders.h"
#include "zircon/resource/ShaderFlagTable.h"
#include "zircon/resource/ShaderSourceGenerator.h"

using namespace zircon::resource;

namespace {

// Compiles the built-in shader texts and expects no compiler messages. Each program is a block of
// defines made from a flag set, followed by a text that sourceOf looks up by file name. One test
// walks the flags one at a time: vertexFlag and pixelFlag choose the stage, and withPrerequisites
// completes the set. The others use hand-picked lists of flag indices for large combinations, the
// 2D shaders and the post effects. Each test owns one Compiler, whose context serves all of its
// programs.
struct Compiler {
    CGcontext context = cgCreateContext();
    ~Compiler() { cgDestroyContext(context); }
    // Empty on success, else the compiler's messages.
    std::string compile(const std::string& text, bool vertex)
    {
        // Both stages use main as their entry point, and the profile alone tells them apart. The
        // final null means no extra compiler arguments.
        CGprogram p = cgCreateProgram(context, CG_SOURCE, text.c_str(), vertex ? CG_PROFILE_VS_3_0 : CG_PROFILE_PS_3_0,
                                      "main", nullptr);
        if (p == nullptr) {
            // The listing may be null, and a std::string must not be built from a null pointer.
            // The fallback word also keeps a failure distinct from the empty string that means
            // success.
            const char* listing = cgGetLastListing(context);
            return listing != nullptr ? listing : "failed";
        }
        // Only the fact that it compiled matters, so the program is released at once and does not
        // pile up in the shared context.
        cgDestroyProgram(p);
        return {};
    }
};

// Searches the built-in table for an exact file name. The string is built from pointer and size,
// so it does not rely on a terminating zero. An unknown name gives an empty string.
std::string sourceOf(const char* fileName)
{
    for (std::uint32_t i = 0; i < kBuiltinSourceCount; ++i)
        if (std::string(getBuiltinFileName(i)) == fileName)
            return std::string(getBuiltinSource(i).text, getBuiltinSource(i).size);
    return {};
}

// The list may name a flag twice: withPrerequisites(DSF_Use_Normal, true) starts with that flag
// two times. Setting a flag again must therefore change nothing.
ShaderFlagSet flagsOf(const std::vector<std::uint32_t>& list)
{
    ShaderFlagSet f;
    for (std::uint32_t i : list)
        f.set(i);
    return f;
}

// The flags the selectors give each stage (common part, vertex key, pixel key).
bool vertexFlag(std::uint32_t i)
{
    // These exceptions are taken out first, because the default branch would otherwise judge them
    // by their index alone.
    switch (i) {
    case DSF_ShaderType_Toon:
    case DSF_Use_Fresnel:
    case DSF_Fresnel_Power1:
    case DSF_Fresnel_Power2:
    case DSF_Fresnel_Power4:
    case DSF_Fresnel_Alpha:
    case DSF_Use_LocalSpecular:
    case DSF_Use_LocalIncandescence:
    case DSF_Use_LocalDLight_Color:
    case DSF_Use_LocalHSLight_Sky:
    case DSF_Use_LocalHSLight_Ground:
    case DSF_Mode_SemiHDR:
        return false;
    default:
        // Depends on the order of the enumeration: a flag placed before DSF_Use_GlobalCube counts
        // as a vertex flag unless it is listed above. Moving or inserting flags changes what the
        // vertex pass covers.
        return i < DSF_Use_GlobalCube || i == DSF_Use_Texture_N || i == DSF_Use_Tangent || i == DSF_Use_Tangent_UByte4N;
    }
}

// Works by exclusion, so a new flag is tried in the pixel stage unless it is added here.
bool pixelFlag(std::uint32_t i)
{
    return i != DSF_Use_Normal_UByte4N && i != DSF_Use_Tangent_UByte4N && i != DSF_TexCoord_Num1 &&
           i != DSF_TexCoord_Num2 && i != DSF_TexCoord_Num3 && i != DSF_Use_BlendIndices &&
           i != DSF_Use_LocalDiffuse;
}

// A flag with what must come with it for a consistent set.
std::vector<std::uint32_t> withPrerequisites(std::uint32_t i, bool vertex)
{
    // The conditions below look only at i, never at flags already added, so prerequisites are not
    // followed in turn and each branch has to list everything it needs. The range checks rely on
    // related flags being neighbours in the enumeration.
    std::vector<std::uint32_t> f{i, DSF_Use_Normal};
    if (!vertex)
        f.push_back(DSF_Use_Color);
    if (i >= DSF_Fresnel_Power1 && i <= DSF_Fresnel_Alpha)
        f.push_back(DSF_Use_Fresnel);
    // Whichever of the four is asked for, the whole reflection group comes along:
    // DSF_Use_SphereMap gains reflect, cube texture and specular here.
    if (i == DSF_Use_Specular || i == DSF_Use_Texture_Cube || i == DSF_Use_SphereMap || i == DSF_Use_GlobalCube)
        f.insert(f.end(), {DSF_Use_Reflect, DSF_Use_Texture_Cube, DSF_Use_Specular});
    if (i >= DSF_Use_Tex0_With_UV1 && i <= DSF_Use_Tex0_Offset)
        f.push_back(DSF_Use_Texture_1);
    if (i >= DSF_Use_Texture_2 && i <= DSF_MultiTex_BlendFunc_2)
        f.insert(f.end(), {DSF_Use_Texture_1, DSF_Use_Texture_2});
    // A third layer needs both lower layers, so all three textures are named here; the branch
    // above does not add them for a flag of this range.
    if (i >= DSF_Use_Texture_3 && i <= DSF_MultiTex2_BlendFunc_2)
        f.insert(f.end(), {DSF_Use_Texture_1, DSF_Use_Texture_2, DSF_Use_Texture_3});
    if (i >= DSF_Use_Texture_N && i <= DSF_Use_CompressedNormalMap)
        f.insert(f.end(), {DSF_Use_Texture_N, DSF_Use_Tangent});
    if (i >= DSF_Use_Texture_S && i <= DSF_Use_TexS_Offset)
        f.insert(f.end(), {DSF_Use_Texture_S, DSF_Use_Specular, DSF_Use_Reflect});
    if (i >= DSF_Use_Texture_I && i <= DSF_Use_TexI_Offset)
        f.push_back(DSF_Use_Texture_I);
    if (i == DSF_Use_HeightFog || i == DSF_HeightFog_HQ || i == DSF_Use_ScatteringScale)
        f.insert(f.end(), {DSF_Use_Fog, DSF_Use_HeightFog});
    if (i >= DSF_Use_SoftShadow5 && i <= DSF_Use_LocalShadowColor)
        f.push_back(DSF_Use_Shadow);
    if (i == DSF_PointLight_PerPixel)
        f.push_back(DSF_Use_PointLight);
    if (vertex && (i == DSF_Use_Texture_1 || i == DSF_Use_Texture_2))
        f.push_back(DSF_Use_Texture_N);
    return f;
}

} // namespace

TEST(BuiltinShaders, EveryFlagOfEachStageCompiles)
{
    Compiler compiler;
    const std::string vs = sourceOf("OnyxShaderVS.cg");
    const std::string ps = sourceOf("OnyxShaderPS.cg");
    // A missing text stops the test here with one clear failure instead of one for each flag.
    ASSERT_FALSE(vs.empty());
    ASSERT_FALSE(ps.empty());
    for (bool vertex : {true, false}) {
        for (std::uint32_t i = 0; i < kShaderFlagCount; ++i) {
            if (vertex ? !vertexFlag(i) : !pixelFlag(i))
                continue;
            const ShaderFlagSet flags = flagsOf(withPrerequisites(i, vertex));
            // Adds the flag key and the stage to the message of any failure in this pass of the
            // loop.
            SCOPED_TRACE(makeShaderKey(flags, false) + (vertex ? " vertex" : " pixel"));
            // Checks withPrerequisites as well as the shader: if a new flag lacks a companion,
            // this reports it apart from any compile error.
            EXPECT_TRUE(checkShaderConditions(flags, vertex, true));
            std::string text;
            writeFlagDefines(flags, 2.2f, &text);
            // The defines have to come first, since the preprocessor reads from the top and the
            // shader text sees only macros defined before it. The newline keeps the first shader
            // line off the last define.
            text += "\n" + (vertex ? vs : ps);
            EXPECT_EQ(compiler.compile(text, vertex), "");
        }
    }
}

TEST(BuiltinShaders, RichSetsCompile)
{
    Compiler compiler;
    struct Case {
        bool vertex;
        std::vector<std::uint32_t> flags;
    };
    // The numbers are raw flag indices, so renumbering the enumeration changes what these sets
    // cover without any compile error.
    const Case cases[] = {
        // A skinned, normal-mapped, fogged, shadowed model with per-vertex point lights.
        {true, {4, 5, 8, 21, 24, 25, 26, 42, 43, 44, 45, 83, 84, 85, 31, 33, 36, 37, 38, 39, 40, 30, 17}},
        {true, {5, 7, 22, 23, 41, 47, 48, 49, 10}},
        // Its pixel side: three blended layers, maps of every kind, reflections, fresnel and semi-HDR.
        {false, {1, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 23, 25, 28, 29, 30, 31, 32, 33, 34, 35,
                 36, 37, 38, 39, 40, 46, 49, 50, 52, 53, 55, 56, 57, 59, 60, 61, 62, 64, 66, 69, 70, 71, 73,
                 74, 76, 78, 80, 81, 83, 84, 86, 88, 89, 90, 91, 92, 94, 95, 96, 98, 99, 100}},
        {false, {2, 4, 49, 51, 10, 5, 47, 48}},
        {false, {3, 4}},
    };
    for (const Case& c : cases) {
        const ShaderFlagSet flags = flagsOf(c.flags);
        SCOPED_TRACE(makeShaderKey(flags, false));
        std::string text;
        writeFlagDefines(flags, 2.2f, &text);
        text += "\n" + sourceOf(c.vertex ? "OnyxShaderVS.cg" : "OnyxShaderPS.cg");
        EXPECT_EQ(compiler.compile(text, c.vertex), "");
    }
}

TEST(BuiltinShaders, TwoDAndPostEffectShadersCompile)
{
    Compiler compiler;
    // All four combinations of flags 4 and 20: neither, each alone, and both.
    for (const std::vector<std::uint32_t>& list : std::vector<std::vector<std::uint32_t>>{{}, {4}, {20}, {4, 20}}) {
        std::string text;
        writeFlagDefines(flagsOf(list), 2.2f, &text);
        EXPECT_EQ(compiler.compile(text + sourceOf("OnyxShaderVS2D.cg"), true), "");
    }
    for (const std::vector<std::uint32_t>& list : std::vector<std::vector<std::uint32_t>>{{}, {52}, {4, 46, 52}}) {
        std::string text;
        writeFlagDefines(flagsOf(list), 2.2f, &text);
        EXPECT_EQ(compiler.compile(text + sourceOf("OnyxShaderPS2D.cg"), false), "");
    }
    struct Post {
        std::uint32_t type;
        std::vector<std::uint32_t> flags;
    };
    const Post posts[] = {
        {ShaderType_Copy, {}},        {ShaderType_Copy, {0, 1, 2, 3, 4, 5, 8}}, {ShaderType_Copy, {4, 6, 8, 9}},
        {ShaderType_Copy, {4, 7, 8, 10}}, {ShaderType_DOF, {}},                 {ShaderType_Gauss, {0, 4}},
        {ShaderType_Gauss, {1, 10}},  {ShaderType_Gauss, {3, 7}},               {ShaderType_GlareBright, {}},
        {ShaderType_GlareBright, {0}},
    };
    for (const Post& p : posts) {
        std::string prelude, key;
        // ASSERT leaves the whole test on a refusal, so the rows after a refused one are not
        // tried.
        ASSERT_TRUE(buildPostEffectSource(p.type, flagsOf(p.flags), 2.2f, &prelude, &key));
        SCOPED_TRACE(key);
        // The name from getPostEffectName is placed between the prefix and the extension, and must
        // match a built-in file name exactly because sourceOf compares whole strings. All post
        // effects compile as pixel programs.
        const std::string file = std::string("OnyxShader") + getPostEffectName(p.type) + ".cg";
        EXPECT_EQ(compiler.compile(prelude + "\n" + sourceOf(file.c_str()), false), "");
    }
}
