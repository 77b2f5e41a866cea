// The Direct3D 9 stand-in on both backends: resources, locks, state, recording and real drawing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

// Must stand before the GL headers: it makes them declare functions such as glBindFramebuffer,
// which the window test at the end calls directly.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include "testing/Require.h"
#include "d3d9/Backend.h"
#include "d3d9/D3D9.h"
#include "d3d9/Shader.h"
#include "win32/Window.h"

namespace {

// The test window needs no behaviour of its own, so every message gets the default handling.
LRESULT windowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

// Owns a hidden-size test window, the Direct3D interface and a device for one test or one case of
// a loop. Construction reports no error: a device that can't be made leaves the pointer null, and
// each test checks it before going on. A test that releases the device itself must set the member
// to null, or the destructor would release it a second time.
struct Fixture {
    HWND window = nullptr;
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;

    explicit Fixture(d3d9::Backend backend, bool recording = false, UINT width = 64, UINT height = 48)
    {
        // The last argument 0 keeps a video driver already named in the environment, so a run can
        // still be pointed at a real display. It has to be set before the first window is created.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // Shared by all Fixtures of the process: loops below build one for each case, and a window
        // class name can be registered just once.
        static bool registered = false;
        if (!registered) {
            WNDCLASSA cls{};
            cls.lpfnWndProc = &windowProc;
            cls.lpszClassName = "d3d9test";
            RegisterClassA(&cls);
            registered = true;
        }
        window = CreateWindowExA(0, "d3d9test", "d3d9test", WS_POPUP, 0, 0, int(width), int(height), nullptr, nullptr,
                                 nullptr, nullptr);
        // These settings belong to the d3d9 namespace and not to this object, so every Fixture
        // sets them afresh and a choice made by an earlier test doesn't carry over. They precede
        // Direct3DCreate9, so that the interface and the device are made under them.
        d3d9::setBackend(backend);
        d3d9::setRecording(recording);
        d3d9::clearRecordedCalls();
        d3d = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS pp{};
        pp.BackBufferFormat = D3DFMT_A8R8G8B8;
        pp.BackBufferCount = 1;
        pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
        pp.hDeviceWindow = window;
        pp.Windowed = TRUE;
        pp.EnableAutoDepthStencil = TRUE;
        pp.AutoDepthStencilFormat = D3DFMT_D24S8;
        pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        // The result is not looked at here. Tests on the GL backend take a null device as the sign
        // that no context can be had and skip.
        d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device);
        d3d9::setRecording(false);
    }
    ~Fixture()
    {
        // Either pointer may be null, after a failed creation or when a test has taken the device
        // over. The window goes last, since the device presents into it.
        if (device)
            device->Release();
        if (d3d)
            d3d->Release();
        DestroyWindow(window);
    }
};

// Reads a render target surface as A8R8G8B8 (or X8R8G8B8) words, row 0 at the top.
std::vector<std::uint32_t> readSurface(IDirect3DDevice9* device, IDirect3DSurface9* source, UINT w, UINT h,
                                       D3DFORMAT format = D3DFMT_A8R8G8B8)
{
    IDirect3DSurface9* copy = nullptr;
    IDirect3DTexture9* texture = nullptr;
    // GetRenderTargetData copies into system memory, and needs a destination of the same size and
    // format as the source; that is why the format is a parameter and the X8R8G8B8 target passes
    // its own.
    device->CreateTexture(w, h, 1, 0, format, D3DPOOL_SYSTEMMEM, &texture, nullptr);
    texture->GetSurfaceLevel(0, &copy);
    // EXPECT and not ASSERT: gtest's ASSERT macros return without a value and so can't stand in a
    // function that returns a vector.
    EXPECT_EQ(device->GetRenderTargetData(source, copy), D3D_OK);
    D3DLOCKED_RECT lr{};
    EXPECT_EQ(copy->LockRect(&lr, nullptr, D3DLOCK_READONLY), D3D_OK);
    std::vector<std::uint32_t> pixels(std::size_t(w) * h);
    // The locked rows may be padded while the vector is packed, so each row is copied by itself:
    // row y starts at y * Pitch in the source and at y * w in the result.
    for (UINT y = 0; y < h; ++y)
        std::memcpy(&pixels[std::size_t(y) * w], static_cast<std::uint8_t*>(lr.pBits) + std::size_t(y) * lr.Pitch, w * 4);
    copy->UnlockRect();
    copy->Release();
    texture->Release();
    return pixels;
}

// To be called before Present: the device is created with the discard swap effect, under which the
// back buffer's contents are not kept once it has been presented.
std::vector<std::uint32_t> readBackBuffer(IDirect3DDevice9* device, UINT w, UINT h)
{
    IDirect3DSurface9* back = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    std::vector<std::uint32_t> pixels = readSurface(device, back, w, h);
    back->Release();
    return pixels;
}

// Each clip coordinate is the dot product of the position with one constant, so c[0] to c[3] are
// the rows of the matrix and an identity passes positions through. The block is 256 x 16 = 4096
// bytes. Locations 0 and 8 are where the declarations' POSITION 0 and TEXCOORD 0 elements have to
// arrive.
const char* const kVertexShader = R"(#version 330 core
layout(std140) uniform VSConstants { vec4 c[256]; };
layout(location = 0) in vec4 inPosition;
layout(location = 8) in vec2 inTexcoord;
out vec2 uv;
void main()
{
    gl_Position = vec4(dot(inPosition, c[0]), dot(inPosition, c[1]), dot(inPosition, c[2]), dot(inPosition, c[3]));
    uv = inTexcoord;
}
)";

// Shows the texture of slot 0 unchanged, so a pixel read back names the texel it came from. The
// output's name, colour, is what the tests hand to makeShaderBlob beside this source.
const char* const kPixelShader = R"(#version 330 core
uniform sampler2D s0;
in vec2 uv;
out vec4 colour;
void main() { colour = texture(s0, uv); }
)";

} // namespace

