// CPU cost of submitting a frame of sprite draws to the Direct3D 9 stand-in's backends.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "d3d9/Backend.h"
#include "d3d9/D3D9.h"
#include "d3d9/Shader.h"
#include "win32/Window.h"

namespace {

LRESULT windowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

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

const char* const kPixelShader = R"(#version 330 core
uniform sampler2D s0;
in vec2 uv;
out vec4 colour;
void main() { colour = texture(s0, uv); }
)";

struct Vertex {
    float x, y, z, w, u, v;
};

// The small quad the cases draw, written into the buffer's first four vertices
// as a strip, or six as a list.
void writeSmallQuad(IDirect3DVertexBuffer9* vb, bool list = false)
{
    void* p = nullptr;
    vb->Lock(0, 0, &p, D3DLOCK_DISCARD);
    auto* v = static_cast<Vertex*>(p);
    v[0] = {-0.1f, 0.1f, 0.5f, 1, 0, 0};
    v[1] = {0.1f, 0.1f, 0.5f, 1, 1, 0};
    v[2] = {-0.1f, -0.1f, 0.5f, 1, 0, 1};
    v[3] = {0.1f, -0.1f, 0.5f, 1, 1, 1};
    if (list) {
        v[4] = v[3];
        v[3] = v[1];
        v[5] = v[2];
    }
    vb->Unlock();
}

// A frame of the 2D path's batches as the scene graph submits them: per batch
// its material sets the same camera matrix again, its texture, and every third
// batch switches between alpha and additive blending; the quads were placed on
// the processor, so one buffer holds them all.
void drawBatches(IDirect3DDevice9* d, IDirect3DVertexBuffer9* vb, IDirect3DTexture9* const textures[4], int count)
{
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    d->BeginScene();
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    writeSmallQuad(vb);
    for (int i = 0; i < count; ++i) {
        d->SetVertexShaderConstantF(0, identity, 4);
        d->SetRenderState(D3DRS_DESTBLEND, i / 3 % 2 ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
        d->SetTexture(0, textures[i % 4]);
        d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    }
    d->EndScene();
    d->Present(nullptr, nullptr, nullptr, nullptr);
}

// The same quad drawn count times with nothing changed between the draws but,
// with perDraw, the texture: what a draw costs alone and with a texture change.
void drawOneState(IDirect3DDevice9* d, IDirect3DVertexBuffer9* vb, IDirect3DTexture9* const textures[4], int count,
                  bool texturePerDraw)
{
    d->BeginScene();
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    writeSmallQuad(vb);
    for (int i = 0; i < count; ++i) {
        d->SetTexture(0, textures[texturePerDraw ? i % 4 : 0]);
        d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    }
    d->EndScene();
    d->Present(nullptr, nullptr, nullptr, nullptr);
}

// As the 2D animation players draw: each its own buffer, rewritten every frame
// and drawn once as a triangle list, one texture for all.
void drawOwnBuffers(IDirect3DDevice9* d, const std::vector<IDirect3DVertexBuffer9*>& vbs,
                    IDirect3DTexture9* const textures[4])
{
    d->BeginScene();
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    d->SetTexture(0, textures[0]);
    for (IDirect3DVertexBuffer9* vb : vbs) {
        writeSmallQuad(vb, true);
        d->SetStreamSource(0, vb, 0, sizeof(Vertex));
        d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2);
    }
    d->EndScene();
    d->Present(nullptr, nullptr, nullptr, nullptr);
}

void drawSpriteFrame(IDirect3DDevice9* d, IDirect3DVertexBuffer9* vb, IDirect3DTexture9* const textures[4], int sprites)
{
    d->BeginScene();
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    for (int i = 0; i < sprites; ++i) {
        const float x = float(i % 16) / 8.0f - 1.0f, y = float(i / 16 % 16) / 8.0f - 1.0f;
        const float m[16] = {0.1f, 0, 0, x, 0, 0.1f, 0, y, 0, 0, 1, 0, 0, 0, 0, 1};
        d->SetVertexShaderConstantF(0, m, 4);
        void* p = nullptr;
        vb->Lock(0, 0, &p, D3DLOCK_DISCARD);
        auto* v = static_cast<Vertex*>(p);
        v[0] = {0, 1, 0.5f, 1, 0, 0};
        v[1] = {1, 1, 0.5f, 1, 1, 0};
        v[2] = {0, 0, 0.5f, 1, 0, 1};
        v[3] = {1, 0, 0.5f, 1, 1, 1};
        vb->Unlock();
        d->SetTexture(0, textures[i % 4]);
        d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    }
    d->EndScene();
    d->Present(nullptr, nullptr, nullptr, nullptr);
}

