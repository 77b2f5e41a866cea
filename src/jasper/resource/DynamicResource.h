// Resources with an update-side copy or loading in pieces, their uploader, and the shared read record.
#pragma once

#include <cstdint>

#include "jasper/resource/Resource.h"

namespace jasper::resource {

class DynamicResource;

// Runs the resource's upload at the sync point.
class Updater : public sync::ISyncObject {
public:
    explicit Updater(DynamicResource* resource) : _resource(resource) {}
    void deleteLater() override;
    void sync() override;

private:
    DynamicResource* _resource;
};

// The read function and the one-window cache of loading in pieces.
struct SeparateReader {
    // A read is ready (the bytes are in the destination), not yet done (ask
    // again at a later step), or failed for good (a short or unreadable file).
    enum ReadResult : int { kReadNotYet = 0, kReadReady = 1, kReadFailed = -1 };
    using ReadFunction = ReadResult (*)(void* context, std::uint32_t offset, void* destination, std::uint32_t count,
                                        bool urgent);

    SeparateReader() = default;
    SeparateReader(const SeparateReader& other)
        : readFunction(other.readFunction), readContext(other.readContext), separateSize(other.separateSize)
    {
    }
    SeparateReader& operator=(const SeparateReader& other)
    {
        readFunction = other.readFunction;
        readContext = other.readContext;
        separateSize = other.separateSize;
        cacheBuffer = nullptr;
        cacheLength = cacheOffset = 0;
        return *this;
    }

    ReadFunction readFunction = nullptr;
    void* readContext = nullptr;
    std::uint32_t separateSize = 1024; // kilobytes
    std::uint8_t* cacheBuffer = nullptr;
    std::uint32_t cacheLength = 0;
    std::uint32_t cacheOffset = 0;

    // Reads the sector-aligned window around [offset, offset + size) into
    // destination (at least alignedSize(size) bytes); a pointer to the bytes
    // asked for, or null when the read is not done; result (when given)
    // tells not yet from failed.
    static std::uint8_t* readAligned(SeparateReader* record, void* context, std::uint32_t offset,
                                     std::uint8_t* destination, std::uint32_t size, bool urgent,
                                     ReadResult* result = nullptr);
    static std::uint32_t alignedSize(std::uint32_t n);
};

class DynamicResource : public Resource {
public:
    DynamicResource();
    ~DynamicResource() override;

    // Draw side: copies the update-side data into the device object.
    virtual void upload() = 0;
    // One step of loading in pieces; true when complete.
    virtual bool stepLoad(bool* levelDone, bool* waiting);
    // 0 nothing loaded, 1 partly loaded and usable, 2 complete or not loaded in pieces.
    virtual std::uint32_t getLoadState() const { return 2; }

    // Mode 1 keeps an update-side copy of size bytes (copied from data when given).
    void setBuffer(std::uint32_t mode, const void* data, std::uint32_t size);
    void freeBuffer();
    std::uint8_t* getBuffer() const { return _bufferMode == 1 ? _buffer : nullptr; }
    std::uint32_t getBufferSize() const { return _bufferSize; }
    std::uint32_t getBufferMode() const { return _bufferMode; }
    // Queues the upload once and returns the copy (mode 1 only).
    std::uint8_t* beginUpload();
    void endUpload();
    bool isUploadQueued() const { return _uploadQueued != 0; }

    void registerLoading();
    void unregisterLoading();
    void requestCompleteLoad() { _completeLoad = 1; }
    void requestFirstLevel() { _firstLevel = 1; }
    bool isCompleteLoadRequested() const { return _completeLoad != 0; }
    bool isFirstLevelRequested() const { return _firstLevel != 0; }
    void clearFirstLevelRequest() { _firstLevel = 0; }
    // Set when a read of the load failed for good; the load then stops.
    bool isLoadFailed() const { return _loadFailed != 0; }

protected:
    void setLoadFailed() { _loadFailed = 1; }

private:
    std::uint32_t _bufferSize = 0;
    std::uint8_t* _buffer = nullptr;
    std::uint8_t _uploadQueued = 0;
    Updater* _updater;
    std::uint32_t _bufferMode = 0;
    std::uint8_t _completeLoad = 0;
    std::uint8_t _firstLevel = 0;
    std::uint8_t _loadFailed = 0;
};

} // namespace jasper::resource
