// The device state all backends share: render and sampler states, bindings, resource creation.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "DeviceBase_c.h"
#include "d3d9/Backend.h"

namespace d3d9 {

// Holds the Direct3D 9 state of a device, checks the arguments of calls and hands the real work to
// backend methods such as realizeSurface, clearTargets, draw and readBack. start() must succeed
// before the device is used, as it makes the back buffers and binds the first target. Bound
// objects sit in slots that own a reference, swapped through hold. When unseen draws are skipped,
// Clear, the draw calls and the copies share a history kept per target, measured against
// framesPresented. The device deletes itself once the program has released it and no resource
// holds it.
int samplerSlot(DWORD sampler)
{
    if (sampler < kD3DPixelSamplers)
        return int(sampler);
    // Vertex samplers are stored right after the pixel samplers: D3DVERTEXTEXTURESAMPLER0 + 1
    // becomes slot kD3DPixelSamplers + 1. Numbers outside both ranges give -1, which callers turn
    // into D3DERR_INVALIDCALL.
    if (sampler >= D3DVERTEXTEXTURESAMPLER0 && sampler < D3DVERTEXTEXTURESAMPLER0 + kD3DVertexSamplers)
        return int(kD3DPixelSamplers + sampler - D3DVERTEXTEXTURESAMPLER0);
    return -1;
}

// Replaces what a slot refers to and moves the slot's reference with it. Either side may be null,
// so the same call binds, rebinds and unbinds.
template <class T>
void DeviceBase::hold(T*& slot, T* value)
{
    // The new object gains its reference before the old one loses its own. If both are the same
    // object and the slot holds the last reference, the other order would destroy it during the
    // rebind.
    if (value != nullptr)
        value->AddRef();
    if (slot != nullptr)
        slot->Release();
    slot = value;
}

// Copies the parameters of every swap chain and fills in the default states. chainCount must be at
// least 1, because chains[0] is read here and in start(). Creating surfaces is left to start(),
// which can report failure.
DeviceBase::DeviceBase(const D3DPRESENT_PARAMETERS* parameters, UINT chainCount, const D3DCAPS9& deviceCaps)
    : caps(deviceCaps), chains(parameters, parameters + chainCount), skipUnseen(unseenDrawsSkipped())
{
    // The Direct3D 9 defaults.
    renderStates[D3DRS_ZENABLE] = chains[0].EnableAutoDepthStencil ? 1 : 0;
    renderStates[D3DRS_FILLMODE] = D3DFILL_SOLID;
    renderStates[D3DRS_ZWRITEENABLE] = TRUE;
    renderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    renderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    renderStates[D3DRS_CULLMODE] = D3DCULL_CCW;
    renderStates[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    renderStates[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    renderStates[D3DRS_STENCILFAIL] = D3DSTENCILOP_KEEP;
    renderStates[D3DRS_STENCILZFAIL] = D3DSTENCILOP_KEEP;
    renderStates[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
    renderStates[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
    renderStates[D3DRS_STENCILMASK] = 0xFFFFFFFFu;
    renderStates[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
    renderStates[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
    // One bit each for red, green, blue and alpha: all channels are written.
    renderStates[D3DRS_COLORWRITEENABLE] = 0xF;
    renderStates[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    renderStates[D3DRS_BLENDFACTOR] = 0xFFFFFFFFu;
    renderStates[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
    renderStates[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;
    renderStates[D3DRS_BLENDOPALPHA] = D3DBLENDOP_ADD;
    // The loop covers the whole array, so the vertex sampler slots get the same defaults as the
    // pixel ones.
    for (auto& sampler : samplerStates) {
        sampler[D3DSAMP_ADDRESSU] = sampler[D3DSAMP_ADDRESSV] = sampler[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_MAGFILTER] = sampler[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        sampler[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
        sampler[D3DSAMP_MAXANISOTROPY] = 1;
    }
}

// Creates one back buffer per chain, then the automatic depth surface, then the first bindings.
// The order matters: the depth surface takes its size from back buffer 0, which is also what
// target 0 and the viewport are set from.
bool DeviceBase::start()
{
    if (!startBackend())
        return false;
    for (UINT i = 0; i < chains.size(); ++i) {
        // A back buffer format of zero falls back to X8R8G8B8.
        D3DSURFACE_DESC desc{chains[i].BackBufferFormat ? chains[i].BackBufferFormat : D3DFMT_X8R8G8B8,
                             D3DRTYPE_SURFACE,
                             D3DUSAGE_RENDERTARGET,
                             D3DPOOL_DEFAULT,
                             D3DMULTISAMPLE_NONE,
                             0,
                             chains[i].BackBufferWidth,
                             chains[i].BackBufferHeight};
        auto* back = new SurfaceImpl(this, desc);
        // Ties the surface to its chain, so drawIsUnseen can look up the swap effect; a negative
        // value there means the surface is no back buffer.
        back->swapChain = int(i);
        if (!realizeSurface(*back)) {
            back->Release();
            return false;
        }
        // The list takes over the reference from new; releaseBindings gives it back.
        backBuffers.push_back(back);
    }
    if (chains[0].EnableAutoDepthStencil) {
        D3DSURFACE_DESC desc{chains[0].AutoDepthStencilFormat, D3DRTYPE_SURFACE, D3DUSAGE_DEPTHSTENCIL,
                             D3DPOOL_DEFAULT, D3DMULTISAMPLE_NONE, 0, backBuffers[0]->desc.Width,
                             backBuffers[0]->desc.Height};
        autoDepth = new SurfaceImpl(this, desc);
        // On failure autoDepth stays set and keeps its reference, which releaseBindings drops
        // later, so no Release is needed here.
        if (!realizeSurface(*autoDepth))
            return false;
        // Adds a second reference beside the one autoDepth owns. The program can bind another
        // depth surface and this one still lives until releaseBindings.
        hold(depthStencil, autoDepth);
    }
    hold(renderTargets[0], backBuffers[0]);
    viewport = D3DVIEWPORT9{0, 0, backBuffers[0]->desc.Width, backBuffers[0]->desc.Height, 0.0f, 1.0f};
    return true;
}

// After finalRelease the slots are null and the back buffer list is empty, so this second pass
// changes nothing. It does the work for a device destroyed without that step.
DeviceBase::~DeviceBase() { releaseBindings(); }

void DeviceBase::finalRelease()
{
    _publicReleased = true;
    // Letting go of a binding can destroy a resource, and a dropResource call from there would
    // reach deleteWhenUnused. The flag keeps the device from being deleted halfway through
    // releaseBindings; the check is made once afterwards.
    _tearingDown = true;
    releaseBindings();
    _tearingDown = false;
    deleteWhenUnused();
}

// Gives up one resource's hold on the device. If the program has already released the device and
// this was the last hold, the device is gone when this returns, so the caller must not touch it
// again.
void DeviceBase::dropResource()
{
    --_resourceHolds;
    deleteWhenUnused();
}

void DeviceBase::deleteWhenUnused()
{
    // All three conditions are needed: the program has let go, no teardown is running and no
    // resource holds the device. Nothing may use a member after this line.
    if (_publicReleased && !_tearingDown && _resourceHolds == 0)
        delete this;
}

// The device lets go of its own bindings when the program releases it; a
// resource the program still holds keeps the device (and its context) alive.
void DeviceBase::releaseBindings()
{
    // The cast is needed because hold deduces T from both arguments, and a bare nullptr has no
    // pointee type to deduce.
    for (auto*& texture : textures)
        hold(texture, static_cast<IDirect3DBaseTexture9*>(nullptr));
    for (auto*& target : renderTargets)
        hold(target, static_cast<SurfaceImpl*>(nullptr));
    hold(depthStencil, static_cast<SurfaceImpl*>(nullptr));
    for (StreamBinding& stream : streams)
        hold(stream.buffer, static_cast<VertexBufferImpl*>(nullptr));
    hold(indices, static_cast<IndexBufferImpl*>(nullptr));
    hold(declaration, static_cast<DeclarationImpl*>(nullptr));
    hold(vertexShader, static_cast<VertexShaderImpl*>(nullptr));
    hold(pixelShader, static_cast<PixelShaderImpl*>(nullptr));
    hold(autoDepth, static_cast<SurfaceImpl*>(nullptr));
    // These references came from new in start(), not from hold, so they are released directly.
    for (SurfaceImpl* back : backBuffers)
        back->Release();
    // Emptying the list keeps the destructor's pass from releasing the same surfaces twice.
    backBuffers.clear();
}

HRESULT DeviceBase::GetDeviceCaps(D3DCAPS9* out)
{
    if (out == nullptr)
        return D3DERR_INVALIDCALL;
    *out = caps;
    return D3D_OK;
}

// Each call makes a new SwapChainImpl, so two calls with the same index give two different
// pointers, and the caller owns a reference to each.
HRESULT DeviceBase::GetSwapChain(UINT index, IDirect3DSwapChain9** chain)
{
    if (index >= backBuffers.size() || chain == nullptr)
        return D3DERR_INVALIDCALL;
    *chain = new SwapChainImpl(this, index);
    return D3D_OK;
}

HRESULT DeviceBase::GetBackBuffer(UINT chain, UINT index, D3DBACKBUFFER_TYPE, IDirect3DSurface9** surface)
{
    // A chain has a single back buffer, so 0 is the only index accepted.
    if (chain >= backBuffers.size() || index != 0 || surface == nullptr)
        return D3DERR_INVALIDCALL;
    backBuffers[chain]->AddRef();
    *surface = backBuffers[chain];
    return D3D_OK;
}

// Ends a frame, and fails between BeginScene and EndScene. Where skipping is on, only a frame
// drawn in full reaches present() and finishFrameDrawnInFull().
HRESULT DeviceBase::Present(const RECT*, const RECT*, HWND, const void*)
{
    if (inScene)
        return D3DERR_INVALIDCALL;
    // Nobody looks at a frame left out: its copy to the window is left out too.
    if (!skipUnseen || drawingInFull)
        present();
    if (skipUnseen && drawingInFull)
        finishFrameDrawnInFull();
    // Frames that were left out count too. The draw history compares these numbers to tell whether
    // two clears fell in neighbouring frames, so a gap would break that test.
    ++framesPresented;
    return D3D_OK;
}

// Settles once per scene whether it is drawn in full. drawingInFull then keeps its value past
// EndScene, where Present reads it to decide whether to show the frame.
HRESULT DeviceBase::BeginScene()
{
    if (inScene)
        return D3DERR_INVALIDCALL;
    inScene = true;
    // A request made between frames counts from this one.
    drawingInFull = skipUnseen && framesToDrawInFull() > 0;
    return D3D_OK;
}

// Only target 0 is followed: a draw into several targets is always drawn.
static bool onlyTargetZero(SurfaceImpl* const (&targets)[4])
{
    return targets[0] != nullptr && targets[1] == nullptr && targets[2] == nullptr && targets[3] == nullptr;
}

// Records a clear in the history of target 0 and returns true when the clear itself is to be left
// out. Example: a target first cleared whole in frame 7 is really cleared then; in frame 8
// clearedIn is 7 and 7 + 1 == 8, so clearedTheFrameBefore becomes true and the clear is skipped.
bool DeviceBase::noteClear(DWORD flags)
{
    if (!skipUnseen || (flags & D3DCLEAR_TARGET) == 0 || !onlyTargetZero(renderTargets))
        return false;
    SurfaceImpl& target = *renderTargets[0];
    // A clear of part of the target leaves older pixels in view, so it does not prove that the
    // picture starts afresh.
    bool whole = viewport.X == 0 && viewport.Y == 0 && viewport.Width >= target.desc.Width &&
                 viewport.Height >= target.desc.Height;
    // The scissor rectangle limits a clear only while its test is enabled; then it has to cover
    // the target as well.
    if (renderStates[D3DRS_SCISSORTESTENABLE])
        whole = whole && scissor.left <= 0 && scissor.top <= 0 && scissor.right >= LONG(target.desc.Width) &&
                scissor.bottom >= LONG(target.desc.Height);
    DrawHistory& h = target.store().history;
    if (!whole)
        return false;
    // Only the first whole clear of a frame updates the history. A second one would compare the
    // frame with itself and turn clearedTheFrameBefore off.
    if (h.clearedIn != framesPresented) {
        // kNever is ruled out first, so that the marker is not mistaken for a frame number.
        h.clearedTheFrameBefore = h.clearedIn != DrawHistory::kNever && h.clearedIn + 1 == framesPresented;
        h.clearedIn = framesPresented;
    }
    // The clear of a target whose draws are left out is left out with them.
    if (drawingInFull || !h.clearedTheFrameBefore)
        return false;
    // Marks the target's picture as missing for this frame. noteSampledTargets, StretchRect and
    // GetRenderTargetData test this mark.
    h.skippedIn = framesPresented;
    return true;
}

// Decides whether the current draw can be left out. A true result also marks the target and counts
// the draw, so it is to be called once per draw, after the arguments were checked.
bool DeviceBase::drawIsUnseen()
{
    if (!skipUnseen)
        return false;
    if (!drawingInFull && onlyTargetZero(renderTargets)) {
        SurfaceImpl& target = *renderTargets[0];
        DrawHistory& h = target.store().history;
        // A back buffer whose swap discards it is seen only when presented, and the frames left
        // out are not presented.
        const bool discardedBackBuffer =
            target.swapChain >= 0 && chains[std::size_t(target.swapChain)].SwapEffect == D3DSWAPEFFECT_DISCARD;
        // The second case is a target cleared whole in this frame and in the one before. It is
        // taken to be rebuilt every frame, so leaving out its draws loses no picture that later
        // frames build on.
        if (discardedBackBuffer || (h.clearedIn == framesPresented && h.clearedTheFrameBefore)) {
            h.skippedIn = framesPresented;
            ++drawsLeftOut;
            return true;
        }
    }
    // In a frame drawn in full the targets of the frame before may be stale; the saved frame after
    // it reads only what this one drew.
    if (!drawingInFull)
        noteSampledTargets();
    return false;
}

// A picture drawn between the frames drawn in full (a target kept from frame to frame) that samples
// a target whose draws were left out would carry the missing picture into a saved frame: say so, as
// a program this mode does not suit.
void DeviceBase::noteSampledTargets()
{
    // Looks through the pixel and vertex sampler slots alike, whether or not the current shaders
    // read them.
    for (IDirect3DBaseTexture9* texture : textures) {
        TextureObject* object = texture != nullptr ? textureOf(texture) : nullptr;
        if (object == nullptr || !object->storage.isRenderTarget() || object->storage.levels.empty())
            continue;
        // Level 0 of the first face stands for the whole texture.
        const DrawHistory& h = object->storage.levels[0].history;
        // The mark counts if it is from this frame or the one before: in frame 10, skippedIn
        // values of 9 and 10 match and 8 does not.
        if (h.skippedIn != DrawHistory::kNever && h.skippedIn + 1 >= framesPresented) {
            // Being static, the flag is shared by all devices in the process, so the message is
            // printed once.
            static bool said = false;
            if (!said)
                std::fprintf(stderr, "[d3d9] a drawn picture samples a target whose draws were left out\n");
            said = true;
        }
    }
}

HRESULT DeviceBase::EndScene()
{
    if (!inScene)
        return D3DERR_INVALIDCALL;
    inScene = false;
    return D3D_OK;
}

HRESULT DeviceBase::Clear(DWORD count, const void* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil)
{
    if (count != 0 || rects != nullptr)
        return D3DERR_INVALIDCALL; // the program clears whole viewports only
    // Clearing depth or stencil needs a bound depth surface. This check comes before noteClear so
    // that a refused call leaves the history unchanged.
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0 && depthStencil == nullptr)
        return D3DERR_INVALIDCALL;
    // noteClear has to see clears that are carried out too, since the next frame's decision
    // depends on them. When it returns true the whole call is dropped, including any depth and
    // stencil part.
    if (!noteClear(flags))
        clearTargets(flags, color, z, stencil);
    return D3D_OK;
}

HRESULT DeviceBase::SetViewport(const D3DVIEWPORT9* v)
{
    if (v == nullptr)
        return D3DERR_INVALIDCALL;
    viewport = *v;
    return D3D_OK;
}

HRESULT DeviceBase::GetViewport(D3DVIEWPORT9* v)
{
    if (v == nullptr)
        return D3DERR_INVALIDCALL;
    *v = viewport;
    return D3D_OK;
}

HRESULT DeviceBase::SetScissorRect(const RECT* rect)
{
    if (rect == nullptr)
        return D3DERR_INVALIDCALL;
    scissor = *rect;
    return D3D_OK;
}

// Counts the levels down to 1x1. The longer side decides: 256x64 gives 9 levels (256, 128, 64, 32,
// 16, 8, 4, 2, 1), with the shorter side held at 1 once it gets there.
static UINT fullLevelCount(UINT width, UINT height)
{
    UINT levels = 1;
    while (width > 1 || height > 1) {
        width = std::max(1u, width / 2);
        height = std::max(1u, height / 2);
        ++levels;
    }
    return levels;
}

// Checks a texture's description, then sets up its storage with memory for every face and level. A
// false result comes before s is changed. The backend object is made afterwards by realizeTexture,
// which reads this description.
static bool fillStorage(TextureStorage& s, bool cube, UINT width, UINT height, UINT levels, DWORD usage,
                        D3DFORMAT format, D3DPOOL pool)
{
    if (width == 0 || height == 0 || bitsPerPixel(format) == 0 || width > 16384 || height > 16384)
        return false;
    // Render targets and depth surfaces are allowed in the default pool only.
    if ((usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) != 0 && pool != D3DPOOL_DEFAULT)
        return false;
    UINT full = fullLevelCount(width, height);
    if (usage & D3DUSAGE_AUTOGENMIPMAP)
        levels = levels == 0 ? full : levels;
    s.cube = cube;
    s.width = width;
    s.height = height;
    // Zero or too many levels means the full chain: a 256x64 texture asked for 20 levels gets 9.
    s.levelCount = levels == 0 || levels > full ? full : levels;
    s.usage = usage;
    s.format = format;
    s.pool = pool;
    s.levels.resize(std::size_t(s.faces()) * s.levelCount);
    // Each level halves the one above but stays at least 1 wide and high: level 7 of 256x64 is
    // 2x1, as 64 >> 7 is 0.
    for (UINT face = 0; face < s.faces(); ++face)
        for (UINT level = 0; level < s.levelCount; ++level)
            allocateStore(s.level(face, level), format, std::max(1u, width >> level), std::max(1u, height >> level));
    return true;
}

// A bad description gives D3DERR_INVALIDCALL and a backend failure D3DERR_OUTOFVIDEOMEMORY. In
// both cases Release drops the only reference to the unfinished texture and the caller's pointer
// stays null.
HRESULT DeviceBase::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DTexture9** texture, HANDLE*)
{
    if (texture == nullptr)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    auto* t = new TextureImpl(this);
    if (!fillStorage(t->storage, false, width, height, levels, usage, format, pool)) {
        t->Release();
        return D3DERR_INVALIDCALL;
    }
    if (!realizeTexture(t->storage)) {
        t->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *texture = t;
    return D3D_OK;
}

HRESULT DeviceBase::CreateCubeTexture(UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DCubeTexture9** texture, HANDLE*)
{
    if (texture == nullptr)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    auto* t = new CubeTextureImpl(this);
    // Depth formats are refused for cubes before any storage is set up; the edge serves as both
    // width and height.
    if (isDepthFormat(format) || !fillStorage(t->storage, true, edge, edge, levels, usage, format, pool)) {
        t->Release();
        return D3DERR_INVALIDCALL;
    }
    if (!realizeTexture(t->storage)) {
        t->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *texture = t;
    return D3D_OK;
}

// A stand-alone render target or depth-stencil surface in the default pool.
static HRESULT createStandAlone(DeviceBase* device, const D3DSURFACE_DESC& desc, IDirect3DSurface9** surface)
{
    // The surface starts with one reference, which passes to the caller on success and is released
    // on failure.
    auto* s = new SurfaceImpl(device, desc);
    if (!device->realizeSurface(*s)) {
        s->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *surface = s;
    return D3D_OK;
}

HRESULT DeviceBase::CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE samples,
                                       DWORD quality, BOOL, IDirect3DSurface9** surface, HANDLE*)
{
    if (surface == nullptr || width == 0 || height == 0 || isDepthFormat(format) || bitsPerPixel(format) == 0)
        return D3DERR_INVALIDCALL;
    // The sample type and quality are not checked here; they travel in the description for
    // realizeSurface to deal with.
    return createStandAlone(this, {format, D3DRTYPE_SURFACE, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, samples, quality,
                                   width, height},
                            surface);
}

HRESULT DeviceBase::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE samples,
                                              DWORD quality, BOOL, IDirect3DSurface9** surface, HANDLE*)
{
    // The reverse of CreateRenderTarget: only depth formats pass.
    if (surface == nullptr || width == 0 || height == 0 || !isDepthFormat(format))
        return D3DERR_INVALIDCALL;
    return createStandAlone(this, {format, D3DRTYPE_SURFACE, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, samples, quality,
                                   width, height},
                            surface);
}

// Copies a rectangle from a system memory surface into the stored bytes of a texture level, then
// uploads that level. The formats must match, as bytes are copied without conversion, and the
// destination must belong to a texture, because uploadLevel works on its storage.
HRESULT DeviceBase::UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                                  const POINT* destPoint)
{
    auto* src = dynamic_cast<SurfaceImpl*>(source);
    auto* dst = dynamic_cast<SurfaceImpl*>(dest);
    if (src == nullptr || dst == nullptr || src->desc.Pool != D3DPOOL_SYSTEMMEM || dst->desc.Pool != D3DPOOL_DEFAULT ||
        src->desc.Format != dst->desc.Format || dst->containerStorage() == nullptr)
        return D3DERR_INVALIDCALL;
    RECT r = sourceRect ? *sourceRect : RECT{0, 0, LONG(src->desc.Width), LONG(src->desc.Height)};
    POINT p = destPoint ? *destPoint : POINT{0, 0};
    LONG w = r.right - r.left, h = r.bottom - r.top;
    if (r.left < 0 || r.top < 0 || w <= 0 || h <= 0 || r.right > LONG(src->desc.Width) ||
        r.bottom > LONG(src->desc.Height) || p.x < 0 || p.y < 0 || p.x + w > LONG(dst->desc.Width) ||
        p.y + h > LONG(dst->desc.Height))
        return D3DERR_INVALIDCALL;
    D3DFORMAT format = src->desc.Format;
    bool blocks = isBlockCompressed(format);
    // OR-ing the coordinates tests them all at once for multiples of 4, the block edge. Left 4 and
    // top 8 give 12, whose low two bits are 0; a left of 6 leaves 2 and is refused.
    if (blocks && ((r.left | r.top | p.x | p.y) & 3) != 0)
        return D3DERR_INVALIDCALL;
    LevelStore& from = src->store();
    LevelStore& to = dst->store();
    // A 4x4 block takes 8 bytes in DXT1 and 16 in the other block formats.
    UINT blockBytes = format == D3DFMT_DXT1 ? 8 : 16;
    // Partial blocks are rounded up: 10 pixels of DXT1 are 3 blocks or 24 bytes, while 10 pixels
    // of a 32-bit format are 40 bytes.
    std::size_t rowBytes = blocks ? std::size_t((w + 3) / 4) * blockBytes : std::size_t(w) * bitsPerPixel(format) / 8;
    LONG rows = blocks ? (h + 3) / 4 : h;
    // Horizontal offsets are in bytes and the vertical ones below in rows of pixels or blocks. In
    // DXT5 a left of 8 is block 2, at byte 32.
    std::size_t sx = blocks ? std::size_t(r.left / 4) * blockBytes : std::size_t(r.left) * bitsPerPixel(format) / 8;
    std::size_t dx = blocks ? std::size_t(p.x / 4) * blockBytes : std::size_t(p.x) * bitsPerPixel(format) / 8;
    LONG sy = blocks ? r.top / 4 : r.top, dy = blocks ? p.y / 4 : p.y;
    // Copied row by row because the two surfaces may have different pitches.
    for (LONG row = 0; row < rows; ++row)
        std::memcpy(to.bytes.data() + std::size_t(dy + row) * to.pitch + dx,
                    from.bytes.data() + std::size_t(sy + row) * from.pitch + sx, rowBytes);
    // The whole level is uploaded, not just the rectangle, so the stored bytes around it must be
    // current.
    uploadLevel(*dst->containerStorage(), dst->face, dst->level);
    return D3D_OK;
}

// Copies nothing and reports success, so StretchRect answers D3D_OK without a change to the
// destination's pixels.
bool DeviceBase::stretch(SurfaceImpl&, const RECT&, SurfaceImpl&, const RECT&, D3DTEXTUREFILTERTYPE) { return true; }

// Null rectangles mean the whole surface. A surface can't be stretched onto itself.
HRESULT DeviceBase::StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                                const RECT* destRect, D3DTEXTUREFILTERTYPE filter)
{
    auto* src = dynamic_cast<SurfaceImpl*>(source);
    auto* dst = dynamic_cast<SurfaceImpl*>(dest);
    if (src == nullptr || dst == nullptr || src == dst)
        return D3DERR_INVALIDCALL;
    RECT s = sourceRect ? *sourceRect : RECT{0, 0, LONG(src->desc.Width), LONG(src->desc.Height)};
    RECT d = destRect ? *destRect : RECT{0, 0, LONG(dst->desc.Width), LONG(dst->desc.Height)};
    // A copy of a picture whose draws were left out is as unseen as the picture.
    if (skipUnseen && src->store().history.skippedIn == framesPresented)
        dst->store().history.skippedIn = framesPresented;
    return stretch(*src, s, *dst, d, filter) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT DeviceBase::GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* dest)
{
    auto* src = dynamic_cast<SurfaceImpl*>(renderTarget);
    auto* dst = dynamic_cast<SurfaceImpl*>(dest);
    if (src == nullptr || dst == nullptr || dst->desc.Pool != D3DPOOL_SYSTEMMEM || src->desc.Width != dst->desc.Width ||
        src->desc.Height != dst->desc.Height || src->desc.Format != dst->desc.Format ||
        src->desc.MultiSampleType != D3DMULTISAMPLE_NONE)
        return D3DERR_INVALIDCALL;
    // This only warns; the read-back still goes ahead and returns whatever the target holds.
    if (skipUnseen && src->store().history.skippedIn == framesPresented)
        std::fprintf(stderr, "[d3d9] read back a picture whose draws were left out (no drawNextFramesInFull)\n");
    return readBack(*src, dst->store()) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT DeviceBase::SetRenderTarget(DWORD index, IDirect3DSurface9* surface)
{
    auto* s = dynamic_cast<SurfaceImpl*>(surface);
    // Slot 0 can't be emptied, while null unbinds slots 1 to 3. A surface that is not a
    // SurfaceImpl fails the cast and is refused.
    if (index >= 4 || (index == 0 && s == nullptr) || (surface != nullptr && s == nullptr))
        return D3DERR_INVALIDCALL;
    hold(renderTargets[index], s);
    if (index == 0 && s != nullptr) {
        // Setting render target 0 resets the viewport to the whole target.
        viewport = D3DVIEWPORT9{0, 0, s->desc.Width, s->desc.Height, 0.0f, 1.0f};
    }
    return D3D_OK;
}

HRESULT DeviceBase::GetRenderTarget(DWORD index, IDirect3DSurface9** surface)
{
    if (index >= 4 || surface == nullptr || renderTargets[index] == nullptr)
        return D3DERR_INVALIDCALL;
    // The caller receives its own reference and has to release it.
    renderTargets[index]->AddRef();
    *surface = renderTargets[index];
    return D3D_OK;
}

HRESULT DeviceBase::SetDepthStencilSurface(IDirect3DSurface9* surface)
{
    auto* s = dynamic_cast<SurfaceImpl*>(surface);
    // Null is allowed and unbinds the depth surface; a non-null pointer that fails the cast is an
    // error.
    if (surface != nullptr && s == nullptr)
        return D3DERR_INVALIDCALL;
    hold(depthStencil, s);
    return D3D_OK;
}

HRESULT DeviceBase::GetDepthStencilSurface(IDirect3DSurface9** surface)
{
    if (surface == nullptr || depthStencil == nullptr)
        return D3DERR_NOTAVAILABLE;
    depthStencil->AddRef();
    *surface = depthStencil;
    return D3D_OK;
}

HRESULT DeviceBase::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    if (state >= kD3DRenderStateCount)
        return D3DERR_INVALIDCALL;
    renderStates[state] = value;
    return D3D_OK;
}

HRESULT DeviceBase::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value)
{
    if (state >= kD3DRenderStateCount || value == nullptr)
        return D3DERR_INVALIDCALL;
    *value = renderStates[state];
    return D3D_OK;
}

HRESULT DeviceBase::SetTexture(DWORD sampler, IDirect3DBaseTexture9* texture)
{
    int slot = samplerSlot(sampler);
    // textureOf must recognise the texture, since noteSampledTargets later relies on it to reach
    // the storage.
    if (slot < 0 || (texture != nullptr && textureOf(texture) == nullptr))
        return D3DERR_INVALIDCALL;
    hold(textures[slot], texture);
    return D3D_OK;
}

HRESULT DeviceBase::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value)
{
    int slot = samplerSlot(sampler);
    if (slot < 0 || type >= kD3DSamplerStateCount)
        return D3DERR_INVALIDCALL;
    samplerStates[slot][type] = value;
    return D3D_OK;
}

HRESULT DeviceBase::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value)
{
    int slot = samplerSlot(sampler);
    if (slot < 0 || type >= kD3DSamplerStateCount || value == nullptr)
        return D3DERR_INVALIDCALL;
    *value = samplerStates[slot][type];
    return D3D_OK;
}

HRESULT DeviceBase::CreateVertexBuffer(UINT length, DWORD usage, DWORD, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                                       HANDLE*)
{
    if (buffer == nullptr || length == 0)
        return D3DERR_INVALIDCALL;
    auto* b = new VertexBufferImpl(this, length, usage, pool);
    // The flag tells the backend which kind of buffer to make: false here for vertices, true in
    // CreateIndexBuffer.
    if (!realizeBuffer(b->glName, false, length)) {
        b->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *buffer = b;
    return D3D_OK;
}

HRESULT DeviceBase::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DIndexBuffer9** buffer, HANDLE*)
{
    // Other formats are refused, which lets DrawIndexedPrimitive take anything but INDEX16 as 4
    // bytes per index.
    if (buffer == nullptr || length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    auto* b = new IndexBufferImpl(this, length, usage, format, pool);
    if (!realizeBuffer(b->glName, true, length)) {
        b->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *buffer = b;
    return D3D_OK;
}

HRESULT DeviceBase::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements, IDirect3DVertexDeclaration9** out)
{
    if (elements == nullptr || out == nullptr)
        return D3DERR_INVALIDCALL;
    // Walks up to the end marker, stream 0xFF, which is therefore not put through the type test.
    // The limit stops a list that has no marker: 64 elements pass, and the entry after them must
    // be the marker.
    for (const D3DVERTEXELEMENT9* e = elements; e->Stream != 0xFF; ++e)
        if (e->Stream >= kMaxStreams || e->Type >= D3DDECLTYPE_UNUSED || e - elements >= 64)
            return D3DERR_INVALIDCALL;
    *out = new DeclarationImpl(this, elements);
    return D3D_OK;
}

HRESULT DeviceBase::SetVertexDeclaration(IDirect3DVertexDeclaration9* d)
{
    auto* decl = dynamic_cast<DeclarationImpl*>(d);
    if (d != nullptr && decl == nullptr)
        return D3DERR_INVALIDCALL;
    // A null declaration is accepted and unbinds; draw calls then fail until another one is set.
    hold(declaration, decl);
    return D3D_OK;
}

HRESULT DeviceBase::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride)
{
    auto* b = dynamic_cast<VertexBufferImpl*>(buffer);
    if (stream >= kMaxStreams || (buffer != nullptr && b == nullptr))
        return D3DERR_INVALIDCALL;
    hold(streams[stream].buffer, b);
    streams[stream].offset = offset;
    streams[stream].stride = stride;
    return D3D_OK;
}

HRESULT DeviceBase::SetIndices(IDirect3DIndexBuffer9* buffer)
{
    auto* b = dynamic_cast<IndexBufferImpl*>(buffer);
    if (buffer != nullptr && b == nullptr)
        return D3DERR_INVALIDCALL;
    hold(indices, b);
    return D3D_OK;
}

// Converts a primitive count to the vertices or indices consumed: 4 triangles take 12 as a list
// but 6 as a strip or fan. Unknown types give 0.
static UINT verticesOf(D3DPRIMITIVETYPE type, UINT primitives)
{
    switch (type) {
    case D3DPT_POINTLIST: return primitives;
    case D3DPT_LINELIST: return primitives * 2;
    case D3DPT_LINESTRIP: return primitives + 1;
    case D3DPT_TRIANGLELIST: return primitives * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return primitives + 2;
    default: return 0;
    }
}

HRESULT DeviceBase::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount)
{
    if (!inScene || declaration == nullptr || vertexShader == nullptr || pixelShader == nullptr)
        return D3DERR_INVALIDCALL;
    // The count is tested first, so an empty draw neither marks the target as skipped nor adds to
    // drawsLeftOut.
    if (primitiveCount == 0 || drawIsUnseen())
        return D3D_OK;
    draw(type, false, 0, startVertex, verticesOf(type, primitiveCount));
    return D3D_OK;
}

HRESULT DeviceBase::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT, UINT, UINT startIndex,
                                         UINT primitiveCount)
{
    if (!inScene || declaration == nullptr || indices == nullptr || vertexShader == nullptr || pixelShader == nullptr)
        return D3DERR_INVALIDCALL;
    UINT count = verticesOf(type, primitiveCount);
    UINT indexBytes = indices->format == D3DFMT_INDEX16 ? 2 : 4;
    if (std::uint64_t(startIndex + count) * indexBytes > indices->bytes.size())
        return D3DERR_INVALIDCALL;
    if (primitiveCount == 0 || drawIsUnseen())
        return D3D_OK;
    draw(type, true, baseVertex, startIndex, count);
    return D3D_OK;
}

// Shared by both shader kinds. The GLSL is compiled at once, so a bad shader fails at creation
// rather than at its first draw, and the text and output name stay with the object.
template <class Impl, class Interface>
static HRESULT createShader(DeviceBase* device, const DWORD* function, ShaderKind want, Interface** out)
{
    ShaderKind kind;
    std::string glsl, output;
    // The order of the tests matters: kind has no value until readShaderBlob succeeds. The last
    // test keeps a pixel blob from becoming a vertex shader, and the reverse.
    if (out == nullptr || !readShaderBlob(function, &kind, &glsl, &output) || kind != want)
        return D3DERR_INVALIDCALL;
    auto* shader = new Impl(device);
    shader->glsl = glsl;
    shader->colourOutput = output;
    if (!device->compileShader(kind, glsl, output, shader->glName)) {
        shader->Release();
        return D3DERR_INVALIDCALL;
    }
    *out = shader;
    return D3D_OK;
}

HRESULT DeviceBase::CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader)
{
    return createShader<VertexShaderImpl>(this, function, ShaderKind::Vertex, shader);
}

HRESULT DeviceBase::CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader)
{
    return createShader<PixelShaderImpl>(this, function, ShaderKind::Pixel, shader);
}

HRESULT DeviceBase::SetVertexShader(IDirect3DVertexShader9* shader)
{
    auto* s = dynamic_cast<VertexShaderImpl*>(shader);
    if (shader != nullptr && s == nullptr)
        return D3DERR_INVALIDCALL;
    // Null unbinds the shader, after which both draw calls return D3DERR_INVALIDCALL.
    hold(vertexShader, s);
    return D3D_OK;
}

HRESULT DeviceBase::SetPixelShader(IDirect3DPixelShader9* shader)
{
    auto* s = dynamic_cast<PixelShaderImpl*>(shader);
    if (shader != nullptr && s == nullptr)
        return D3DERR_INVALIDCALL;
    hold(pixelShader, s);
    return D3D_OK;
}

HRESULT DeviceBase::SetVertexShaderConstantF(UINT start, const float* data, UINT count)
{
    // The sum is made in 64 bits: a start of 0xFFFFFFFF with a count of 2 would wrap to 1 in 32
    // bits and pass the test.
    if (data == nullptr || std::uint64_t(start) + count > kVertexConstants)
        return D3DERR_INVALIDCALL;
    // Setting the values a register already holds is no change: only a change makes the
    // backend upload the block again before the next draw.
    if (std::memcmp(vertexConstants[start], data, std::size_t(count) * 16) == 0)
        return D3D_OK;
    // A register is four floats, 16 bytes, so 3 registers copy 48. The comparison above works on
    // bytes as well, so replacing 0.0 with -0.0 counts as a change.
    std::memcpy(vertexConstants[start], data, std::size_t(count) * 16);
    vertexConstantsDirty = true;
    return D3D_OK;
}

HRESULT DeviceBase::SetPixelShaderConstantF(UINT start, const float* data, UINT count)
{
    if (data == nullptr || std::uint64_t(start) + count > kPixelConstants)
        return D3DERR_INVALIDCALL;
    // Setting the values a register already holds is no change: only a change makes the
    // backend upload the block again before the next draw.
    if (std::memcmp(pixelConstants[start], data, std::size_t(count) * 16) == 0)
        return D3D_OK;
    std::memcpy(pixelConstants[start], data, std::size_t(count) * 16);
    // Pixel constants have a flag of their own, so changing them does not mark the vertex block.
    pixelConstantsDirty = true;
    return D3D_OK;
}

HRESULT DeviceBase::CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query)
{
    // The type is checked before the pointer, so a support check with a null pointer gets
    // D3DERR_NOTAVAILABLE for other types and D3D_OK for these two.
    if (type != D3DQUERYTYPE_OCCLUSION && type != D3DQUERYTYPE_EVENT)
        return D3DERR_NOTAVAILABLE;
    if (query == nullptr)
        return D3D_OK; // a support check
    auto* q = new QueryImpl(this, type);
    // A backend that can't make the query gives the same answer as an unsupported type, after the
    // unfinished object is released.
    if (!realizeQuery(*q)) {
        q->Release();
        return D3DERR_NOTAVAILABLE;
    }
    *query = q;
    return D3D_OK;
}

} // namespace d3d9
