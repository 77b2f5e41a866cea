// Device textures: loading DDS images, empty and render-target textures, region updates, the checker mode.
#include "beryl/resource/Texture.h"

#include <cstdio>
#include <cstring>

#include "basalt/CheckReport.h"
#include "beryl/Device.h"
#include "beryl/resource/PixelFormat.h"
#include "beryl/util/dds.h"
#include "d3d9/D3D9.h"
#include "d3d9/D3DX9.h"
#include "win32/RegularFile.h"

namespace beryl::resource {

namespace {

// Creates Direct3D 9 textures from DDS images, from a size and format, or as render targets, and
// copies or locks their pixels. The static factories pick a 2D or cube object from the DDS header,
// then delete it again if its loader fails. A successful load creates the device texture first and
// then calls record(), and updateRegion() relies on the recorded format and bit count to size its
// rows. In mip checker mode, 2D loads produce a generated pattern in place of the image's pixels.
constexpr const char* kSource = "src/beryl/resource/Texture";

IDirect3DDevice9* device() { return Device::getInstance()->getDevice(); }

std::uint32_t word(const std::uint8_t* p, std::uint32_t offset)
{
    // Built byte by byte, so the pointer needs no alignment and the value is little-endian on any
    // host: 44 58 54 31 gives 0x31545844. Offsets count from the start of the file, including the
    // four magic bytes.
    return std::uint32_t(p[offset]) | std::uint32_t(p[offset + 1]) << 8 | std::uint32_t(p[offset + 2]) << 16 |
           std::uint32_t(p[offset + 3]) << 24;
}

// The bits a loaded texture records: 4 or 8 for DXT files, else the header's bit count.
std::uint32_t headerBits(const std::uint8_t* header)
{
    // With the FourCC flag set, word 84 names the format. A 4x4 block holds 16 pixels, so DXT1's 8
    // bytes make 4 bits per pixel and the 16 bytes of the others make 8.
    if (word(header, 80) == 0x4) {
        std::uint32_t code = word(header, 84);
        if (code == 0x31545844u) // "DXT1"
            return 4;
        // The last character is the top byte, so DXT2 to DXT5 all lie between these two bounds.
        if (code >= 0x32545844u && code <= 0x35545844u)
            return 8;
    }
    return word(header, 88);
}

bool paletted(const std::uint8_t* header)
{
    std::uint32_t flags = word(header, 80);
    return (flags & (0x8 | 0x10 | 0x20 | 0x800 | 0x1000)) != 0;
}

// Only reports; the caller still has to return null or false itself.
void invalidArgument(const char* message, const char* expression, int line)
{
    ore::logFailedCheck("oreGfxAPI", message, expression, kSource, line);
}

// One colour per mip level, so the tint on screen shows which level was sampled. Both tables must
// keep the 14 entries that checkerColour() clamps to.
constexpr std::uint16_t kCheckerLight[14] = {0xFFFF, 0xF6AF, 0xF0FF, 0xF0F0, 0xFFF0, 0xFF00, 0xFF0C,
                                             0xF00C, 0xF0AC, 0xF0A0, 0xFAA0, 0xFA00, 0xF000, 0x0000};
constexpr std::uint16_t kCheckerDark[14] = {0xF888, 0xF048, 0xF088, 0xF080, 0xF880, 0xF800, 0xF805,
                                            0xF005, 0xF045, 0xF040, 0xF440, 0xF400, 0xF000, 0x0000};

// Levels of a block-compressed texture stop before a side falls below one block.
std::uint32_t compressedLevels(std::uint32_t width, std::uint32_t height, std::uint32_t levels)
{
    if (levels <= 1)
        return levels;
    // For 64x16 with 7 levels, k = 2 gives 16x4 and passes, k = 3 gives 8x2 and fails, so 3 levels
    // remain. Level 0 itself is not tested.
    for (std::uint32_t k = 1; k < levels; ++k)
        if ((width >> k) < 4 || (height >> k) < 4)
            return k;
    return levels;
}

} // namespace

std::uint16_t checkerColour(std::uint32_t level, bool light)
{
    // Deeper levels reuse the last colour: a 16384-pixel side has levels 0 to 14, and level 14
    // takes entry 13.
    level = level < 14 ? level : 13;
    return light ? kCheckerLight[level] : kCheckerDark[level];
}

// Must describe the texture as created, not as the file had it, because updateRegion() builds its
// staging texture from this format and bit count.
void Texture::record(std::uint32_t format, std::uint32_t width, std::uint32_t height, std::uint32_t bits,
                     std::uint32_t levels)
{
    _pixelFormat = format;
    _width = width;
    _height = height;
    _bitsPerPixel = bits;
    _levels = levels;
}

Texture* Texture::createFromFile(const char* path, std::uint32_t usage, std::uint32_t pool)
{
    std::uint8_t header[util::dds::kHeaderSize];
    if (!util::dds::readHeader(path, header))
        return nullptr;
    // 0x200 is the cube map flag in the second DDS caps word. The header is read here only to
    // choose the class; the loader goes back to the path for itself.
    if (word(header, 112) & 0x200) {
        auto* cube = new TextureCube;
        if (cube != nullptr && cube->loadFromFile(path, usage, pool))
            return cube;
        delete cube;
        return nullptr;
    }
    auto* t = new Texture2D;
    if (t != nullptr && t->loadFromFile(path, usage, pool))
        return t;
    delete t;
    return nullptr;
}

Texture* Texture::createFromMemory(const void* data, std::uint32_t size, std::uint32_t usage, std::uint32_t pool)
{
    // The size is tested before the caps word at offset 112 is read.
    if (data == nullptr || size < util::dds::kHeaderSize) {
        invalidArgument("Invalid argument 'pData != null && dataSize > 0.'", "pData && dataSize != 0", __LINE__);
        return nullptr;
    }
    const auto* header = static_cast<const std::uint8_t*>(data);
    if (word(header, 112) & 0x200) {
        auto* cube = new TextureCube;
        if (cube != nullptr && cube->loadFromMemory(data, size, usage, pool))
            return cube;
        delete cube;
        return nullptr;
    }
    auto* t = new Texture2D;
    if (t != nullptr && t->loadFromMemory(data, size, usage, pool))
        return t;
    delete t;
    return nullptr;
}

// Takes no size, so the caller must pass a complete header. The resulting texture has no pixels
// yet.
Texture* Texture::createFromDDSHeader(const void* header, std::uint32_t usage, std::uint32_t pool)
{
    if (header == nullptr) {
        invalidArgument("Invalid argument 'pheader != null'", "pheader != NULL", __LINE__);
        return nullptr;
    }
    if (word(static_cast<const std::uint8_t*>(header), 112) & 0x200) {
        auto* cube = new TextureCube;
        if (cube != nullptr && cube->createEmptyTextureFromDDSHeader(header, usage, pool))
            return cube;
        delete cube;
        return nullptr;
    }
    auto* t = new Texture2D;
    if (t != nullptr && t->createEmptyTextureFromDDSHeader(header, usage, pool))
        return t;
    delete t;
    return nullptr;
}

// 2D textures.

Texture2D::~Texture2D()
{
    // GetSurfaceLevel() gave _top a reference of its own, separate from the texture's.
    if (_top != nullptr)
        _top->Release();
    if (_texture != nullptr)
        _texture->Release();
}

IDirect3DBaseTexture9* Texture2D::getBaseTexture() const { return _texture; }

IDirect3DSurface9* Texture2D::getTopSurface() const
{
    // The surface is fetched again only when _texture has changed. _topOf is set before the
    // attempt, so a failure is remembered too and null is returned until the picture changes. The
    // cache keeps the reference: callers must not release the result.
    if (_topOf != _texture) {
        if (_top != nullptr)
            _top->Release();
        _top = nullptr;
        _topOf = _texture;
        if (_texture != nullptr && FAILED(_texture->GetSurfaceLevel(0, &_top)))
            _top = nullptr;
    }
    return _top;
}

bool Texture2D::fillChecker(std::uint32_t width, std::uint32_t height, std::uint32_t levels)
{
    IDirect3DTexture9* t = nullptr;
    // Direct3D 9 refuses to lock an ordinary default-pool texture; the dynamic usage is what makes
    // the LockRect() below possible.
    if (FAILED(device()->CreateTexture(width, height, levels, D3DUSAGE_DYNAMIC, D3DFMT_A4R4G4B4, D3DPOOL_DEFAULT, &t,
                                       nullptr)))
        return false;
    for (std::uint32_t level = 0; level < t->GetLevelCount(); ++level) {
        // The shorter side reaches 0 first and is held at 1: 64x16 at level 5 is 2x1.
        std::uint32_t w = width >> level ? width >> level : 1, h = height >> level ? height >> level : 1;
        D3DLOCKED_RECT lr{};
        if (FAILED(t->LockRect(level, &lr, nullptr, 0)))
            continue;
        for (std::uint32_t y = 0; y < h; ++y) {
            // The pitch is in bytes and may exceed w * 2, so the row address is worked out before
            // the cast to 16-bit pixels.
            auto* row = reinterpret_cast<std::uint16_t*>(static_cast<std::uint8_t*>(lr.pBits) + y * std::uint32_t(lr.Pitch));
            // Squares of 8x8 pixels: (8, 0) sums to 1 and is dark, (8, 8) sums to 2 and is light.
            // The squares keep this size in pixels on every level.
            for (std::uint32_t x = 0; x < w; ++x)
                row[x] = checkerColour(level, ((x / 8) + (y / 8)) % 2 == 0);
        }
        t->UnlockRect(level);
    }
    _texture = t;
    return true;
}

bool Texture2D::loadFromMemory(const void* data, std::uint32_t size, std::uint32_t usage, std::uint32_t pool)
{
    if (data == nullptr || size == 0) {
        invalidArgument("Invalid argument 'pData != null && dataSize > 0.'", "pData && dataSize != 0", __LINE__);
        return false;
    }
    const auto* header = static_cast<const std::uint8_t*>(data);
    util::dds::DDSFileReader reader;
    // Every surface the header describes must lie inside the data.
    if (size < util::dds::kHeaderSize || !util::dds::DDSFileReader::parseHeader(header, &reader, size)) {
        ore::logCheckWarning("oreGfxAPI", "failed to create texture.", "result == D3D_OK", kSource, __LINE__);
        return false;
    }
    std::uint32_t width = word(header, 16), height = word(header, 12);
    // A level count of 0 in the header stands for one level. Passed on as 0, it would make D3DX
    // build a full chain.
    std::uint32_t levels = word(header, 28) ? word(header, 28) : 1;
    // Placed after the header check, so a malformed image still fails in checker mode; size and
    // level count come from the image.
    if (Device::getInstance()->getMipChecker()) {
        if (!fillChecker(width, height, levels)) {
            ore::logCheckWarning("oreGfxApi", "failed to create texture.", "SUCCEEDED(hr)", kSource, __LINE__);
            return false;
        }
        // Records the pattern's own format, since the device texture no longer has the file's.
        record(kPF_A4R4G4B4, width, height, 16, _texture->GetLevelCount());
        return true;
    }
    PALETTEENTRY* palette = paletted(header)
                                ? const_cast<PALETTEENTRY*>(reinterpret_cast<const PALETTEENTRY*>(header + 128))
                                : nullptr;
    // D3DFMT_UNKNOWN keeps the format found in the image.
    HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(device(), data, size, width, height, levels, toD3DUsage(usage),
                                                     D3DFMT_UNKNOWN, toD3DPool(pool), D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                     nullptr, palette, &_texture);
    if (FAILED(hr)) {
        // The destructor releases any non-null _texture, so a failed call must leave null behind.
        _texture = nullptr;
        ore::logCheckWarning("oreGfxAPI", "failed to create texture.", "result == D3D_OK", kSource, __LINE__);
        return false;
    }
    record(reader.getPixelFormat(), width, height, headerBits(header), _texture->GetLevelCount());
    return true;
}

bool Texture2D::loadFromFile(const char* path, std::uint32_t usage, std::uint32_t pool)
{
    std::uint8_t header[util::dds::kHeaderSize];
    if (!util::dds::readHeader(path, header))
        return false;
    util::dds::DDSFileReader reader;
    // Only the header is in memory here, so there is no data size to check the surfaces against.
    // D3DX reads the pixels from the path later.
    if (!util::dds::DDSFileReader::parseHeader(header, &reader)) {
        ore::logCheckWarning("oreGfxApi", "failed to create texture.", "SUCCEEDED(hr)", kSource, __LINE__);
        return false;
    }
    std::uint32_t width = word(header, 16), height = word(header, 12);
    std::uint32_t levels = word(header, 28) ? word(header, 28) : 1;
    if (Device::getInstance()->getMipChecker()) {
        if (!fillChecker(width, height, levels)) {
            ore::logCheckWarning("oreGfxApi", "failed to create texture.", "SUCCEEDED(hr)", kSource, __LINE__);
            return false;
        }
        record(kPF_A4R4G4B4, width, height, 16, _texture->GetLevelCount());
        return true;
    }
    HRESULT hr = D3DXCreateTextureFromFileExA(device(), path, width, height, levels, toD3DUsage(usage), D3DFMT_UNKNOWN,
                                              toD3DPool(pool), D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
                                              &_texture);
    if (FAILED(hr)) {
        _texture = nullptr;
        ore::logCheckWarning("oreGfxApi", "failed to create texture.", "SUCCEEDED(hr)", kSource, __LINE__);
        return false;
    }
    record(reader.getPixelFormat(), width, height, headerBits(header), _texture->GetLevelCount());
    return true;
}

bool Texture2D::createEmptyTextureFromDDSHeader(const void* header, std::uint32_t usage, std::uint32_t pool)
{
    if (header == nullptr) {
        invalidArgument("Invalid argument 'pheader != null'.", "pheader != NULL", __LINE__);
        return false;
    }
    util::dds::DDSFileReader reader;
    if (!util::dds::DDSFileReader::parseHeader(static_cast<const std::uint8_t*>(header), &reader))
        return false;
    std::uint32_t format = reader.getPixelFormat();
    // 24-bit colour and the luminance formats are replaced by a 32-bit one, which is also what
    // gets recorded. Data given to updateRegion() later must therefore be in the replacement
    // format, not the header's.
    if (format == kPF_R8G8B8 || format == kPF_A8L8 || format == kPF_L8)
        format = kPF_A8R8G8B8;
    std::uint32_t width = reader.getWidth(0), height = reader.getHeight(0), levels = reader.getMipMapNum();
    if (isCompressedFormat(format))
        levels = compressedLevels(width, height, levels);
    HRESULT result = device()->CreateTexture(width, height, levels, toD3DUsage(usage), toD3DFormat(format),
                                             toD3DPool(pool), &_texture, nullptr);
    if (result != D3D_OK) {
        _texture = nullptr;
        ore::logFailedCheck("oreGfxAPI", "Texture2D::createEmptyTextureFromDDSHeader(). could not create Texture.",
                            "result == D3D_OK", kSource, __LINE__);
        return false;
    }
    record(format, width, height, beryl::getBitsPerPixel(format), levels);
    return true;
}

bool Texture2D::createRenderTarget(std::uint32_t width, std::uint32_t height, std::uint32_t format,
                                   std::uint32_t levels, bool autoMipMaps)
{
    // Automatic generation needs a level count of 0 or 1; with 0 Direct3D provides the whole
    // chain.
    if (autoMipMaps)
        levels = 0;
    // Direct3D 9 does not accept both usages on one texture, so the format decides between them.
    DWORD usage = isDepthFormat(format) ? D3DUSAGE_DEPTHSTENCIL : D3DUSAGE_RENDERTARGET;
    if (autoMipMaps)
        usage |= D3DUSAGE_AUTOGENMIPMAP;
    if (isDepthFormat(format))
        _depthFormat = 1;
    // Render targets and depth textures must live in the default pool, whose contents do not
    // survive a device reset; the texture has to be released before one.
    HRESULT result =
        device()->CreateTexture(width, height, levels, usage, toD3DFormat(format), D3DPOOL_DEFAULT, &_texture, nullptr);
    if (result != D3D_OK) {
        _texture = nullptr;
        ore::logFailedCheck("oreGfxAPI", "Texture2D::createRenderTarget(). could not create Texture.",
                            "result == D3D_OK", kSource, __LINE__);
        return false;
    }
    // With automatic mipmaps Direct3D reports a single level, and getMipLevels() then returns 1.
    record(format, width, height, beryl::getBitsPerPixel(format), _texture->GetLevelCount());
    return true;
}

bool Texture2D::createEmptyTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                   std::uint32_t format, std::uint32_t usage, std::uint32_t pool)
{
    HRESULT result = device()->CreateTexture(width, height, levels, toD3DUsage(usage), toD3DFormat(format),
                                             toD3DPool(pool), &_texture, nullptr);
    if (result != D3D_OK) {
        _texture = nullptr;
        ore::logFailedCheck("oreGfxAPI", "Texture2D::createEmptyTexture(). could not create Texture.",
                            "result == D3D_OK", kSource, __LINE__);
        return false;
    }
    // The count is read back because 0 asks for a full chain: 256x256 with levels 0 normally ends
    // up with 9.
    record(format, width, height, beryl::getBitsPerPixel(format), _texture->GetLevelCount());
    return true;
}