TEST(D3D9Null, ResourcesLocksAndPitch)
{
    Fixture f(d3d9::Backend::Null);
    ASSERT_NE(f.device, nullptr);
    IDirect3DTexture9* t = nullptr;
    // A level count of 0 asks for the whole chain. Sizes are halved and rounded down, with 1 as
    // the least: 6x4, then 3x2, then 1x1.
    ASSERT_EQ(f.device->CreateTexture(6, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr), D3D_OK);
    EXPECT_EQ(t->GetLevelCount(), 3u); // 6x4, 3x2, 1x1
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
    EXPECT_EQ(lr.Pitch, 32); // 24 bytes of pixels padded to 16-byte rows
    // A level that is locked can't be locked again until it is unlocked.
    EXPECT_EQ(t->LockRect(0, &lr, nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(t->UnlockRect(0), D3D_OK);
    // The right edge 7 lies past the width of 6. The level was unlocked just before, so the
    // rectangle is what gets the lock refused.
    RECT outside{0, 0, 7, 4};
    EXPECT_EQ(t->LockRect(0, &lr, &outside, 0), D3DERR_INVALIDCALL);
    t->Release();

    IDirect3DTexture9* dxt = nullptr;
    ASSERT_EQ(f.device->CreateTexture(8, 8, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &dxt, nullptr), D3D_OK);
    ASSERT_EQ(dxt->LockRect(0, &lr, nullptr, 0), D3D_OK);
    EXPECT_EQ(lr.Pitch, 16); // two 8-byte blocks a row
    dxt->UnlockRect(0);
    dxt->Release();

    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(f.device->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &vb, nullptr), D3D_OK);
    void* p = nullptr;
    // 60 + 8 = 68 bytes, 4 past the end of the 64-byte buffer. On the next line a size of 0 stands
    // for the whole buffer.
    EXPECT_EQ(vb->Lock(60, 8, &p, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(vb->Lock(0, 0, &p, 0), D3D_OK);
    vb->Unlock();
    vb->Release();
}

// The program may release the device before its resources (the engine's
// teardown does): every resource keeps the device and its context alive.
void releaseDeviceFirst(d3d9::Backend backend)
{
    // The Fixture still owns the window and the interface; the device reference is taken from it
    // further down. The ASSERTs leave just this helper when they fail, not the test that called
    // it.
    Fixture f(backend);
    ASSERT_NE(f.device, nullptr);
    IDirect3DDevice9* d = f.device;
    IDirect3DTexture9* texture = nullptr;
    IDirect3DSurface9* level = nullptr;
    IDirect3DVertexBuffer9* vb = nullptr;
    IDirect3DIndexBuffer9* ib = nullptr;
    IDirect3DQuery9* query = nullptr;
    ASSERT_EQ(d->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
    ASSERT_EQ(d->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &vb, nullptr), D3D_OK);
    ASSERT_EQ(d->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr), D3D_OK);
    ASSERT_EQ(d->CreateQuery(D3DQUERYTYPE_EVENT, &query), D3D_OK);
    // The texture and both buffers are still bound when the device is released, so the release is
    // tried while the device itself refers to resources that in turn keep it alive.
    d->SetTexture(0, texture);
    d->SetStreamSource(0, vb, 0, 16);
    d->SetIndices(ib);

    // Taken out of the Fixture, whose destructor would otherwise release the device again.
    f.device = nullptr;
    // The returned count is 0 although five resources still need the device: the hold they have on
    // it is not part of the count the program sees.
    EXPECT_EQ(d->Release(), 0u); // the program's last reference

    // Every call that reaches the device still works, in any release order.
    void* bytes = nullptr;
    // Locking needs the device's help on the GL backend, so these calls would show a context that
    // went away too early.
    ASSERT_EQ(ib->Lock(0, 0, &bytes, 0), D3D_OK);
    std::memset(bytes, 0x5A, 64);
    EXPECT_EQ(ib->Unlock(), D3D_OK);
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(texture->LockRect(0, &lr, nullptr, 0), D3D_OK);
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    IDirect3DDevice9* again = nullptr;
    // GetDevice hands out a new reference to a device whose visible count had already fallen to 0.
    // Giving that reference back brings the count to 0 a second time, and again the device must
    // live on, because the resources are still there.
    ASSERT_EQ(vb->GetDevice(&again), D3D_OK);
    D3DCAPS9 caps{};
    EXPECT_EQ(again->GetDeviceCaps(&caps), D3D_OK);
    EXPECT_EQ(again->Release(), 0u);
    ib->Release();
    texture->Release(); // the surface view still holds the texture
    level->Release();
    query->Release();
    vb->Release(); // the last resource: the device goes with it
}

TEST(D3D9Null, ResourcesOutliveTheReleasedDevice) { releaseDeviceFirst(d3d9::Backend::Null); }

TEST(D3D9GL, ResourcesOutliveTheReleasedDevice)
{
    {
        // The probe has a scope of its own, so its device and window are gone before the real run
        // makes others. Without it a machine that has no context would fail the ASSERT in the
        // helper where it should skip.
        Fixture probe(d3d9::Backend::GL);
        if (probe.device == nullptr)
            MS_SKIP_UNLESS_REQUIRED("no OpenGL 3.3 context here");
    }
    releaseDeviceFirst(d3d9::Backend::GL);
}

TEST(D3D9Null, RenderStatesStartAtDirect3DDefaults)
{
    Fixture f(d3d9::Backend::Null);
    DWORD v = 0;
    // No state has been set on this device, so the values read are the ones it was created with.
    f.device->GetRenderState(D3DRS_CULLMODE, &v);
    EXPECT_EQ(v, DWORD(D3DCULL_CCW));
    f.device->GetRenderState(D3DRS_ZFUNC, &v);
    EXPECT_EQ(v, DWORD(D3DCMP_LESSEQUAL));
    f.device->GetRenderState(D3DRS_COLORWRITEENABLE, &v);
    EXPECT_EQ(v, 0xFu);
    // Also checks that a value set is the value read back, not the default again.
    f.device->SetRenderState(D3DRS_ALPHAREF, 0x80);
    f.device->GetRenderState(D3DRS_ALPHAREF, &v);
    EXPECT_EQ(v, 0x80u);
    // Vertex samplers have numbers of their own, starting at D3DVERTEXTEXTURESAMPLER0, and there
    // are four of them; + 3 is the last.
    f.device->GetSamplerState(D3DVERTEXTEXTURESAMPLER0 + 3, D3DSAMP_ADDRESSU, &v);
    EXPECT_EQ(v, DWORD(D3DTADDRESS_WRAP));
    // Pixel samplers run from 0 to 15, so 20 falls into the gap before the vertex samplers and is
    // refused.
    EXPECT_EQ(f.device->SetSamplerState(20, D3DSAMP_ADDRESSU, 1), D3DERR_INVALIDCALL);
}

TEST(D3D9Recording, LogsCallsWithResourceSerials)
{
    Fixture f(d3d9::Backend::Null, true);
    d3d9::setRecording(false);
    // Drops whatever the creation of the device put into the log, so that the three calls below
    // are entries 0, 1 and 2.
    d3d9::clearRecordedCalls();
    IDirect3DTexture9* t = nullptr;
    f.device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr);
    f.device->SetTexture(0, t);
    f.device->SetRenderState(D3DRS_ZENABLE, 0);
    ASSERT_EQ(d3d9::recordedCalls().size(), 3u);
    // The text looked for stops at the #, so the test doesn't depend on which serial number the
    // texture was given.
    EXPECT_EQ(d3d9::countRecordedCalls("SetTexture 0 #"), 1);
    // States are logged by number: D3DRS_ZENABLE is 7.
    EXPECT_EQ(d3d9::recordedCalls()[2], "SetRenderState 7 0");
    // Unbinds the texture before the test gives up its own reference.
    f.device->SetTexture(0, nullptr);
    t->Release();
}

TEST(D3D9GL, ClearsAndDrawsATexturedQuad)
{
    Fixture f(d3d9::Backend::GL, false, 64, 48);
    if (f.device == nullptr)
        MS_SKIP_UNLESS_REQUIRED("no OpenGL 3.3 context here");
    IDirect3DDevice9* d = f.device;

    // A 2x2 texture: red, green / blue, white, sampled with point filtering.
    IDirect3DTexture9* tex = nullptr;
    ASSERT_EQ(d->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex, nullptr), D3D_OK);
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
    auto* row0 = static_cast<std::uint32_t*>(lr.pBits);
    // The second row starts one Pitch further on, not right after the two texels of the first:
    // those take 8 bytes, and rows may be padded.
    auto* row1 = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(lr.pBits) + lr.Pitch);
    row0[0] = 0xFFFF0000u;
    row0[1] = 0xFF00FF00u;
    row1[0] = 0xFF0000FFu;
    row1[1] = 0xFFFFFFFFu;
    tex->UnlockRect(0);

    std::vector<DWORD> vsBlob = d3d9::makeShaderBlob(d3d9::ShaderKind::Vertex, kVertexShader);
    std::vector<DWORD> psBlob = d3d9::makeShaderBlob(d3d9::ShaderKind::Pixel, kPixelShader, "colour");
    IDirect3DVertexShader9* vs = nullptr;
    IDirect3DPixelShader9* ps = nullptr;
    ASSERT_EQ(d->CreateVertexShader(vsBlob.data(), &vs), D3D_OK);
    ASSERT_EQ(d->CreatePixelShader(psBlob.data(), &ps), D3D_OK);

    // A quad over the right half of the screen in Direct3D clip space (y up).
    struct Vertex {
        // Six floats, 24 bytes: the position at offset 0 and the texture coordinate at offset 16.
        // The element list below and the stride given to SetStreamSource have to agree with this.
        float x, y, z, w, u, v;
    } quad[4] = {{0, 1, 0.5f, 1, 0, 0}, {1, 1, 0.5f, 1, 1, 0}, {0, -1, 0.5f, 1, 0, 1}, {1, -1, 0.5f, 1, 1, 1}};
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(d->CreateVertexBuffer(sizeof quad, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &vb, nullptr), D3D_OK);
    void* p = nullptr;
    vb->Lock(0, 0, &p, 0);
    std::memcpy(p, quad, sizeof quad);
    vb->Unlock();
    // The entry with stream 0xFF ends the list; the device reads elements until it meets it.
    D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITION, 0},
                                    {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                    {0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0}};
    IDirect3DVertexDeclaration9* decl = nullptr;
    ASSERT_EQ(d->CreateVertexDeclaration(elements, &decl), D3D_OK);

    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ASSERT_EQ(d->BeginScene(), D3D_OK);
    // The grey is none of the four texel colours, so a pixel the quad didn't reach can be told
    // from any that it did.
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF202020u, 1.0f, 0);
    d->SetVertexShader(vs);
    d->SetPixelShader(ps);
    d->SetVertexShaderConstantF(0, identity, 4);
    d->SetVertexDeclaration(decl);
    d->SetStreamSource(0, vb, 0, sizeof(Vertex));
    d->SetTexture(0, tex);
    // Culling is off for this draw, so the winding of the strip's triangles plays no part until
    // the culling checks further down.
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    ASSERT_EQ(d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    d->EndScene();

    // Read before Present, after which the back buffer's contents may be gone.
    std::vector<std::uint32_t> px = readBackBuffer(d, 64, 48);
    EXPECT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // Holds px by reference, so after px is assigned again below, the same lambda looks at the new
    // picture. Alpha is masked off.
    auto at = [&](int x, int y) { return px[std::size_t(y) * 64 + std::size_t(x)] & 0x00FFFFFFu; };
    EXPECT_EQ(at(10, 10), 0x202020u); // left half: the clear colour
    // The quad spans columns 32 to 63, which gives each texel of the 2x2 texture 16 columns and 24
    // rows. Column 40 is in the left texel and 60 in the right one; row 5 is in the upper texel
    // and 40 in the lower one.
    EXPECT_EQ(at(40, 5), 0xFF0000u);  // top left of the texture is at the top of the picture
    EXPECT_EQ(at(60, 5), 0x00FF00u);
    EXPECT_EQ(at(40, 40), 0x0000FFu);
    EXPECT_EQ(at(60, 40), 0xFFFFFFu);
    // Clip x = 0 lands at (0 + 1) / 2 * 64 = column 32. Looking at both neighbours of that edge
    // catches a picture shifted by a single pixel.
    EXPECT_EQ(at(31, 24), 0x202020u); // the quad starts at column 32 exactly
    EXPECT_EQ(at(32, 24) != 0x202020u, true);

    // Direct3D's front faces are clockwise on screen: CCW culling keeps the
    // first triangle of the quad, CW culling drops it.
    ASSERT_EQ(d->BeginScene(), D3D_OK);
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    // The triangle's corners are at about (32, 0), (64, 0) and (32, 48) in pixels, and (34, 2)
    // lies just inside the first one. The target is cleared to black, so any value but 0 there
    // means the triangle was drawn.
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1); // (0,1) (1,1) (0,-1): clockwise on screen
    d->EndScene();
    px = readBackBuffer(d, 64, 48);
    EXPECT_NE(at(34, 2), 0u);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    d->BeginScene();
    // Cleared again, or the triangle from the draw before would still be in the picture and hide
    // that this one was dropped.
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1);
    d->EndScene();
    px = readBackBuffer(d, 64, 48);
    EXPECT_EQ(at(34, 2), 0u);

    // Everything is unbound first, so that nothing is still in use by the device when the test
    // drops its own references.
    d->SetTexture(0, nullptr);
    d->SetStreamSource(0, nullptr, 0, 0);
    d->SetVertexDeclaration(nullptr);
    d->SetVertexShader(nullptr);
    d->SetPixelShader(nullptr);
    decl->Release();
    vb->Release();
    vs->Release();
    ps->Release();
    tex->Release();
}

