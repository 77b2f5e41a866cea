// Private Part: the stand-in's resource objects, shared by every backend.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "d3d9/D3D9.h"

namespace d3d9 {

class DeviceBase;

// Every object carries a serial number so recorded calls can name it.
class ObjectBase {
public:
    ObjectBase();
    virtual ~ObjectBase() = default;
    unsigned serial() const { return _serial; }

private:
    unsigned _serial;
};
unsigned serialOf(const void* object); // 0 for null or a foreign object

template <class Interface>
class RefObject : public Interface, public ObjectBase {
public:
    ULONG AddRef() override { return ++_refs; }
    ULONG Release() override
    {
        ULONG n = --_refs;
        if (n == 0)
            finalRelease();
        return n;
    }

protected:
    // The last reference is gone; the device overrides this to outlive its resources.
    virtual void finalRelease() { delete this; }

private:
    std::atomic<ULONG> _refs{1};
};

// A resource's hold on the device that made it. As on Direct3D 9, a device
// stays alive (with its backend context) until the last of its resources is
// gone, whatever order the program releases them in.
class DeviceRef {
public:
    explicit DeviceRef(DeviceBase* device);
    ~DeviceRef();
    DeviceRef(const DeviceRef&) = delete;
    DeviceRef& operator=(const DeviceRef&) = delete;
    DeviceBase* operator->() const { return _device; }
    operator DeviceBase*() const { return _device; }

private:
    DeviceBase* _device;
};

// Bytes that start as zeros. A large store is mapped from the kernel's zero
// pages, so a render target or a texture that nobody locks costs no memory
// traffic and no page faults: a page is made when it is first written.
class ZeroBytes {
public:
    ZeroBytes() = default;
    ~ZeroBytes() { release(); }
    ZeroBytes(ZeroBytes&& other) noexcept { *this = std::move(other); }
    ZeroBytes& operator=(ZeroBytes&& other) noexcept;
    ZeroBytes(const ZeroBytes&) = delete;
    ZeroBytes& operator=(const ZeroBytes&) = delete;

    // count zero bytes in place of what was held; false when none could be had.
    bool reset(std::size_t count);
    std::uint8_t* data() { return _data; }
    const std::uint8_t* data() const { return _data; }
    std::size_t size() const { return _size; }
    bool empty() const { return _size == 0; }

private:
    void release();
    std::uint8_t* _data = nullptr;
    std::size_t _size = 0;
    bool _mapped = false;
};

// The memory of one surface: a level of a texture face or a stand-alone surface.
// Which frames cleared a render target whole and which left out its draws (see
// setUnseenDrawsSkipped); frames are counted by Present.
struct DrawHistory {
    static constexpr std::uint64_t kNever = ~std::uint64_t(0);
    std::uint64_t clearedIn = kNever;  // the last frame that cleared the whole target
    bool clearedTheFrameBefore = false; // that frame's previous one cleared it too
    std::uint64_t skippedIn = kNever;  // the last frame whose draws into it were left out
};

struct LevelStore {
    UINT width = 0, height = 0;
    UINT pitch = 0, rows = 0;
    ZeroBytes bytes;
    bool locked = false;
    DWORD lockFlags = 0;
    RECT lockRect{};
    DrawHistory history; // of a render target
};

// What textures of both kinds hold; the backend keeps its object in glName.
struct TextureStorage {
    bool cube = false;
    UINT width = 0, height = 0, levelCount = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    DWORD usage = 0;
    D3DPOOL pool = D3DPOOL_DEFAULT;
    std::vector<LevelStore> levels; // face * levelCount + level
    unsigned glName = 0;
    unsigned faces() const { return cube ? 6u : 1u; }
    LevelStore& level(UINT face, UINT level) { return levels[face * levelCount + level]; }
    bool isRenderTarget() const { return (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) != 0; }
};

class TextureObject {
public:
    virtual ~TextureObject() = default;
    TextureStorage storage;
};
TextureObject* textureOf(IDirect3DBaseTexture9* texture);

class TextureImpl final : public RefObject<IDirect3DTexture9>, public TextureObject {
public:
    explicit TextureImpl(DeviceBase* device);
    ~TextureImpl() override;
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD GetLevelCount() override { return storage.levelCount; }
    HRESULT GenerateMipSubLevels() override;
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;
    DeviceRef device;
};

class CubeTextureImpl final : public RefObject<IDirect3DCubeTexture9>, public TextureObject {
public:
    explicit CubeTextureImpl(DeviceBase* device);
    ~CubeTextureImpl() override;
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_CUBETEXTURE; }
    DWORD GetLevelCount() override { return storage.levelCount; }
    HRESULT GenerateMipSubLevels() override;
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level, IDirect3DSurface9** surface) override;
    HRESULT LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                     DWORD flags) override;
    HRESULT UnlockRect(D3DCUBEMAP_FACES face, UINT level) override;
    DeviceRef device;
};

