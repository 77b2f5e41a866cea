// D3DX stand-in: DDS images in and out of textures and surfaces, and the orthographic matrix.
#include "d3d9/D3DX9.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "d3d9/Backend.h"

namespace {

constexpr DWORD kDdsMagic = 0x20534444u; // "DDS "
constexpr std::size_t kHeaderBytes = 128;
// Room for 256 palette entries of four bytes, found between header and pixels in the files where
// parse() adds it to the data offset.
constexpr std::size_t kPaletteBytes = 1024;

// Builds the little-endian value byte by byte, so the data needs no alignment. The caller must
// make sure offset + 3 is inside the buffer; parse() checks for 128 header bytes first, and the
// highest offset read is 112.
DWORD word(const std::uint8_t* p, std::size_t offset)
{
    return DWORD(p[offset]) | DWORD(p[offset + 1]) << 8 | DWORD(p[offset + 2]) << 16 | DWORD(p[offset + 3]) << 24;
}

void putWord(std::uint8_t* p, std::size_t offset, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        p[offset + std::size_t(i)] = BYTE(v >> (8 * i));
}

// What parse() learns from a header. faceMask has bit n set when cube face n is stored, and a
// plain texture uses bit 0 alone, so one loop can size both kinds. parse() adds to dataOffset, so
// give it a fresh object.
struct DdsImage {
    UINT width = 0, height = 0, levels = 1;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    bool cube = false;
    DWORD faceMask = 0;
    std::size_t dataOffset = kHeaderBytes;
};

// The file's surface format, or D3DFMT_UNKNOWN for what the device cannot hold.
D3DFORMAT formatOf(const std::uint8_t* h)
{
    DWORD flags = word(h, 80), fourCC = word(h, 84), bits = word(h, 88);
    DWORD r = word(h, 92), b = word(h, 100), a = word(h, 104);
    bool alpha = (flags & 0x1) != 0;
    // The tests run from most to least specific flag, and the first match decides. The FourCC is
    // compared with the enum itself, since DXT codes and the float format numbers are the enum's
    // own values.
    if (flags & 0x4) {
        switch (fourCC) {
        case D3DFMT_DXT1: case D3DFMT_DXT2: case D3DFMT_DXT3: case D3DFMT_DXT4: case D3DFMT_DXT5:
        case D3DFMT_R16F: case D3DFMT_G16R16F: case D3DFMT_A16B16G16R16F:
        case D3DFMT_R32F: case D3DFMT_G32R32F: case D3DFMT_A32B32G32R32F:
            return D3DFORMAT(fourCC);
        default: return D3DFMT_UNKNOWN;
        }
    }
    if (flags & 0x40) { // RGB
        switch (bits) {
        case 32:
            // At 32 bits the masks tell formats apart. Red in the lowest byte means A8B8G8R8, and
            // a red mask of 0xFFFF means two 16-bit channels; whatever remains is taken as blue
            // lowest, with or without alpha.
            if (r == 0x000000FF && b == 0x00FF0000)
                return D3DFMT_A8B8G8R8;
            if (r == 0x0000FFFF)
                return D3DFMT_G16R16;
            // Both the alpha flag and a non-zero alpha mask are needed; with either absent the top
            // byte counts as unused.
            return alpha && a != 0 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
        case 24: return D3DFMT_R8G8B8;
        case 16:
            // Without alpha, a red mask of 0x7C00 means five green bits, and other masks are read
            // as 5-6-5. With alpha, five blue bits (0x001F) mean 1-5-5-5, and others are read as
            // 4-4-4-4.
            if (!alpha)
                return r == 0x7C00 ? D3DFMT_X1R5G5B5 : D3DFMT_R5G6B5;
            return b == 0x001F ? D3DFMT_A1R5G5B5 : D3DFMT_A4R4G4B4;
        default: return D3DFMT_UNKNOWN;
        }
    }
    // The alpha flag splits the 8-bit case into A8 and L8. This branch is reached only when the
    // FourCC and RGB flags are both clear, the same condition under which parse() skips the
    // palette bytes.
    if (flags & 0x20) // this program's luminance convention
        return bits == 8 ? (alpha ? D3DFMT_A8 : D3DFMT_L8) : bits == 16 ? D3DFMT_A8L8 : D3DFMT_UNKNOWN;
    if (flags & 0x20000) // luminance
        return bits == 8 ? D3DFMT_L8 : bits == 16 ? D3DFMT_A8L8 : D3DFMT_UNKNOWN;
    if (flags & 0x2) // alpha only
        return bits == 8 ? D3DFMT_A8 : D3DFMT_UNKNOWN;
    return D3DFMT_UNKNOWN;
}

// Size of one tightly packed level. DXT data comes in 4x4 blocks, so sides round up: 5x5 in DXT5
// is 2 * 2 * 16 = 64 bytes, and even a 1x1 DXT1 level takes 8.
std::size_t levelBytes(D3DFORMAT format, UINT w, UINT h)
{
    if (d3d9::isBlockCompressed(format))
        return std::size_t((w + 3) / 4) * ((h + 3) / 4) * (format == D3DFMT_DXT1 ? 8 : 16);
    return std::size_t(w) * h * d3d9::bitsPerPixel(format) / 8;
}

// Fills image from the header and returns true only if the format is known, the dimensions are in
// range and the data is long enough for all stored levels. The loaders rely on that and walk the
// pixels without further bounds checks. On false, image may be partly filled.
bool parse(const void* data, UINT size, DdsImage* image)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    // The order matters: word() may read the magic only once the pointer and the size are known to
    // be good.
    if (data == nullptr || size < kHeaderBytes || word(p, 0) != kDdsMagic)
        return false;
    image->height = word(p, 12);
    image->width = word(p, 16);
    // Files with a single level often store 0 here, as writeHeader() does, so 0 counts as 1.
    image->levels = std::max<DWORD>(1, word(p, 28));
    image->format = formatOf(p);
    DWORD caps2 = word(p, 112);
    image->cube = (caps2 & 0x200) != 0;
    // The six face bits start at bit 10. A full cube map with 0xFE00 gives (0xFE00 >> 10) & 0x3F =
    // 0x3F.
    image->faceMask = image->cube ? (caps2 >> 10) & 0x3F : 1;
    // 0x44 joins the FourCC and RGB flags. Keep this condition in step with the order of tests in
    // formatOf(), or pixels would be read from the wrong offset.
    if ((word(p, 80) & 0x20) != 0 && (word(p, 80) & 0x44) == 0)
        image->dataOffset += kPaletteBytes;
    // A side of 16384 halves to 1 in 15 levels, so the level limit matches the size limit and also
    // keeps the later shifts well below 32. Cube faces must be square.
    if (image->format == D3DFMT_UNKNOWN || image->width == 0 || image->height == 0 || image->width > 16384 ||
        image->height > 16384 || image->levels > 15 || (image->cube && image->width != image->height))
        return false;
    // Every surface must lie inside the data.
    std::size_t need = image->dataOffset;
    for (DWORD face = 0; face < 6; ++face) {
        if ((image->faceMask & (1u << face)) == 0)
            continue;
        // Each side halves on its own and stops at 1: 8x2 goes 8x2, 4x1, 2x1, 1x1.
        for (UINT level = 0; level < image->levels; ++level)
            need += levelBytes(image->format, std::max(1u, image->width >> level), std::max(1u, image->height >> level));
    }
    return need <= size;
}