TEST(D3D9GL, RefusesAShaderThatDoesNotCompile)
{
    Fixture f(d3d9::Backend::GL);
    if (f.device == nullptr)
        MS_SKIP_UNLESS_REQUIRED("no OpenGL 3.3 context here");
    // The blob itself is well formed and just the GLSL in it is broken, so the refusal must come
    // from compiling while the shader is created, not from a later draw.
    std::vector<DWORD> blob = d3d9::makeShaderBlob(d3d9::ShaderKind::Pixel, "#version 330 core\nvoid main() { x }\n", "c");
    IDirect3DPixelShader9* ps = nullptr;
    EXPECT_EQ(f.device->CreatePixelShader(blob.data(), &ps), D3DERR_INVALIDCALL);
    EXPECT_EQ(ps, nullptr);
    // Words that makeShaderBlob didn't produce are refused as well, with the same error.
    DWORD notABlob[4] = {1, 2, 3, 4};
    EXPECT_EQ(f.device->CreatePixelShader(notABlob, &ps), D3DERR_INVALIDCALL);
}

namespace {

// Reads no texture, so a draw made with it is blue whatever is bound. That tells it apart from the
// textured shader, which would show red or green.
const char* const kBluePixelShader = R"(#version 330 core
out vec4 colour;
void main() { colour = vec4(0.0, 0.0, 1.0, 1.0); }
)";

// The caller owns the returned shader. It is null when creation fails, since the result of the
// call is not checked here.
IDirect3DPixelShader9* bluePixelShader(IDirect3DDevice9* d)
{
    std::vector<DWORD> blob = d3d9::makeShaderBlob(d3d9::ShaderKind::Pixel, kBluePixelShader, "colour");
    IDirect3DPixelShader9* ps = nullptr;
    d->CreatePixelShader(blob.data(), &ps);
    return ps;
}

// One textured quad drawn twice in a frame: green, then red after one change,
// with no clear in between, so that every state the second draw reads must
// reach GL even though the draw before set the same program and most states.
struct TwoDraws {
    // The same 24-byte layout as the declaration built in the constructor: position at 0, texture
    // coordinate at 16.
    struct Vertex {
        float x, y, z, w, u, v;
    };
    static constexpr UINT kVertices = 16; // room for more than the quad: a short rewrite stays short

    // Borrowed, with no reference taken. The Fixture it comes from must outlive this object; the
    // tests declare it first, so it is destroyed last.
    IDirect3DDevice9* d;
    IDirect3DTexture9* green = nullptr;
    IDirect3DTexture9* red = nullptr;
    IDirect3DVertexShader9* vs = nullptr;
    IDirect3DPixelShader9* ps = nullptr;
    IDirect3DPixelShader9* other = nullptr; // a second shader a case keeps until the end
    IDirect3DVertexDeclaration9* decl = nullptr;
    IDirect3DVertexBuffer9* vb = nullptr;

    // Leaves the device ready to draw: shaders, matrix, declaration, stream and states are all
    // set, and draw() adds nothing but the texture. Each case then changes one thing from this
    // known start.
    explicit TwoDraws(IDirect3DDevice9* device) : d(device)
    {
        green = solid(0xFF00FF00u);
        red = solid(0xFFFF0000u);
        std::vector<DWORD> vsBlob = d3d9::makeShaderBlob(d3d9::ShaderKind::Vertex, kVertexShader);
        std::vector<DWORD> psBlob = d3d9::makeShaderBlob(d3d9::ShaderKind::Pixel, kPixelShader, "colour");
        d->CreateVertexShader(vsBlob.data(), &vs);
        d->CreatePixelShader(psBlob.data(), &ps);
        D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITION, 0},
                                        {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                        {0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0}};
        d->CreateVertexDeclaration(elements, &decl);
        // A left edge of -1 makes the quad cover the whole target, so the first green draw reaches
        // both pixels that the tests look at.
        vb = quadBuffer(-1.0f);
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        d->SetVertexShader(vs);
        d->SetPixelShader(ps);
        d->SetVertexShaderConstantF(0, identity, 4);
        d->SetVertexDeclaration(decl);
        d->SetStreamSource(0, vb, 0, sizeof(Vertex));
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        // All quads have the same depth of 0.5. With the depth test off, the order of the draws
        // alone decides which colour is on top.
        d->SetRenderState(D3DRS_ZENABLE, FALSE);
    }
    // Releases whatever the members hold at the end. A case that replaces ps or vb must release
    // the old object and store the new one in the member, so that each is released once; other
    // stays null in cases that don't use it.
    ~TwoDraws()
    {
        d->SetTexture(0, nullptr);
        d->SetStreamSource(0, nullptr, 0, 0);
        d->SetVertexDeclaration(nullptr);
        d->SetVertexShader(nullptr);
        d->SetPixelShader(nullptr);
        for (IUnknown* o : std::initializer_list<IUnknown*>{green, red, vs, ps, other, decl, vb})
            if (o)
                o->Release();
    }

    // One texel is enough: every texture coordinate of the quad then reads the same colour, and no
    // row pitch has to be minded. The caller owns the texture.
    IDirect3DTexture9* solid(std::uint32_t colour)
    {
        IDirect3DTexture9* t = nullptr;
        d->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr);
        D3DLOCKED_RECT lr{};
        t->LockRect(0, &lr, nullptr, 0);
        *static_cast<std::uint32_t*>(lr.pBits) = colour;
        t->UnlockRect(0);
        return t;
    }
    // The quad's first four vertices from left to the right edge, top to bottom.
    static void writeQuad(Vertex* v, float left)
    {
        // Ordered for a triangle strip: 0, 1, 2 make the upper left triangle, and 3 completes the
        // lower right one. A left of -1 covers the target and 0 covers its right half.
        v[0] = {left, 1, 0.5f, 1, 0, 0};
        v[1] = {1, 1, 0.5f, 1, 1, 0};
        v[2] = {left, -1, 0.5f, 1, 0, 1};
        v[3] = {1, -1, 0.5f, 1, 1, 1};
    }
    IDirect3DVertexBuffer9* quadBuffer(float left)
    {
        IDirect3DVertexBuffer9* b = nullptr;
        // 16 vertices of 24 bytes are 384 bytes, of which the quad fills the first 96. The rest is
        // zeroed, so the buffer has no undefined contents. The caller owns the buffer.
        d->CreateVertexBuffer(kVertices * sizeof(Vertex), D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &b, nullptr);
        void* p = nullptr;
        b->Lock(0, 0, &p, 0);
        std::memset(p, 0, kVertices * sizeof(Vertex));
        writeQuad(static_cast<Vertex*>(p), left);
        b->Unlock();
        return b;
    }
    void draw(IDirect3DTexture9* t)
    {
        // A null texture is fine when the current pixel shader reads none; the tests that draw a
        // constant colour pass one.
        d->SetTexture(0, t);
        d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    }
};

} // namespace

