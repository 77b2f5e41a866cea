// Device shaders: the listing's parameter table, profile choice, compile failures and a real draw on OpenGL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testing/Require.h"
#include "basalt/LogCapture.h"
#include "beryl/resource/Shader.h"
#include "cg/Cg.h"
#include "d3d9/Backend.h"
#include "d3d9/D3D9.h"
#include "win32/Window.h"

using beryl::resource::Shader;
using beryl::resource::ShaderParameterTable;

namespace {

using oreUtil::LogCapture;

// A listing in the compiler's own layout.
const char* const kListing = "// vs_3_0\n"
                             "//var float4x4 WorldViewProj :  : c[0], 4 : 1 : 1\n"
                             "//var float4 lights[0] :  : c[8] : 2 : 0\n"
                             "//var float4 lights[1] :  : c[9] : 2 : 0\n"
                             "//var float4 lights[2] :  : c[10] : 2 : 1\n"
                             "//var float4 lights[3] :  : c[11] : 2 : 1\n"
                             "//var float4 lights[4] :  : c[12] : 2 : 1\n"
                             "//var float3 offsets[0] :  : c[20] : 3 : 1\n"
                             "//var float3 offsets[1] :  : c[21] : 3 : 1\n"
                             "//var float4x4 bones[1] :  : c[30], 4 : 4 : 1\n"
                             "//var float4x4 bones[2] :  : c[34], 4 : 4 : 1\n"
                             "//var float unused :  : c[40] : 5 : 0\n"
                             "//var sampler2D diffuse :  : texunit 3 : 6 : 1\n"
                             "//var samplerCUBE env :  : 5 : 7 : 1\n"
                             "//var float4 IN.position : $vin.POSITION : POSITION : 8 : 1\n"
                             "//var float3 IN.normal : $vin.NORMAL : NORMAL : 9 : 1\n"
                             "//var float2 IN.uv1 : $vin.TEXCOORD1 : TEXCOORD1 : 10 : 1\n"
                             "//var float4 IN.tangent : $vin.ATTR14 : ATTR14 : 11 : 1\n"
                             "//var float4 main.pos : $vout.POSITION : HPOS : -1 : 1\n"
                             "vs_3_0\n";

} // namespace

// Reads a listing whose lines end in a referenced flag: lines ending in 0 are skipped, the
// elements of an array are gathered under one name, and each record is then compared with the
// table of expected values.
TEST(BerylShaderTable, RecordsFromTheListing)
{
    ShaderParameterTable t;
    t.parse(kListing);
    EXPECT_FALSE(t.writesDepth());
    EXPECT_EQ(t.find("unused"), -1);     // unreferenced parameters add nothing
    EXPECT_EQ(t.find("lights[2]"), -1);  // records go by base name
    EXPECT_EQ(t.find("main.pos"), -1);   // outputs are not parameters

    // The lights row as an example: elements 0 and 1 are unreferenced, so the record starts at
    // register 10 with three elements, and its data begins 2 x 16 = 32 bytes into the caller's
    // array. The bones row skips one matrix, 64 bytes, and covers 2 x 4 = 8 registers. The offsets
    // registers follow one another, but a float3 fills three of the four floats in each, so the
    // record is not contiguous. For vertex inputs the register is the attribute number, so
    // TEXCOORD1 is 8 + 1 = 9.
    struct Expect {
        const char* name;
        std::uint32_t reg, elements, registerCount, byteOffset;
        std::uint8_t contiguous, components, perElement, kind;
    } cases[] = {
        {"WorldViewProj", 0, 1, 4, 0, 1, 16, 4, ShaderParameterTable::kConstant},
        {"lights", 10, 3, 3, 32, 1, 4, 1, ShaderParameterTable::kConstant},
        {"offsets", 20, 2, 0, 0, 0, 3, 1, ShaderParameterTable::kConstant},
        {"bones", 30, 2, 8, 64, 1, 16, 4, ShaderParameterTable::kConstant},
        {"diffuse", 3, 1, 0, 0, 1, 1, 1, ShaderParameterTable::kSampler},
        {"env", 5, 1, 0, 0, 1, 1, 1, ShaderParameterTable::kSampler},
        {"IN.position", 0, 1, 0, 0, 1, 4, 1, ShaderParameterTable::kVertexInput},
        {"IN.normal", 2, 1, 0, 0, 1, 3, 1, ShaderParameterTable::kVertexInput},
        {"IN.uv1", 9, 1, 0, 0, 1, 2, 1, ShaderParameterTable::kVertexInput},
        {"IN.tangent", 14, 1, 0, 0, 1, 4, 1, ShaderParameterTable::kVertexInput},
    };
    for (const Expect& e : cases) {
        std::int32_t index = t.find(e.name);
        // ASSERT and not EXPECT, since a missing name gives -1, which must not be used as an index
        // below.
        ASSERT_GE(index, 0) << e.name;
        const ShaderParameterTable::Record& r = t.getRecord(std::uint32_t(index));
        EXPECT_EQ(r.firstRegister, e.reg) << e.name;
        EXPECT_EQ(r.elementCount, e.elements) << e.name;
        EXPECT_EQ(r.contiguous, e.contiguous) << e.name;
        EXPECT_EQ(r.components, e.components) << e.name;
        EXPECT_EQ(r.registersPerElement, e.perElement) << e.name;
        EXPECT_EQ(r.kind, e.kind) << e.name;
        // The register count and byte offset are compared for contiguous constants alone, so the
        // zeros in the other rows of the table are fillers and not expected values.
        if (e.contiguous && e.kind == ShaderParameterTable::kConstant) {
            EXPECT_EQ(r.registerCount, e.registerCount) << e.name;
            EXPECT_EQ(r.byteOffset, e.byteOffset) << e.name;
        }
    }
    const ShaderParameterTable::Record& lights = t.getRecord(std::uint32_t(t.find("lights")));
    // Entry 2 of the record is lights[4] at register 12: an element keeps its index in the
    // shader's array although the first two were left out.
    EXPECT_EQ(t.getElement(lights.firstElement + 2).index, 12);
    EXPECT_EQ(t.getElement(lights.firstElement + 2).arrayIndex, 4);
}

