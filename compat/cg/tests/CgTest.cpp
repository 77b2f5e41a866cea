// The Cg stand-in: compiled listings, assembly of the compiled program, object code and errors.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cg/Cg.h"
#include "cg/CgD3D9.h"
#include "d3d9/D3DXShader.h"
#include "d3d9/Shader.h"

namespace {

// Runs Cg sources through cgCreateProgram and checks the listing that comes out, then hands the
// text to D3DXAssembleShader and checks the GLSL in the resulting blob. Context ties a runtime
// context to the scope of a test, and assemble turns the returned buffers into plain strings.
// Other tests cover object code, errors, profile names and text the assembler refuses. The error
// slot is process-wide and cleared by reading, so it is read right after the call under test.
const char* const kVertex = R"(
float4x4 WorldViewProj : register(c0);
float3 Tint;
float Fade;
float4 Spare;
float4 Lights[3] : register(c10);
struct VsOut { float4 pos : POSITION; float2 uv : TEXCOORD0; float4 col : COLOR0; };
VsOut main(float4 position : POSITION, float2 uv : TEXCOORD0, float3 normal : NORMAL, float4 colour : COLOR1)
{
    VsOut o;
    o.pos = mul(WorldViewProj, position);
    o.uv = uv;
    o.col = float4(Tint * Fade * normal, 1) * colour + Lights[1];
    return o;
}
)";

const char* const kPixel = R"(
sampler2D Diffuse : register(s1);
float4 Colour;
float4 main(float2 uv : TEXCOORD0, float4 col : COLOR0, out float depth : DEPTH) : COLOR
{
    depth = 0.25;
    return tex2D(Diffuse, uv) * Colour * col;
}
)";

struct Context {
    CGcontext context = cgCreateContext();
    ~Context() { cgDestroyContext(context); }
    std::string compile(const char* source, CGprofile profile)
    {
        CGprogram p = cgCreateProgram(context, CG_SOURCE, source, profile, "main", nullptr);
        EXPECT_NE(p, nullptr) << cgGetLastListing(context);
        if (p == nullptr)
            return "";
        // Copied before cgDestroyProgram, which frees the characters the pointer refers to.
        std::string text = cgGetProgramString(p, CG_COMPILED_PROGRAM);
        cgDestroyProgram(p);
        return text;
    }
};

// The added newline ties the match to the end of a line: a wanted ": 1" is not met by ": 10". The
// start of the line is left open.
bool has(const std::string& text, const std::string& line) { return text.find(line + "\n") != std::string::npos; }

struct Assembled {
    HRESULT result;
    std::string errors;
    d3d9::ShaderKind kind{};
    std::string glsl, output;
};

Assembled assemble(const std::string& text)
{
    LPD3DXBUFFER code = nullptr;
    LPD3DXBUFFER errors = nullptr;
    Assembled a;
    a.result = D3DXAssembleShader(text.c_str(), UINT(text.size()), nullptr, nullptr, 0, &code, &errors);
    if (errors != nullptr) {
        a.errors = static_cast<const char*>(errors->GetBufferPointer());
        errors->Release();
    }
    if (code != nullptr) {
        EXPECT_TRUE(d3d9::readShaderBlob(static_cast<const DWORD*>(code->GetBufferPointer()), &a.kind, &a.glsl,
                                         &a.output));
        code->Release();
    }
    return a;
}

} // namespace

TEST(Cg, VertexListingGivesRegistersAndInputs)
{
    Context c;
    std::string text = c.compile(kVertex, CG_PROFILE_VS_3_0);
    // A float4x4 at c0 fills c0 to c3, so the first free register, for Tint, is c4.
    EXPECT_TRUE(has(text, "//var float4x4 WorldViewProj :  : c[0], 4 : 0 : 1")) << text;
    EXPECT_TRUE(has(text, "//var float3 Tint :  : c[4] : 1 : 1"));
    // HLSL would pack Fade into Tint's register; Cg gives it one of its own.
    EXPECT_TRUE(has(text, "//var float Fade :  : c[5] : 2 : 1"));
    // main does not read Spare, so its last field is 0, but it still takes register c6 and number
    // 3.
    EXPECT_TRUE(has(text, "//var float4 Spare :  : c[6] : 3 : 0"));
    // The elements get a line each but share number 4, so the inputs go on from 5. The register
    // clause puts the array at c10, hence Lights[2] at c12. Only Lights[1] is read, yet the other
    // elements end in 1 as well.
    EXPECT_TRUE(has(text, "//var float4 Lights[0] :  : c[10] : 4 : 1"));
    EXPECT_TRUE(has(text, "//var float4 Lights[2] :  : c[12] : 4 : 1"));
    EXPECT_TRUE(has(text, "//var float4 position : $vin.POSITION0 : POSITION : 5 : 1"));
    EXPECT_TRUE(has(text, "//var float2 uv : $vin.TEXCOORD0 : TEXCOORD0 : 6 : 1"));
    EXPECT_TRUE(has(text, "//var float3 normal : $vin.NORMAL0 : NORMAL : 7 : 1"));
    EXPECT_TRUE(has(text, "//var float4 colour : $vin.COLOR1 : COLOR1 : 8 : 1"));

    Assembled a = assemble(text);
    ASSERT_EQ(a.result, D3D_OK) << a.errors;
    EXPECT_EQ(a.kind, d3d9::ShaderKind::Vertex);
    EXPECT_NE(a.glsl.find("uniform VSConstants"), std::string::npos);
    // Locations do not follow the parameter order: counted from 0, normal is parameter 2 and
    // colour is 3, but they are expected at 3 and 5.
    EXPECT_NE(a.glsl.find("layout(location = 3) in vec3 normal;"), std::string::npos) << a.glsl;
    EXPECT_NE(a.glsl.find("layout(location = 5) in vec4 colour;"), std::string::npos);
    EXPECT_NE(a.glsl.find("gl_Position"), std::string::npos);
}