// Copies tightly packed rows into a locked level.
void copyIn(const std::uint8_t* from, D3DFORMAT format, UINT w, UINT h, const D3DLOCKED_RECT& lr)
{
    // Row size must follow the same rounding as levelBytes(), because callers advance the source
    // by that amount after each copy. The destination moves by Pitch, which may be wider than the
    // row.
    std::size_t row = d3d9::isBlockCompressed(format) ? std::size_t((w + 3) / 4) * (format == D3DFMT_DXT1 ? 8 : 16)
                                                      : std::size_t(w) * d3d9::bitsPerPixel(format) / 8;
    UINT rows = d3d9::lockRows(format, h);
    for (UINT y = 0; y < rows; ++y)
        std::memcpy(static_cast<std::uint8_t*>(lr.pBits) + std::size_t(y) * UINT(lr.Pitch), from + y * row, row);
}

// Returns an empty vector both when the file cannot be opened and when it holds nothing; the
// caller treats the two alike. path must not be null.
std::vector<std::uint8_t> readFile(LPCSTR path)
{
    std::vector<std::uint8_t> bytes;
    if (std::FILE* f = std::fopen(path, "rb")) {
        std::uint8_t chunk[65536];
        std::size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
            bytes.insert(bytes.end(), chunk, chunk + n);
        std::fclose(f);
    }
    return bytes;
}

