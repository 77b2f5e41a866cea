// Textures, surfaces, buffers, declarations, shaders and queries of the stand-in.
#include <atomic>
#include <cstring>

#include "DeviceBase_c.h"
#include "d3d9/Backend.h"

namespace d3d9 {

namespace {
// Implements the resource objects that a device hands out, from textures to queries, as
// reference-counted wrappers around memory the program can lock. A lock checks its arguments,
// gives out a pointer into the object's bytes and marks them locked; the matching unlock clears
// the mark and, where there is something to upload, passes it to the device, which does the
// backend work. A surface taken from a texture shares the store of that texture level, and with it
// the lock state. Resources hold their device through a DeviceRef, so their destructors can still
// call it to free backend objects.
std::atomic<unsigned> g_nextSerial{1};

// Serves textures, cube faces and surfaces alike. A store takes one lock at a time, and a refused
// call changes neither the store nor the caller's struct.
HRESULT lockStore(LevelStore& store, D3DFORMAT format, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    if (locked == nullptr || store.locked)
        return D3DERR_INVALIDCALL;
    // A null rect means the whole level. Empty, inverted or out-of-bounds rectangles are refused
    // before an offset is computed from them.
    RECT r = rect ? *rect : RECT{0, 0, LONG(store.width), LONG(store.height)};
    if (r.left < 0 || r.top < 0 || r.right > LONG(store.width) || r.bottom > LONG(store.height) ||
        r.left >= r.right || r.top >= r.bottom)
        return D3DERR_INVALIDCALL;
    // Block formats are addressed in 4x4 blocks of 8 bytes for DXT1 and 16 for the others, so left
    // and top round down to a block. In DXT1 a rect at left 8, top 4 gives x = 2 * 8 = 16 and y =
    // 1 row of blocks; in a 32-bit format left 10 gives x = 10 * 32 / 8 = 40.
    std::size_t x = isBlockCompressed(format) ? std::size_t(r.left / 4) * (format == D3DFMT_DXT1 ? 8 : 16)
                                              : std::size_t(r.left) * bitsPerPixel(format) / 8;
    std::size_t y = isBlockCompressed(format) ? std::size_t(r.top / 4) : std::size_t(r.top);
    locked->Pitch = INT(store.pitch);
    locked->pBits = store.bytes.data() + y * store.pitch + x;
    store.locked = true;
    // The unlock reads these flags to decide whether to upload. The rectangle is not cleared by an
    // unlock, so it still describes the last lock while the device uploads.
    store.lockFlags = flags;
    store.lockRect = r;
    return D3D_OK;
}

// Buffers keep their bytes in memory; a lock hands out a range of them.
HRESULT lockBuffer(std::vector<std::uint8_t>& bytes, bool& locked, UINT& lockOffset, UINT& lockSize, UINT offset,
                   UINT size, void** data)
{
    // Offset and size both zero ask for the whole buffer.
    if (size == 0 && offset == 0)
        size = UINT(bytes.size());
    // The sum is taken in 64 bits because it could wrap in 32: offset 0xFFFFFFF0 plus size 0x20
    // would come out as 0x10 and pass the check.
    if (data == nullptr || locked || std::uint64_t(offset) + size > bytes.size())
        return D3DERR_INVALIDCALL;
    // Unlock hands this range to the device, so it must stay unchanged while the lock is held.
    lockOffset = offset;
    lockSize = size;
    locked = true;
    *data = bytes.data() + offset;
    return D3D_OK;
}

void fillDesc(const TextureStorage& s, UINT level, D3DSURFACE_DESC* desc)
{
    desc->Format = s.format;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = s.usage;
    desc->Pool = s.pool;
    desc->MultiSampleType = D3DMULTISAMPLE_NONE;
    desc->MultiSampleQuality = 0;
    // A side that has shrunk to nothing stays at 1: level 5 of a 64x16 texture is 2x1, since 16 >>
    // 5 is 0.
    desc->Width = s.width >> level ? s.width >> level : 1;
    desc->Height = s.height >> level ? s.height >> level : 1;
}
} // namespace

// The counter starts at 1, which leaves 0 free for serialOf to mean no object. The atomic
// increment gives objects made on different threads different numbers.
ObjectBase::ObjectBase() : _serial(g_nextSerial++) {}

// The device is dereferenced at once, so it must not be null.
DeviceRef::DeviceRef(DeviceBase* device) : _device(device) { _device->holdResource(); }
DeviceRef::~DeviceRef() { _device->dropResource(); }

unsigned serialOf(const void* object)
{
    if (object == nullptr)
        return 0;
    // The pointer must have been an IUnknown pointer before it became void, as nothing here can
    // check that. The dynamic_cast then crosses from the interface to the ObjectBase side of the
    // same object, and gives null for an object of another origin.
    auto* unknown = static_cast<IUnknown*>(const_cast<void*>(object));
    auto* base = dynamic_cast<ObjectBase*>(unknown);
    return base ? base->serial() : 0;
}

// Crosses from the interface to the TextureObject base that holds the storage; null for a null
// argument or a texture that has no such base.
TextureObject* textureOf(IDirect3DBaseTexture9* texture) { return dynamic_cast<TextureObject*>(texture); }

// Textures.

TextureImpl::TextureImpl(DeviceBase* owner) : device(owner) {}
// The device member is destroyed only after this body has run, so the device is still held during
// the call.
TextureImpl::~TextureImpl()
{
    device->releaseTexture(storage);
}
HRESULT TextureImpl::GetDevice(IDirect3DDevice9** out)
{
    // The caller receives a reference of its own and must release it.
    device->AddRef();
    *out = device;
    return D3D_OK;
}
HRESULT TextureImpl::GenerateMipSubLevels()
{
    device->generateMips(storage);
    return D3D_OK;
}
HRESULT TextureImpl::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc)
{
    if (level >= storage.levelCount || desc == nullptr)
        return D3DERR_INVALIDCALL;
    fillDesc(storage, level, desc);
    return D3D_OK;
}
// Makes a new surface on each successful call, with one reference that belongs to the caller. Two
// surfaces of one level are separate objects over the same store, so locking one blocks the other.
HRESULT TextureImpl::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface)
{
    if (level >= storage.levelCount || surface == nullptr)
        return D3DERR_INVALIDCALL;
    *surface = new SurfaceImpl(device, this, 0, level);
    return D3D_OK;
}
HRESULT TextureImpl::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    // Render targets and depth-stencil textures cannot be locked.
    if (level >= storage.levelCount || storage.isRenderTarget())
        return D3DERR_INVALIDCALL;
    return lockStore(storage.level(0, level), storage.format, locked, rect, flags);
}
HRESULT TextureImpl::UnlockRect(UINT level)
{
    // The level is checked first because it guards the index into the level list.
    if (level >= storage.levelCount || !storage.level(0, level).locked)
        return D3DERR_INVALIDCALL;
    LevelStore& store = storage.level(0, level);
    store.locked = false;
    // A read-only lock promises unchanged bytes, so the upload is skipped.
    if ((store.lockFlags & D3DLOCK_READONLY) == 0)
        device->uploadLevel(storage, 0, level);
    return D3D_OK;
}