TEST(Cg, PixelListingAndTheDepthPatch)
{
    Context c;
    std::string text = c.compile(kPixel, CG_PROFILE_PS_2_0);
    // In a listing with variables, equal positions mean that Colour opens the list, ahead of
    // Diffuse, which the source declares first.
    EXPECT_EQ(text.find("//var float4 Colour :  : c[0] : 0 : 1\n"), text.find("//var ")) << text;
    EXPECT_TRUE(has(text, "//var sampler2D Diffuse :  : texunit 1 : 1 : 1"));
    EXPECT_TRUE(has(text, "//var float main.depth : $vout.DEPTH : DEPTH : -1 : 1"));
    EXPECT_TRUE(has(text, "ps_2_0"));

    // The depth output carries the write mask the assembler refuses.
    Assembled refused = assemble(text);
    EXPECT_EQ(refused.result, D3DXERR_INVALIDDATA);
    EXPECT_NE(refused.errors.find("oDepth"), std::string::npos);
    std::size_t at = text.find("oDepth.z,");
    ASSERT_NE(at, std::string::npos);
    // Both strings are nine characters long, so the write mask turns into blanks and the rest of
    // the text does not move.
    text.replace(at, 9, "oDepth  ,");
    Assembled a = assemble(text);
    ASSERT_EQ(a.result, D3D_OK) << a.errors;
    EXPECT_EQ(a.kind, d3d9::ShaderKind::Pixel);
    EXPECT_EQ(a.output, "ms_colour");
    EXPECT_NE(a.glsl.find("uniform sampler2D s1;"), std::string::npos) << a.glsl;
    EXPECT_NE(a.glsl.find("gl_FragDepth"), std::string::npos);
}

TEST(Cg, ObjectCodeIsTakenForItsOwnProfile)
{
    Context c;
    std::string text = c.compile(kPixel, CG_PROFILE_PS_3_0);
    // The compiled text goes back in unchanged: the version search finds ps_3_0 on a line of its
    // own behind the listing comments, and the program stores the text as given.
    CGprogram p = cgCreateProgram(c.context, CG_OBJECT, text.c_str(), CG_PROFILE_PS_3_0, "main", nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(cgGetProgramString(p, CG_COMPILED_PROGRAM)), text);
    EXPECT_STREQ(cgGetProgramString(p, CG_PROGRAM_PROFILE), "ps_3_0");
    cgDestroyProgram(p);
    // p dangles here, but cgIsProgram only looks up its value and does not read through it.
    EXPECT_EQ(cgIsProgram(p), CG_FALSE);

    // No line of this text is vs_3_0, so the version search fails and no program is made.
    EXPECT_EQ(cgCreateProgram(c.context, CG_OBJECT, text.c_str(), CG_PROFILE_VS_3_0, "main", nullptr), nullptr);
    EXPECT_EQ(cgGetError(), CG_INVALID_OBJECT_ERROR);
}