// A surface is either a view of a texture level (it keeps the texture alive)
// or a stand-alone render target, depth-stencil or system-memory surface.
class SurfaceImpl final : public RefObject<IDirect3DSurface9> {
public:
    SurfaceImpl(DeviceBase* device, IDirect3DBaseTexture9* container, UINT face, UINT level);
    SurfaceImpl(DeviceBase* device, const D3DSURFACE_DESC& desc);
    ~SurfaceImpl() override;
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

    LevelStore& store();
    TextureStorage* containerStorage() { return _texture ? &_texture->storage : nullptr; }

    DeviceRef device;
    D3DSURFACE_DESC desc{};
    UINT face = 0, level = 0;
    LevelStore own;         // stand-alone surfaces
    unsigned glRenderbuffer = 0; // stand-alone depth-stencil and multisampled surfaces
    unsigned glTexture = 0;      // other stand-alone render targets: a texture of one level
    int swapChain = -1;     // back buffer of that swap chain

private:
    IDirect3DBaseTexture9* _container = nullptr;
    TextureObject* _texture = nullptr;
};

class VertexBufferImpl final : public RefObject<IDirect3DVertexBuffer9> {
public:
    VertexBufferImpl(DeviceBase* device, UINT length, DWORD usage, D3DPOOL pool);
    ~VertexBufferImpl() override;
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
    HRESULT Unlock() override;
    UINT GetLength() override { return UINT(bytes.size()); }

    DeviceRef device;
    DWORD usage;
    D3DPOOL pool;
    std::vector<std::uint8_t> bytes;
    UINT lockOffset = 0, lockSize = 0;
    bool locked = false;
    unsigned glName = 0;
    // The OpenGL backend's: glName's storage older than the bytes, and the
    // range of the bytes last copied to its vertex ring (generation 0: none).
    bool storageStale = false;
    struct RingCopy {
        std::uint64_t generation = 0;
        std::int64_t offset = 0;
        std::uint64_t begin = 0, end = 0, stride = 0;
    } ringCopy;
};

class IndexBufferImpl final : public RefObject<IDirect3DIndexBuffer9> {
public:
    IndexBufferImpl(DeviceBase* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool);
    ~IndexBufferImpl() override;
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
    HRESULT Unlock() override;
    UINT GetLength() override { return UINT(bytes.size()); }
    D3DFORMAT GetFormat() override { return format; }

    DeviceRef device;
    DWORD usage;
    D3DFORMAT format;
    D3DPOOL pool;
    std::vector<std::uint8_t> bytes;
    UINT lockOffset = 0, lockSize = 0;
    bool locked = false;
    unsigned glName = 0;
};

class DeclarationImpl final : public RefObject<IDirect3DVertexDeclaration9> {
public:
    DeclarationImpl(DeviceBase* device, const D3DVERTEXELEMENT9* elements);
    ~DeclarationImpl() override;
    HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) override;
    DeviceRef device;
    std::vector<D3DVERTEXELEMENT9> elements; // without the end marker
};

template <class Interface>
class ShaderImpl final : public RefObject<Interface> {
public:
    explicit ShaderImpl(DeviceBase* owner) : device(owner) {}
    ~ShaderImpl() override;
    DeviceRef device;
    std::string glsl;
    std::string colourOutput;
    unsigned glName = 0;
};
using VertexShaderImpl = ShaderImpl<IDirect3DVertexShader9>;
using PixelShaderImpl = ShaderImpl<IDirect3DPixelShader9>;

class QueryImpl final : public RefObject<IDirect3DQuery9> {
public:
    QueryImpl(DeviceBase* device, D3DQUERYTYPE type);
    ~QueryImpl() override;
    D3DQUERYTYPE GetType() override { return type; }
    HRESULT Issue(DWORD flags) override;
    HRESULT GetData(void* data, DWORD size, DWORD flags) override;
    DeviceRef device;
    D3DQUERYTYPE type;
    unsigned glName = 0;
    bool issued = false;
};

class SwapChainImpl final : public RefObject<IDirect3DSwapChain9> {
public:
    SwapChainImpl(DeviceBase* device, UINT index) : device(device), index(index) {}
    HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** surface) override;
    DeviceRef device;
    UINT index;
};

// Fills the memory of a store for a format and size.
void allocateStore(LevelStore& store, D3DFORMAT format, UINT width, UINT height);

} // namespace d3d9