CubeTextureImpl::CubeTextureImpl(DeviceBase* owner) : device(owner) {}
CubeTextureImpl::~CubeTextureImpl()
{
    device->releaseTexture(storage);
}
HRESULT CubeTextureImpl::GetDevice(IDirect3DDevice9** out)
{
    device->AddRef();
    *out = device;
    return D3D_OK;
}
HRESULT CubeTextureImpl::GenerateMipSubLevels()
{
    device->generateMips(storage);
    return D3D_OK;
}
HRESULT CubeTextureImpl::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc)
{
    if (level >= storage.levelCount || desc == nullptr)
        return D3DERR_INVALIDCALL;
    fillDesc(storage, level, desc);
    return D3D_OK;
}
HRESULT CubeTextureImpl::GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level, IDirect3DSurface9** surface)
{
    if (face > D3DCUBEMAP_FACE_NEGATIVE_Z || level >= storage.levelCount || surface == nullptr)
        return D3DERR_INVALIDCALL;
    *surface = new SurfaceImpl(device, this, face, level);
    return D3D_OK;
}
HRESULT CubeTextureImpl::LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                                  DWORD flags)
{
    if (face > D3DCUBEMAP_FACE_NEGATIVE_Z || level >= storage.levelCount || storage.isRenderTarget())
        return D3DERR_INVALIDCALL;
    // Face and level pick one store out of a flat list: with 4 levels, face 2 level 1 is entry 2 *
    // 4 + 1 = 9. Each face and level therefore has its own lock.
    return lockStore(storage.level(face, level), storage.format, locked, rect, flags);
}
HRESULT CubeTextureImpl::UnlockRect(D3DCUBEMAP_FACES face, UINT level)
{
    if (face > D3DCUBEMAP_FACE_NEGATIVE_Z || level >= storage.levelCount || !storage.level(face, level).locked)
        return D3DERR_INVALIDCALL;
    LevelStore& store = storage.level(face, level);
    store.locked = false;
    if ((store.lockFlags & D3DLOCK_READONLY) == 0)
        device->uploadLevel(storage, face, level);
    return D3D_OK;
}