// Two things break up the array a: a[1] is not listed, and b comes between its elements. The
// record still has to hold all of a's elements side by side.
TEST(BerylShaderTable, GapsAndDepthOutputs)
{
    ShaderParameterTable t;
    t.parse("//var float4 a[0] :  : c[4] : 0 : 1\n"
            "//var float4 a[2] :  : c[6] : 0 : 1\n"  // an unreferenced a[1] between
            "//var float4 b[0] :  : c[10] : 1 : 1\n"
            "//var float4 a[3] :  : c[7] : 0 : 1\n"  // listed apart from its array
            "//var float main.depth : $vout.DEPTH : DEPTH : -1 : 1\n");
    // The depth output sets this flag although outputs get no record of their own.
    EXPECT_TRUE(t.writesDepth());
    const ShaderParameterTable::Record& a = t.getRecord(std::uint32_t(t.find("a")));
    EXPECT_EQ(a.elementCount, 3u);
    // Registers 4, 6 and 7 leave out 5, so the elements cannot be treated as one block.
    EXPECT_EQ(a.contiguous, 0);
    // The last a element has to be placed before b's. If it were added at the end of the list,
    // this entry would be b's register 10.
    EXPECT_EQ(t.getElement(a.firstElement + 2).index, 7);
    const ShaderParameterTable::Record& b = t.getRecord(std::uint32_t(t.find("b")));
    // Taking in a[3] moves the elements of b along, so b's firstElement has to move with them.
    EXPECT_EQ(t.getElement(b.firstElement).index, 10);
    EXPECT_EQ(b.contiguous, 1);
}