// True for the values that mean "use what the file has". All three are treated the same here.
bool keep(UINT v) { return v == 0 || v == D3DX_DEFAULT || v == D3DX_FROM_FILE; }

// Header of a written file: the format table of the DDS writer's formats.
bool writeHeader(std::uint8_t* h, D3DFORMAT format, UINT w, UINT hgt, UINT levels, bool cube)
{
    // Starting from zero lets the code below write only the fields that matter. h must have room
    // for kHeaderBytes.
    std::memset(h, 0, kHeaderBytes);
    putWord(h, 0, kDdsMagic);
    putWord(h, 4, 124);
    putWord(h, 8, 0x1007 | (levels > 1 ? 0x20000 : 0));
    putWord(h, 12, hgt);
    putWord(h, 16, w);
    // A single level is stored as 0 with the mipmap flags left out; parse() turns it back into 1.
    putWord(h, 28, levels > 1 ? levels : 0);
    putWord(h, 76, 32);
    DWORD caps = 0x1000 | (levels > 1 ? 0x400008 : 0);
    // Pixel format flags, bit count and channel masks, in header order. They are chosen so that
    // formatOf() maps each row back to the same format: A4R4G4B4 has a blue mask of 0x000F, which
    // is not 0x001F, and so reads as 4-4-4-4.
    struct Masks {
        DWORD flags, bits, r, g, b, a;
    } m{};
    switch (format) {
    case D3DFMT_A8R8G8B8: m = {0x41, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}; break;
    case D3DFMT_X8R8G8B8: m = {0x40, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0}; break;
    case D3DFMT_A8B8G8R8: m = {0x41, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}; break;
    case D3DFMT_R8G8B8: m = {0x40, 24, 0x00FF0000, 0x0000FF00, 0x000000FF, 0}; break;
    case D3DFMT_R5G6B5: m = {0x40, 16, 0xF800, 0x07E0, 0x001F, 0}; break;
    case D3DFMT_A1R5G5B5: m = {0x41, 16, 0x7C00, 0x03E0, 0x001F, 0x8000}; break;
    case D3DFMT_A4R4G4B4: m = {0x41, 16, 0x0F00, 0x00F0, 0x000F, 0xF000}; break;
    case D3DFMT_L8: m = {0x20000, 8, 0xFF, 0, 0, 0}; break;
    case D3DFMT_A8L8: m = {0x20001, 16, 0x00FF, 0, 0, 0xFF00}; break;
    case D3DFMT_A8: m = {0x2, 8, 0, 0, 0, 0xFF}; break;
    // These need no masks. The enum value goes straight into the FourCC field, and the function
    // returns before the mask fields are written.
    case D3DFMT_DXT1: case D3DFMT_DXT2: case D3DFMT_DXT3: case D3DFMT_DXT4: case D3DFMT_DXT5:
    case D3DFMT_R16F: case D3DFMT_G16R16F: case D3DFMT_A16B16G16R16F:
    case D3DFMT_R32F: case D3DFMT_G32R32F: case D3DFMT_A32B32G32R32F:
        putWord(h, 80, 0x4);
        putWord(h, 84, format);
        putWord(h, 108, caps | 0x2);
        putWord(h, 112, cube ? 0xFE00 : 0);
        return true;
    // Callers stop on false before reading pixels or opening the output file.
    default: return false;
    }
    putWord(h, 80, m.flags);
    putWord(h, 88, m.bits);
    putWord(h, 92, m.r);
    putWord(h, 96, m.g);
    putWord(h, 100, m.b);
    putWord(h, 104, m.a);
    putWord(h, 108, caps | (m.a != 0 ? 0x2 : 0));
    // 0x200 marks a cube map and 0xFC00 its six faces, so the caller must then append all six.
    putWord(h, 112, cube ? 0xFE00 : 0);
    return true;
}

