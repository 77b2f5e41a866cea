// Private Part: the device state every backend shares, and the hooks a backend fills in.
#pragma once

#include <vector>

#include "Objects_c.h"
#include "d3d9/Shader.h"

namespace d3d9 {

constexpr unsigned kMaxStreams = 4;
constexpr unsigned kSamplerSlots = kD3DPixelSamplers + kD3DVertexSamplers;
constexpr unsigned kVertexConstants = 256;
constexpr unsigned kPixelConstants = 224;

struct StreamBinding {
    VertexBufferImpl* buffer = nullptr;
    UINT offset = 0, stride = 0;
};

// Slot of a sampler number: 0..15 pixel samplers, 16..19 vertex samplers, -1 none.
int samplerSlot(DWORD sampler);

class DeviceBase : public RefObject<IDirect3DDevice9> {
public:
    DeviceBase(const D3DPRESENT_PARAMETERS* parameters, UINT chains, const D3DCAPS9& caps);
    ~DeviceBase() override;

    // Sets up the back buffers; false when the backend cannot start.
    bool start();
    void releaseBindings();

    // Every resource holds the device (see DeviceRef); the device is deleted
    // once the program has let go of it and the last resource is gone.
    void holdResource() { ++_resourceHolds; }
    void dropResource();

    HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
    HRESULT GetSwapChain(UINT index, IDirect3DSwapChain9** chain) override;
    HRESULT GetBackBuffer(UINT chain, UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** surface) override;
    HRESULT Present(const RECT* source, const RECT* dest, HWND window, const void* dirty) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, const void* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
    HRESULT SetScissorRect(const RECT* rect) override;
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, HANDLE* shared) override;
    HRESULT CreateCubeTexture(UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DCubeTexture9** texture, HANDLE* shared) override;
    HRESULT CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE samples, DWORD quality,
                               BOOL lockable, IDirect3DSurface9** surface, HANDLE* shared) override;
    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE samples,
                                      DWORD quality, BOOL discard, IDirect3DSurface9** surface,
                                      HANDLE* shared) override;
    HRESULT UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                          const POINT* destPoint) override;
    HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                        const RECT* destRect, D3DTEXTUREFILTERTYPE filter) override;
    HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* dest) override;
    HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override;
    HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) override;
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT SetTexture(DWORD sampler, IDirect3DBaseTexture9* texture) override;
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
    HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                               HANDLE* shared) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer9** buffer, HANDLE* shared) override;
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                    IDirect3DVertexDeclaration9** declaration) override;
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT vertexCount,
                                 UINT startIndex, UINT primitiveCount) override;
    HRESULT CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader) override;
    HRESULT CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader) override;
    HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override;
    HRESULT SetPixelShader(IDirect3DPixelShader9* shader) override;
    HRESULT SetVertexShaderConstantF(UINT start, const float* data, UINT count) override;
    HRESULT SetPixelShaderConstantF(UINT start, const float* data, UINT count) override;
    HRESULT CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) override;

    // Backend hooks. The base keeps all state; a backend mirrors it on the GPU.
    virtual bool startBackend() { return true; }
    virtual bool realizeTexture(TextureStorage&) { return true; }
    virtual void releaseTexture(TextureStorage&) {}
    virtual void uploadLevel(TextureStorage&, UINT /*face*/, UINT /*level*/) {}
    virtual void generateMips(TextureStorage&) {}
    virtual bool realizeSurface(SurfaceImpl&) { return true; }
    virtual void releaseSurface(SurfaceImpl&) {}
    virtual bool realizeBuffer(unsigned& /*glName*/, bool /*index*/, UINT /*length*/) { return true; }
    virtual void releaseBuffer(unsigned& /*glName*/) {}
    // bytes/length: the buffer's whole system-memory copy; offset/size: the range just written.
    virtual void uploadBuffer(unsigned /*glName*/, bool /*index*/, const std::uint8_t* /*bytes*/, UINT /*length*/,
                              UINT /*offset*/, UINT /*size*/)
    {
    }
    virtual void uploadVertexBuffer(VertexBufferImpl& b, UINT offset, UINT size)
    {
        uploadBuffer(b.glName, false, b.bytes.data(), UINT(b.bytes.size()), offset, size);
    }
    virtual bool compileShader(ShaderKind, const std::string& /*glsl*/, const std::string& /*output*/,
                               unsigned& /*glName*/) { return true; }
    virtual void releaseShader(unsigned& /*glName*/) {}
    virtual void clearTargets(DWORD /*flags*/, D3DCOLOR, float, DWORD) {}
    virtual void draw(D3DPRIMITIVETYPE, bool /*indexed*/, INT /*baseVertex*/, UINT /*first*/, UINT /*count*/) {}
    virtual void present() {}
    virtual bool readBack(SurfaceImpl& /*source*/, LevelStore& /*dest*/) { return true; }
    virtual bool stretch(SurfaceImpl& source, const RECT& sourceRect, SurfaceImpl& dest, const RECT& destRect,
                         D3DTEXTUREFILTERTYPE filter);
    virtual bool realizeQuery(QueryImpl&) { return true; }
    virtual void releaseQuery(QueryImpl&) {}
    virtual void issueQuery(QueryImpl&, DWORD /*flags*/) {}
    virtual HRESULT queryResult(QueryImpl&, DWORD* result, bool /*flush*/)
    {
        *result = 0;
        return S_OK;
    }

    // State the backends read.
    D3DCAPS9 caps{};
    std::vector<D3DPRESENT_PARAMETERS> chains;
    std::vector<SurfaceImpl*> backBuffers;  // one per swap chain
    SurfaceImpl* autoDepth = nullptr;
    DWORD renderStates[kD3DRenderStateCount]{};
    DWORD samplerStates[kSamplerSlots][kD3DSamplerStateCount]{};
    IDirect3DBaseTexture9* textures[kSamplerSlots]{};
    SurfaceImpl* renderTargets[4]{};
    SurfaceImpl* depthStencil = nullptr;
    D3DVIEWPORT9 viewport{};
    RECT scissor{};
    StreamBinding streams[kMaxStreams];
    IndexBufferImpl* indices = nullptr;
    DeclarationImpl* declaration = nullptr;
    VertexShaderImpl* vertexShader = nullptr;
    PixelShaderImpl* pixelShader = nullptr;
    float vertexConstants[kVertexConstants][4]{};
    float pixelConstants[kPixelConstants][4]{};
    bool vertexConstantsDirty = true, pixelConstantsDirty = true;
    bool inScene = false;

    // Leaving out unseen draws (setUnseenDrawsSkipped): frames presented so far, whether the frame
    // being drawn is one asked for in full, and the draws left out (for the tests of the rule).
    bool skipUnseen = false;
    bool drawingInFull = false;
    std::uint64_t framesPresented = 0;
    std::uint64_t drawsLeftOut = 0;

protected:
    bool drawIsUnseen();
    bool noteClear(DWORD flags); // true: the clear is left out
    void noteSampledTargets();

    void finalRelease() override;

private:
    template <class T>
    static void hold(T*& slot, T* value);
    void deleteWhenUnused();

    unsigned _resourceHolds = 0;
    bool _publicReleased = false; // the program's last reference is gone
    bool _tearingDown = false;    // inside finalRelease, where resources drop their holds
};

// The backends.
DeviceBase* createNullDevice(const D3DPRESENT_PARAMETERS* parameters, UINT chains, const D3DCAPS9& caps);
DeviceBase* createGLDevice(HWND focus, const D3DPRESENT_PARAMETERS* parameters, UINT chains, const D3DCAPS9& caps);
IDirect3DDevice9* wrapRecording(IDirect3DDevice9* device);

} // namespace d3d9