// Surfaces.

SurfaceImpl::SurfaceImpl(DeviceBase* owner, IDirect3DBaseTexture9* container, UINT f, UINT l)
    : device(owner), face(f), level(l), _container(container), _texture(textureOf(container))
{
    // This reference keeps the texture, and so the store this surface points into, alive for as
    // long as the surface exists. The container must be a texture that textureOf recognises, as
    // its storage is read next.
    _container->AddRef();
    fillDesc(_texture->storage, level, &desc);
}

// A stand-alone surface has no container, so store() falls back to its own memory.
SurfaceImpl::SurfaceImpl(DeviceBase* owner, const D3DSURFACE_DESC& d) : device(owner), desc(d)
{
    allocateStore(own, desc.Format, desc.Width, desc.Height);
}

SurfaceImpl::~SurfaceImpl()
{
    // A view only gives back its texture reference, which may destroy the texture; a stand-alone
    // surface has its backend objects released by the device.
    if (_container != nullptr)
        _container->Release();
    else
        device->releaseSurface(*this);
}

HRESULT SurfaceImpl::GetDevice(IDirect3DDevice9** out)
{
    device->AddRef();
    *out = device;
    return D3D_OK;
}

HRESULT SurfaceImpl::GetDesc(D3DSURFACE_DESC* out)
{
    if (out == nullptr)
        return D3DERR_INVALIDCALL;
    *out = desc;
    return D3D_OK;
}

LevelStore& SurfaceImpl::store() { return _texture ? _texture->storage.level(face, level) : own; }

HRESULT SurfaceImpl::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    if (_texture != nullptr && _texture->storage.isRenderTarget())
        return D3DERR_INVALIDCALL;
    // The texture check above cannot cover stand-alone surfaces, whose usage is in desc.
    if (_texture == nullptr && (desc.Usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) != 0)
        return D3DERR_INVALIDCALL;
    return lockStore(store(), desc.Format, locked, rect, flags);
}

HRESULT SurfaceImpl::UnlockRect()
{
    LevelStore& s = store();
    if (!s.locked)
        return D3DERR_INVALIDCALL;
    s.locked = false;
    // Stand-alone surfaces are not uploaded here; what was written stays in their own bytes.
    if (_texture != nullptr && (s.lockFlags & D3DLOCK_READONLY) == 0)
        device->uploadLevel(_texture->storage, face, level);
    return D3D_OK;
}

// Buffers.

VertexBufferImpl::VertexBufferImpl(DeviceBase* owner, UINT length, DWORD u, D3DPOOL p)
    : device(owner), usage(u), pool(p), bytes(length, 0)
{
}
VertexBufferImpl::~VertexBufferImpl()
{
    device->releaseBuffer(glName);
}
HRESULT VertexBufferImpl::GetDevice(IDirect3DDevice9** out)
{
    device->AddRef();
    *out = device;
    return D3D_OK;
}
// The flags are ignored, so Unlock uploads the range after a read-only lock too.
HRESULT VertexBufferImpl::Lock(UINT offset, UINT size, void** data, DWORD)
{
    return lockBuffer(bytes, locked, lockOffset, lockSize, offset, size, data);
}
HRESULT VertexBufferImpl::Unlock()
{
    if (!locked)
        return D3DERR_INVALIDCALL;
    locked = false;
    device->uploadVertexBuffer(*this, lockOffset, lockSize);
    return D3D_OK;
}

