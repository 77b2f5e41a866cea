// Frame buffers on the device: back buffers, multisampled targets with their resolve, texture targets.
#include <cstring>
#include <string>
#include <vector>

#include "basalt/CheckReport.h"
#include "beryl/Device.h"
#include "beryl/resource/FrameBuffer.h"
#include "beryl/resource/PixelFormat.h"
#include "beryl/resource/Texture.h"
#include "d3d9/D3D9.h"
#include "d3d9/D3DX9.h"

namespace beryl::resource {

namespace {

constexpr const char* kSource = "src/beryl/resource/directx9/TexturesFrameBufferDX9";

// The Device singleton must exist before any frame buffer here is built or bound, as it is used
// without a null test.
IDirect3DDevice9* device() { return Device::getInstance()->getDevice(); }

// Takes the pointer by reference and clears it, so a surface is given up once and the variable can
// be filled again.
void release(IDirect3DSurface9*& surface)
{
    if (surface != nullptr)
        surface->Release();
    surface = nullptr;
}

// The primary frame buffers, one per screen, owned from device start to device end.
struct PrimaryList {
    // The index is the screen number. The list owns these objects, and destroyList deletes them.
    std::vector<PrimaryFrameBuffer*> buffers;
    // Kept apart from the vector's size so that a list built with zero screens also counts as
    // created.
    bool created = false;
};
// The static is built on first use, so it does not depend on the start-up order of other globals.
PrimaryList& primaryList()
{
    static PrimaryList list;
    return list;
}

} // namespace

// A further screen in an adapter group takes its colour surface from its own swap chain and uses
// the requested size. The other cases take the device's current render target and the viewport
// size. Each surface held here carries one reference, which the destructor gives back.
PrimaryFrameBuffer::PrimaryFrameBuffer(std::uint32_t screen, bool adapterGroup, std::uint32_t width,
                                       std::uint32_t height)
    : FrameBuffer(kKindPrimary), _requestedWidth(width), _requestedHeight(height)
{
    Rect viewport = Device::getInstance()->getViewport();
    IDirect3DDevice9* d = device();
    if (screen > 0 && adapterGroup) {
        IDirect3DSwapChain9* chain = nullptr;
        if (SUCCEEDED(d->GetSwapChain(screen, &chain))) {
            chain->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &_colour);
            // GetSwapChain added a reference. The back buffer holds its own, so the chain can be
            // let go here.
            chain->Release();
        }
        // Screen 0 is already in the list at this point, because createList adds each buffer
        // before it builds the next.
        PrimaryFrameBuffer* first = get(0);
        // D3D9 accepts a depth surface larger than the colour target, so screen 0's is shared when
        // this screen fits. With a 1280x720 viewport, 1024x600 shares it, while 1024x768 is too
        // high and gets its own.
        if (first != nullptr && first->_depth != nullptr && width <= std::uint32_t(viewport.width) &&
            height <= std::uint32_t(viewport.height)) {
            _depth = first->_depth;
            // Both buffers release the surface in their destructors, so sharing needs a second
            // reference.
            _depth->AddRef();
        } else {
            d->CreateDepthStencilSurface(width, height, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, FALSE, &_depth, nullptr);
        }
        _width = width;
        _height = height;
        return;
    }
    d->GetRenderTarget(screen, &_colour);
    // Outside an adapter group the device's current depth surface is used. In a group one is
    // created and set on the device at once.
    if (!adapterGroup) {
        d->GetDepthStencilSurface(&_depth);
    } else {
        d->CreateDepthStencilSurface(std::uint32_t(viewport.width), std::uint32_t(viewport.height), D3DFMT_D24S8,
                                     D3DMULTISAMPLE_NONE, 0, FALSE, &_depth, nullptr);
        Device::getInstance()->setDepthStencilSurface(_depth);
    }
    _width = std::uint32_t(viewport.width);
    _height = std::uint32_t(viewport.height);
}

PrimaryFrameBuffer::~PrimaryFrameBuffer()
{
    release(_colour);
    release(_depth);
}

void PrimaryFrameBuffer::bind()
{
    Device::getInstance()->setRenderTarget(0, _colour);
    Device::getInstance()->setDepthStencilSurface(_depth);
}