// Rows of tightly packed pixels into a temporary system-memory texture, then onto the level.
template <class Target>
static void updateThrough(Target* target, std::uint32_t format, std::uint32_t bits, const void* data,
                          std::uint32_t size, IDirect3DSurface9* destination, std::uint32_t x, std::uint32_t y,
                          std::uint32_t width, std::uint32_t height)
{
    (void)target;
    bool blocks = isCompressedFormat(format);
    // For compressed formats a row is a row of blocks, four pixels high: DXT1 at width 64 gives 64
    // * 4 / 8 * 4 = 128 bytes, or 16 blocks of 8. Sides are expected in multiples of 4.
    std::uint32_t row = width * bits / 8 * (blocks ? 4 : 1);
    std::uint32_t rows = blocks ? height / 4 : height;
    // The 64-bit product keeps row * rows from wrapping and slipping under size.
    if (data == nullptr || std::uint64_t(row) * rows > size)
        return; // the caller's data is shorter than the region
    IDirect3DTexture9* staging = nullptr;
    // UpdateSurface() copies only from system memory to the default pool and between equal
    // formats, so the texture being updated must be in the default pool.
    if (FAILED(device()->CreateTexture(width, height, 1, 0, toD3DFormat(format), D3DPOOL_SYSTEMMEM, &staging, nullptr)))
        return;
    D3DLOCKED_RECT lr{};
    if (SUCCEEDED(staging->LockRect(0, &lr, nullptr, 0))) {
        // Copied row by row because the staging pitch may be wider than the packed source row.
        for (std::uint32_t r = 0; r < rows; ++r)
            std::memcpy(static_cast<std::uint8_t*>(lr.pBits) + r * std::uint32_t(lr.Pitch),
                        static_cast<const std::uint8_t*>(data) + r * row, row);
        // The surface must be unlocked before the device can copy from it.
        staging->UnlockRect(0);
        IDirect3DSurface9* source = nullptr;
        staging->GetSurfaceLevel(0, &source);
        // The source rectangle is the whole staging texture; only the destination point carries
        // the offset.
        RECT rect{0, 0, LONG(width), LONG(height)};
        POINT point{LONG(x), LONG(y)};
        device()->UpdateSurface(source, &rect, destination, &point);
        source->Release();
    }
    staging->Release();
}