IndexBufferImpl::IndexBufferImpl(DeviceBase* owner, UINT length, DWORD u, D3DFORMAT f, D3DPOOL p)
    : device(owner), usage(u), format(f), pool(p), bytes(length, 0)
{
}
IndexBufferImpl::~IndexBufferImpl()
{
    device->releaseBuffer(glName);
}
HRESULT IndexBufferImpl::GetDevice(IDirect3DDevice9** out)
{
    device->AddRef();
    *out = device;
    return D3D_OK;
}
HRESULT IndexBufferImpl::Lock(UINT offset, UINT size, void** data, DWORD)
{
    return lockBuffer(bytes, locked, lockOffset, lockSize, offset, size, data);
}
HRESULT IndexBufferImpl::Unlock()
{
    if (!locked)
        return D3DERR_INVALIDCALL;
    locked = false;
    // The device gets the full byte array along with the locked range, whose offset counts from
    // the start of the array.
    device->uploadBuffer(glName, true, bytes.data(), UINT(bytes.size()), lockOffset, lockSize);
    return D3D_OK;
}

// Declarations, shaders, queries, swap chains.

DeclarationImpl::DeclarationImpl(DeviceBase* owner, const D3DVERTEXELEMENT9* list) : device(owner)
{
    // The list must end with an element of stream 0xFF, since nothing else stops the loop. That
    // marker is not stored.
    for (; list->Stream != 0xFF; ++list)
        elements.push_back(*list);
}
DeclarationImpl::~DeclarationImpl() = default;
// Usable in two steps: call with a null out to learn the count, then again with room for that many
// elements. The count includes the end marker, so 3 stored elements report 4 and the marker goes
// to out[3].
HRESULT DeclarationImpl::GetDeclaration(D3DVERTEXELEMENT9* out, UINT* count)
{
    if (count == nullptr)
        return D3DERR_INVALIDCALL;
    *count = UINT(elements.size() + 1);
    if (out != nullptr) {
        std::memcpy(out, elements.data(), elements.size() * sizeof(D3DVERTEXELEMENT9));
        out[elements.size()] = D3DVERTEXELEMENT9{0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0};
    }
    return D3D_OK;
}

template <class Interface>
ShaderImpl<Interface>::~ShaderImpl()
{
    device->releaseShader(glName);
}
// The destructor template is defined in this source file, so these instantiations provide its code
// for both shader kinds to the rest of the program.
template class ShaderImpl<IDirect3DVertexShader9>;
template class ShaderImpl<IDirect3DPixelShader9>;

QueryImpl::QueryImpl(DeviceBase* owner, D3DQUERYTYPE t) : device(owner), type(t) {}
QueryImpl::~QueryImpl()
{
    device->releaseQuery(*this);
}
HRESULT QueryImpl::Issue(DWORD flags)
{
    device->issueQuery(*this, flags);
    // Only an END makes a result available to ask for; until then GetData refuses.
    if (flags & D3DISSUE_END)
        issued = true;
    return D3D_OK;
}
HRESULT QueryImpl::GetData(void* data, DWORD size, DWORD flags)
{
    if (!issued)
        return D3DERR_INVALIDCALL;
    DWORD result = 0;
    HRESULT hr = device->queryResult(*this, &result, (flags & D3DGETDATA_FLUSH) != 0);
    // The result is written only when it is ready and the caller's buffer holds a whole DWORD.
    // With null data the call just reports the status.
    if (hr == S_OK && data != nullptr && size >= sizeof(DWORD))
        std::memcpy(data, &result, sizeof(DWORD));
    return hr;
}

HRESULT SwapChainImpl::GetBackBuffer(UINT i, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** surface)
{
    // The member index names the swap chain, and i the back buffer within it.
    return device->GetBackBuffer(index, i, type, surface);
}

} // namespace d3d9