// The name comes without an extension: "shot" is written to "shot.dds". It must not be null, as a
// std::string is built from it.
void PrimaryFrameBuffer::save(const char* name)
{
    IDirect3DSurface9* back = nullptr;
    if (FAILED(device()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)))
        return;
    std::string path = std::string(name) + ".dds";
    D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_DDS, back, nullptr, nullptr);
    back->Release();
}

// Only the first call has an effect until destroyList runs. Both arrays need at least count
// entries.
void PrimaryFrameBuffer::createList(std::uint32_t count, bool adapterGroup, const std::uint32_t* widths,
                                    const std::uint32_t* heights)
{
    PrimaryList& list = primaryList();
    if (list.created)
        return;
    list.created = true;
    for (std::uint32_t i = 0; i < count; ++i)
        list.buffers.push_back(new PrimaryFrameBuffer(i, adapterGroup, widths[i], heights[i]));
}

// Deleting the buffers drops their surface references. Clearing the flag lets createList build the
// list again.
void PrimaryFrameBuffer::destroyList()
{
    PrimaryList& list = primaryList();
    for (PrimaryFrameBuffer* buffer : list.buffers)
        delete buffer;
    list.buffers.clear();
    list.created = false;
}

// Returns null for a screen that is not in the list, which the constructor tests for when it looks
// up screen 0.
PrimaryFrameBuffer* PrimaryFrameBuffer::get(std::uint32_t screen)
{
    PrimaryList& list = primaryList();
    return screen < list.buffers.size() ? list.buffers[screen] : nullptr;
}

std::uint32_t PrimaryFrameBuffer::getCount() { return std::uint32_t(primaryList().buffers.size()); }

// Multisampled.

MSAAFrameBuffer::MSAAFrameBuffer(const MSAAFrameBufferParam& param) : FrameBuffer(kKindMSAA), _param(param)
{
    IDirect3DDevice9* d = device();
    // Colour and depth share one sample type and quality, because D3D9 needs them to match when
    // bound together.
    D3DMULTISAMPLE_TYPE samples = toD3DMultiSample(param.multiSample);
    d->CreateRenderTarget(param.width, param.height, toD3DFormat(param.colorFormat), samples, param.quality, FALSE,
                          &_colour, nullptr);
    // A multisampled surface cannot be read as a texture, so unbind copies the picture into this
    // single-sampled one of the same size and format.
    _resolve = new Texture2D;
    if (_resolve != nullptr)
        _resolve->createRenderTarget(param.width, param.height, param.colorFormat, 1, false);
    d->CreateDepthStencilSurface(param.width, param.height, toD3DFormat(param.depthFormat), samples, param.quality,
                                 FALSE, &_depth, nullptr);
    // Only 4x4 and never written by unbind, so it does not hold the depth values of the target.
    _depthTexture = new Texture2D;
    if (_depthTexture != nullptr)
        _depthTexture->createEmptyTexture(4, 4, 1, param.depthFormat, 0, 0);
    _width = param.width;
    _height = param.height;
}

MSAAFrameBuffer::~MSAAFrameBuffer()
{
    release(_colour);
    // After detachTexture the resolve texture belongs to the caller and must not be deleted here.
    if (!_detached)
        delete _resolve;
    release(_depth);
    delete _depthTexture;
}

void MSAAFrameBuffer::bind()
{
    Device::getInstance()->setRenderTarget(0, _colour);
    Device::getInstance()->setDepthStencilSurface(_depth);
}

// Resolves the samples into the texture with StretchRect. Until this runs, the texture does not
// show what was drawn since the last bind.
void MSAAFrameBuffer::unbind()
{
    if (_resolve == nullptr || _resolve->getTexture() == nullptr || _colour == nullptr)
        return;
    IDirect3DSurface9* level = nullptr;
    if (SUCCEEDED(_resolve->getTexture()->GetSurfaceLevel(0, &level))) {
        device()->StretchRect(_colour, nullptr, level, nullptr, D3DTEXF_LINEAR);
        level->Release();
    }
}

