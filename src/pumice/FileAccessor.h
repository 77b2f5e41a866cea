// File accessors: one open file of the asynchronous reader, read in sectors within a range.
#pragma once

#include "basalt/Platform.h"

#include <cstdint>

namespace pumice {

// Defines the interface for reading one open file in sectors, and an implementation of it over an
// integer handle. A user opens the accessor, may limit it to a range, seeks from the range's
// start, end or the current position, and reads either synchronously or in the background.
// Background reads are followed through a status that both classes share.
class FileAccessor : public ore::Platform {
public:
    enum Status : std::int32_t {
        kStatusIdle = 0,
        kStatusBusy = 1,
        kStatusComplete = 2,
        kStatusError = 3,
    };
    enum Origin : int {
        kOriginRangeStart = 0,
        kOriginCurrent = 1,
        kOriginRangeEnd = 2,
    };

    FileAccessor() = default;
    // Virtual because File deletes accessors through this base type.
    virtual ~FileAccessor() = default;
    FileAccessor(const FileAccessor&) = delete;
    FileAccessor& operator=(const FileAccessor&) = delete;

    virtual bool open(const char* path, bool owns) = 0;
    virtual void close() = 0;
    virtual std::int64_t sizeInSectors() = 0;
    virtual std::int64_t sizeInBytes() = 0;
    virtual void seek(std::int64_t sectors, int origin) = 0;
    // The buffer must stay valid until the read has ended or cancelAndWait has returned.
    virtual void readAsync(void* buffer, std::int32_t sectors) = 0;
    virtual std::int32_t readSectors() = 0;
    // Sectors read, or -1 on an error.
    virtual std::int32_t readSync(void* buffer, std::int32_t sectors) = 0;
    virtual void cancel() = 0;
    // File calls this before it frees buffers, so an implementation must not return while a read
    // can still write.
    virtual void cancelAndWait() = 0;
    virtual bool wait() = 0;
    virtual std::int32_t refreshStatus() = 0;
    virtual void setRange(std::int64_t startSector, std::int64_t sectorCount) = 0;
    virtual bool isOpen() = 0;
    virtual int getHandle() = 0;
    virtual std::int64_t tell() = 0;

    // Gives the stored value without asking the reader; refreshStatus is the call that can update
    // it.
    std::int32_t getStatus() const { return _status; }

protected:
    std::int32_t _status = kStatusIdle;
};

// An accessor over one handle of the asynchronous reader (Zdx.h).
class FileAccessorZDX : public FileAccessor {
public:
    FileAccessorZDX() = default;
    ~FileAccessorZDX() override;

    bool open(const char* path, bool owns) override;
    void close() override;
    std::int64_t sizeInSectors() override;
    std::int64_t sizeInBytes() override;
    void seek(std::int64_t sectors, int origin) override;
    void readAsync(void* buffer, std::int32_t sectors) override;
    std::int32_t readSectors() override;
    std::int32_t readSync(void* buffer, std::int32_t sectors) override;
    void cancel() override;
    void cancelAndWait() override;
    bool wait() override;
    std::int32_t refreshStatus() override;
    void setRange(std::int64_t startSector, std::int64_t sectorCount) override;
    bool isOpen() override { return _handle != 0; }
    int getHandle() override { return _handle; }
    std::int64_t tell() override;

    std::int64_t getRangeStart() const { return _rangeStart; }
    std::int64_t getRangeLength() const { return _rangeLength; }

private:
    bool _owns = true; // closes its handle
    // Both range values count sectors, as the parameters of setRange do.
    std::int64_t _rangeStart = 0;
    std::int64_t _rangeLength = 0;
    // Zero means that no file is open, which is what isOpen tests.
    int _handle = 0;
};

} // namespace pumice