TEST(D3D9GL, EveryStateChangeBetweenTwoDrawsReachesThePicture)
{
    // apply is a plain function pointer, so the lambdas in the table can't capture anything and
    // work through the TwoDraws they are given. Green in an expected value means the red draw did
    // not reach that pixel, red that it did; the other colours come from textures, shaders or
    // clears that the case itself changes.
    struct Case {
        const char* change;
        void (*apply)(TwoDraws&);
        std::uint32_t left, right; // at (10, 24) and (50, 24) after the red draw
    };
    const Case cases[] = {
        {"colour writes off", [](TwoDraws& t) { t.d->SetRenderState(D3DRS_COLORWRITEENABLE, 0); }, 0x00FF00u, 0x00FF00u},
        {"scissor on the left half",
         [](TwoDraws& t) {
             // Columns 0 to 31 pass: the red draw reaches column 10 and is cut off at column 50.
             RECT r{0, 0, 32, 48};
             t.d->SetScissorRect(&r);
             t.d->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
         },
         0xFF0000u, 0x00FF00u},
        {"viewport on the right half",
         [](TwoDraws& t) {
             // The viewport moves the quad instead of cutting it: clip x from -1 to 1 now spans
             // columns 32 to 63, so column 10 stays green.
             D3DVIEWPORT9 v{32, 0, 32, 48, 0.0f, 1.0f};
             t.d->SetViewport(&v);
         },
         0x00FF00u, 0xFF0000u},
        {"blend keeps the target",
         [](TwoDraws& t) {
             // Red times zero plus the target times one leaves the green that is already there.
             t.d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
             t.d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
             t.d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
         },
         0x00FF00u, 0x00FF00u},
        {"the bound texture rewritten",
         [](TwoDraws& t) {
             // Drawing with the red texture first gets it uploaded and bound. Without this the
             // rewrite below would be part of the texture's first upload and show nothing about a
             // later one.
             t.draw(t.red);
             D3DLOCKED_RECT lr{};
             t.red->LockRect(0, &lr, nullptr, 0);
             *static_cast<std::uint32_t*>(lr.pBits) = 0xFF0000FFu;
             t.red->UnlockRect(0); // the upload binds on the unit it is drawn from
         },
         0x0000FFu, 0x0000FFu},
        {"whole vertex buffer rewritten",
         [](TwoDraws& t) {
             void* p = nullptr;
             // The buffer is bound and has been drawn from. The rewritten quad starts in the
             // middle, so an old copy of the vertices would paint column 10 red.
             t.vb->Lock(0, 0, &p, 0);
             TwoDraws::writeQuad(static_cast<TwoDraws::Vertex*>(p), 0.0f);
             t.vb->Unlock();
         },
         0x00FF00u, 0xFF0000u},
        {"one vertex rewritten",
         [](TwoDraws& t) {
             void* p = nullptr;
             // Locks 24 of the buffer's 384 bytes. The quad's left side now slants from (0, 1) to
             // (-1, -1): on row 24, where y is about 0, it is at x = -0.5, which is column 16.
             // Column 10 is outside and stays green, column 50 is inside.
             t.vb->Lock(0, sizeof(TwoDraws::Vertex), &p, 0);
             static_cast<TwoDraws::Vertex*>(p)->x = 0.0f; // the top left corner to the middle
             t.vb->Unlock();
         },
         0x00FF00u, 0xFF0000u},
        {"rewritten, then drawn indexed (from the buffer's own storage)",
         [](TwoDraws& t) {
             void* p = nullptr;
             t.vb->Lock(0, 0, &p, 0);
             TwoDraws::writeQuad(static_cast<TwoDraws::Vertex*>(p), 0.0f);
             t.vb->Unlock();
             IDirect3DIndexBuffer9* ib = nullptr;
             t.d->CreateIndexBuffer(4 * sizeof(WORD), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr);
             void* q = nullptr;
             ib->Lock(0, 0, &q, 0);
             const WORD strip[4] = {0, 1, 2, 3};
             std::memcpy(q, strip, sizeof strip);
             ib->Unlock();
             t.d->SetIndices(ib);
             t.d->SetTexture(0, t.red);
             // Draws the red quad here, inside the case: four indices make two triangles of a
             // strip, with vertices 0 to 3 in use.
             t.d->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 0, 4, 0, 2);
             t.d->SetIndices(nullptr);
             ib->Release();
             // If the closing red draw could still write, it would paint the right half too and
             // hide an indexed draw that had gone missing. What is read back is the work of the
             // indexed draw alone.
             t.d->SetRenderState(D3DRS_COLORWRITEENABLE, 0); // the last draw shows nothing
         },
         0x00FF00u, 0xFF0000u},
        {"enough rewritten vertices to go round the vertex ring, then the first buffer again",
         [](TwoDraws& t) {
             // A long strip out of sight, rewritten before each draw: each draw copies it to
             // the ring afresh, and a few of them fill it. The quad's buffer, copied there
             // before and unchanged since, must be copied again into the fresh storage.
             constexpr UINT kStrip = 40000;
             // One copy of this buffer is 40000 x 24 = 960,000 bytes, so the eight draws put
             // 7,680,000 bytes through the ring.
             IDirect3DVertexBuffer9* strip = nullptr;
             t.d->CreateVertexBuffer(kStrip * sizeof(TwoDraws::Vertex), D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, 0,
                                     D3DPOOL_DEFAULT, &strip, nullptr);
             t.d->SetStreamSource(0, strip, 0, sizeof(TwoDraws::Vertex));
             for (int i = 0; i < 8; ++i) {
                 void* p = nullptr;
                 // Discard says that none of the old contents are wanted, and the loop below does
                 // fill every vertex again.
                 strip->Lock(0, 0, &p, D3DLOCK_DISCARD);
                 auto* v = static_cast<TwoDraws::Vertex*>(p);
                 // x is 3 or 4 with w = 1, to the right of the clip volume's edge at 1, so these
                 // draws cost vertex storage but touch no pixel.
                 for (UINT k = 0; k < kStrip; ++k)
                     v[k] = {3.0f + float(k % 2), float(k % 3), 0.5f, 1, 0, 0};
                 strip->Unlock();
                 t.d->SetTexture(0, t.green);
                 t.d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, kStrip - 2);
             }
             // Back to the quad, whose contents haven't changed since the green draw. A device
             // that trusted its note of the earlier copy would read strip vertices or nothing
             // here, and the red would be missing.
             t.d->SetStreamSource(0, t.vb, 0, sizeof(TwoDraws::Vertex));
             strip->Release();
         },
         0xFF0000u, 0xFF0000u},
        {"another stream of the same layout",
         [](TwoDraws& t) {
             // Declaration and stride are the same as before, so the buffer is the one difference
             // that the second draw has to notice.
             IDirect3DVertexBuffer9* other = t.quadBuffer(0.0f);
             t.d->SetStreamSource(0, other, 0, sizeof(TwoDraws::Vertex));
             other->Release(); // the device holds it
         },
         0x00FF00u, 0xFF0000u},
        {"the buffer replaced by a new one",
         [](TwoDraws& t) {
             // Unbound first, so that the Release below can really let the buffer go and free its
             // GL name for the next one. The new buffer goes into the member, which the destructor
             // releases.
             t.d->SetStreamSource(0, nullptr, 0, 0);
             t.vb->Release();
             t.vb = t.quadBuffer(0.0f); // may come back under the old buffer's GL name
             t.d->SetStreamSource(0, t.vb, 0, sizeof(TwoDraws::Vertex));
         },
         0x00FF00u, 0xFF0000u},
        {"the matrix moved to the right half",
         [](TwoDraws& t) {
             // The first row computes x' = 0.5 * x + 0.5 * w: -1 goes to 0 and 1 stays 1, so the
             // full quad is squeezed into the right half. The other rows leave y, z and w alone.
             const float right[16] = {0.5f, 0, 0, 0.5f, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
             t.d->SetVertexShaderConstantF(0, right, 4);
         },
         0x00FF00u, 0xFF0000u},
        {"the same matrix set again, then one row of it changed",
         [](TwoDraws& t) {
             const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
             // Sets values that are already there and draws, then changes a single register. A
             // device that skips constants it takes for unchanged must still see the change to
             // c[0], and must keep c[1] to c[3] as they were.
             t.d->SetVertexShaderConstantF(0, identity, 4);
             t.draw(t.green);
             const float rightRow[4] = {0.5f, 0, 0, 0.5f};
             t.d->SetVertexShaderConstantF(0, rightRow, 1);
         },
         0x00FF00u, 0xFF0000u},
        {"the matrix moved after enough draws to go round the constant ring",
         [](TwoDraws& t) {
             // Each draw writes its own block: a red quad out of sight, then a green one in place.
             // Were a block written over before its draw ran, a red quad would show.
             const float away[16] = {1, 0, 0, 3, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
             const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
             // Two draws a round make 600 draws. With a 4 KiB block each that is 2400 KiB, more
             // than twice round a ring of 1 MiB.
             for (int i = 0; i < 300; ++i) {
                 t.d->SetVertexShaderConstantF(0, away, 4);
                 t.draw(t.red);
                 t.d->SetVertexShaderConstantF(0, identity, 4);
                 t.draw(t.green);
             }
             // After the loop green covers the target. The closing red draw must use this last
             // matrix and not one of the 600 blocks before it: then column 10 stays green and
             // column 50 turns red.
             const float right[16] = {0.5f, 0, 0, 0.5f, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
             t.d->SetVertexShaderConstantF(0, right, 4);
         },
         0x00FF00u, 0xFF0000u},
        {"a texture on the second slot, then the first one's texture rewritten",
         [](TwoDraws& t) {
             // The pixel shader has no sampler for slot 1. The texture is there just to make the
             // device work on a second GL texture unit.
             t.d->SetTexture(1, t.green);
             t.draw(t.red); // leaves the second slot's unit active
             D3DLOCKED_RECT lr{};
             t.red->LockRect(0, &lr, nullptr, 0);
             *static_cast<std::uint32_t*>(lr.pBits) = 0xFF0000FFu;
             t.red->UnlockRect(0); // uploads on that unit, not the first slot's
             t.d->SetTexture(1, nullptr);
         },
         0x0000FFu, 0x0000FFu},
        {"another pixel shader for one draw, then the first one again",
         [](TwoDraws& t) {
             // Kept in the member so that the destructor releases it. The shader has to stay alive
             // here, as both programs exist while the device switches between them.
             t.other = bluePixelShader(t.d);
             t.d->SetPixelShader(t.other);
             // Paints the target blue. Both pixels are red afterwards only if the first shader is
             // really in use again for the closing draw.
             t.draw(t.red);
             t.d->SetPixelShader(t.ps);
         },
         0xFF0000u, 0xFF0000u},
        {"the pixel shader released and a new one made in its place",
         [](TwoDraws& t) {
             // The old shader is unbound and released before the new one is made. A device that
             // compared just GL names could take the new program for the old one and go on drawing
             // the texture; blue instead of red shows that it didn't.
             t.d->SetPixelShader(nullptr);
             t.ps->Release();
             t.ps = bluePixelShader(t.d); // its program may come back under the old program's GL name
             t.d->SetPixelShader(t.ps);
         },
         0x0000FFu, 0x0000FFu},
        {"alpha test drops the draw",
         [](TwoDraws& t) {
             // Fragments pass when their alpha is less than 0x80. The red texture's alpha is 0xFF,
             // so all of them are dropped and the green stays.
             t.d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
             t.d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_LESS);
             t.d->SetRenderState(D3DRS_ALPHAREF, 0x80);
         },
         0x00FF00u, 0x00FF00u},
        {"alpha test still on after a blend and a clear change other states",
         [](TwoDraws& t) {
             t.d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
             t.d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_LESS);
             t.d->SetRenderState(D3DRS_ALPHAREF, 0x80);
             t.draw(t.red);
             // Blending is not enabled, so these two states change nothing in the picture by
             // themselves, and the clear touches depth alone. They make the device update other
             // state between two draws that both need the alpha test.
             t.d->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
             t.d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
             t.d->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
         },
         0x00FF00u, 0x00FF00u},
        {"alpha test off again",
         [](TwoDraws& t) {
             t.d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
             t.d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_LESS);
             t.d->SetRenderState(D3DRS_ALPHAREF, 0x80);
             // Dropped by the test, which puts the test in force in GL. Switching it off must then
             // be noticed, or the closing draw would be dropped as well.
             t.draw(t.red);
             t.d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
         },
         0xFF0000u, 0xFF0000u},
        {"the viewport back after a draw in the left half",
         [](TwoDraws& t) {
             D3DVIEWPORT9 half{0, 0, 32, 48, 0.0f, 1.0f}, whole{0, 0, 64, 48, 0.0f, 1.0f};
             t.d->SetViewport(&half);
             // Red in the left half only. Column 50 turns red just when the second viewport change
             // has arrived by the closing draw.
             t.draw(t.red);
             t.d->SetViewport(&whole);
         },
         0xFF0000u, 0xFF0000u},
        {"a clear between two draws with writes off",
         [](TwoDraws& t) {
             // Writes stay off to the end, so both red draws leave nothing. The black that is read
             // back can come from the clear alone, which must not be held back by the write mask.
             t.d->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
             t.draw(t.red);
             t.d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0); // writes every channel itself
         },
         0x000000u, 0x000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // A new device for each case: states start from their defaults and nothing that one case
        // leaves behind can make the next one pass. SCOPED_TRACE puts the case's name on any
        // failure.
        Fixture f(d3d9::Backend::GL, false, 64, 48);
        if (f.device == nullptr)
            MS_SKIP_UNLESS_REQUIRED("no OpenGL 3.3 context here");
        TwoDraws t(f.device);
        ASSERT_EQ(t.d->BeginScene(), D3D_OK);
        t.d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        // Green over everything, then the one change, then red. Where red was expected and green
        // is left, the change was lost or came too early.
        t.draw(t.green);
        c.apply(t);
        t.draw(t.red);
        t.d->EndScene();
        std::vector<std::uint32_t> px = readBackBuffer(t.d, 64, 48);
        // Row 24 of 48 is the middle one. Columns 10 and 50 are well inside the left and the right
        // half, away from the edges at column 32.
        EXPECT_EQ(px[24 * 64 + 10] & 0x00FFFFFFu, c.left);
        EXPECT_EQ(px[24 * 64 + 50] & 0x00FFFFFFu, c.right);
    }
}

