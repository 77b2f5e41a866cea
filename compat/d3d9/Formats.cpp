// Surface formats: bits per pixel, block compression and the pitch of locked rows.
#include "d3d9/Backend.h"
#include "Objects_c.h"

namespace d3d9 {

UINT bitsPerPixel(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8B8G8R8:
    case D3DFMT_G16R16:
    case D3DFMT_G16R16F:
    case D3DFMT_R32F:
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_D32:
    case D3DFMT_INDEX32: return 32;
    case D3DFMT_R8G8B8: return 24;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8L8:
    case D3DFMT_R16F:
    case D3DFMT_D16:
    case D3DFMT_INDEX16: return 16;
    case D3DFMT_A8:
    case D3DFMT_L8: return 8;
    case D3DFMT_A16B16G16R16F:
    case D3DFMT_G32R32F: return 64;
    case D3DFMT_A32B32G32R32F: return 128;
    case D3DFMT_DXT1: return 4;
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5: return 8;
    default: return 0;
    }
}

bool isBlockCompressed(D3DFORMAT format)
{
    return format == D3DFMT_DXT1 || format == D3DFMT_DXT2 || format == D3DFMT_DXT3 || format == D3DFMT_DXT4 ||
           format == D3DFMT_DXT5;
}

bool isDepthFormat(D3DFORMAT format)
{
    return format == D3DFMT_D16 || format == D3DFMT_D24S8 || format == D3DFMT_D24X8 || format == D3DFMT_D32;
}

// Rows are padded to 16 bytes, as a driver may pad them, so that callers
// that assume a pitch of width * bytes per pixel show up in tests.
UINT lockPitch(D3DFORMAT format, UINT width)
{
    if (isBlockCompressed(format))
        return ((width + 3) / 4) * (format == D3DFMT_DXT1 ? 8u : 16u);
    UINT row = (width * bitsPerPixel(format) + 7) / 8;
    return (row + 15u) & ~15u;
}

UINT lockRows(D3DFORMAT format, UINT height) { return isBlockCompressed(format) ? (height + 3) / 4 : height; }

void allocateStore(LevelStore& store, D3DFORMAT format, UINT width, UINT height)
{
    store.width = width;
    store.height = height;
    store.pitch = lockPitch(format, width);
    store.rows = lockRows(format, height);
    store.bytes.reset(std::size_t(store.pitch) * store.rows);
}

} // namespace d3d9