// Appends a level's pixels, tightly packed; render targets are read back first.
bool appendSurface(IDirect3DSurface9* surface, std::vector<std::uint8_t>& out)
{
    D3DSURFACE_DESC desc{};
    surface->GetDesc(&desc);
    // readable is what gets locked: the surface itself, or a staging copy for render targets.
    // Comparing it with surface later tells whether there is an extra reference to release.
    IDirect3DSurface9* readable = surface;
    IDirect3DTexture9* staging = nullptr;
    if (desc.Usage & D3DUSAGE_RENDERTARGET) {
        IDirect3DDevice9* device = nullptr;
        surface->GetDevice(&device);
        // The && chain stops at the first failure, so staging and readable may be set or not in
        // any combination reached so far; the cleanup below checks each one.
        bool ok = SUCCEEDED(device->CreateTexture(desc.Width, desc.Height, 1, 0, desc.Format, D3DPOOL_SYSTEMMEM,
                                                  &staging, nullptr)) &&
                  SUCCEEDED(staging->GetSurfaceLevel(0, &readable)) &&
                  SUCCEEDED(device->GetRenderTargetData(surface, readable));
        // GetDevice() added a reference, which is dropped here on success and failure alike.
        device->Release();
        if (!ok) {
            if (readable != surface && readable != nullptr)
                readable->Release();
            if (staging)
                staging->Release();
            return false;
        }
    }
    D3DLOCKED_RECT lr{};
    bool ok = SUCCEEDED(readable->LockRect(&lr, nullptr, D3DLOCK_READONLY));
    if (ok) {
        // Copies only the pixels of each row and leaves out the pitch padding, giving the packed
        // layout that parse() measures with levelBytes().
        std::size_t row = d3d9::isBlockCompressed(desc.Format)
                              ? std::size_t((desc.Width + 3) / 4) * (desc.Format == D3DFMT_DXT1 ? 8 : 16)
                              : std::size_t(desc.Width) * d3d9::bitsPerPixel(desc.Format) / 8;
        UINT rows = d3d9::lockRows(desc.Format, desc.Height);
        for (UINT y = 0; y < rows; ++y) {
            const auto* from = static_cast<const std::uint8_t*>(lr.pBits) + std::size_t(y) * UINT(lr.Pitch);
            out.insert(out.end(), from, from + row);
        }
        readable->UnlockRect();
    }
    // The borrowed surface is left alone because the caller owns its reference; only the staging
    // level and its texture are released.
    if (readable != surface)
        readable->Release();
    if (staging)
        staging->Release();
    return ok;
}

bool writeFile(LPCSTR path, const std::vector<std::uint8_t>& bytes)
{
    std::FILE* f = std::fopen(path, "wb");
    if (f == nullptr)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose() stands first so that it runs even after a short write. Its result counts too, since
    // buffered data may fail to reach the disk only at this point.
    return std::fclose(f) == 0 && ok;
}

} // namespace