void Texture2D::updateRegion(const void* data, std::uint32_t size, std::uint32_t level, std::uint32_t x,
                             std::uint32_t y, std::uint32_t width, std::uint32_t height)
{
    // A compressed region with a side below one block is skipped, so the 2x2 and 1x1 levels of
    // such a texture are left as they are.
    if (_texture == nullptr || (isCompressedFormat(_pixelFormat) && (width < 4 || height < 4)))
        return;
    IDirect3DSurface9* destination = nullptr;
    if (FAILED(_texture->GetSurfaceLevel(level, &destination)))
        return;
    updateThrough(this, _pixelFormat, _bitsPerPixel, data, size, destination, x, y, width, height);
    // Drops the reference taken by GetSurfaceLevel(); the texture keeps the surface alive.
    destination->Release();
}

Texture2D::LockResult Texture2D::lockRect(std::uint32_t level, std::int32_t left, std::int32_t top,
                                          std::int32_t right, std::int32_t bottom, std::uint32_t flags)
{
    // Right and bottom are exclusive: 0, 0, 16, 16 locks 16x16 pixels.
    RECT rect{left, top, right, bottom};
    // unlock() takes no level and uses this one, so a lock must be undone before another level is
    // locked.
    _lockedLevel = level;
    D3DLOCKED_RECT lr{};
    // A refused lock gives a null pointer and a pitch of 0.
    if (_texture == nullptr || FAILED(_texture->LockRect(level, &lr, &rect, toD3DLockFlags(flags))))
        return {};
    return {lr.Pitch, lr.pBits};
}

