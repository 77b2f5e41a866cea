// Fill cost of full-screen 2D layers on the OpenGL backend (the software rasteriser where there is no
// graphics card): a cleared 1280 x 1024 target and layers of one opaque picture drawn over it, with
// alpha blending and an alpha test that drops only alpha 0, with blending and a test that drops more,
// with blending alone, and with neither. Then the ways a screen's target can reach the window at its
// own size, as the window composition does: a 1280 x 1024 picture drawn texel for pixel, opaque,
// sampled by point, by linear filter, by linear filter with a mip filter (the 2D sprite's sampler), or
// copied with StretchRect. Last, a frame's present alone (the back buffer flipped onto the window).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include "d3d9/Backend.h"
#include "d3d9/D3D9.h"
#include "d3d9/Shader.h"
#include "win32/Window.h"

namespace {

LRESULT windowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

constexpr UINT kWidth = 1280, kHeight = 1024;

const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec4 inPosition;
layout(location = 8) in vec2 inTexcoord;
out vec2 uv;
void main()
{
    gl_Position = inPosition;
    uv = inTexcoord;
}
)";

const char* const kPixelShader = R"(#version 330 core
uniform sampler2D s0;
in vec2 uv;
out vec4 colour;
void main() { colour = texture(s0, uv); }
)";

struct Vertex {
    float x, y, z, w, u, v;
};

// A 1280 x 1024 window and a GL device drawing into it; device is null where none can be made.
struct Screen {
    HWND window = nullptr;
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;

    Screen()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WNDCLASSA cls{};
        cls.lpfnWndProc = &windowProc;
        cls.lpszClassName = "layerbench";
        RegisterClassA(&cls);
        window = CreateWindowExA(0, "layerbench", "layerbench", WS_POPUP, 0, 0, int(kWidth), int(kHeight), nullptr,
                                 nullptr, nullptr, nullptr);
        d3d9::setBackend(d3d9::Backend::GL);
        d3d = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS pp{};
        pp.BackBufferWidth = kWidth;
        pp.BackBufferHeight = kHeight;
        pp.BackBufferFormat = D3DFMT_A8R8G8B8;
        pp.BackBufferCount = 1;
        pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
        pp.hDeviceWindow = window;
        pp.Windowed = TRUE;
        pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        if (d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device) != D3D_OK)
            device = nullptr;
    }
    ~Screen()
    {
        if (device != nullptr)
            device->Release();
        d3d->Release();
        DestroyWindow(window);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
};

