// The texture-stage cache: textures and sampler values per slot, set only when they change.
#include <cstring>

#include "beryl/resource/PixelFormat.h"
#include "beryl/resource/Texture.h"
#include "d3d9/D3D9.h"

namespace beryl::resource {

namespace {
// Pixel slots keep their own number. Later slots go to D3D9's vertex texture samplers, which start
// at 257, so slot kPixelSlots + 1 becomes sampler 258.
DWORD samplerIndex(std::uint32_t slot)
{
    return slot < TextureStageCache::kPixelSlots ? slot : D3DVERTEXTEXTURESAMPLER0 + (slot - TextureStageCache::kPixelSlots);
}
// SetSamplerState takes every value as a DWORD, and the LOD bias is read back as the bits of a
// float: 1.0f must go out as 0x3F800000, where a plain cast would send 1.
DWORD floatBits(float f)
{
    DWORD d;
    std::memcpy(&d, &f, sizeof d);
    return d;
}
} // namespace

// Resets the slots and writes their default sampler values to the device, so that cache and device
// agree. Later calls skip values that match the cache, which only works from this common start.
void TextureStageCache::initialize(IDirect3DDevice9* device)
{
    for (Slot& s : _slots)
        s = Slot{};
    _pixelCount = _vertexCount = 0;
    auto writeDefaults = [&](std::uint32_t slot) {
        const Slot& s = _slots[slot];
        DWORD n = samplerIndex(slot);
        device->SetSamplerState(n, D3DSAMP_ADDRESSU, toD3DAddress(s.addressU));
        device->SetSamplerState(n, D3DSAMP_ADDRESSV, toD3DAddress(s.addressV));
        device->SetSamplerState(n, D3DSAMP_MINFILTER, toD3DFilter(s.minFilter));
        device->SetSamplerState(n, D3DSAMP_MAGFILTER, toD3DFilter(s.magFilter));
        device->SetSamplerState(n, D3DSAMP_MIPFILTER, toD3DFilter(s.mipFilter));
        device->SetSamplerState(n, D3DSAMP_MAXMIPLEVEL, s.maxMipLevel);
        device->SetSamplerState(n, D3DSAMP_MAXANISOTROPY, s.maxAnisotropy);
        device->SetSamplerState(n, D3DSAMP_MIPMAPLODBIAS, floatBits(s.lodBias));
        device->SetSamplerState(n, D3DSAMP_BORDERCOLOR, s.borderColor);
    };
    for (std::uint32_t slot = kPixelSlots; slot < kSlots; ++slot)
        writeDefaults(slot);
    for (std::uint32_t slot = 0; slot < kPixelSlots; ++slot)
        writeDefaults(slot);
}

// Only records the texture; the device is touched in applyAll. The two counts are high-water marks
// that tell applyAll how far to look.
void TextureStageCache::setTexture(std::uint32_t slot, const Texture* texture)
{
    if (slot >= kSlots)
        return;
    _slots[slot].texture = texture;
    _slots[slot].dirty = true;
    if (slot < kPixelSlots) {
        if (_pixelCount < slot + 1)
            _pixelCount = slot + 1;
    } else if (_vertexCount < slot - 15) {
        // The literal 15 acts as kPixelSlots - 1, which holds while kPixelSlots is 16: slot 17
        // then gives 2, covering the first two vertex slots.
        _vertexCount = slot - 15;
    }
}

void TextureStageCache::applySamplerState(IDirect3DDevice9* device, std::uint32_t slot, std::uint32_t sampler,
                                          bool force)
{
    Slot& s = _slots[slot];
    s.dirty = false;
    const Texture* t = s.texture;
    // Textures are compared by ID, with -1 for no texture.
    std::int32_t id = t ? t->getID() : -1;
    if (id != s.appliedId || force) {
        device->SetTexture(sampler, t ? t->getBaseTexture() : nullptr);
        s.appliedId = id;
    }
    // With no texture the cached sampler values stay as they are, since the device still holds
    // them too.
    if (t == nullptr)
        return;
    // The cache keeps the engine's value while the device gets the translated one, so both are
    // passed in.
    auto set = [&](std::uint32_t& cached, std::uint32_t value, D3DSAMPLERSTATETYPE type, DWORD d3d) {
        if (cached != value || force) {
            device->SetSamplerState(sampler, type, d3d);
            cached = value;
        }
    };
    set(s.addressU, t->addressU, D3DSAMP_ADDRESSU, toD3DAddress(t->addressU));
    set(s.addressV, t->addressV, D3DSAMP_ADDRESSV, toD3DAddress(t->addressV));
    set(s.minFilter, t->minFilter, D3DSAMP_MINFILTER, toD3DFilter(t->minFilter));
    set(s.magFilter, t->magFilter, D3DSAMP_MAGFILTER, toD3DFilter(t->magFilter));
    set(s.mipFilter, t->mipFilter, D3DSAMP_MIPFILTER, toD3DFilter(t->mipFilter));
    set(s.maxMipLevel, t->maxMipLevel, D3DSAMP_MAXMIPLEVEL, t->maxMipLevel);
    set(s.maxAnisotropy, t->maxAnisotropy, D3DSAMP_MAXANISOTROPY, t->maxAnisotropy);
    // Handled apart from the lambda because the bias is a float and goes out as raw bits.
    if (s.lodBias != t->mipLodBias || force) {
        device->SetSamplerState(sampler, D3DSAMP_MIPMAPLODBIAS, floatBits(t->mipLodBias));
        s.lodBias = t->mipLodBias;
    }
    set(s.borderColor, t->borderColor, D3DSAMP_BORDERCOLOR, t->borderColor);
}

// Sends the dirty slots below the two marks, then sets the marks back to zero. Even with force, a
// slot that was not set since the last call is left alone.
void TextureStageCache::applyAll(IDirect3DDevice9* device, bool force)
{
    for (std::uint32_t i = 0; i < _vertexCount; ++i)
        if (_slots[kPixelSlots + i].dirty)
            applySamplerState(device, kPixelSlots + i, samplerIndex(kPixelSlots + i), force);
    for (std::uint32_t i = 0; i < _pixelCount; ++i)
        if (_slots[i].dirty)
            applySamplerState(device, i, samplerIndex(i), force);
    _pixelCount = _vertexCount = 0;
}

} // namespace beryl::resource