// Triangle lists that follow one another in the vertex ring with nothing
// changed between them are drawn as one: each half of the target from its own
// buffer. Whatever happens between two of them must still come between.
TEST(D3D9GL, ListDrawsDrawnAsOneKeepWhatCameBetweenThem)
{
    // The left half is drawn before the change and the right half after it. So a change must not
    // show on the left unless it is a clear, which wipes the left half, and must show on the right
    // if the second draw reads it.
    struct Case {
        const char* between;
        void (*apply)(TwoDraws&);
        std::uint32_t left, right; // at (10, 24) and (50, 24)
    };
    const Case cases[] = {
        {"nothing", [](TwoDraws&) {}, 0x00FF00u, 0x00FF00u},
        {"the texture rewritten",
         [](TwoDraws& t) {
             // The same texture serves both draws. If they were joined across this rewrite, both
             // halves would have one colour: red if the upload came first, green if it came last.
             D3DLOCKED_RECT lr{};
             t.green->LockRect(0, &lr, nullptr, 0);
             *static_cast<std::uint32_t*>(lr.pBits) = 0xFFFF0000u;
             t.green->UnlockRect(0);
         },
         0x00FF00u, 0xFF0000u},
        {"a clear of the target",
         [](TwoDraws& t) { t.d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0); }, 0x0000FFu, 0x00FF00u},
        {"the first buffer rewritten", [](TwoDraws& t) {
             // Collapses the first buffer's triangles to a point after they were drawn. The left
             // half must stay green, since a draw uses the vertices as they were when it was
             // called.
             void* p = nullptr;
             t.vb->Lock(0, 0, &p, 0);
             std::memset(p, 0, TwoDraws::kVertices * sizeof(TwoDraws::Vertex));
             t.vb->Unlock();
         },
         0x00FF00u, 0x00FF00u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.between);
        Fixture f(d3d9::Backend::GL, false, 64, 48);
        if (f.device == nullptr)
            MS_SKIP_UNLESS_REQUIRED("no OpenGL 3.3 context here");
        TwoDraws t(f.device);
        // The first entry is the buffer owned by t; the second belongs to this test, which
        // releases it at the end of the case.
        IDirect3DVertexBuffer9* halves[2] = {t.vb, nullptr};
        t.d->CreateVertexBuffer(TwoDraws::kVertices * sizeof(TwoDraws::Vertex), D3DUSAGE_WRITEONLY, 0,
                                D3DPOOL_MANAGED, &halves[1], nullptr);
        for (int h = 0; h < 2; ++h) {
            void* p = nullptr;
            halves[h]->Lock(0, 0, &p, 0);
            auto* v = static_cast<TwoDraws::Vertex*>(p);
            // Half 0 spans x from -1 to 0 and half 1 from 0 to 1, so they meet at column 32
            // without overlapping.
            const float l = h == 0 ? -1.0f : 0.0f, r = l + 1.0f;
            // Six vertices as two separate triangles: the draws have to be lists, where a strip
            // would need its neighbours. Vertices 3 and 5 repeat the corners 1 and 2.
            v[0] = {l, 1, 0.5f, 1, 0, 0};
            v[1] = {r, 1, 0.5f, 1, 1, 0};
            v[2] = {l, -1, 0.5f, 1, 0, 1};
            v[3] = {r, 1, 0.5f, 1, 1, 0};
            v[4] = {r, -1, 0.5f, 1, 1, 1};
            v[5] = {l, -1, 0.5f, 1, 0, 1};
            halves[h]->Unlock();
        }
        ASSERT_EQ(t.d->BeginScene(), D3D_OK);
        t.d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        t.d->SetTexture(0, t.green);
        t.d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2);
        // Runs after the first draw has been called but perhaps not yet passed on to GL, which is
        // the moment this test is about.
        c.apply(t);
        t.d->SetStreamSource(0, halves[1], 0, sizeof(TwoDraws::Vertex));
        t.d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2);
        t.d->EndScene();
        std::vector<std::uint32_t> px = readBackBuffer(t.d, 64, 48);
        EXPECT_EQ(px[24 * 64 + 10] & 0x00FFFFFFu, c.left);
        EXPECT_EQ(px[24 * 64 + 50] & 0x00FFFFFFu, c.right);
        // Binds t's own buffer again, so that the other one is no longer in use when it is
        // released.
        t.d->SetStreamSource(0, t.vb, 0, sizeof(TwoDraws::Vertex));
        halves[1]->Release();
    }
}

namespace {

// Outputs the first pixel constant and reads no texture, so the colour of a draw is set through
// SetPixelShaderConstantF and the draw itself can pass a null texture.
const char* const kConstantPixelShader = R"(#version 330 core
layout(std140) uniform PSConstants { vec4 p[224]; };
out vec4 colour;
void main() { colour = p[0]; }
)";

} // namespace