Texture2D::LockResult Texture2D::lock(std::uint32_t level, std::uint32_t flags)
{
    _lockedLevel = level;
    D3DLOCKED_RECT lr{};
    // The null rectangle locks the whole level.
    if (_texture == nullptr || FAILED(_texture->LockRect(level, &lr, nullptr, toD3DLockFlags(flags))))
        return {};
    return {lr.Pitch, lr.pBits};
}

void Texture2D::unlock()
{
    if (_texture != nullptr)
        _texture->UnlockRect(_lockedLevel);
}

// Cube textures.

TextureCube::~TextureCube()
{
    if (_texture != nullptr)
        _texture->Release();
}

IDirect3DBaseTexture9* TextureCube::getBaseTexture() const { return _texture; }

bool TextureCube::loadFromMemory(const void* data, std::uint32_t size, std::uint32_t usage, std::uint32_t pool)
{
    const auto* header = static_cast<const std::uint8_t*>(data);
    util::dds::DDSFileReader reader;
    // The order matters: null and short data are ruled out before parseHeader() reads the bytes.
    if (data == nullptr || size < util::dds::kHeaderSize ||
        !util::dds::DDSFileReader::parseHeader(header, &reader, size)) {
        ore::logCheckWarning("oreGfxApi", "failed to create cube texture.", "SUCCEEDED(hr)", kSource, __LINE__);
        return false;
    }
    std::uint32_t levels = word(header, 28) ? word(header, 28) : 1;
    // D3DX_DEFAULT takes the edge length from the image. Cube maps ignore the mip checker mode.
    HRESULT hr = D3DXCreateCubeTextureFromFileInMemoryEx(device(), data, size, D3DX_DEFAULT, levels, toD3DUsage(usage),
                                                         D3DFMT_UNKNOWN, toD3DPool(pool), D3DX_DEFAULT, D3DX_DEFAULT,
                                                         0, nullptr, nullptr, &_texture);
    if (FAILED(hr)) {
        _texture = nullptr;
        ore::logCheckWarning("oreGfxApi", "failed to create cube texture.", "SUCCEEDED(hr)", kSource, __LINE__);
        return false;
    }
    record(reader.getPixelFormat(), word(header, 16), word(header, 12), headerBits(header), _texture->GetLevelCount());
    return true;
}