// Hands ownership to the caller, but the pointer is kept and unbind goes on writing to it. The
// texture must therefore outlive the last unbind.
Texture2D* MSAAFrameBuffer::detachTexture()
{
    _detached = true;
    return _resolve;
}

// Textures.

TexturesFrameBuffer::TexturesFrameBuffer(const TexturesFrameBufferParam& param)
    : FrameBuffer(kKindTextures), _param(param)
{
    // Counting stops at the first empty slot, so textures in slots 0 and 2 give a count of 1.
    while (_count < 4 && _param.ColorTextures[_count].pColor != nullptr)
        ++_count;
    if (_count > 0) {
        _width = _param.ColorTextures[0].pColor->getWidth();
        _height = _param.ColorTextures[0].pColor->getHeight();
    }
    // Every colour texture is compared with slot 0, whose size is the size of the frame buffer. A
    // mismatch is reported, but construction goes on.
    for (std::uint32_t cnt = 1; cnt < _count; ++cnt) {
        const Texture* t = _param.ColorTextures[cnt].pColor;
        if (!(_width == t->getWidth() && _height == t->getHeight()))
            ore::logFailedCheck("oreGfxAPI", "Invalid ColorTexture size.\n",
                                "width == initparam.ColorTextures[cnt].pColor->getWidth() && height== "
                                "initparam.ColorTextures[cnt].pColor->getHeight()",
                                kSource, __LINE__);
    }
    for (std::uint32_t slot = 0; slot < _count; ++slot)
        refresh(slot);
    if (Texture2D* depth = _param.pDepthTexture) {
        if (depth->getTexture() != nullptr)
            depth->getTexture()->GetSurfaceLevel(0, &_depth);
        // With no colour texture, as in a depth-only pass, the size comes from the depth texture.
        if (_count == 0) {
            _width = depth->getWidth();
            _height = depth->getHeight();
        } else if (!(_width == depth->getWidth() && _height == depth->getHeight())) {
            ore::logFailedCheck("oreGfxAPI", "Invalid DepthTexture size.",
                                "width == initparam.pDepthTexture->getWidth() && height == "
                                "initparam.pDepthTexture->getHeight()",
                                kSource, __LINE__);
        }
    }
}

// Only the surface references are given back; the textures themselves are not deleted here.
TexturesFrameBuffer::~TexturesFrameBuffer()
{
    for (IDirect3DSurface9*& s : _colours)
        release(s);
    release(_depth);
}

// Fetches the surface for the slot's current mip level and cube face. The old one is released
// first, since the fetch overwrites the pointer. The slot stays null if the texture has no device
// object.
void TexturesFrameBuffer::refresh(std::uint32_t slot)
{
    release(_colours[slot]);
    const TexturesFrameBufferParam::Slot& s = _param.ColorTextures[slot];
    if (s.pColor == nullptr)
        return;
    // Any kind other than 2D is cast to a cube texture, so a slot may hold only these two kinds.
    if (s.pColor->getKind() == Texture::kKind2D) {
        if (auto* t = static_cast<Texture2D*>(s.pColor)->getTexture())
            t->GetSurfaceLevel(s.mipLevel, &_colours[slot]);
    } else if (auto* t = static_cast<TextureCube*>(s.pColor)->getTexture()) {
        t->GetCubeMapSurface(toD3DCubeFace(s.cubeFace), s.mipLevel, &_colours[slot]);
    }
}

// Swaps the stored surface but does not touch the device, so bind must follow for the new level to
// be drawn to.
void TexturesFrameBuffer::setMipLevel(std::uint32_t slot, std::uint32_t level)
{
    if (slot < 4 && _param.ColorTextures[slot].pColor != nullptr) {
        _param.ColorTextures[slot].mipLevel = level;
        refresh(slot);
    }
}

// Like setMipLevel, this needs a later bind. For a 2D texture the face is stored but refresh does
// not use it.
void TexturesFrameBuffer::setCubeFace(std::uint32_t slot, std::uint32_t face)
{
    if (slot < 4 && _param.ColorTextures[slot].pColor != nullptr) {
        _param.ColorTextures[slot].cubeFace = face;
        refresh(slot);
    }
}