// The constant blocks live in one ring buffer that gets fresh storage when it
// fills. A block set once and never changed again must keep its values past
// that point: a long run of draws that only change the vertex constants fills
// the ring many times over, and the pixel colour set before them must still draw.
TEST(D3D9GL, ConstantsSetOnceSurviveTheUniformRingFilling)
{
    Fixture f(d3d9::Backend::GL, false, 64, 48);
    if (f.device == nullptr)
        MS_SKIP_UNLESS_REQUIRED("no OpenGL 3.3 context here");
    TwoDraws t(f.device);
    std::vector<DWORD> blob = d3d9::makeShaderBlob(d3d9::ShaderKind::Pixel, kConstantPixelShader, "colour");
    // Stored in other, so that the destructor releases it along with the rest.
    ASSERT_EQ(t.d->CreatePixelShader(blob.data(), &t.other), D3D_OK);
    t.d->SetPixelShader(t.other);
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    // Set once, before the loops, and nowhere again: the colour of every later frame depends on
    // this one block being kept or copied over to the fresh storage.
    t.d->SetPixelShaderConstantF(0, green, 1);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Each draw rewrites the 4 KiB vertex block; 1000 of them wrap a 1 MiB ring several times.
    for (int frame = 0; frame < 10; ++frame) {
        ASSERT_EQ(t.d->BeginScene(), D3D_OK);
        t.d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        for (int i = 0; i < 100; ++i) {
            // The values are the same each time. What counts is that the constants are set again
            // before every draw.
            t.d->SetVertexShaderConstantF(0, identity, 4);
            t.draw(nullptr);
        }
        t.d->EndScene();
        std::vector<std::uint32_t> px = readBackBuffer(t.d, 64, 48);
        // Looked at in every frame, because the green would be lost in the frame where the ring
        // gets its new storage, and the message tells which one that was. The clear to black makes
        // a lost colour visible.
        ASSERT_EQ(px[24 * 64 + 32] & 0x00FFFFFFu, 0x00FF00u) << "frame " << frame;
    }
}

// An alpha test that drops only fragments of alpha 0, under blending by source alpha, changes no
// byte of the picture: the device draws such draws without it. Drawn here with the test where it
// can be left out, and again with a stencil test that changes nothing but keeps the alpha test in
// force; a filtered texture of every alpha gives fragments just above and just at 0.
TEST(D3D9GL, AlphaTestDroppingOnlyAlphaZeroDrawsTheSameUnderBlending)
{
    constexpr UINT kW = 64, kH = 48;
    Fixture f(d3d9::Backend::GL, false, kW, kH);
    if (f.device == nullptr)
        MS_SKIP_UNLESS_REQUIRED("no OpenGL 3.3 context here");
    IDirect3DDevice9* d = f.device;

    IDirect3DTexture9* tex = nullptr;
    ASSERT_EQ(d->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex, nullptr), D3D_OK);
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
    for (UINT y = 0; y < 16; ++y)
        for (UINT x = 0; x < 16; ++x) {
            // 37 is odd, so multiplying by it modulo 256 gives each alpha from 0 to 255 exactly
            // once over the 256 texels. Texel 0 has alpha 0, texel 1 has 37, and texel 7 has 259 -
            // 256 = 3.
            const std::uint32_t a = (y * 16 + x) * 37 % 256; // neighbours far apart: every step filtered
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(lr.pBits) + y * lr.Pitch)[x] =
                a << 24 | (x * 16) << 16 | (y * 16) << 8 | (255 - a);
        }
    tex->UnlockRect(0);

    std::vector<DWORD> vsBlob = d3d9::makeShaderBlob(d3d9::ShaderKind::Vertex, kVertexShader);
    std::vector<DWORD> psBlob = d3d9::makeShaderBlob(d3d9::ShaderKind::Pixel, kPixelShader, "colour");
    IDirect3DVertexShader9* vs = nullptr;
    IDirect3DPixelShader9* ps = nullptr;
    ASSERT_EQ(d->CreateVertexShader(vsBlob.data(), &vs), D3D_OK);
    ASSERT_EQ(d->CreatePixelShader(psBlob.data(), &ps), D3D_OK);
    struct Vertex {
        float x, y, z, w, u, v;
    } quad[4] = {{-1, 1, 0.5f, 1, 0, 0}, {1, 1, 0.5f, 1, 1, 0}, {-1, -1, 0.5f, 1, 0, 1}, {1, -1, 0.5f, 1, 1, 1}};
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(d->CreateVertexBuffer(sizeof quad, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &vb, nullptr), D3D_OK);
    void* p = nullptr;
    vb->Lock(0, 0, &p, 0);
    std::memcpy(p, quad, sizeof quad);
    vb->Unlock();
    D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITION, 0},
                                    {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                    {0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0}};
    IDirect3DVertexDeclaration9* decl = nullptr;
    ASSERT_EQ(d->CreateVertexDeclaration(elements, &decl), D3D_OK);

    // One blend and alpha test setting. The expectation is about the test itself: whether leaving
    // it out altogether would give another picture.
    struct Case {
        DWORD destBlend;
        bool separateAlpha;
        DWORD alphaFunc, alphaRef;
        bool testChangesPicture; // what a draw without the test would leave differs
    };
    // In the first four rows the test drops alpha 0 and nothing else. Such a fragment adds 0 *
    // source and keeps the target whole, since both 1 - 0 and the plain factor ONE are 1. In the
    // last row alphas from 1 to 0x80 are dropped too; those would have changed the target, so
    // there the test can't be left out.
    const Case cases[] = {
        {D3DBLEND_INVSRCALPHA, false, D3DCMP_GREATER, 0, false},
        {D3DBLEND_INVSRCALPHA, true, D3DCMP_GREATER, 0, false}, // the 2D players' blend: target alpha kept
        {D3DBLEND_ONE, false, D3DCMP_NOTEQUAL, 0, false},
        {D3DBLEND_INVSRCALPHA, false, D3DCMP_GREATEREQUAL, 1, false},
        {D3DBLEND_INVSRCALPHA, false, D3DCMP_GREATER, 0x80, true},
    };
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Under a stencil that only masks the draw (kept whatever it finds) the device may leave the
    // test out too; one that writes where fragments pass keeps it.
    enum Stencil { kNoStencil, kMasking, kWriting };
    // Sets every state it depends on at each call, because all cases share one device and would
    // otherwise see what the call before left. It returns the picture, so runs can be compared as
    // whole vectors.
    auto draw = [&](const Case& c, bool alphaTest, Stencil stencil) {
        d->BeginScene();
        // The target starts with an alpha of 0x80, neither 0 nor full, so a wrong change to the
        // target's alpha shows as well. The stencil is cleared to 0, the value that the masking
        // run compares with.
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_STENCIL, 0x80604020u, 1.0f, 0);
        d->SetVertexShader(vs);
        d->SetPixelShader(ps);
        d->SetVertexShaderConstantF(0, identity, 4);
        d->SetVertexDeclaration(decl);
        d->SetStreamSource(0, vb, 0, sizeof(Vertex));
        d->SetTexture(0, tex);
        d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        d->SetRenderState(D3DRS_ZENABLE, FALSE);
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        d->SetRenderState(D3DRS_DESTBLEND, c.destBlend);
        d->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, c.separateAlpha);
        // These two factors are set in every run but count only while separate alpha blending is
        // on. Then the target's alpha becomes 0 * source + (1 - source alpha) * target.
        d->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_ZERO);
        d->SetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_INVSRCALPHA);
        d->SetRenderState(D3DRS_ALPHATESTENABLE, alphaTest);
        d->SetRenderState(D3DRS_ALPHAFUNC, c.alphaFunc);
        d->SetRenderState(D3DRS_ALPHAREF, c.alphaRef);
        // Masking compares with the cleared 0 and keeps it, so it passes everywhere and writes
        // nothing. Writing passes everywhere and raises 0 to 1, but just where a fragment survives
        // the alpha test, so dropping a fragment makes a difference and the device has to keep the
        // test. Neither changes the colours.
        d->SetRenderState(D3DRS_STENCILENABLE, stencil != kNoStencil);
        d->SetRenderState(D3DRS_STENCILFUNC, stencil == kMasking ? D3DCMP_EQUAL : D3DCMP_ALWAYS); // the clear's 0
        d->SetRenderState(D3DRS_STENCILREF, 0);
        d->SetRenderState(D3DRS_STENCILPASS, stencil == kWriting ? D3DSTENCILOP_INCRSAT : D3DSTENCILOP_KEEP);
        d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
        d->EndScene();
        // Taken before the Present below, while the back buffer still has its contents.
        std::vector<std::uint32_t> px = readBackBuffer(d, kW, kH);
        d->Present(nullptr, nullptr, nullptr, nullptr);
        return px;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dest blend " << c.destBlend << ", separate alpha " << c.separateAlpha
                                        << ", alpha func " << c.alphaFunc << " ref " << c.alphaRef);
        // The reference picture: the writing stencil keeps the alpha test in force. The next two
        // runs may be drawn without the test and must match it in every byte, target alpha
        // included.
        const std::vector<std::uint32_t> tested = draw(c, true, kWriting);
        EXPECT_EQ(draw(c, true, kNoStencil), tested);
        EXPECT_EQ(draw(c, true, kMasking), tested);
        // Here the test is switched off by the program. The pictures must differ in the case
        // marked so, which shows that the texture and the blend can reveal a missing test, and
        // must agree in the others.
        EXPECT_EQ(draw(c, false, kNoStencil) != tested, c.testChangesPicture);
    }

    d->SetTexture(0, nullptr);
    d->SetStreamSource(0, nullptr, 0, 0);
    d->SetVertexDeclaration(nullptr);
    d->SetVertexShader(nullptr);
    d->SetPixelShader(nullptr);
    vb->Release();
    decl->Release();
    vs->Release();
    ps->Release();
    tex->Release();
}