// Creates a 2D texture from DDS data in memory and copies the levels in. Filters, colour key and
// palette are ignored. *texture and *info are written only on success, and the caller then owns
// the texture.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size, UINT width,
                                            UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            DWORD, DWORD, D3DCOLOR, D3DXIMAGE_INFO* info, PALETTEENTRY*,
                                            IDirect3DTexture9** texture)
{
    DdsImage image;
    if (device == nullptr || texture == nullptr || !parse(data, size, &image) || image.cube)
        return D3DERR_INVALIDCALL;
    // Scaling and format conversion are not needed by this program: the
    // requested size and format must be those of the file.
    if ((!keep(width) && width != image.width) || (!keep(height) && height != image.height) ||
        (format != D3DFMT_UNKNOWN && format != image.format))
        return D3DERR_INVALIDCALL;
    // A request for more levels than the file has is cut to the file's count: asking for 10 with 4
    // stored creates 4.
    UINT levels = keep(mipLevels) ? image.levels : std::min(mipLevels, image.levels);
    IDirect3DTexture9* t = nullptr;
    HRESULT hr = device->CreateTexture(image.width, image.height, levels, usage, image.format, pool, &t, nullptr);
    if (FAILED(hr))
        return hr;
    const auto* p = static_cast<const std::uint8_t*>(data) + image.dataOffset;
    // Levels are stored largest first, so stopping early simply leaves the smaller ones unread.
    for (UINT level = 0; level < levels; ++level) {
        UINT w = std::max(1u, image.width >> level), h = std::max(1u, image.height >> level);
        D3DLOCKED_RECT lr{};
        // Direct3D 9 refuses to lock a default-pool texture that is not dynamic, so pool and usage
        // decide whether this load can work. The half-filled texture is released before returning.
        if (FAILED(t->LockRect(level, &lr, nullptr, 0))) {
            t->Release();
            return D3DERR_INVALIDCALL;
        }
        copyIn(p, image.format, w, h, lr);
        t->UnlockRect(level);
        p += levelBytes(image.format, w, h);
    }
    // The info describes the file: its level count may be higher than that of the created texture.
    if (info != nullptr)
        *info = D3DXIMAGE_INFO{image.width, image.height, 1, image.levels, image.format, D3DRTYPE_TEXTURE, D3DXIFF_DDS};
    *texture = t;
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, LPCSTR path, UINT width, UINT height, UINT mipLevels,
                                     DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                     D3DCOLOR colorKey, D3DXIMAGE_INFO* info, PALETTEENTRY* palette,
                                     IDirect3DTexture9** texture)
{
    if (path == nullptr)
        return D3DERR_INVALIDCALL;
    std::vector<std::uint8_t> bytes = readFile(path);
    // An unreadable or empty file gives NOTAVAILABLE, while a file that was read but cannot be
    // used gives INVALIDCALL from the in-memory loader.
    if (bytes.empty())
        return D3DERR_NOTAVAILABLE;
    return D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), UINT(bytes.size()), width, height, mipLevels,
                                               usage, format, pool, filter, mipFilter, colorKey, info, palette, texture);
}

HRESULT D3DXCreateCubeTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size, UINT edge,
                                                UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD,
                                                DWORD, D3DCOLOR, D3DXIMAGE_INFO* info, PALETTEENTRY*,
                                                IDirect3DCubeTexture9** texture)
{
    DdsImage image;
    if (device == nullptr || texture == nullptr || !parse(data, size, &image) || !image.cube ||
        (!keep(edge) && edge != image.width) || (format != D3DFMT_UNKNOWN && format != image.format))
        return D3DERR_INVALIDCALL;
    UINT levels = keep(mipLevels) ? image.levels : std::min(mipLevels, image.levels);
    IDirect3DCubeTexture9* t = nullptr;
    HRESULT hr = device->CreateCubeTexture(image.width, levels, usage, image.format, pool, &t, nullptr);
    if (FAILED(hr))
        return hr;
    const auto* p = static_cast<const std::uint8_t*>(data) + image.dataOffset;
    // Faces are stored one after another, each with its whole mip chain. A face absent from the
    // mask takes no space in the data, so p must not move for it.
    for (DWORD face = 0; face < 6; ++face) {
        if ((image.faceMask & (1u << face)) == 0)
            continue;
        // Runs over the file's levels, not the texture's. With 4 stored and 2 created, levels 2
        // and 3 are skipped but still advance p; otherwise the next face would start in the middle
        // of this one.
        for (UINT level = 0; level < image.levels; ++level) {
            UINT w = std::max(1u, image.width >> level);
            if (level < levels) {
                D3DLOCKED_RECT lr{};
                if (FAILED(t->LockRect(D3DCUBEMAP_FACES(face), level, &lr, nullptr, 0))) {
                    t->Release();
                    return D3DERR_INVALIDCALL;
                }
                copyIn(p, image.format, w, w, lr);
                t->UnlockRect(D3DCUBEMAP_FACES(face), level);
            }
            p += levelBytes(image.format, w, w);
        }
    }
    if (info != nullptr)
        *info = D3DXIMAGE_INFO{image.width, image.height, 1, image.levels, image.format, D3DRTYPE_CUBETEXTURE, D3DXIFF_DDS};
    *texture = t;
    return D3D_OK;
}