TEST(BerylShader, ProfileWordsAndTheirReports)
{
    using beryl::kSP_PLATFORM_DX;
    using beryl::kSP_TYPE_VS;
    LogCapture log;
    // A profile word of 0 means the default: the 3.0 profile of the stage that the second argument
    // names, with no report.
    EXPECT_EQ(beryl::selectCgProfile(0, false), CG_PROFILE_PS_3_0);
    EXPECT_EQ(beryl::selectCgProfile(0, true), CG_PROFILE_VS_3_0);
    EXPECT_TRUE(log.logger.messages.empty());
    // The low number picks an entry and is not the shader version itself: 3 gives the extended 2.x
    // vertex profile, and 1 gives version 1.3 for pixel shaders.
    EXPECT_EQ(beryl::selectCgProfile(kSP_PLATFORM_DX | kSP_TYPE_VS | 1, true), CG_PROFILE_VS_1_1);
    EXPECT_EQ(beryl::selectCgProfile(kSP_PLATFORM_DX | beryl::kSP_TYPE_PS | 1, false), CG_PROFILE_PS_1_3);
    EXPECT_EQ(beryl::selectCgProfile(kSP_PLATFORM_DX | kSP_TYPE_VS | 3, true), CG_PROFILE_VS_2_X);
    // No type bit is set here, and that still counts as a pixel shader, because the check looks at
    // the vertex bit alone.
    EXPECT_EQ(beryl::selectCgProfile(kSP_PLATFORM_DX | 2, false), CG_PROFILE_PS_2_0);
    EXPECT_TRUE(log.logger.messages.empty());

    // A wrong platform is reported, but the rest of the word is still used, so the number 2 gives
    // the 2.0 vertex profile.
    EXPECT_EQ(beryl::selectCgProfile(beryl::kSP_PLATFORM_OTHER | kSP_TYPE_VS | 2, true), CG_PROFILE_VS_2_0);
    ASSERT_EQ(log.logger.messages.size(), 1u);
    // Compared as a prefix, because the report goes on after the file name with a part that
    // changes with the source.
    EXPECT_EQ(log.logger.messages[0].find("1 [oreGfxApi] Profile failed. PlatformType is mismatch. and Profile is "
                                          "changed to DX.  EXP : (prof & kSP_PLATFORM_DX)  FILE : "
                                          "src/beryl/resource/directx9/ShaderDX9 : "),
              0u)
        << log.logger.messages[0];
    // When the type bit and the argument disagree the argument wins: a vertex word asked for as a
    // pixel shader gives the pixel profile.
    EXPECT_EQ(beryl::selectCgProfile(kSP_PLATFORM_DX | kSP_TYPE_VS | 4, false), CG_PROFILE_PS_3_0);
    EXPECT_TRUE(log.logger.saw("Profile failed. ShaderType is mismatch. and Profile is changed to another Type.  "
                               "EXP : ((prof & kSP_TYPE_VS)>0) == isvs"));
    // A number past the last entry falls back to the 3.0 profile, with a report of its own.
    EXPECT_EQ(beryl::selectCgProfile(kSP_PLATFORM_DX | 5, false), CG_PROFILE_PS_3_0);
    EXPECT_EQ(log.logger.messages.back(), "0 [oreGfxApi] illegal Profile.");
}