bool TextureCube::loadFromFile(const char* path, std::uint32_t usage, std::uint32_t pool)
{
    std::FILE* f = win32::openRegularStream(path);
    if (f == nullptr) {
        ore::logCheckWarning("oreGfxApi", "failed to create texture.", "SUCCEEDED(hr)", kSource, __LINE__);
        return false;
    }
    std::fseek(f, 0, SEEK_END);
    long length = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    // An empty file or a failed ftell() leaves bytes null, which makes ok false and skips both the
    // read and the load.
    auto* bytes = length > 0 ? static_cast<std::uint8_t*>(Platform::allocate(std::size_t(length))) : nullptr;
    bool ok = bytes != nullptr && std::fread(bytes, 1, std::size_t(length), f) == std::size_t(length);
    std::fclose(f);
    ok = ok && loadFromMemory(bytes, std::uint32_t(length), usage, pool);
    // D3DX has put the pixels into the texture by now, so the file's bytes are not needed any
    // longer.
    Platform::deallocate(bytes);
    // An image rejected by loadFromMemory() is reported twice, there and here.
    if (!ok)
        ore::logCheckWarning("oreGfxApi", "failed to create texture.", "SUCCEEDED(hr)", kSource, __LINE__);
    return ok;
}

bool TextureCube::createEmptyTextureFromDDSHeader(const void* header, std::uint32_t usage, std::uint32_t pool)
{
    if (header == nullptr) {
        invalidArgument("Invalid argument 'pheader != null'.", "pheader != NULL", __LINE__);
        return false;
    }
    util::dds::DDSFileReader reader;
    if (!util::dds::DDSFileReader::parseHeader(static_cast<const std::uint8_t*>(header), &reader))
        return false;
    std::uint32_t format = reader.getPixelFormat();
    if (format == kPF_R8G8B8 || format == kPF_A8L8 || format == kPF_L8)
        format = kPF_A8R8G8B8;
    // Cube faces are square, so the header's width serves for both sides, also when the levels are
    // cut.
    std::uint32_t edge = reader.getWidth(0), levels = reader.getMipMapNum();
    if (isCompressedFormat(format))
        levels = compressedLevels(edge, edge, levels);
    HRESULT result = device()->CreateCubeTexture(edge, levels, toD3DUsage(usage), toD3DFormat(format), toD3DPool(pool),
                                                 &_texture, nullptr);
    if (D3D_OK != result) {
        _texture = nullptr;
        ore::logFailedCheck("oreGfxAPI", "TextureCube::createEmptyTextureFromDDSHeader(). could not create Texture.",
                            "D3D_OK == result", kSource, __LINE__);
        return false;
    }
    record(format, edge, edge, beryl::getBitsPerPixel(format), levels);
    return true;
}