// Saves one whole surface as a single-level DDS file. A sub-rectangle is refused and the palette
// ignored. The file is built in memory first, so a format or read-back failure leaves an existing
// file untouched.
HRESULT D3DXSaveSurfaceToFileA(LPCSTR path, D3DXIMAGE_FILEFORMAT format, IDirect3DSurface9* surface,
                               const PALETTEENTRY*, const RECT* rect)
{
    if (path == nullptr || surface == nullptr || format != D3DXIFF_DDS || rect != nullptr)
        return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC desc{};
    surface->GetDesc(&desc);
    std::vector<std::uint8_t> bytes(kHeaderBytes);
    if (!writeHeader(bytes.data(), desc.Format, desc.Width, desc.Height, 1, false) || !appendSurface(surface, bytes))
        return D3DERR_INVALIDCALL;
    return writeFile(path, bytes) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT D3DXSaveTextureToFileA(LPCSTR path, D3DXIMAGE_FILEFORMAT format, IDirect3DBaseTexture9* texture,
                               const PALETTEENTRY*)
{
    if (path == nullptr || texture == nullptr || format != D3DXIFF_DDS)
        return D3DERR_INVALIDCALL;
    // The type picks the downcast for the rest of the function; whatever is not a cube texture is
    // handled as a 2D one.
    bool cube = texture->GetType() == D3DRTYPE_CUBETEXTURE;
    UINT levels = texture->GetLevelCount();
    D3DSURFACE_DESC desc{};
    if (cube)
        static_cast<IDirect3DCubeTexture9*>(texture)->GetLevelDesc(0, &desc);
    else
        static_cast<IDirect3DTexture9*>(texture)->GetLevelDesc(0, &desc);
    std::vector<std::uint8_t> bytes(kHeaderBytes);
    if (!writeHeader(bytes.data(), desc.Format, desc.Width, desc.Height, levels, cube))
        return D3DERR_INVALIDCALL;
    // Faces outside, levels inside: this must match the order in which parse() and the cube loader
    // walk the data.
    for (UINT face = 0; face < (cube ? 6u : 1u); ++face) {
        for (UINT level = 0; level < levels; ++level) {
            IDirect3DSurface9* s = nullptr;
            HRESULT hr = cube ? static_cast<IDirect3DCubeTexture9*>(texture)->GetCubeMapSurface(D3DCUBEMAP_FACES(face), level, &s)
                              : static_cast<IDirect3DTexture9*>(texture)->GetSurfaceLevel(level, &s);
            bool ok = SUCCEEDED(hr) && appendSurface(s, bytes);
            // Each surface is released before the result is checked, so an early return leaks no
            // reference.
            if (s)
                s->Release();
            if (!ok)
                return D3DERR_INVALIDCALL;
        }
    }
    return writeFile(path, bytes) ? D3D_OK : D3DERR_INVALIDCALL;
}

// Right-handed orthographic projection for row vectors; returns out so calls can be nested. width
// and height must not be 0, and zn must differ from zf, as all three are divisors.
D3DXMATRIX* D3DXMatrixOrthoRH(D3DXMATRIX* out, float width, float height, float zn, float zf)
{
    std::memset(out->m, 0, sizeof out->m);
    out->m[0][0] = 2.0f / width;
    out->m[1][1] = 2.0f / height;
    // Depth becomes (z + zn) / (zn - zf), with the viewer looking down negative z. For zn = 1 and
    // zf = 101, z = -1 gives 0 and z = -101 gives -100 / -100 = 1.
    out->m[2][2] = 1.0f / (zn - zf);
    out->m[3][2] = zn / (zn - zf);
    out->m[3][3] = 1.0f;
    return out;
}
