// Device textures (2D and cube) and the texture-stage cache that binds them to the samplers.
#pragma once

#include <cstdint>

#include "beryl/resource/Resource.h"

struct IDirect3DTexture9;
struct IDirect3DCubeTexture9;
struct IDirect3DBaseTexture9;
struct IDirect3DDevice9;
struct IDirect3DSurface9;

namespace beryl::resource {

class Texture : public Resource, public IDOwner<Texture> {
public:
    static constexpr std::uint32_t kKind2D = 0x3244;       // "2D"
    static constexpr std::uint32_t kKindCube = 0x43554245; // "CUBE"

    // Each returns the new texture, or null after its report.
    static Texture* createFromFile(const char* path, std::uint32_t usage, std::uint32_t pool);
    static Texture* createFromMemory(const void* data, std::uint32_t size, std::uint32_t usage, std::uint32_t pool);
    static Texture* createFromDDSHeader(const void* header, std::uint32_t usage, std::uint32_t pool);

    ~Texture() override = default;

    std::uint32_t getKind() const { return _kind; }
    std::uint32_t getWidth() const { return _width; }
    std::uint32_t getHeight() const { return _height; }
    std::uint32_t getBitsPerPixel() const { return _bitsPerPixel; }
    std::uint32_t getMipLevels() const { return _levels; }
    std::uint32_t getPixelFormat() const { return _pixelFormat; }
    bool isDepthFormatTarget() const { return _depthFormat != 0; }
    virtual IDirect3DBaseTexture9* getBaseTexture() const = 0;

    // Sampler values, written by the scene graph and read by the stage cache.
    std::uint32_t addressU = 2, addressV = 2;
    std::uint32_t minFilter = 1, magFilter = 1, mipFilter = 1;
    std::uint32_t maxMipLevel = 0;
    std::uint32_t maxAnisotropy = 1;
    float mipLodBias = 0.0f;
    std::uint32_t borderColor = 0xFFFFFFFFu; // ARGB

protected:
    explicit Texture(std::uint32_t kind) : _kind(kind) {}
    void record(std::uint32_t format, std::uint32_t width, std::uint32_t height, std::uint32_t bits,
                std::uint32_t levels);

    std::uint32_t _width = 0, _height = 0, _bitsPerPixel = 0, _levels = 0;
    std::uint32_t _pixelFormat = 100;
    std::uint32_t _depthFormat = 0;
    std::uint32_t _kind;
    std::uint32_t _currentLevel = 0;
};

class Texture2D : public Texture {
public:
    Texture2D() : Texture(kKind2D) {}
    ~Texture2D() override;

    bool createRenderTarget(std::uint32_t width, std::uint32_t height, std::uint32_t format, std::uint32_t levels,
                            bool autoMipMaps);
    bool createEmptyTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t format,
                            std::uint32_t usage, std::uint32_t pool);
    bool createEmptyTextureFromDDSHeader(const void* header, std::uint32_t usage, std::uint32_t pool);
    // Loads from a DDS file or a DDS image in memory.
    bool loadFromFile(const char* path, std::uint32_t usage, std::uint32_t pool);
    bool loadFromMemory(const void* data, std::uint32_t size, std::uint32_t usage, std::uint32_t pool);
    // Copies tightly packed rows into the level at (x, y).
    void updateRegion(const void* data, std::uint32_t size, std::uint32_t level, std::uint32_t x, std::uint32_t y,
                      std::uint32_t width, std::uint32_t height);

    struct LockResult {
        std::int32_t pitch = 0;
        void* data = nullptr;
    };
    // Locks a rectangle of a level with engine lock flags; unlock takes the level stored here.
    LockResult lockRect(std::uint32_t level, std::int32_t left, std::int32_t top, std::int32_t right,
                        std::int32_t bottom, std::uint32_t flags);
    LockResult lock(std::uint32_t level, std::uint32_t flags);
    void unlock();
    std::uint32_t getLockedLevel() const { return _lockedLevel; }

    IDirect3DTexture9* getTexture() const { return _texture; }
    IDirect3DBaseTexture9* getBaseTexture() const override;
    // Level 0 as a surface, kept with the picture (a copy asks for it every frame); null without one.
    IDirect3DSurface9* getTopSurface() const;

private:
    bool fillChecker(std::uint32_t width, std::uint32_t height, std::uint32_t levels);
    IDirect3DTexture9* _texture = nullptr;
    mutable IDirect3DSurface9* _top = nullptr;
    mutable IDirect3DTexture9* _topOf = nullptr; // the picture _top is a level of
    std::uint32_t _lockedLevel = 0;
};

class TextureCube : public Texture {
public:
    TextureCube() : Texture(kKindCube) {}
    ~TextureCube() override;

    bool createRenderTarget(std::uint32_t edge, std::uint32_t format, std::uint32_t levels, bool autoMipMaps);
    bool createEmptyTextureFromDDSHeader(const void* header, std::uint32_t usage, std::uint32_t pool);
    bool loadFromFile(const char* path, std::uint32_t usage, std::uint32_t pool);
    bool loadFromMemory(const void* data, std::uint32_t size, std::uint32_t usage, std::uint32_t pool);
    void updateRegion(const void* data, std::uint32_t size, std::uint32_t face, std::uint32_t level, std::uint32_t x,
                      std::uint32_t y, std::uint32_t width, std::uint32_t height);

    IDirect3DCubeTexture9* getTexture() const { return _texture; }
    IDirect3DBaseTexture9* getBaseTexture() const override;
    std::uint32_t getFaceCount() const { return 6; }

private:
    IDirect3DCubeTexture9* _texture = nullptr;
};

// The colours of level 0 to 13 of the mip checker texture (A4R4G4B4).
std::uint16_t checkerColour(std::uint32_t level, bool light);

// Binds textures and sampler values to the 16 pixel and 4 vertex samplers,
// skipping what the device already has.
class TextureStageCache : public ore::Platform {
public:
    static constexpr std::uint32_t kSlots = 20;
    static constexpr std::uint32_t kPixelSlots = 16;

    // Writes the defaults to the device (vertex samplers, then pixel samplers).
    void initialize(IDirect3DDevice9* device);
    void setTexture(std::uint32_t slot, const Texture* texture);
    void applySamplerState(IDirect3DDevice9* device, std::uint32_t slot, std::uint32_t sampler, bool force);
    void applyAll(IDirect3DDevice9* device, bool force);

private:
    struct Slot {
        const Texture* texture = nullptr;
        std::int32_t appliedId = -1;
        bool dirty = false;
        std::uint32_t addressU = 0, addressV = 0, minFilter = 1, magFilter = 1, mipFilter = 0;
        std::uint32_t maxMipLevel = 0, maxAnisotropy = 1;
        float lodBias = 0.0f;
        std::uint32_t borderColor = 0xFFFFFFFFu;
    };
    Slot _slots[kSlots];
    std::uint32_t _pixelCount = 0;
    std::uint32_t _vertexCount = 0;
};

} // namespace beryl::resource