bool TextureCube::createRenderTarget(std::uint32_t edge, std::uint32_t format, std::uint32_t levels, bool autoMipMaps)
{
    if (autoMipMaps)
        levels = 0;
    if (isDepthFormat(format)) {
        // Depth cube targets are not made; the flag alone tells the frame buffer.
        _depthFormat = 1;
        // Returns true with _texture still null and record() not called, so callers must look at
        // isDepthFormatTarget() before they use getTexture() or the recorded size.
        return true;
    }
    HRESULT result = device()->CreateCubeTexture(edge, levels, D3DUSAGE_RENDERTARGET | (autoMipMaps ? D3DUSAGE_AUTOGENMIPMAP : 0),
                                                 toD3DFormat(format), D3DPOOL_DEFAULT, &_texture, nullptr);
    if (FAILED(result)) {
        _texture = nullptr;
        ore::logFailedCheck("oreGfxAPI", "TextureCube::createRenderTarget(). can not create Texture.",
                            "SUCCEEDED(result)", kSource, __LINE__);
        return false;
    }
    record(format, edge, edge, beryl::getBitsPerPixel(format), _texture->GetLevelCount());
    return true;
}

void TextureCube::updateRegion(const void* data, std::uint32_t size, std::uint32_t face, std::uint32_t level,
                               std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height)
{
    if (_texture == nullptr || (isCompressedFormat(_pixelFormat) && (width < 4 || height < 4)))
        return;
    IDirect3DSurface9* destination = nullptr;
    // Each call reaches one face, so filling a level of the whole cube takes six. A face or level
    // that Direct3D refuses ends the call without a report.
    if (FAILED(_texture->GetCubeMapSurface(toD3DCubeFace(face), level, &destination)))
        return;
    updateThrough(this, _pixelFormat, _bitsPerPixel, data, size, destination, x, y, width, height);
    destination->Release();
}

} // namespace beryl::resource
