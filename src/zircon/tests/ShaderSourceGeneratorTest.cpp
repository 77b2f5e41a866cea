// The flag table against the written one, shader keys, preludes, the consistency checks and post-effect sources.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "basalt/LogCapture.h"
#include "zircon/resource/ShaderFlagTable.h"
#include "zircon/resource/ShaderSourceGenerator.h"

using namespace zircon::resource;

namespace {

// Builds a set from flag numbers. The order of the list is lost, so {6, 5} and {5, 6} are the same
// set.
ShaderFlagSet flagsOf(std::initializer_list<std::uint32_t> list)
{
    ShaderFlagSet f;
    for (std::uint32_t i : list)
        f.set(i);
    return f;
}

// The macros written when flag 46 is off: encoding and decoding hand the colour through unchanged,
// so shader text can use them in either mode.
const char* const kIdentity = "#define encodeSemiHDR( color3 ) ( color3 )\n#define decodeSemiHDR( color3 ) ( color3 )\n";

} // namespace

TEST(ShaderFlagTable, RowsMatchTheWrittenTable)
{
    // One expected table row. A null prelude means that the flag writes no define, as for flag 0,
    // which just marks user shaders.
    struct Row {
        std::uint32_t index;
        const char* enumerator;
        const char* shortName;
        const char* prelude;
    };
    // Spot checks across the table, copied from the written table by hand.
    const Row rows[] = {
        {0, "DSF_Use_UserShader", "User", nullptr},
        {6, "DSF_Use_Specular", "s", "#define _USE_SPECULAR_\n"},
        {12, "DSF_Fresnel_Power1", "1", "#define _FRESNEL_POWER_1_ 1\n"},
        {14, "DSF_Fresnel_Power4", "3", "#define _FRESNEL_POWER_4_ 4\n"},
        {24, "DSF_Use_BlendIndices", "W4", "#define _USE_BLENDWEIGHT_\n#define _USE_BLENDINDICES_\n"},
        {36, "DSF_Use_LocalPLight_0", "P0", "#define _USE_LOCAL_PLIGHT_0\n"},
        {45, "DSF_Use_ScatteringScale", "s", "#define _USE_SCATTERINGSCALE_\n"},
        {54, "DSF_Use_Tex0_With_UV2", "u2", "#define _TEXTURE0_WITH_UV2_\n"},
        {67, "DSF_MultiTex_BlendFactor_Dst4", "6", "#define _BLENDFACTOR_DST_4_ 4\n"},
        {82, "DSF_MultiTex2_BlendFunc_2", "8", "#define _BLENDFUNC2_2_ 2\n"},
        {90, "DSF_Use_CompressedNormalMap", "c", "#define _USE_COMPRESSED_NORMALMAP_\n"},
        {100, "DSF_Use_TexI_Offset", "o", "#define _USE_TEXTUREI_OFFSET_\n"},
    };
    // The table is indexed by flag number, so a row inserted in the middle shifts the later ones
    // and the checks after it fail.
    const ShaderFlagEntry* table = getShaderFlagTable();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        EXPECT_STREQ(table[r.index].enumerator, r.enumerator);
        EXPECT_STREQ(table[r.index].shortName, r.shortName);
        if (r.prelude == nullptr)
            EXPECT_EQ(table[r.index].prelude, nullptr);
        else
            EXPECT_STREQ(table[r.index].prelude, r.prelude);
    }
    // These pin both ends of the numbering: 101 flags, the last of them 100. They fit the 4 * 32 =
    // 128 bits of the flag words.
    EXPECT_EQ(kShaderFlagCount, 101u);
    EXPECT_EQ(std::uint32_t(DSF_Use_TexI_Offset), 100u);
    EXPECT_EQ(std::uint32_t(DSF_Mode_SemiHDR), 46u);
}