// The dump goes to a relative path, so the test works in a directory of its own and returns to the
// old one at the end. Along the way it checks that a failed compile leaves the shader empty.
TEST(BerylShader, AFailedCompileWritesTheSourceDump)
{
    namespace fs = std::filesystem;
    const fs::path old = fs::current_path();
    // The process number in the name keeps test runs at the same time apart.
    const fs::path dir = fs::temp_directory_path() / ("beryl_shader_" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::current_path(dir);
    {
        // The stale file has 53 characters and the new dump 42 bytes, so a dump that did not cut
        // the file first would leave an old tail behind. The block closes the stream before the
        // compile writes.
        std::ofstream stale("failed_shader.cg", std::ios::binary);
        stale << "an older failure that is much longer than the new one";
    }
    LogCapture log;
    CGcontext context = cgCreateContext();
    Shader shader;
    const char source[] = "float4 main() : COLOR { return nothing; }";
    // A null device is enough, because the compile fails before a shader would be made on it. The
    // size from sizeof takes in the closing zero.
    EXPECT_FALSE(shader.compile(context, nullptr, source, sizeof source, false, 0));
    EXPECT_EQ(shader.getPixelShader(), nullptr);
    EXPECT_EQ(shader.getParameterTable(), nullptr);
    // Without a table each name is unknown and gives -1, so callers may ask without checking the
    // compile first.
    EXPECT_EQ(shader.getParameter("nothing", false).value, -1);
    EXPECT_TRUE(log.logger.saw("0 [oreGfxApi] ShaderCompile failed. see 'failed_shader.cg'"));

    // Binary mode and an explicit length, because the text contains a zero byte that would end a
    // plain string comparison early.
    std::ifstream dump("failed_shader.cg", std::ios::binary);
    std::string written((std::istreambuf_iterator<char>(dump)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, std::string(source, sizeof source)); // size bytes, the zero included

    // The runtime's error report carries the context's listing.
    log.logger.messages.clear();
    // Called by hand while the context is still alive, since the listing in the report belongs to
    // that context. The messages were cleared so that the report is the first one.
    Shader::reportCgError(context, CG_COMPILER_ERROR);
    ASSERT_EQ(log.logger.messages.size(), 1u);
    EXPECT_EQ(log.logger.messages[0].find("2 [oreGfxAPI] Cg error. ( CG ERROR : The compile returned an error. )\n"),
              0u);
    EXPECT_NE(log.logger.messages[0].find("nothing"), std::string::npos); // the compiler's message

    // Object code that is no program of this profile fails the same way.
    EXPECT_FALSE(shader.compile(context, nullptr, "vs_3_0\n", 8, false, 0, true));
    cgDestroyContext(context);
    // Goes back first, so that the directory being removed is no longer the current one.
    fs::current_path(old);
    fs::remove_all(dir);
}

// Covers the step after the compile: the object code is accepted for its profile and then fails in
// the assembler.
TEST(BerylShader, AnAssemblyErrorLeavesNoShader)
{
    LogCapture log;
    CGcontext context = cgCreateContext();
    Shader shader;
    // Object code of the right profile that the assembler refuses.
    const char object[] = "//var float4 Colour :  : c[0] : 0 : 1\nps_3_0\nmov oC0, c0\n";
    // The last argument says that the text is object code already. Its ps_3_0 line fits the pixel
    // stage asked for, so the failure comes from the assembler.
    EXPECT_FALSE(shader.compile(context, nullptr, object, sizeof object, false, 0, true));
    cgDestroyContext(context);
    EXPECT_EQ(shader.getPixelShader(), nullptr);
    EXPECT_EQ(shader.getParameterTable(), nullptr);
    // The object text does list Colour, so -1 shows that the parameter table was thrown away along
    // with the shader.
    EXPECT_EQ(shader.getParameter("Colour", true).value, -1);
    // The (3) is the line within the object text, where mov stands after the parameter line and
    // the profile line.
    EXPECT_TRUE(log.logger.saw("2 [oreGfxAPI] assemble shader error. ( (3): error X2000: unknown instruction 'mov'"))
        << log.logger.messages.at(0);
}

namespace {

LRESULT windowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

// A bare Direct3D device on a hidden-display window, made without the engine's Device, since
// compile() takes the device as an argument. The pointers start as null, and a device that could
// not be created stays null, which the test uses to skip.
struct GLDevice {
    HWND window = nullptr;
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;

    GLDevice()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WNDCLASSA cls{};
        cls.lpfnWndProc = &windowProc;
        cls.lpszClassName = "berylshadertest";
        RegisterClassA(&cls);
        window = CreateWindowExA(0, "berylshadertest", "berylshadertest", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr,
                                 nullptr, nullptr);
        d3d9::setBackend(d3d9::Backend::GL);
        d3d = Direct3DCreate9(D3D_SDK_VERSION);
        // Zeroed, so the back buffer has no size of its own and takes that of the window's client
        // area, 64 x 48.
        D3DPRESENT_PARAMETERS pp{};
        pp.BackBufferFormat = D3DFMT_A8R8G8B8;
        pp.BackBufferCount = 1;
        pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
        pp.hDeviceWindow = window;
        pp.Windowed = TRUE;
        pp.EnableAutoDepthStencil = TRUE;
        pp.AutoDepthStencilFormat = D3DFMT_D24S8;
        pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device);
    }
    // The device goes before the object that made it, then the window, and the class last, because
    // it cannot be unregistered while a window uses it.
    ~GLDevice()
    {
        if (device)
            device->Release();
        if (d3d)
            d3d->Release();
        DestroyWindow(window);
        UnregisterClassA("berylshadertest", nullptr);
    }

    // Returns the back buffer as 64 x 48 packed ARGB values, top row first.
    std::vector<std::uint32_t> readBack()
    {
        IDirect3DSurface9* back = nullptr;
        IDirect3DSurface9* copy = nullptr;
        IDirect3DTexture9* texture = nullptr;
        device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
        // GetRenderTargetData needs a target in system memory with the same size and format as the
        // back buffer, so these values have to match the ones the device was made with.
        device->CreateTexture(64, 48, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &texture, nullptr);
        texture->GetSurfaceLevel(0, &copy);
        EXPECT_EQ(device->GetRenderTargetData(back, copy), D3D_OK);
        D3DLOCKED_RECT lr{};
        copy->LockRect(&lr, nullptr, D3DLOCK_READONLY);
        std::vector<std::uint32_t> pixels(64 * 48);
        // Copied row by row, because the pitch of a locked surface may be larger than the 256
        // bytes of pixels in a row.
        for (int y = 0; y < 48; ++y)
            std::memcpy(&pixels[std::size_t(y) * 64], static_cast<std::uint8_t*>(lr.pBits) + y * lr.Pitch, 64 * 4);
        copy->UnlockRect();
        // GetBackBuffer and GetSurfaceLevel each add a reference, so both surfaces are released as
        // well as the texture; a leftover one would keep the device alive.
        copy->Release();
        texture->Release();
        back->Release();
        return pixels;
    }
};

// The matrix is declared first and takes registers 0 to 3, which puts Tint in register 4, as the
// test expects.
const char* const kVertexSource = R"(
float4x4 WorldViewProj;
float4 Tint;
struct VsOut { float4 pos : POSITION; float2 uv : TEXCOORD0; float4 col : COLOR0; };
VsOut main(float4 position : POSITION, float2 uv : TEXCOORD0)
{
    VsOut o;
    o.pos = mul(WorldViewProj, position);
    o.uv = uv;
    o.col = Tint;
    return o;
}
)";

