// Vertex and index buffers: device buffers filled from a model record (whole or in pieces), data, or a staging copy.
#pragma once

#include <cstdint>

#include "jasper/resource/DynamicResource.h"
#include "jasper/resource/Records.h"
#include "jasper/sync/SwapSync.h"

namespace beryl::resource {
// Declares buffers whose contents are prepared on one side and written to the device in update(),
// stepLoad() or upload(). The shared base decides when to create, fill and replace the device
// buffer and calls virtual hooks for the steps that differ between vertices and indices. Which
// path is taken depends on the stored source, and the record, data copy or loading state belongs
// to that path. A locked range travels separately, through a pair of update and draw values.
class VertexBuffer;
class IndexBuffer;
} // namespace beryl::resource

namespace jasper::resource {

// What vertex and index buffers share: the source, the loading in pieces
// and the staged upload of a locked range.
class GeometryBuffer : public DynamicResource {
public:
    // Selects the branch in update(); kSourceData is handled by its default case.
    enum Source : std::uint8_t { kSourceRecord = 0, kSourceRecordInPieces = 1, kSourceData = 2 };
    struct LockInfo {
        std::uint32_t offset = 0, size = 0;
    };

    ~GeometryBuffer() override;

    // A null reader means the record's data is copied whole in update(); otherwise the bytes are
    // read in pieces from the record's file offset.
    bool setFromRecord(const BufferRecordValues& record, SeparateReader* reader);
    // Marks the range to upload at the next sync point and returns the
    // staging copy (null unless set up with mode 1). Size 0 is the whole buffer.
    std::uint8_t* lock(std::uint32_t offset, std::uint32_t size);

    void update() override;
    void upload() override;
    bool stepLoad(bool* levelDone, bool* waiting) override;
    std::uint32_t getLoadState() const override;

    std::uint8_t getSource() const { return _source; }
    bool hasDeviceBuffer() const;

protected:
    GeometryBuffer() = default;
    bool initializeData(const void* data, std::uint32_t size, std::uint32_t mode);
    // Must return false and leave no device object behind when it fails; size 0 counts as a
    // failure in both buffer classes.
    virtual bool createDevice(std::uint32_t size, std::uint32_t usage) = 0;
    // update() calls this first each time, so it has to work when there is no device buffer. Each
    // derived destructor must call it too.
    virtual void releaseDevice() = 0;
    // Null means the range is not available, and unlockDevice() must then not be called.
    virtual void* lockDevice(std::uint32_t offset, std::uint32_t size, std::uint32_t flags) = 0;
    virtual void unlockDevice() = 0;
    virtual std::uint32_t recordBytes() const = 0;
    virtual std::uint32_t dataUsage() const = 0;
    virtual const char* sourcePath() const = 0;
    bool copyToDevice(std::uint32_t offset, const void* data, std::uint32_t size, std::uint32_t flags);

    std::uint8_t _source = kSourceRecord;
    BufferRecordValues _record;
    // True from setFromRecord() until update() has taken up the record, whether or not the device
    // buffer could be created.
    bool _hasRecord = false;
    std::uint8_t* _data = nullptr;
    // Keeps its value after _data is freed.
    std::uint32_t _dataSize = 0;
    // Borrowed and never deleted here.
    SeparateReader* _reader = nullptr;
    // Bytes in the current device buffer, 0 when there is none. It is set as soon as the buffer is
    // created, so during a load in pieces it does not mean that the contents are complete.
    std::uint32_t _deviceSize = 0;

    // The state of one load in pieces, present only while it runs; freeLoading() deletes it
    // together with its buffer.
    struct Loading {
        SeparateReader reader;
        // step, total and loaded are bytes. loaded grows by whole steps and is added to fileOffset
        // for the next read and used alone as the device offset.
        std::uint32_t step = 0, total = 0, fileOffset = 0, loaded = 0;
        std::uint8_t* buffer = nullptr;
    };
    Loading* _loading = nullptr;
    void freeLoading();
    // lock() writes the update side and upload() reads the draw side, so a new range does not
    // disturb the one being uploaded.
    sync::SwapSyncTemplate<LockInfo> _lock;
};

class VertexBuffer : public GeometryBuffer {
public:
    static VertexBuffer* create();
    ~VertexBuffer() override;
    const char* getTypeName() const override { return kTypeName; }
    static bool isTypeName(const char* name);
    static constexpr const char* kTypeName = "jasper::resource::VertexBuffer";

    bool initialize(const void* data, std::uint32_t size, std::uint32_t mode);
    beryl::resource::VertexBuffer* getDeviceBuffer() const { return _device; }

protected:
    VertexBuffer() = default;
    bool createDevice(std::uint32_t size, std::uint32_t usage) override;
    void releaseDevice() override;
    void* lockDevice(std::uint32_t offset, std::uint32_t size, std::uint32_t flags) override;
    void unlockDevice() override;
    std::uint32_t recordBytes() const override { return _record.dataSize; }
    // The usage depends on the buffer mode, so initializeData() must have stored the mode by the
    // time update() asks for it.
    std::uint32_t dataUsage() const override { return getBufferMode() == 1 ? 3u : 2u; }
    const char* sourcePath() const override { return "src/jasper/resource/VertexBuffer"; }

private:
    beryl::resource::VertexBuffer* _device = nullptr;
};

class IndexBuffer : public GeometryBuffer {
public:
    static IndexBuffer* create();
    ~IndexBuffer() override;
    const char* getTypeName() const override { return kTypeName; }
    static bool isTypeName(const char* name);
    static constexpr const char* kTypeName = "jasper::resource::IndexBuffer";

    bool initialize(const void* data, std::uint32_t size, std::uint32_t mode, bool use16BitIndices);
    bool is16Bit() const { return _sixteenBit; }
    beryl::resource::IndexBuffer* getDeviceBuffer() const { return _device; }

protected:
    IndexBuffer() = default;
    bool createDevice(std::uint32_t size, std::uint32_t usage) override;
    void releaseDevice() override;
    void* lockDevice(std::uint32_t offset, std::uint32_t size, std::uint32_t flags) override;
    void unlockDevice() override;
    // Two bytes for each index: 300 indices need 600 bytes.
    std::uint32_t recordBytes() const override { return _record.indexNumber * 2; }
    std::uint32_t dataUsage() const override { return 2u; }
    const char* sourcePath() const override { return "src/jasper/resource/IndexBuffer"; }

private:
    // Applies to data given to initialize(); createDevice() ignores it for records.
    bool _sixteenBit = true;
    beryl::resource::IndexBuffer* _device = nullptr;
};

// Behaves as its base in all but the type name; the inherited isTypeName() still compares with the
// base's name.
class VertexBufferUp : public VertexBuffer {
public:
    static VertexBufferUp* create();
    const char* getTypeName() const override { return kTypeName; }
    static constexpr const char* kTypeName = "jasper::resource::VertexBufferUp";

private:
    VertexBufferUp() = default;
};

class IndexBufferUp : public IndexBuffer {
public:
    static IndexBufferUp* create();
    const char* getTypeName() const override { return kTypeName; }
    static constexpr const char* kTypeName = "jasper::resource::IndexBufferUp";

private:
    IndexBufferUp() = default;
};

} // namespace jasper::resource