TEST(ShaderSourceGenerator, KeysCarryTheNamesAndTheFlagWords)
{
    // A key is the prefix, the short names in flag order and the four words as 32 hex digits,
    // highest word first. Without flags just the letter P and zeros remain.
    EXPECT_EQ(makeShaderKey(ShaderFlagSet{}, false), "OnyxShader_P_00000000000000000000000000000000");
    EXPECT_EQ(makeShaderKey(flagsOf({5, 6}), false), "OnyxShader_PNs_00000000000000000000000000000060");
    // Flags 4 and 20 give 0x00100010 in the lowest word. Flag 52 is bit 52 - 32 = 20 of the next
    // word, 0x00100000, and stands to its left.
    EXPECT_EQ(makeShaderKey(flagsOf({4, 20, 52}), true), "OnyxShader2D_PCT1T1_00000000000000000010000000100010");
    // Flags 6 ("s") and 45 ("s") would share the key "OnyxShader_PNs" with 5 and 6.
    EXPECT_NE(makeShaderKey(flagsOf({5, 6}), false), makeShaderKey(flagsOf({5, 45}), false));
    // Every single flag gives a key of its own.
    std::set<std::string> keys;
    for (std::uint32_t i = 0; i < kShaderFlagCount; ++i)
        keys.insert(makeShaderKey(flagsOf({i}), false));
    // A set drops duplicates, so its size equals the flag count just when no two keys collide.
    EXPECT_EQ(keys.size(), kShaderFlagCount);
}

TEST(ShaderSourceGenerator, PreludesInFlagOrderWithTheSemiHdrMacros)
{
    std::string prelude;
    writeFlagDefines(ShaderFlagSet{}, 2.2f, &prelude);
    EXPECT_EQ(prelude, kIdentity);

    prelude.clear();
    // The flags are listed backwards on purpose: the defines must come out by flag number, normal
    // before specular.
    writeFlagDefines(flagsOf({6, 5}), 2.2f, &prelude);
    EXPECT_EQ(prelude, std::string("#define _USE_NORMAL_\n#define _USE_SPECULAR_\n") + kIdentity);

    prelude.clear();
    // Flag 46 writes the reciprocal of the range, 1 / 2.2 = 0.454545, and brings its own scaling
    // macros. The identity pair must then be absent, or the macros would be defined twice. Flag 47
    // follows them, in flag order.
    writeFlagDefines(flagsOf({46, 47}), 2.2f, &prelude);
    EXPECT_EQ(prelude, "#define _MODE_SEMIHDR_ 0.454545\n"
                       "#define encodeSemiHDR( color3 ) ( color3 * _MODE_SEMIHDR_ )\n"
                       "#define decodeSemiHDR( color3 ) ( color3 / _MODE_SEMIHDR_ )\n"
                       "#define _OUTPUT_DEPTH_\n");

    prelude.clear();
    writeFlagDefines(flagsOf({0, 24}), 2.2f, &prelude); // flag 0 adds nothing, flag 24 two lines
    EXPECT_EQ(prelude, std::string("#define _USE_BLENDWEIGHT_\n#define _USE_BLENDINDICES_\n") + kIdentity);
}

TEST(ShaderSourceGenerator, ConsistencyChecksReportTheirLines)
{
    // A flag set, the stage it is checked for, and the numbers that end the expected reports, in
    // the order in which they are logged. An empty list means that the set is consistent.
    struct Case {
        std::vector<std::uint32_t> flags;
        bool vertex;
        std::vector<int> failedLines;
    };
    const Case cases[] = {
        {{4, 5}, false, {}},
        {{4, 6}, true, {1171, 1180}},      // specular without normal (and without reflect)
        {{4, 6}, false, {1171, 1180}},
        {{4, 5, 52}, true, {1230}},        // a texture without the normal map, vertex only
        {{4, 5, 52}, false, {}},
        {{4, 22}, false, {}},              // flag 22 is not counted
        {{4, 20}, false, {1246}},
        {{4, 20, 21}, true, {1174}},
        {{5}, false, {1240}},              // a pixel shader without colour
        {{4, 41, 42}, false, {1225}},
        {{4, 17}, false, {1247}},
        {{4, 11}, true, {1231}},
    };
    for (const Case& c : cases) {
        ShaderFlagSet f;
        for (std::uint32_t i : c.flags)
            f.set(i);
        // The trace names the set and the stage, as the same flags appear with different results:
        // {4, 5, 52} fails for vertex shaders and passes for pixel shaders.
        SCOPED_TRACE(makeShaderKey(f, false) + (c.vertex ? " vertex" : " pixel"));
        oreUtil::LogCapture log;
        // In quiet mode the result carries the verdict and nothing is logged.
        EXPECT_EQ(checkShaderConditions(f, c.vertex, true), c.failedLines.empty());
        EXPECT_TRUE(log.logger.messages.empty()); // quiet: no report
        // In reporting mode the result is true even for a failed check and the failures go to the
        // log. A caller that tests this result therefore goes on with an inconsistent set.
        EXPECT_TRUE(checkShaderConditions(f, c.vertex, false));
        // The count is asserted before the loop indexes the messages, and it also catches reports
        // beyond the expected ones.
        ASSERT_EQ(log.logger.messages.size(), c.failedLines.size());
        for (std::size_t i = 0; i < c.failedLines.size(); ++i) {
            const std::string& m = log.logger.messages[i];
            // The search is held to position 0, so the message has to begin with this text. The
            // failed condition that follows is left out of the comparison, and the number is
            // checked separately.
            EXPECT_EQ(m.rfind("0 [oreShader] Shader condition failed.\n      >   EXP  : !(", 0), 0u) << m;
            EXPECT_NE(m.find("      >   FILE : ..\\..\\src\\zircon\\resource\\ShaderManager : " +
                             std::to_string(c.failedLines[i])),
                      std::string::npos)
                << m;
        }
    }
}