// Unused is declared but not read, to show that such a parameter cannot be found. The depth output
// is there to exercise the handling of shaders that write depth.
const char* const kPixelSource = R"(
sampler2D Diffuse;
float Unused;
float4 Scale;
float4 main(float2 uv : TEXCOORD0, float4 col : COLOR0, out float depth : DEPTH) : COLOR
{
    depth = 0.5;
    return tex2D(Diffuse, uv) * col * Scale;
}
)";

} // namespace

// The whole path in one test: compile both stages, look up their parameters, draw a textured quad
// with the registers found, and read the pixels back.
TEST(BerylShader, CompiledPairDrawsOnOpenGL)
{
    GLDevice f;
    // ASSERTs and draws below use the device without further checks, so the test has to stop here
    // when there is none.
    if (f.device == nullptr)
        MS_SKIP_UNLESS_REQUIRED("no OpenGL 3.3 context here");
    IDirect3DDevice9* d = f.device;
    LogCapture log;
    CGcontext context = cgCreateContext();
    // Declared after the device, so they are destroyed before it even if an ASSERT ends the test
    // early.
    Shader vs;
    Shader ps;
    // The size is strlen plus one, so the closing zero counts as part of the source.
    ASSERT_TRUE(vs.compile(context, d, kVertexSource, std::uint32_t(std::strlen(kVertexSource) + 1), true,
                           beryl::kSP_PLATFORM_DX | beryl::kSP_TYPE_VS | 4));
    ASSERT_TRUE(ps.compile(context, d, kPixelSource, std::uint32_t(std::strlen(kPixelSource) + 1), false, 0));
    // Destroyed before the shaders are used, which shows that they and their tables do not depend
    // on the context.
    cgDestroyContext(context);
    // The streamed message is evaluated on failure alone, so messages[0] is not touched while the
    // list is empty.
    EXPECT_TRUE(log.logger.messages.empty()) << log.logger.messages[0];
    ASSERT_NE(vs.getVertexShader(), nullptr);
    ASSERT_NE(ps.getPixelShader(), nullptr);
    // The pixel shader writes depth: it assembled only because its depth mask was patched away.
    EXPECT_TRUE(ps.getParameterTable()->writesDepth());

    const beryl::resource::ShaderParameterHandle wvp = vs.getParameter("WorldViewProj", true);
    EXPECT_EQ(wvp.value, 0);
    EXPECT_EQ(wvp.isRegister, 1);
    EXPECT_EQ(vs.getParameter("Tint", true).value, 4);
    // The flag passed to getParameter() comes back as isRegister, so the same name can give either
    // kind of handle.
    EXPECT_EQ(vs.getParameter("Tint", false).isRegister, 0);
    EXPECT_EQ(ps.getParameter("Unused", true).value, -1);
    const std::int16_t scale = ps.getParameter("Scale", true).value;
    EXPECT_EQ(scale, 1);
    const std::int32_t unit = ps.getSamplerUnit("Diffuse");
    // The unit comes from the sampler's record. A constant gives -1 just as an unknown name does,
    // as the next two checks show.
    EXPECT_EQ(unit, 0);
    EXPECT_EQ(ps.getSamplerUnit("Scale"), -1);
    EXPECT_EQ(ps.getSamplerUnit("Nothing"), -1);

    IDirect3DTexture9* tex = nullptr;
    ASSERT_EQ(d->CreateTexture(2, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex, nullptr), D3D_OK);
    D3DLOCKED_RECT lr{};
    tex->LockRect(0, &lr, nullptr, 0);
    // ARGB values: the left texel is red 255, green 128, blue 0, and the right one is red 0, green
    // 255, blue 255.
    static_cast<std::uint32_t*>(lr.pBits)[0] = 0xFFFF8000u;
    static_cast<std::uint32_t*>(lr.pBits)[1] = 0xFF00FFFFu;
    tex->UnlockRect(0);

    // Strip order: top left, top right, bottom left, bottom right. The texture has a single row,
    // so v is 0.5 throughout and u alone picks the texel.
    struct Vertex {
        float x, y, z, w, u, v;
    } quad[4] = {{0, 1, 0, 1, 0, 0.5f}, {1, 1, 0, 1, 1, 0.5f}, {0, 0, 0, 1, 0, 0.5f}, {1, 0, 0, 1, 1, 0.5f}};
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(d->CreateVertexBuffer(sizeof quad, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &vb, nullptr), D3D_OK);
    void* p = nullptr;
    // An offset and a size of 0 lock the whole buffer.
    vb->Lock(0, 0, &p, 0);
    std::memcpy(p, quad, sizeof quad);
    vb->Unlock();
    // The position takes 16 bytes, so the texture coordinate starts at 16 and the vertex is 24
    // bytes long, the stride given to SetStreamSource below.
    D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITION, 0},
                                    {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                    {0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0}};
    IDirect3DVertexDeclaration9* decl = nullptr;
    ASSERT_EQ(d->CreateVertexDeclaration(elements, &decl), D3D_OK);

    // Rows of the matrix, one register each: a move by -1 in x and +0.5 in y
    // puts the unit quad on the top left: x -1..0, y 0.5..1 (rows 0 to 11).
    const float move[16] = {1, 0, 0, -1, 0, 1, 0, 0.5f, 0, 0, 1, 0, 0, 0, 0, 1};
    const float tint[4] = {1, 0.5f, 1, 1};
    const float scaleValue[4] = {1, 1, 0, 1};
    ASSERT_EQ(d->BeginScene(), D3D_OK);
    // Depth is cleared to 1, the far end, so fragments at 0 or at the shader's 0.5 both pass the
    // depth test.
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF202020u, 1.0f, 0);
    d->SetVertexShader(vs.getVertexShader());
    d->SetPixelShader(ps.getPixelShader());
    // The registers come from the lookups above and the matrix fills four of them, so Tint in
    // register 4 is not overwritten.
    d->SetVertexShaderConstantF(UINT(wvp.value), move, 4);
    d->SetVertexShaderConstantF(UINT(vs.getParameter("Tint", true).value), tint, 1);
    d->SetPixelShaderConstantF(UINT(scale), scaleValue, 1);
    d->SetVertexDeclaration(decl);
    d->SetStreamSource(0, vb, 0, sizeof(Vertex));
    d->SetTexture(DWORD(unit), tex);
    // Point sampling keeps the two texels from blending, so each half of the quad has one flat
    // colour to compare.
    d->SetSamplerState(DWORD(unit), D3DSAMP_MINFILTER, D3DTEXF_POINT);
    d->SetSamplerState(DWORD(unit), D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    // Culling is off, so the result does not depend on the winding of the strip.
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    ASSERT_EQ(d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    d->EndScene();

    std::vector<std::uint32_t> px = f.readBack();
    // Drops the alpha byte, so the comparisons below are of red, green and blue.
    auto at = [&](int x, int y) { return px[std::size_t(y) * 64 + std::size_t(x)] & 0x00FFFFFFu; };
    // Texel (255, 128, 0) x tint (1, 0.5, 1) x scale (1, 1, 0): the left texel, red and a quarter green.
    EXPECT_EQ(at(5, 5), 0xFF4000u);
    // Green is 255 x 0.5 = 127.5, which rounds to 128, or 0x80. Column 27 is in the right half of
    // a quad 32 pixels wide.
    EXPECT_EQ(at(27, 5), 0x008000u);  // the right texel (0, 255, 255) gives half green, no blue
    EXPECT_EQ(at(40, 5), 0x202020u);  // right half: the clear colour
    EXPECT_EQ(at(5, 20), 0x202020u);  // below the quarter too

    // Everything made on the device is released before f goes out of scope and releases the device
    // itself.
    decl->Release();
    vb->Release();
    tex->Release();
    vs.release();
    ps.release();
    // release() has to clear the pointer and the table as well, so a released shader answers like
    // one that was not compiled.
    EXPECT_EQ(vs.getVertexShader(), nullptr);
    EXPECT_EQ(vs.getParameter("Tint", true).value, -1);
}