TEST(Cg, ErrorsAndTheListing)
{
    Context c;
    EXPECT_EQ(cgGetLastListing(c.context), nullptr);
    const char* broken = "float4 main(float4 p : POSITION) : POSITION { return undefinedThing * p; }";
    EXPECT_EQ(cgCreateProgram(c.context, CG_SOURCE, broken, CG_PROFILE_VS_2_0, "main", nullptr), nullptr);
    EXPECT_EQ(cgGetError(), CG_COMPILER_ERROR);
    EXPECT_EQ(cgGetError(), CG_NO_ERROR);
    // Reading the error does not touch the listing, which stays in the context until a later
    // compile replaces it.
    ASSERT_NE(cgGetLastListing(c.context), nullptr);
    EXPECT_NE(std::string(cgGetLastListing(c.context)).find("undefinedThing"), std::string::npos);
    EXPECT_STREQ(cgGetErrorString(CG_COMPILER_ERROR), "CG ERROR : The compile returned an error.");

    // A pixel shader without a colour, and one with two, are refused with a reason.
    const char* noColour = "void main(float2 uv : TEXCOORD0, out float d : DEPTH) { d = uv.x; }";
    EXPECT_EQ(cgCreateProgram(c.context, CG_SOURCE, noColour, CG_PROFILE_PS_3_0, "main", nullptr), nullptr);
    EXPECT_NE(std::string(cgGetLastListing(c.context)).find("COLOR0"), std::string::npos);

    // Constant registers hold floats only.
    const char* intConstant = "int Count;\nfloat4 main(float4 p : POSITION) : POSITION { return p * Count; }";
    EXPECT_EQ(cgCreateProgram(c.context, CG_SOURCE, intConstant, CG_PROFILE_VS_3_0, "main", nullptr), nullptr);
    EXPECT_NE(std::string(cgGetLastListing(c.context)).find("'Count': constants must be float"), std::string::npos);

    // The two failed compiles above left CG_COMPILER_ERROR unread. The slot keeps the latest
    // failure, so the next read gives the profile error.
    EXPECT_EQ(cgCreateProgram(c.context, CG_SOURCE, kPixel, CG_PROFILE_UNKNOWN, "main", nullptr), nullptr);
    EXPECT_EQ(cgGetError(), CG_INVALID_PROFILE_ERROR);
    EXPECT_EQ(cgCreateProgram(nullptr, CG_SOURCE, kPixel, CG_PROFILE_PS_3_0, "main", nullptr), nullptr);
    EXPECT_EQ(cgGetError(), CG_INVALID_CONTEXT_HANDLE_ERROR);
}

TEST(Cg, ProfilesByName)
{
    EXPECT_EQ(cgGetProfile("vs_2_x"), CG_PROFILE_VS_2_X);
    EXPECT_STREQ(cgGetProfileString(CG_PROFILE_PS_1_3), "ps_1_3");
    EXPECT_EQ(cgGetProfile("arbvp1"), CG_PROFILE_UNKNOWN);
    EXPECT_EQ(cgD3D9SetDevice(nullptr), D3D_OK);
    EXPECT_EQ(cgD3D9GetDevice(), nullptr);
}

TEST(D3DXAssembleShader, RefusesWhatIsNotAProgram)
{
    // error is only a part of the expected message. The fourth text announces three GLSL lines
    // with "glsl 3" and supplies one, so it ends early; the last has a version and a comment but
    // no GLSL block.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"glsl 1\nvoid main() {}\n", "shader version"},
        {"ps_3_0\nglsl 1\nvoid main() {}\n", "glsl_output"},
        {"vs_3_0\nmov r0, v0\n", "unknown instruction 'mov'"},
        {"vs_3_0\nglsl 3\nvoid main()\n", "ends early"},
        {"vs_3_0\n// nothing\n", "no GLSL"},
    };
    for (const Case& c : cases) {
        Assembled a = assemble(c.text);
        EXPECT_EQ(a.result, D3DXERR_INVALIDDATA) << c.text;
        EXPECT_NE(a.errors.find(c.error), std::string::npos) << c.text << " gave " << a.errors;
    }
    // The comment and the blank line are skipped. "glsl 2" takes the next two lines verbatim, so
    // "#version 330" is not read as an instruction and arrives in glsl with its newline.
    Assembled ok = assemble("; a comment\nvs_1_1\n\nglsl 2\n#version 330\nvoid main() {}\n");
    ASSERT_EQ(ok.result, D3D_OK) << ok.errors;
    EXPECT_EQ(ok.glsl, "#version 330\nvoid main() {}\n");
}

TEST(CgCompiler, NamesTheHlslFrontEndReservesStayUsable)
{
    // Cg lets a program call a sampler "TextureCube"; the listing keeps the name.
    const char* const source = R"(
samplerCUBE TextureCube;
sampler2D TextureCubeGlobal;
float4 Texture2D;
float4 main(float3 r : TEXCOORD0) : COLOR { return texCUBE(TextureCube, r) + tex2D(TextureCubeGlobal, r.xy) * Texture2D; }
)";
    Context c;
    const std::string text = c.compile(source, CG_PROFILE_PS_3_0);
    // The blank and colon after the name demand that it ends there, so a name that came out with a
    // suffix would fail.
    EXPECT_NE(text.find("//var samplerCUBE TextureCube : "), std::string::npos) << text;
    EXPECT_NE(text.find("//var sampler2D TextureCubeGlobal : "), std::string::npos) << text;
    EXPECT_NE(text.find("//var float4 Texture2D : "), std::string::npos) << text;
}