void TexturesFrameBuffer::bind()
{
    for (std::uint32_t k = 0; k < _count; ++k)
        Device::getInstance()->setRenderTarget(k, _colours[k]);
    Device::getInstance()->setDepthStencilSurface(_depth);
}

// Starts at 1 because D3D9 does not allow render target 0 to be null. The extra targets must be
// cleared, or they would stay set for a later buffer with fewer colours.
void TexturesFrameBuffer::unbind()
{
    for (std::uint32_t k = 1; k < _count; ++k)
        Device::getInstance()->setRenderTarget(k, nullptr);
}

// Writes one file per slot that has a texture, with the slot number in the name: "shot" gives
// "shot_0.dds", "shot_1.dds" and so on.
void TexturesFrameBuffer::save(const char* name)
{
    for (std::uint32_t slot = 0; slot < 4; ++slot) {
        const Texture* t = _param.ColorTextures[slot].pColor;
        if (t == nullptr || t->getBaseTexture() == nullptr)
            continue;
        std::string path = std::string(name) + "_" + std::to_string(slot) + ".dds";
        D3DXSaveTextureToFileA(path.c_str(), D3DXIFF_DDS, t->getBaseTexture(), nullptr);
    }
}

// Copies the top level of the first colour texture to the caller's memory as rows without padding,
// by way of a lockable copy.
bool TexturesFrameBuffer::copyToBuffer(void* buffer, std::uint32_t size)
{
    const Texture* t = _param.ColorTextures[0].pColor;
    if (t == nullptr)
        return false;
    if (t->getKind() != Texture::kKind2D) {
        ore::logCheckWarning("oreGfxAPI", "cubemap is not supported of copying buffer.", "warn", kSource, __LINE__);
        return false;
    }
    auto* target = static_cast<const Texture2D*>(t)->getTexture();
    // Bytes in one packed row: 256 pixels of 32 bits give 1024, so a height of 128 needs a buffer
    // of 131072 bytes.
    std::uint32_t row = t->getWidth() * t->getBitsPerPixel() / 8;
    if (target == nullptr)
        return false;
    // The product is formed in 64 bits so that a large texture cannot wrap around and pass the
    // test.
    if (std::uint64_t(size) < std::uint64_t(row) * t->getHeight()) {
        ore::logCheckWarning("oreGfxAPI", "Buffer size is no enough to copy form FrameBuffer.", "ret", kSource,
                             __LINE__);
        return false;
    }
    IDirect3DTexture9* staging = nullptr;
    IDirect3DSurface9 *source = nullptr, *copy = nullptr;
    // GetRenderTargetData needs a system-memory surface of the same size and format. The && chain
    // stops at the first failure, so each call sees only pointers that were filled.
    bool ok = SUCCEEDED(device()->CreateTexture(t->getWidth(), t->getHeight(), 1, 0, toD3DFormat(t->getPixelFormat()),
                                                D3DPOOL_SYSTEMMEM, &staging, nullptr)) &&
              SUCCEEDED(target->GetSurfaceLevel(0, &source)) && SUCCEEDED(staging->GetSurfaceLevel(0, &copy)) &&
              SUCCEEDED(device()->GetRenderTargetData(source, copy));
    D3DLOCKED_RECT lr{};
    if (ok && SUCCEEDED(copy->LockRect(&lr, nullptr, D3DLOCK_READONLY))) {
        // The pitch may be larger than the packed row, so rows are copied one at a time. With a
        // row of 400 and a pitch of 512, row 1 is read at 512 and written at 400.
        for (std::uint32_t y = 0; y < t->getHeight(); ++y)
            std::memcpy(static_cast<std::uint8_t*>(buffer) + std::size_t(y) * row,
                        static_cast<const std::uint8_t*>(lr.pBits) + std::size_t(y) * std::uint32_t(lr.Pitch), row);
        copy->UnlockRect();
    } else {
        ok = false;
    }
    // Reached on success and failure alike; the helper skips surfaces that were never fetched.
    release(copy);
    release(source);
    if (staging)
        staging->Release();
    return ok;
}

} // namespace beryl::resource