// Layers (first argument) drawn one way of eight (second): 0 alpha blending and the alpha test that
// drops alpha 0, as the 2D players draw every picture (the device leaves that test out); 1 blending
// and a test against alpha 128, which the device keeps; 2 blending alone; 3 neither, as an opaque
// picture may be drawn; texel for pixel and opaque, 4 sampled by point, 5 by linear filter, 6 by
// linear filter with a point mip filter; 7 the picture in a render target copied with StretchRect.
void fillLayers(benchmark::State& state)
{
    Screen screen;
    IDirect3DDevice9* d = screen.device;
    if (d == nullptr) {
        state.SkipWithError("no device on this backend here");
        return;
    }
    const int layers = int(state.range(0));
    const int mode = int(state.range(1));
    IDirect3DTexture9* texture = nullptr;
    const UINT tw = mode >= 4 ? kWidth : 1024; // texel for pixel in the composition's ways
    d->CreateTexture(tw, 1024, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    D3DLOCKED_RECT lr{};
    texture->LockRect(0, &lr, nullptr, 0);
    for (UINT y = 0; y < 1024; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(lr.pBits) + std::size_t(y) * lr.Pitch);
        for (UINT x = 0; x < tw; ++x)
            row[x] = 0xFF000000u | (x * 0x10203u + y * 0x30201u) % 0x1000000u;
    }
    texture->UnlockRect(0);
    std::vector<DWORD> vsBlob = d3d9::makeShaderBlob(d3d9::ShaderKind::Vertex, kVertexShader);
    std::vector<DWORD> psBlob = d3d9::makeShaderBlob(d3d9::ShaderKind::Pixel, kPixelShader, "colour");
    IDirect3DVertexShader9* vs = nullptr;
    IDirect3DPixelShader9* ps = nullptr;
    d->CreateVertexShader(vsBlob.data(), &vs);
    d->CreatePixelShader(psBlob.data(), &ps);
    D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITION, 0},
                                    {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                    {0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0}};
    IDirect3DVertexDeclaration9* decl = nullptr;
    d->CreateVertexDeclaration(elements, &decl);
    IDirect3DVertexBuffer9* vb = nullptr;
    d->CreateVertexBuffer(4 * sizeof(Vertex), D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &vb, nullptr);
    void* p = nullptr;
    vb->Lock(0, 0, &p, 0);
    auto* v = static_cast<Vertex*>(p);
    v[0] = {-1, 1, 0.5f, 1, 0, 0};
    v[1] = {1, 1, 0.5f, 1, 1, 0};
    v[2] = {-1, -1, 0.5f, 1, 0, 1};
    v[3] = {1, -1, 0.5f, 1, 1, 1};
    vb->Unlock();
    d->SetVertexShader(vs);
    d->SetPixelShader(ps);
    d->SetVertexDeclaration(decl);
    d->SetStreamSource(0, vb, 0, sizeof(Vertex));
    d->SetTexture(0, texture);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_ZENABLE, FALSE);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, mode <= 2);
    if (mode >= 4) {
        d->SetSamplerState(0, D3DSAMP_MAGFILTER, mode == 4 ? D3DTEXF_POINT : D3DTEXF_LINEAR);
        d->SetSamplerState(0, D3DSAMP_MINFILTER, mode == 4 ? D3DTEXF_POINT : D3DTEXF_LINEAR);
        d->SetSamplerState(0, D3DSAMP_MIPFILTER, mode == 6 ? D3DTEXF_POINT : D3DTEXF_NONE);
    }
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, mode <= 1);
    d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    d->SetRenderState(D3DRS_ALPHAREF, mode == 1 ? 0x80 : 0);
    IDirect3DSurface9* back = nullptr;
    d->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    IDirect3DTexture9* copyTexture = nullptr;
    d->CreateTexture(kWidth, kHeight, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copyTexture, nullptr);
    IDirect3DSurface9* copy = nullptr;
    copyTexture->GetSurfaceLevel(0, &copy);
    IDirect3DTexture9* targetTexture = nullptr;
    IDirect3DSurface9* target = nullptr;
    if (mode == 7) {
        d->CreateTexture(kWidth, kHeight, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &targetTexture,
                         nullptr);
        targetTexture->GetSurfaceLevel(0, &target);
        d->SetRenderTarget(0, target);
        d->BeginScene();
        d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
        d->EndScene();
        d->SetRenderTarget(0, back);
    }
    auto frame = [&] {
        d->BeginScene();
        d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        for (int i = 0; i < layers; ++i)
            if (mode == 7)
                d->StretchRect(target, nullptr, back, nullptr, D3DTEXF_NONE);
            else
                d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
        d->EndScene();
        // Reading the picture back waits for the rasteriser to finish it.
        d->GetRenderTargetData(back, copy);
    };
    // The first frame makes the rasteriser compile its shader variants: not timed.
    frame();
    for (auto _ : state)
        frame();
    state.SetItemsProcessed(state.iterations() * layers);

    if (target != nullptr) {
        target->Release();
        targetTexture->Release();
    }
    copy->Release();
    copyTexture->Release();
    back->Release();
    d->SetTexture(0, nullptr);
    d->SetStreamSource(0, nullptr, 0, 0);
    d->SetVertexDeclaration(nullptr);
    d->SetVertexShader(nullptr);
    d->SetPixelShader(nullptr);
    vb->Release();
    decl->Release();
    vs->Release();
    ps->Release();
    texture->Release();
}

} // namespace

BENCHMARK(fillLayers)
    ->Name("BM_LayerFillGL")
    ->Args({4, 0})
    ->Args({4, 1})
    ->Args({4, 2})
    ->Args({4, 3})
    ->Args({4, 4})
    ->Args({4, 5})
    ->Args({4, 6})
    ->Args({4, 7})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);


namespace {

// A frame's present alone: the back buffer cleared, then flipped onto the window, each waited for (a
// glFinish, the device's context being current on this thread), so that the flip's own cost shows.
void presentFrame(benchmark::State& state)
{
    Screen screen;
    IDirect3DDevice9* d = screen.device;
    if (d == nullptr) {
        state.SkipWithError("no device on this backend here");
        return;
    }
    auto frame = [&] {
        d->BeginScene();
        d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030u, 1.0f, 0);
        d->EndScene();
        glFinish();
        d->Present(nullptr, nullptr, nullptr, nullptr);
        glFinish();
    };
    frame();
    for (auto _ : state)
        frame();
}

} // namespace

BENCHMARK(presentFrame)->Name("BM_PresentGL")->UseRealTime();
