// The scene graph's image: owner of one device texture, made whole, in pieces, as a target or dynamic.
#pragma once

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "jasper/resource/DynamicResource.h"
#include "jasper/resource/Records.h"
#include "jasper/sync/SwapSync.h"

namespace beryl::resource {
class Texture;
}

namespace jasper::resource {

class Texture;

class Image : public DynamicResource {
public:
    enum Kind : std::uint8_t {
        kKindRecord = 0,
        kKindRecordInPieces = 1,
        kKindMemory = 2,
        kKindRenderTarget = 3,
        kKindDynamic = 4,
    };
    // What the draw side uploads of a dynamic image; cleared after the upload.
    struct LockInfo {
        std::uint8_t rect = 0;
        std::uint32_t left = 0, top = 0, right = 0, bottom = 0;
        std::uint32_t levelMask = 0; // bit L: level L
        std::uint32_t faceMask = 0;  // bit F: cube face F
    };
    struct LockResult {
        void* data = nullptr;
        std::int32_t pitch = 0;
    };

    static Image* create();
    ~Image() override;

    const char* getTypeName() const override { return kTypeName; }
    static bool isTypeName(const char* name);
    static constexpr const char* kTypeName = "jasper::resource::Image";

    // Creates the device texture (also run at once by the set-up operations).
    void update() override;
    void upload() override;
    bool stepLoad(bool* levelDone, bool* waiting) override;
    std::uint32_t getLoadState() const override;

    // In pieces when a reader is given. False when the image could not be made.
    bool setFromRecord(const ImageRecordValues& record, SeparateReader* reader);
    bool setTestMipMap(const ImageRecordValues& record);
    bool createFromMemory(const void* data, std::uint32_t size);
    bool createFromFile(const char* path);
    bool createRenderTarget(std::uint32_t width, std::uint32_t height, std::uint32_t format, bool autoGenerateMipMaps);
    bool createRenderTargetCube(std::uint32_t edge, std::uint32_t format, bool autoGenerateMipMaps);
    bool createDynamic(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t format,
                       bool directUpdate);
    bool createDynamicCube(std::uint32_t edge, std::uint32_t levels, std::uint32_t format, bool directUpdate);

    // Releases the current device texture unless borrowed and stores this
    // one; false (and no texture) for null.
    bool setDeviceTexture(beryl::resource::Texture* texture, bool takeOwnership);
    void releaseDeviceTexture();
    beryl::resource::Texture* getDeviceTexture() const { return _texture; }

    // Direct access to a level of the 2D device texture (update side).
    LockResult lock(std::uint32_t level);
    LockResult lockRect(std::uint32_t level, std::uint32_t left, std::uint32_t top, std::uint32_t right,
                        std::uint32_t bottom);
    void unlock();
    // The update side's lock record of a dynamic image; beginUpload queues it.
    LockInfo& getLockInfo() { return _lockInfo.getUpdate(); }

    std::uint8_t getKind() const { return _kind; }
    std::uint32_t getWidth() const { return _width; }
    std::uint32_t getHeight() const { return _height; }
    std::uint32_t getBitsPerPixel() const { return _bits; }
    std::uint32_t getFormat() const { return _format; }
    std::uint32_t getLevelCount() const { return _levels; }
    // The largest mip level that holds data; Textures sample no level above it.
    std::uint32_t getFirstLoadedLevel() const { return _firstLoadedLevel; }
    void setFirstLoadedLevel(std::uint32_t level) { _firstLoadedLevel = level; }
    std::uint32_t getLoadedLevelCount() const { return _levels - _firstLoadedLevel; }
    std::uint32_t getLevelWidth(std::uint32_t level) const;
    std::uint32_t getLevelHeight(std::uint32_t level) const;
    std::uint32_t getLevelSize(std::uint32_t level) const;
    std::uint32_t getDeviceTextureKind() const;
    const char* getFileName() const { return _fileName.c_str(); }
    void setFileName(const char* name) { _fileName = name != nullptr ? name : ""; }
    bool isDirectUpdate() const { return _directUpdate != 0; }
    // Whether every texel of the levels loaded so far has alpha 255: false while not known, for
    // compressed, float and target images, and from the first lock of a dynamic one on.
    bool isOpaque() const { return _opaque.load(std::memory_order_relaxed); }
    // Whether the texels x0..x1, y0..y1 of level 0 (inclusive) all have alpha 255: the whole image
    // opaque, or a one-level 32-bit image loaded whole whose blocks of 8 x 8 texels around them are.
    bool isOpaqueRegion(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) const;

    void registerTexture(Texture* texture);
    std::uint32_t unregisterTexture(Texture* texture); // the number removed, 0 or 1
    Texture* getFirstTexture();
    Texture* getNextTexture();

private:
    struct Loading;
    Image() = default;
    void setUpInPieces();
    bool readWhole(std::uint8_t* header);
    void freeLoading();
    bool convertAndCopy(const std::uint8_t* data, std::uint32_t level, std::uint32_t face, std::uint32_t y,
                        std::uint32_t width, std::uint32_t rows);
    std::uint32_t bufferOffset(std::uint32_t level, std::uint32_t face) const;

    std::uint8_t _kind = kKindMemory;
    ImageRecordValues _record;
    bool _hasRecord = false;
    std::uint8_t* _memory = nullptr;
    std::uint32_t _memorySize = 0;
    std::uint32_t _requestedFormat = 100;
    std::uint32_t _requestedLevels = 0;
    std::uint8_t _cube = 0;
    std::uint8_t _testMipMap = 0;
    std::uint8_t _autoMipMaps = 0;
    std::uint8_t _directUpdateRequest = 0;
    SeparateReader* _reader = nullptr;
    beryl::resource::Texture* _texture = nullptr;
    bool _borrowed = false;
    Loading* _loading = nullptr;
    std::uint32_t _width = 0, _height = 0, _bits = 0;
    std::uint32_t _levels = 1;
    std::uint32_t _firstLoadedLevel = 0;
    sync::SwapSyncTemplate<LockInfo> _lockInfo;
    std::string _fileName;
    std::set<Texture*> _textures;
    std::set<Texture*>::iterator _walk = _textures.end();
    std::uint32_t _format = 100;
    std::uint8_t _directUpdate = 1;
    std::uint8_t _cubeLayout = 0;
    std::atomic<bool> _opaque{false};
    std::vector<std::uint8_t> _uploadRows; // a rectangle's rows gathered for an upload
    // Level 0's blocks of 8 x 8 texels, a bit set where one has alpha below 255 (read once ready).
    void startBlockMap(std::uint32_t width, std::uint32_t height);
    void noteBlockRows(const std::uint8_t* argb, std::uint32_t y, std::uint32_t width, std::uint32_t rows);
    void noteWholeDDS(const void* data, std::uint32_t size);
    std::vector<std::uint64_t> _seeThroughBlocks;
    std::uint32_t _mapWidth = 0, _mapHeight = 0, _blockColumns = 0;
    std::atomic<bool> _blocksReady{false};
};

} // namespace jasper::resource