TEST(ShaderSourceGenerator, PostEffectKeysAndPreludes)
{
    // A post-effect type with its flags, the readable part of the key and the exact prelude. Flag
    // numbers belong to the type: flag 0 is the X direction for Gauss, the semi-HDR define for
    // Copy and the HDR input for GlareBright.
    struct Case {
        std::uint32_t type;
        std::vector<std::uint32_t> flags;
        const char* keyNames;
        const char* prelude;
    };
    const Case cases[] = {
        {ShaderType_Gauss, {1, 6}, "OnyxShader_GaussY4", "#define _GAUSS_DIRECTION_ float2( 0, 1 )\n#define _GAUSS_POWER_ 4\n"},
        {ShaderType_Gauss, {0, 10}, "OnyxShader_GaussX8", "#define _GAUSS_DIRECTION_ float2( 1, 0 )\n#define _GAUSS_POWER_ 8\n"},
        {ShaderType_Copy, {0, 3, 8}, "OnyxShader_CopySGCg",
         "#define USE_SEMIHDR_NORMALISE 2.2\n#define USE_GAMMA_FILTER\n#define USE_GLARE\n"},
        {ShaderType_DOF, {0, 1}, "OnyxShader_DOF", ""},
        {ShaderType_GlareBright, {0}, "OnyxShader_GlareBrightHDR", "#define IN_HDR\n"},
    };
    for (const Case& c : cases) {
        ShaderFlagSet f;
        for (std::uint32_t i : c.flags)
            f.set(i);
        std::string prelude, key;
        // Copy writes the range as given, 2.2, not as the reciprocal that the mode define of the
        // other shaders uses.
        ASSERT_TRUE(buildPostEffectSource(c.type, f, 2.2f, &prelude, &key));
        // DOF with flags 0 and 1 adds no name and no define, so the flag words alone tell its key
        // from that of DOF without flags.
        EXPECT_EQ(key, c.keyNames + flagWords(f));
        EXPECT_EQ(prelude, c.prelude);
    }
    // Copy flags 7 and 9 are both "l": the words keep them apart.
    std::string p1, k1, p2, k2;
    buildPostEffectSource(ShaderType_Copy, flagsOf({7}), 2.2f, &p1, &k1);
    buildPostEffectSource(ShaderType_Copy, flagsOf({9}), 2.2f, &p2, &k2);
    EXPECT_NE(k1, k2);

    oreUtil::LogCapture log;
    std::string prelude, key;
    // Type 1 is below the first post-effect type. The call returns false and reports the range it
    // expected.
    EXPECT_FALSE(buildPostEffectSource(1, ShaderFlagSet{}, 2.2f, &prelude, &key));
    EXPECT_TRUE(log.logger.saw("[oreShader] wrong type.\n      >   EXP  : type >= ShaderType_PostEffect_Start && "
                               "type < ShaderType_Max\n      >   FILE : ..\\..\\src\\zircon\\resource\\ShaderManager : 509"));
}