// An opaque picture drawn by one and zero (and alpha by zero and zero) leaves what the 2D
// players' blend by source alpha leaves, pixel for pixel, alpha 0 included; the device draws
// it without GL blending.
TEST(D3D9GL, OpaqueSourceCopyDrawsTheSameBytesAsTheBlendedDraw)
{
    constexpr UINT kW = 64, kH = 48;
    Fixture f(d3d9::Backend::GL, false, kW, kH);
    if (f.device == nullptr)
        MS_SKIP_UNLESS_REQUIRED("no OpenGL 3.3 context here");
    IDirect3DDevice9* d = f.device;

    // Opaque texels of every colour value in each channel, neighbours far apart so that the
    // filtering steps through values between them.
    IDirect3DTexture9* tex = nullptr;
    ASSERT_EQ(d->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex, nullptr), D3D_OK);
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
    for (UINT y = 0; y < 16; ++y)
        for (UINT x = 0; x < 16; ++x) {
            // Runs from 0 to 255 over the texture. 37 and 101 are odd, so v * 37 % 256 and v * 101
            // % 256 each take every value once, as 255 - v does.
            const std::uint32_t v = y * 16 + x;
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(lr.pBits) + y * lr.Pitch)[x] =
                0xFFu << 24 | (v * 37 % 256) << 16 | (v * 101 % 256) << 8 | (255 - v);
        }
    tex->UnlockRect(0);

    std::vector<DWORD> vsBlob = d3d9::makeShaderBlob(d3d9::ShaderKind::Vertex, kVertexShader);
    std::vector<DWORD> psBlob = d3d9::makeShaderBlob(d3d9::ShaderKind::Pixel, kPixelShader, "colour");
    IDirect3DVertexShader9* vs = nullptr;
    IDirect3DPixelShader9* ps = nullptr;
    ASSERT_EQ(d->CreateVertexShader(vsBlob.data(), &vs), D3D_OK);
    ASSERT_EQ(d->CreatePixelShader(psBlob.data(), &ps), D3D_OK);
    // Two strips of four vertices in one buffer: the first covers the whole target, the second a
    // smaller part of it with coordinates from 0.1 to 0.9, so the two draws put different colours
    // on the same pixels.
    struct Vertex {
        float x, y, z, w, u, v;
    } quads[8] = {{-1, 1, 0.5f, 1, 0, 0},    {1, 1, 0.5f, 1, 1, 0},    {-1, -1, 0.5f, 1, 0, 1},
                  {1, -1, 0.5f, 1, 1, 1},    {-0.5f, 0.7f, 0.5f, 1, 0.1f, 0.2f}, {0.6f, 0.7f, 0.5f, 1, 0.9f, 0.2f},
                  {-0.5f, -0.4f, 0.5f, 1, 0.1f, 0.8f}, {0.6f, -0.4f, 0.5f, 1, 0.9f, 0.8f}};
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(d->CreateVertexBuffer(sizeof quads, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &vb, nullptr), D3D_OK);
    void* p = nullptr;
    vb->Lock(0, 0, &p, 0);
    std::memcpy(p, quads, sizeof quads);
    vb->Unlock();
    D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITION, 0},
                                    {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                    {0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0}};
    IDirect3DVertexDeclaration9* decl = nullptr;
    ASSERT_EQ(d->CreateVertexDeclaration(elements, &decl), D3D_OK);

    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Starts as true so that the check below fails if no opaque draw ever recorded GL's setting.
    GLboolean blendOnOpaque = GL_TRUE;
    // The whole quad, then a smaller one over it (the first quad's pixels as the target).
    auto draw = [&](bool separateAlpha, bool opaquePath) {
        d->BeginScene();
        d->Clear(0, nullptr, D3DCLEAR_TARGET, 0x80604020u, 1.0f, 0);
        d->SetVertexShader(vs);
        d->SetPixelShader(ps);
        d->SetVertexShaderConstantF(0, identity, 4);
        d->SetVertexDeclaration(decl);
        d->SetStreamSource(0, vb, 0, sizeof(Vertex));
        d->SetTexture(0, tex);
        d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        d->SetRenderState(D3DRS_ZENABLE, FALSE);
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        // With a source alpha of 1 the blended path gives 1 * source + 0 * target, which is what
        // ONE and ZERO give without reading alpha. Both paths must therefore leave the same bytes.
        d->SetRenderState(D3DRS_SRCBLEND, opaquePath ? D3DBLEND_ONE : D3DBLEND_SRCALPHA);
        d->SetRenderState(D3DRS_DESTBLEND, opaquePath ? D3DBLEND_ZERO : D3DBLEND_INVSRCALPHA);
        d->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, separateAlpha);
        d->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_ZERO);
        // For separate alpha both paths come to 0: source alpha times zero, plus the target's
        // times ZERO here or times 1 - 1 there.
        d->SetRenderState(D3DRS_DESTBLENDALPHA, opaquePath ? D3DBLEND_ZERO : D3DBLEND_INVSRCALPHA);
        // The blended path also has the alpha test on. It drops nothing, since every texel, and
        // every mix of texels, has alpha 255.
        d->SetRenderState(D3DRS_ALPHATESTENABLE, !opaquePath);
        d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
        d->SetRenderState(D3DRS_ALPHAREF, 0);
        // Start vertex 0 is the full quad and 4 the smaller one. GL is asked right after each draw
        // whether blending is on; the value kept is the one from the later draw.
        for (UINT first : {0u, 4u}) {
            d->DrawPrimitive(D3DPT_TRIANGLESTRIP, first, 2);
            if (opaquePath)
                blendOnOpaque = glIsEnabled(GL_BLEND);
        }
        d->EndScene();
        std::vector<std::uint32_t> px = readBackBuffer(d, kW, kH);
        d->Present(nullptr, nullptr, nullptr, nullptr);
        return px;
    };
    for (bool separateAlpha : {true, false}) {
        SCOPED_TRACE(testing::Message() << "separate alpha " << separateAlpha);
        const std::vector<std::uint32_t> blended = draw(separateAlpha, false);
        // The comparison takes in all four channels. The check of GL's switch after it shows that
        // the opaque run took the path without blending, and didn't match merely because it had
        // blended too.
        EXPECT_EQ(draw(separateAlpha, true), blended);
        EXPECT_FALSE(blendOnOpaque);
        // The separate alpha blend leaves alpha 0 over the opaque pixels, the plain one 255.
        EXPECT_EQ(blended[std::size_t(kH / 2) * kW + kW / 2] >> 24, separateAlpha ? 0u : 255u);
    }

    d->SetTexture(0, nullptr);
    d->SetStreamSource(0, nullptr, 0, 0);
    d->SetVertexDeclaration(nullptr);
    d->SetVertexShader(nullptr);
    d->SetPixelShader(nullptr);
    vb->Release();
    decl->Release();
    vs->Release();
    ps->Release();
    tex->Release();
}

namespace {

// Reads level 0 of a render target texture as A8R8G8B8 words.
std::vector<std::uint32_t> readTarget(IDirect3DDevice9* device, IDirect3DTexture9* target, UINT w, UINT h)
{
    // GetSurfaceLevel returns a reference of its own, given back once the pixels are copied out.
    IDirect3DSurface9* level = nullptr;
    target->GetSurfaceLevel(0, &level);
    std::vector<std::uint32_t> pixels = readSurface(device, level, w, h);
    level->Release();
    return pixels;
}

} // namespace

