// The device layer's pixel formats and resource enumerations, with their Direct3D 9 values.
#pragma once

#include <cstdint>

#include "d3d9/D3D9.h"

namespace beryl {

enum PixelFormat : std::uint32_t {
    kPF_R5G6B5 = 0,
    kPF_A8R8G8B8 = 1,
    kPF_X8R8G8B8 = 2,
    kPF_R8G8B8 = 3,
    kPF_A4R4G4B4 = 4,
    kPF_A1R5G5B5 = 5,
    kPF_G16R16 = 16,
    kPF_A8L8 = 32,
    kPF_L8 = 33,
    kPF_A8 = 34,
    kPF_A8L8_ALT = 35, // a second name of A8L8
    kPF_DXT1 = 48,
    kPF_DXT2 = 49,
    kPF_DXT3 = 50,
    kPF_DXT4 = 51,
    kPF_DXT5 = 52,
    kPF_R16F = 64,
    kPF_G16R16F = 65,
    kPF_A16B16G16R16F = 66,
    kPF_R32F = 80,
    kPF_G32R32F = 81,
    kPF_A32B32G32R32F = 82,
    kPF_D16 = 96,
    kPF_D24X8 = 97,
    kPF_D24S8 = 98,
    kPF_D32 = 99,
    kPF_NONE = 100,
};

// D3DFMT_UNKNOWN (and an error log) for a value without a format.
D3DFORMAT toD3DFormat(std::uint32_t format);
// 0 (and an error log) for an unknown format.
std::uint32_t getBitsPerPixel(std::uint32_t format);
inline bool isDepthFormat(std::uint32_t f) { return f >= kPF_D16 && f <= kPF_D32; }
inline bool isCompressedFormat(std::uint32_t f) { return f >= kPF_DXT1 && f <= kPF_DXT5; }

// Pool 0 default, 1 managed, 2 system memory.
D3DPOOL toD3DPool(std::uint32_t pool);
// Bit 0 dynamic, bit 1 write-only.
DWORD toD3DUsage(std::uint32_t usage);
// Bit 0 discard, 1 no dirty update, 2 no system lock, 3 read-only, 4 no overwrite.
DWORD toD3DLockFlags(std::uint32_t flags);
D3DCUBEMAP_FACES toD3DCubeFace(std::uint32_t face);
// 0 wrap, 1 mirror, 2 clamp, 3 border.
DWORD toD3DAddress(std::uint32_t mode);
// 0 point, 1 linear, 2 anisotropic, 3 none.
DWORD toD3DFilter(std::uint32_t filter);
// 0 none, 1 two samples, 2 four samples, anything else none.
D3DMULTISAMPLE_TYPE toD3DMultiSample(std::uint32_t samples);

} // namespace beryl
