// The shader source generator: keys, preludes and checks from the flag table.
#include "zircon/resource/ShaderSourceGenerator.h"

#include <cstdio>
#include <iterator>

#include "basalt/CheckReport.h"
#include "zircon/resource/ShaderFlagTable.h"

namespace zircon::resource {

namespace {

// Reported together with a check's line number as the place of a failure; the numbers in the table
// below belong to this path, not to positions in this source.
const char* const kSourcePath = "..\\..\\src\\zircon\\resource\\ShaderManager";
// Upper limit in characters for a whole key, flag words included.
constexpr std::size_t kKeyMax = 1022;

// Prints a number as shader source text with at most six significant digits, after rounding it to
// float. For example 1 / 2.2 becomes "0.454545", and 2.0 becomes "2" with no decimal point.
std::string sixDigits(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(float(value)));
    return text;
}

struct Counts {
    int tccnt;
    int texcnt;
};

using Condition = bool (*)(const ShaderFlagSet& f, const Counts& c);

// One rule on flag combinations. The expression is only the text for the report and the condition
// is what is evaluated, so both must be changed together. The expression states what should hold
// and the condition is the inside of its outer negation, hence true means failure.
struct Check {
    int line;
    int stage; // 0 both, 1 vertex, 2 pixel
    const char* expression;
    Condition failed; // the parenthesised condition: true fails the check
};

// Pastes the DSF_ prefix onto a bare flag name and tests it on a set that must be called f, which
// is why each lambda using it names its first parameter so. It is undefined again after the table.
#define F(x) f.test(DSF_##x)
// ORDER CHECKS: reported in this order, both stages first.
const Check kChecks[] = {
    {1171, 0, "!(flag[ DSF_Use_Specular ] && flag[ DSF_Use_Normal ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_Specular) && !F(Use_Normal); }},
    {1172, 0, "!(flag[ DSF_Use_Normal_UByte4N ] && flag[ DSF_Use_Normal ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_Normal_UByte4N) && !F(Use_Normal); }},
    {1173, 0, "!(flag[ DSF_Use_Tangent_UByte4N ] && flag[ DSF_Use_Tangent ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_Tangent_UByte4N) && !F(Use_Tangent); }},
    {1174, 0, "!(tccnt >= 2)", [](const ShaderFlagSet&, const Counts& c) { return c.tccnt >= 2; }},
    {1175, 0, "!(flag[ DSF_Use_BlendWeight ] && flag[ DSF_Use_BlendIndices ])",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_BlendWeight) && F(Use_BlendIndices); }},
    {1176, 0, "!(flag[ DSF_Use_Tangent ] && flag[ DSF_Use_Normal ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_Tangent) && !F(Use_Normal); }},
    {1179, 0, "!(flag[ DSF_Use_Reflect ] && flag[ DSF_Use_Normal ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_Reflect) && !F(Use_Normal); }},
    {1180, 0, "!(flag[ DSF_Use_Specular ] && flag[ DSF_Use_Reflect ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_Specular) && !F(Use_Reflect); }},
    {1181, 0, "!(flag[ DSF_Use_Texture_Cube ] && flag[ DSF_Use_Reflect ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_Texture_Cube) && !F(Use_Reflect); }},
    {1184, 0, "!(flag[ DSF_Fresnel_Power1 ] && flag[ DSF_Use_Fresnel ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(Fresnel_Power1) && !F(Use_Fresnel); }},
    {1185, 0, "!(flag[ DSF_Fresnel_Power2 ] && flag[ DSF_Use_Fresnel ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(Fresnel_Power2) && !F(Use_Fresnel); }},
    {1186, 0, "!(flag[ DSF_Fresnel_Power4 ] && flag[ DSF_Use_Fresnel ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(Fresnel_Power4) && !F(Use_Fresnel); }},
    {1189, 0, "!(flag[ DSF_Use_Tex0_With_UV1 ] && flag[ DSF_Use_Texture_1 ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_Tex0_With_UV1) && !F(Use_Texture_1); }},
    {1190, 0, "!(flag[ DSF_Use_Tex0_Scale ] && flag[ DSF_Use_Texture_1 ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_Tex0_Scale) && !F(Use_Texture_1); }},
    {1191, 0, "!(flag[ DSF_Use_Tex0_Offset ] && flag[ DSF_Use_Texture_1 ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_Tex0_Offset) && !F(Use_Texture_1); }},
    {1194, 0, "!(flag[ DSF_Use_Texture_2 ] && flag[ DSF_Use_Texture_1 ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_Texture_2) && !F(Use_Texture_1); }},
    {1195, 0, "!(flag[ DSF_Use_Tex1_With_UV1 ] && flag[ DSF_Use_Texture_2 ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_Tex1_With_UV1) && !F(Use_Texture_2); }},
    {1196, 0, "!(flag[ DSF_Use_Tex1_Scale ] && flag[ DSF_Use_Texture_2 ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_Tex1_Scale) && !F(Use_Texture_2); }},
    {1197, 0, "!(flag[ DSF_Use_Tex1_Offset ] && flag[ DSF_Use_Texture_2 ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_Tex1_Offset) && !F(Use_Texture_2); }},
    {1198, 0, "!(flag[ DSF_MultiTex_BlendFactor_Src1 ] && flag[ DSF_Use_Texture_2 ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(MultiTex_BlendFactor_Src1) && !F(Use_Texture_2); }},
    {1199, 0, "!(flag[ DSF_MultiTex_BlendFactor_Src2 ] && flag[ DSF_Use_Texture_2 ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(MultiTex_BlendFactor_Src2) && !F(Use_Texture_2); }},
    {1200, 0, "!(flag[ DSF_MultiTex_BlendFactor_Src4 ] && flag[ DSF_Use_Texture_2 ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(MultiTex_BlendFactor_Src4) && !F(Use_Texture_2); }},
    {1201, 0, "!(flag[ DSF_MultiTex_BlendFactor_Dst1 ] && flag[ DSF_Use_Texture_2 ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(MultiTex_BlendFactor_Dst1) && !F(Use_Texture_2); }},
    {1202, 0, "!(flag[ DSF_MultiTex_BlendFactor_Dst2 ] && flag[ DSF_Use_Texture_2 ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(MultiTex_BlendFactor_Dst2) && !F(Use_Texture_2); }},
    {1203, 0, "!(flag[ DSF_MultiTex_BlendFactor_Dst4 ] && flag[ DSF_Use_Texture_2 ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(MultiTex_BlendFactor_Dst4) && !F(Use_Texture_2); }},
    {1204, 0, "!(flag[ DSF_MultiTex_BlendFunc_1 ] && flag[ DSF_Use_Texture_2 ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(MultiTex_BlendFunc_1) && !F(Use_Texture_2); }},
    {1205, 0, "!(flag[ DSF_MultiTex_BlendFunc_2 ] && flag[ DSF_Use_Texture_2 ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(MultiTex_BlendFunc_2) && !F(Use_Texture_2); }},
    {1208, 0, "!(flag[ DSF_Use_TexN_With_UV1 ] && flag[ DSF_Use_Texture_N ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_TexN_With_UV1) && !F(Use_Texture_N); }},
    {1209, 0, "!(flag[ DSF_Use_TexN_Scale ] && flag[ DSF_Use_Texture_N ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_TexN_Scale) && !F(Use_Texture_N); }},
    {1210, 0, "!(flag[ DSF_Use_TexN_Offset ] && flag[ DSF_Use_Texture_N ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_TexN_Offset) && !F(Use_Texture_N); }},
    {1213, 0, "!(flag[ DSF_Use_TexS_With_UV1 ] && flag[ DSF_Use_Texture_S ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_TexS_With_UV1) && !F(Use_Texture_S); }},
    {1214, 0, "!(flag[ DSF_Use_TexS_Scale ] && flag[ DSF_Use_Texture_S ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_TexS_Scale) && !F(Use_Texture_S); }},
    {1215, 0, "!(flag[ DSF_Use_TexS_Offset ] && flag[ DSF_Use_Texture_S ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_TexS_Offset) && !F(Use_Texture_S); }},
    {1218, 0, "!(flag[ DSF_Use_TexI_With_UV1 ] && flag[ DSF_Use_Texture_I ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_TexI_With_UV1) && !F(Use_Texture_I); }},
    {1219, 0, "!(flag[ DSF_Use_TexI_Scale ] && flag[ DSF_Use_Texture_I ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_TexI_Scale) && !F(Use_Texture_I); }},
    {1220, 0, "!(flag[ DSF_Use_TexI_Offset ] && flag[ DSF_Use_Texture_I ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_TexI_Offset) && !F(Use_Texture_I); }},
    {1223, 0,
     "!(flag[ DSF_Use_ScatteringScale ] && ( flag[ DSF_Use_LightScattering ] == false && flag[ DSF_Use_Fog ] == "
     "false ))",
     [](const ShaderFlagSet& f, const Counts&) {
         // The scale needs scattering or fog to act on. With the rule below that forbids both
         // together, a valid set with a scattering scale has exactly one of the two.
         return F(Use_ScatteringScale) && !F(Use_LightScattering) && !F(Use_Fog);
     }},
    {1224, 0,
     "!(flag[ DSF_Use_HeightFog ] && ( flag[ DSF_Use_LightScattering ] == false && flag[ DSF_Use_Fog ] == false ))",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_HeightFog) && !F(Use_LightScattering) && !F(Use_Fog); }},
    {1225, 0, "!(flag[ DSF_Use_LightScattering ] && flag[ DSF_Use_Fog ])",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_LightScattering) && F(Use_Fog); }},
    {1230, 1, "!(flag[ DSF_Use_Texture_N ] == false && texcnt != 0)",
     [](const ShaderFlagSet& f, const Counts& c) { return !F(Use_Texture_N) && c.texcnt != 0; }},
    {1231, 1, "!(flag[ DSF_Use_Fresnel ])", [](const ShaderFlagSet& f, const Counts&) { return F(Use_Fresnel); }},
    {1232, 1, "!(flag[ DSF_Use_LocalSpecular ])",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_LocalSpecular); }},
    {1233, 1, "!(flag[ DSF_Use_LocalIncandescence ])",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_LocalIncandescence); }},
    {1234, 1, "!(flag[ DSF_Use_LocalHSLight_Sky ])",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_LocalHSLight_Sky); }},
    {1235, 1, "!(flag[ DSF_Use_LocalHSLight_Ground ])",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_LocalHSLight_Ground); }},
    {1240, 2, "!(flag[ DSF_Use_Color ] == false)", [](const ShaderFlagSet& f, const Counts&) { return !F(Use_Color); }},
    {1241, 2, "!(flag[ DSF_Use_BlendIndices ])",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_BlendIndices); }},
    {1242, 2, "!(flag[ DSF_Use_Normal_UByte4N ])",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_Normal_UByte4N); }},
    {1243, 2, "!(flag[ DSF_Use_Tangent_UByte4N ])",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_Tangent_UByte4N); }},
    {1244, 2, "!(flag[ DSF_Use_Tangent ] && flag[ DSF_Use_Texture_N ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_Tangent) && !F(Use_Texture_N); }},
    {1245, 2, "!(flag[ DSF_Use_Texture_S ] && flag[ DSF_Use_Specular ] == false)",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_Texture_S) && !F(Use_Specular); }},
    {1246, 2, "!(tccnt != 0)", [](const ShaderFlagSet&, const Counts& c) { return c.tccnt != 0; }},
    {1247, 2, "!(flag[ DSF_Use_LocalDiffuse ])",
     [](const ShaderFlagSet& f, const Counts&) { return F(Use_LocalDiffuse); }},
};
#undef F

// One flag of a post effect: the line it adds to the prelude and the letters it adds to the key. A
// null text means the line holds a run-time value and is built in buildPostEffectSource.
struct PostEntry {
    const char* text;
    const char* shortName;
};

// ORDER Copy: entry i is flag i of a Copy set.
const PostEntry kCopy[] = {
    {nullptr, "S"}, // "#define USE_SEMIHDR_NORMALISE " and the range
    {"#define USE_COLOR_FILTER", "B"},
    {"#define USE_CONTRAST_FILTER", "C"},
    {"#define USE_GAMMA_FILTER", "G"},
    {"#define USE_SHARPNESS_FILTER", "U"},
    {"#define SHARPNESS_QUARITY 3", "h"},
    {"#define SHARPNESS_QUARITY 2", "m"},
    {"#define SHARPNESS_QUARITY 1", "l"},
    {"#define USE_GLARE", "Cg"},
    {"#define _LOW_QUALITY_", "l"},
    {"#define _MIDDEL_QUALITY_", "m"},
};
// Indexed by flag number like the Copy table, so entries must not be reordered. The first four
// choose the direction and the rest the power; two flags of one group would define the same macro
// twice with different values. X and Y each appear twice, for step 1 and step 2, so the short
// names alone do not tell flag 0 from flag 2.
const PostEntry kGauss[] = {
    {"#define _GAUSS_DIRECTION_ float2( 1, 0 )", "X"},
    {"#define _GAUSS_DIRECTION_ float2( 0, 1 )", "Y"},
    {"#define _GAUSS_DIRECTION_ float2( 2, 0 )", "X"},
    {"#define _GAUSS_DIRECTION_ float2( 0, 2 )", "Y"},
    {"#define _GAUSS_POWER_ 2", "2"},
    {"#define _GAUSS_POWER_ 3", "3"},
    {"#define _GAUSS_POWER_ 4", "4"},
    {"#define _GAUSS_POWER_ 5", "5"},
    {"#define _GAUSS_POWER_ 6", "6"},
    {"#define _GAUSS_POWER_ 7", "7"},
    {"#define _GAUSS_POWER_ 8", "8"},
};
const PostEntry kGlareBright[] = {{"#define IN_HDR", "HDR"}};

// Indexed by type minus ShaderType_PostEffect_Start, so the order must follow the enum. The
// assertion catches a missing or extra name, but not two swapped ones.
const char* const kPostEffectNames[] = {"Copy", "DOF", "Gauss", "GlareBright"};
static_assert(std::size(kPostEffectNames) == ShaderType_Max - ShaderType_PostEffect_Start);

} // namespace

// Writes the set as an underscore and 32 hex digits, highest word first, so every bit of the four
// words shows up. With words[0] equal to 0x11 and the others 0, the result ends in "00000011"
// after 24 zeros. That is 33 characters plus the terminator, which fits the 40-byte buffer.
std::string flagWords(const ShaderFlagSet& flags)
{
    char words[40];
    std::snprintf(words, sizeof words, "_%08X%08X%08X%08X", flags.words[3], flags.words[2], flags.words[1],
                  flags.words[0]);
    return words;
}

// Builds a key as prefix, short names of the set flags in flag order, then the flag words. The
// names are for reading; the words are what keeps two different sets apart, even when names were
// cut off or are alike.
std::string makeShaderKey(const ShaderFlagSet& flags, bool is2D)
{
    const std::string words = flagWords(flags);
    // The prefix differs so that a 2D and a 3D shader with the same flags do not share a key.
    std::string key = is2D ? "OnyxShader2D_P" : "OnyxShader_P";
    const ShaderFlagEntry* table = getShaderFlagTable();
    // Space for the words is set aside first, so they are never cut: 1022 - 33 leaves 989
    // characters for the prefix and the names.
    const std::size_t room = kKeyMax - words.size();
    for (std::uint32_t i = 0; i < kShaderFlagCount; ++i) {
        if (!flags.test(i))
            continue;
        const std::string name = table[i].shortName;
        // The first name that does not fit ends the list, even if a later, shorter one would still
        // fit. A name that fills the room exactly is kept.
        if (key.size() + name.size() > room)
            break;
        key += name;
    }
    key += words;
    return key;
}

// Appends the prelude text of the set flags to out in flag order and leaves what out already
// holds. No separator is added between table entries, so a table prelude has to bring its own line
// end.
void writeFlagDefines(const ShaderFlagSet& flags, float semiHdrRange, std::string* out)
{
    const ShaderFlagEntry* table = getShaderFlagTable();
    for (std::uint32_t i = 0; i < kShaderFlagCount; ++i) {
        // This flag writes text whether it is set or not, because encodeSemiHDR and decodeSemiHDR
        // have to exist for shader code that calls them in either mode; when clear, they pass the
        // colour through.
        if (i == DSF_Mode_SemiHDR) {
            // The table's prelude comes first and the number is put straight behind it, so that
            // entry must end where the macro's value begins. The value is the reciprocal of the
            // range: with 2.2 encoding multiplies by 0.454545 and decoding divides by it.
            if (flags.test(i)) {
                *out += table[i].prelude;
                *out += sixDigits(1.0 / double(semiHdrRange));
                *out += "\n#define encodeSemiHDR( color3 ) ( color3 * _MODE_SEMIHDR_ )\n"
                        "#define decodeSemiHDR( color3 ) ( color3 / _MODE_SEMIHDR_ )\n";
            } else {
                *out += "#define encodeSemiHDR( color3 ) ( color3 )\n"
                        "#define decodeSemiHDR( color3 ) ( color3 )\n";
            }
            continue;
        }
        // A flag without prelude text adds nothing to the source here, yet it still counts in the
        // key.
        if (flags.test(i) && table[i].prelude != nullptr)
            *out += table[i].prelude;
    }
}

// Runs the table against a flag set in one of two modes. Quiet mode is a test: it logs nothing and
// gives false at the first failed rule. Otherwise each failed rule is logged in table order and
// the result is true regardless, so a caller that needs the verdict must ask quietly.
bool checkShaderConditions(const ShaderFlagSet& flags, bool isVertex, bool quiet)
{
    Counts counts{0, 0};
    // With both flags set tccnt is 2, which the rule for both stages rejects; with one set it is
    // 1, which is fine for a vertex shader but fails the pixel-only rule.
    for (std::uint32_t i : {DSF_TexCoord_Num1, DSF_TexCoord_Num2})
        counts.tccnt += flags.test(i) ? 1 : 0;
    // Use_Texture_N is counted too, but the vertex rule that reads texcnt applies only when that
    // flag is clear. There a nonzero count means one of the other four: a vertex shader may have
    // those textures only along with N.
    for (std::uint32_t i : {DSF_Use_Texture_1, DSF_Use_Texture_2, DSF_Use_Texture_N, DSF_Use_Texture_S,
                            DSF_Use_Texture_I})
        counts.texcnt += flags.test(i) ? 1 : 0;
    bool passed = true;
    for (const Check& check : kChecks) {
        // Stage 0 rules pass both of these filters, so they are applied to vertex and pixel
        // shaders alike.
        if (check.stage == 1 && !isVertex)
            continue;
        if (check.stage == 2 && isVertex)
            continue;
        if (!check.failed(flags, counts))
            continue;
        if (quiet)
            return false;
        passed = false;
        ore::logFailedCheck("oreShader", "Shader condition failed.", check.expression, kSourcePath, check.line);
    }
    // Reaching this point in quiet mode means no rule failed, since a failure has already returned
    // above.
    return quiet ? passed : true;
}

// Gives null for a type outside the post-effect range, upper bound excluded; buildPostEffectSource
// relies on that null to refuse the type.
const char* getPostEffectName(std::uint32_t type)
{
    // The lower bound must be tested before the subtraction below: the type is unsigned, so a
    // smaller one would wrap to a huge index.
    if (type < ShaderType_PostEffect_Start || type >= ShaderType_Max)
        return nullptr;
    return kPostEffectNames[type - ShaderType_PostEffect_Start];
}

// Builds both texts for one post effect in a single pass over its flag table. The key is
// overwritten, while the prelude is appended to. For Gauss with flags 0 and 4 the prelude gains
// the direction line for ( 1, 0 ) and the line for power 2, and the key starts with
// "OnyxShader_GaussX2" before the flag words.
bool buildPostEffectSource(std::uint32_t type, const ShaderFlagSet& flags, float semiHdrRange, std::string* prelude,
                           std::string* key, int reportLine)
{
    const char* name = getPostEffectName(type);
    // On a bad type neither prelude nor key has been touched yet. The report carries the caller's
    // line number, so the log can tell the calling places apart.
    if (name == nullptr) {
        ore::logFailedCheck("oreShader", "wrong type.", "type >= ShaderType_PostEffect_Start && type < ShaderType_Max",
                            kSourcePath, reportLine);
        return false;
    }
    *key = std::string("OnyxShader_") + name;
    const PostEntry* table = nullptr;
    std::size_t count = 0;
    // An effect without a table keeps a count of 0: its prelude gains nothing and its flags show
    // only in the words at the end of the key.
    switch (type) {
    case ShaderType_Copy:
        table = kCopy;
        count = std::size(kCopy);
        break;
    case ShaderType_Gauss:
        table = kGauss;
        count = std::size(kGauss);
        break;
    case ShaderType_GlareBright:
        table = kGlareBright;
        count = std::size(kGlareBright);
        break;
    default: // DOF: no table
        break;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Only flags below the table's size are looked at. A higher one, such as flag 11 for Gauss
        // with its 11 entries, adds no define and no short name, but it still changes the flag
        // words and with them the key.
        if (!flags.test(std::uint32_t(i)))
            continue;
        *key += table[i].shortName;
        // The null entry is the Copy range, written as the range itself and not as its reciprocal
        // as in writeFlagDefines: a range of 2.2 gives "#define USE_SEMIHDR_NORMALISE 2.2". The
        // line end is added after either branch, so table texts here carry none.
        if (table[i].text != nullptr)
            *prelude += table[i].text;
        else
            *prelude += "#define USE_SEMIHDR_NORMALISE " + sixDigits(semiHdrRange);
        *prelude += '\n';
    }
    // Short names repeat here too ("l", "m", "X", "Y").
    *key += flagWords(flags);
    return true;
}

} // namespace zircon::resource
