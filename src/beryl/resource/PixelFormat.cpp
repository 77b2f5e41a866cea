// Translation tables from the engine's resource enumerations to Direct3D 9.
#include "beryl/resource/PixelFormat.h"

#include <iterator>

#include "basalt/LoggerList.h"

namespace beryl {

namespace {

// Translates the engine's resource numbers into Direct3D 9 values. Pixel formats go through a
// searched table that also gives their bit size, small dense enumerations index an array through
// pick, and flag words are rebuilt bit by bit. Bad input never fails hard: an unknown format is
// logged and becomes D3DFMT_UNKNOWN or 0 bits, and an index out of range takes the first entry.
struct FormatEntry {
    std::uint32_t format;
    D3DFORMAT d3d;
    std::uint32_t bits;
};

// Searched by value rather than indexed, because the format numbers have gaps (5 is followed by
// 16). Bits are an average for block formats: a DXT1 block stores 16 pixels in 64 bits, hence 4.
constexpr FormatEntry kFormats[] = {
    {kPF_R5G6B5, D3DFMT_R5G6B5, 16},     {kPF_A8R8G8B8, D3DFMT_A8R8G8B8, 32},  {kPF_X8R8G8B8, D3DFMT_X8R8G8B8, 32},
    {kPF_R8G8B8, D3DFMT_R8G8B8, 24},     {kPF_A4R4G4B4, D3DFMT_A4R4G4B4, 16},  {kPF_A1R5G5B5, D3DFMT_A1R5G5B5, 16},
    {kPF_G16R16, D3DFMT_G16R16, 32},     {kPF_A8L8, D3DFMT_A8L8, 16},          {kPF_L8, D3DFMT_L8, 8},
    {kPF_A8, D3DFMT_A8, 8},              {kPF_A8L8_ALT, D3DFMT_A8L8, 16},      {kPF_DXT1, D3DFMT_DXT1, 4},
    {kPF_DXT2, D3DFMT_DXT2, 8},          {kPF_DXT3, D3DFMT_DXT3, 8},           {kPF_DXT4, D3DFMT_DXT4, 8},
    {kPF_DXT5, D3DFMT_DXT5, 8},          {kPF_R16F, D3DFMT_R16F, 16},          {kPF_G16R16F, D3DFMT_G16R16F, 32},
    {kPF_A16B16G16R16F, D3DFMT_A16B16G16R16F, 64}, {kPF_R32F, D3DFMT_R32F, 32}, {kPF_G32R32F, D3DFMT_G32R32F, 64},
    {kPF_A32B32G32R32F, D3DFMT_A32B32G32R32F, 128}, {kPF_D16, D3DFMT_D16, 16}, {kPF_D24X8, D3DFMT_D24X8, 32},
    {kPF_D24S8, D3DFMT_D24S8, 32},       {kPF_D32, D3DFMT_D32, 32},
};

const FormatEntry* find(std::uint32_t format)
{
    for (const FormatEntry& e : kFormats)
        if (e.format == format)
            return &e;
    // kPF_NONE has no row, so asking for it also ends here.
    oreUtil::logError("[oreGfxApi] Unknown PixelFormat.");
    return nullptr;
}

constexpr D3DPOOL kPools[] = {D3DPOOL_DEFAULT, D3DPOOL_MANAGED, D3DPOOL_SYSTEMMEM};
constexpr D3DCUBEMAP_FACES kFaces[] = {D3DCUBEMAP_FACE_POSITIVE_X, D3DCUBEMAP_FACE_NEGATIVE_X,
                                       D3DCUBEMAP_FACE_POSITIVE_Y, D3DCUBEMAP_FACE_NEGATIVE_Y,
                                       D3DCUBEMAP_FACE_POSITIVE_Z, D3DCUBEMAP_FACE_NEGATIVE_Z};
constexpr DWORD kAddress[] = {D3DTADDRESS_WRAP, D3DTADDRESS_MIRROR, D3DTADDRESS_CLAMP, D3DTADDRESS_BORDER};
// The order is the engine's, not Direct3D's: 3 means none here, while D3DTEXF_NONE is 0.
constexpr DWORD kFilters[] = {D3DTEXF_POINT, D3DTEXF_LINEAR, D3DTEXF_ANISOTROPIC, D3DTEXF_NONE};

template <class Table>
auto pick(const Table& table, std::uint32_t index)
{
    // The index is unsigned, so a negative number converted to it also falls back to entry 0.
    return index < std::size(table) ? table[index] : table[0];
}

} // namespace

D3DFORMAT toD3DFormat(std::uint32_t format)
{
    const FormatEntry* e = find(format);
    return e ? e->d3d : D3DFMT_UNKNOWN;
}

std::uint32_t getBitsPerPixel(std::uint32_t format)
{
    const FormatEntry* e = find(format);
    return e ? e->bits : 0;
}

D3DPOOL toD3DPool(std::uint32_t pool) { return pick(kPools, pool); }

DWORD toD3DUsage(std::uint32_t usage)
{
    return ((usage & 1) ? D3DUSAGE_DYNAMIC : 0) | ((usage & 2) ? D3DUSAGE_WRITEONLY : 0);
}

DWORD toD3DLockFlags(std::uint32_t flags)
{
    // The position in the table is the bit number, so the order must not change. Flags 10 (bits 1
    // and 3) give no dirty update plus read-only; bits above 4 are ignored.
    constexpr DWORD kBits[] = {D3DLOCK_DISCARD, D3DLOCK_NO_DIRTY_UPDATE, D3DLOCK_NOSYSLOCK, D3DLOCK_READONLY,
                               D3DLOCK_NOOVERWRITE};
    DWORD out = 0;
    for (unsigned i = 0; i < std::size(kBits); ++i)
        if (flags & (1u << i))
            out |= kBits[i];
    return out;
}

D3DCUBEMAP_FACES toD3DCubeFace(std::uint32_t face) { return pick(kFaces, face); }
DWORD toD3DAddress(std::uint32_t mode) { return pick(kAddress, mode); }
DWORD toD3DFilter(std::uint32_t filter) { return pick(kFilters, filter); }

D3DMULTISAMPLE_TYPE toD3DMultiSample(std::uint32_t samples)
{
    // The argument is a setting rather than a sample count: 2 gives four samples, and 4 gives
    // none.
    return samples == 1 ? D3DMULTISAMPLE_2_SAMPLES : samples == 2 ? D3DMULTISAMPLE_4_SAMPLES : D3DMULTISAMPLE_NONE;
}

} // namespace beryl