// A screen of sprites (first argument) drawn one of five ways (second): per
// sprite a new matrix and its quad written into one dynamic buffer, one texture
// of a few (0); the 2D path's batches (1); one quad again and again (2), with a
// texture change per draw (3); each sprite from its own rewritten buffer (4).
void drawSprites(benchmark::State& state, d3d9::Backend backend)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WNDCLASSA cls{};
    cls.lpfnWndProc = &windowProc;
    cls.lpszClassName = "d3d9bench";
    RegisterClassA(&cls);
    HWND window = CreateWindowExA(0, "d3d9bench", "d3d9bench", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
    d3d9::setBackend(backend);
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferFormat = D3DFMT_A8R8G8B8;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = window;
    pp.Windowed = TRUE;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    IDirect3DDevice9* d = nullptr;
    if (d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &d) != D3D_OK) {
        state.SkipWithError("no device on this backend here");
        d3d->Release();
        DestroyWindow(window);
        return;
    }
    IDirect3DTexture9* textures[4] = {};
    for (IDirect3DTexture9*& t : textures) {
        d->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr);
        D3DLOCKED_RECT lr{};
        t->LockRect(0, &lr, nullptr, 0);
        std::memset(lr.pBits, 0x80, std::size_t(lr.Pitch) * 64);
        t->UnlockRect(0);
    }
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
    d->CreateVertexBuffer(4 * sizeof(Vertex), D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, 0, D3DPOOL_DEFAULT, &vb, nullptr);
    d->SetVertexShader(vs);
    d->SetPixelShader(ps);
    d->SetVertexDeclaration(decl);
    d->SetStreamSource(0, vb, 0, sizeof(Vertex));
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_ZENABLE, FALSE);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);

    const int sprites = int(state.range(0));
    const int mode = int(state.range(1));
    std::vector<IDirect3DVertexBuffer9*> vbs;
    for (int i = 0; mode == 4 && i < sprites; ++i) {
        IDirect3DVertexBuffer9* b = nullptr;
        d->CreateVertexBuffer(6 * sizeof(Vertex), D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, 0, D3DPOOL_DEFAULT, &b,
                              nullptr);
        vbs.push_back(b);
    }
    auto frame = [&] {
        switch (mode) {
        case 0: drawSpriteFrame(d, vb, textures, sprites); break;
        case 1: drawBatches(d, vb, textures, sprites); break;
        case 2: drawOneState(d, vb, textures, sprites, false); break;
        case 3: drawOneState(d, vb, textures, sprites, true); break;
        default: drawOwnBuffers(d, vbs, textures); break;
        }
    };
    // The first frame makes the rasteriser compile its shader variants: not timed.
    frame();
    for (auto _ : state)
        frame();
    state.SetItemsProcessed(state.iterations() * sprites);

    d->SetTexture(0, nullptr);
    d->SetStreamSource(0, nullptr, 0, 0);
    for (IDirect3DVertexBuffer9* b : vbs)
        b->Release();
    d->SetVertexDeclaration(nullptr);
    d->SetVertexShader(nullptr);
    d->SetPixelShader(nullptr);
    vb->Release();
    decl->Release();
    vs->Release();
    ps->Release();
    for (IDirect3DTexture9* t : textures)
        t->Release();
    d->Release();
    d3d->Release();
    DestroyWindow(window);
}

void BM_SpriteFrameNull(benchmark::State& state) { drawSprites(state, d3d9::Backend::Null); }
void BM_SpriteFrameGL(benchmark::State& state) { drawSprites(state, d3d9::Backend::GL); }

} // namespace

BENCHMARK(BM_SpriteFrameNull)->Args({32, 0})->Args({128, 0})->Args({128, 1})->Args({128, 4});
BENCHMARK(BM_SpriteFrameGL)->Args({32, 0})->Args({128, 0})->Args({128, 1})->Args({1, 2})->Args({128, 2})->Args({128, 3})->Args({128, 4})
    ->UseRealTime();