// With unseen draws left out, a target cleared whole in this frame and the one before keeps the
// picture of the last frame that was drawn, until frames are asked for in full; a target drawn
// once and kept is drawn whenever it is drawn into; without the mode every frame is drawn.
TEST(D3D9GL, UnseenDrawsAreLeftOutUntilFramesAreAskedForInFull)
{
    // The setting belongs to the whole process, not to a device. The destructor switches it off
    // also when an ASSERT or a skip leaves the test early, so later tests draw every frame.
    struct Restore {
        ~Restore() { d3d9::setUnseenDrawsSkipped(false); }
    } restore;
    for (bool skipping : {true, false}) {
        SCOPED_TRACE(skipping ? "skipping" : "drawing every frame");
        // Set before the Fixture, so that the device works in the chosen mode from its first
        // frame.
        d3d9::setUnseenDrawsSkipped(skipping);
        Fixture f(d3d9::Backend::GL, false, 64, 48);
        if (f.device == nullptr)
            MS_SKIP_UNLESS_REQUIRED("no OpenGL 3.3 context here");
        TwoDraws t(f.device);
        std::vector<DWORD> blob = d3d9::makeShaderBlob(d3d9::ShaderKind::Pixel, kConstantPixelShader, "colour");
        ASSERT_EQ(t.d->CreatePixelShader(blob.data(), &t.other), D3D_OK);
        t.d->SetPixelShader(t.other);
        IDirect3DTexture9 *every = nullptr, *kept = nullptr;
        ASSERT_EQ(t.d->CreateTexture(64, 48, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &every, nullptr),
                  D3D_OK);
        ASSERT_EQ(t.d->CreateTexture(64, 48, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &kept, nullptr),
                  D3D_OK);
        // A reference to the device's back buffer, needed to bind it again at the end of each
        // frame and released after the checks.
        IDirect3DSurface9* back = nullptr;
        t.d->GetRenderTarget(0, &back);
        auto drawInto = [&](IDirect3DTexture9* target, bool clear, std::uint32_t rgb) {
            IDirect3DSurface9* level = nullptr;
            target->GetSurfaceLevel(0, &level);
            // The device keeps the bound surface, so the reference from GetSurfaceLevel can be
            // given back at once.
            t.d->SetRenderTarget(0, level);
            level->Release();
            if (clear)
                t.d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
            // Splits 0xRRGGBB into floats: 0xFFFF00 becomes 1, 1, 0. Dividing by 255 lets a full
            // byte come back as 0xFF when the target is read.
            const float colour[4] = {float(rgb >> 16 & 0xFF) / 255, float(rgb >> 8 & 0xFF) / 255, float(rgb & 0xFF) / 255, 1};
            t.d->SetPixelShaderConstantF(0, colour, 1);
            t.draw(nullptr);
        };
        // One frame: the every-frame target cleared and drawn in the colour; the kept one cleared and
        // drawn only when keptColour is given (a picture made once and kept).
        auto frame = [&](std::uint32_t rgb, std::uint32_t keptColour = 0) {
            t.d->BeginScene();
            drawInto(every, true, rgb);
            if (keptColour != 0)
                drawInto(kept, true, keptColour);
            // Ends each frame on the back buffer, so neither texture is the current target while
            // the frame is presented and read from.
            t.d->SetRenderTarget(0, back);
            t.d->EndScene();
            t.d->Present(nullptr, nullptr, nullptr, nullptr);
        };
        // Looks at what the texture holds now. The expectations in skipping mode show that reading
        // back doesn't by itself bring a left-out draw into the picture.
        auto centre = [&](IDirect3DTexture9* target) { return readTarget(t.d, target, 64, 48)[24 * 64 + 32] & 0xFFFFFFu; };

        // Red is drawn, as no frame before it cleared the target. The green and blue frames each
        // follow one that also cleared it, so in skipping mode they are left out and the red
        // stays.
        frame(0xFF0000u);
        frame(0x00FF00u);
        frame(0x0000FFu, 0xFFFF00u); // kept: cleared now, not in the frame before
        EXPECT_EQ(centre(every), skipping ? 0xFF0000u : 0x0000FFu);
        EXPECT_EQ(centre(kept), 0xFFFF00u);
        // Covers the next two frames, cyan and magenta, which must both arrive. The white frame
        // after them is left out again, so in skipping mode the magenta stays.
        d3d9::drawNextFramesInFull(2);
        frame(0x00FFFFu);
        EXPECT_EQ(centre(every), 0x00FFFFu);
        frame(0xFF00FFu);
        EXPECT_EQ(centre(every), 0xFF00FFu);
        frame(0xFFFFFFu);
        EXPECT_EQ(centre(every), skipping ? 0xFF00FFu : 0xFFFFFFu);
        // Four frames after it was drawn and without being touched since, the kept target still
        // has its picture.
        EXPECT_EQ(centre(kept), 0xFFFF00u);

        back->Release();
        every->Release();
        kept->Release();
    }
}

// Stand-alone render targets of each kind (a one-level texture, or a renderbuffer when multisampled)
// keep Direct3D's channels through clears, copies to and from a target texture and a read back, and the
// present puts the back buffer on the window with its top row at the window's top.
TEST(D3D9GL, StandAloneTargetsAndTheWindowKeepTheirPixels)
{
    constexpr UINT kW = 64, kH = 48;
    Fixture f(d3d9::Backend::GL, false, kW, kH);
    if (f.device == nullptr)
        MS_SKIP_UNLESS_REQUIRED("no OpenGL 3.3 context here");
    IDirect3DDevice9* d = f.device;
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(d->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(d->CreateTexture(kW, kH, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture, nullptr),
              D3D_OK);
    IDirect3DSurface9* level = nullptr;
    texture->GetSurfaceLevel(0, &level);
    // The device's depth-stencil surface is not multisampled: none is used here.
    d->SetDepthStencilSurface(nullptr);
    // Four bands of rows, each channel's value apart from the others'.
    const std::uint32_t bands[4] = {0xFF102030u, 0x80C0B0A0u, 0x00FF0001u, 0xFF0100FEu};
    // A clear is limited to the viewport, so four clears paint four bands without any shader or
    // vertex. With 48 rows the bands start at rows 0, 12, 24 and 36, the first at the top.
    auto fillBands = [&](IDirect3DSurface9* target) {
        d->SetRenderTarget(0, target);
        d->BeginScene();
        for (DWORD i = 0; i < 4; ++i) {
            const D3DVIEWPORT9 band{0, i * kH / 4, kW, kH / 4, 0.0f, 1.0f};
            d->SetViewport(&band);
            d->Clear(0, nullptr, D3DCLEAR_TARGET, bands[i], 1.0f, 0);
        }
        // Widens the viewport again, or what follows on this target would be limited to the last
        // band.
        const D3DVIEWPORT9 whole{0, 0, kW, kH, 0.0f, 1.0f};
        d->SetViewport(&whole);
        d->EndScene();
    };
    // Checks rows 0, 6, 12 and so on, two in each band, at the middle column: row 18 belongs to
    // band 18 * 4 / 48 = 1. Bits outside alphaMask are set to 1 on both sides, so they compare
    // equal whatever was read.
    auto expectBands = [&](const std::vector<std::uint32_t>& px, std::uint32_t alphaMask) {
        for (UINT y = 0; y < kH; y += kH / 8)
            EXPECT_EQ(px[std::size_t(y) * kW + kW / 2] | ~alphaMask, bands[y * 4 / kH] | ~alphaMask) << "row " << y;
    };
    struct Case {
        D3DFORMAT format;
        D3DMULTISAMPLE_TYPE samples;
        std::uint32_t alphaMask; // the bits the read back keeps
    };
    // The format without alpha masks off its top byte, which has no defined contents. The
    // multisampled case has the same format as the first one, so a difference between the two
    // comes from the samples.
    for (const Case& c : {Case{D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0xFFFFFFFFu},
                          Case{D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0x00FFFFFFu},
                          Case{D3DFMT_A8R8G8B8, D3DMULTISAMPLE_4_SAMPLES, 0xFFFFFFFFu}}) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << ", samples " << c.samples);
        IDirect3DSurface9* target = nullptr;
        ASSERT_EQ(d->CreateRenderTarget(kW, kH, c.format, c.samples, 0, FALSE, &target, nullptr), D3D_OK);
        fillBands(target);
        // GetRenderTargetData doesn't take a multisampled source, so that target is checked
        // through the resolved copy below.
        if (c.samples == D3DMULTISAMPLE_NONE)
            expectBands(readSurface(d, target, kW, kH, c.format), c.alphaMask);
        // Onto a texture level (a multisampled target is resolved on the way) and back.
        ASSERT_EQ(d->StretchRect(target, nullptr, level, nullptr, D3DTEXF_NONE), D3D_OK);
        // Read as A8R8G8B8, the format of the texture, whatever the target's was. The mask still
        // follows the target, as an X8 source has no alpha to pass on.
        expectBands(readSurface(d, level, kW, kH), c.alphaMask);
        if (c.samples == D3DMULTISAMPLE_NONE) {
            fillBands(level);
            d->SetRenderTarget(0, back);
            d->BeginScene();
            d->Clear(0, nullptr, D3DCLEAR_TARGET, 0u, 1.0f, 0);
            d->EndScene();
            ASSERT_EQ(d->StretchRect(level, nullptr, target, nullptr, D3DTEXF_NONE), D3D_OK);
            expectBands(readSurface(d, target, kW, kH, c.format), c.alphaMask);
        }
        target->Release();
    }
    // The window: its rows read bottom first, as OpenGL numbers them.
    fillBands(back);
    d->SetRenderTarget(0, back);
    ASSERT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // From here on plain GL is used: framebuffer 0 is the window itself, past the device's own
    // back buffer.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    std::vector<std::uint32_t> window(std::size_t(kW) * kH);
    // BGRA bytes in memory read as 0xAARRGGBB words on a little-endian machine, the same layout as
    // the colours in bands.
    glReadPixels(0, 0, GLsizei(kW), GLsizei(kH), GL_BGRA, GL_UNSIGNED_BYTE, window.data());
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    std::vector<std::uint32_t> topFirst(window.size());
    // Turns the rows over: row 0 of the result takes GL's row 47, the top one. A picture presented
    // upside down would bring the bands out in reverse order.
    for (UINT y = 0; y < kH; ++y)
        std::memcpy(&topFirst[std::size_t(y) * kW], &window[std::size_t(kH - 1 - y) * kW], kW * 4);
    expectBands(topFirst, 0x00FFFFFFu); // the window keeps no alpha
    level->Release();
    texture->Release();
    back->Release();
}
