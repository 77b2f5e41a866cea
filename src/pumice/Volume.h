// Volumes: the file system of one device, mapping its paths to accessors and file layouts.
#pragma once

#include "basalt/Platform.h"

#include <cstdint>

namespace pumice {

class FileAccessor;
class Volume;

// Where a file's data lie and how they become the loaded data.
struct FileLayout {
    Volume* volume = nullptr;
    std::uint32_t prePassType = 0;  // 0: none
    std::uint32_t decodingType = 0; // 0: plain copy, 1: LZW
    std::uint32_t firstSector = 0;
    std::uint32_t bufferSize = 0;     // bytes the data buffer must hold
    std::uint32_t compressedSize = 0; // bytes to read when the data need decoding
    std::uint32_t dataSize = 0;       // bytes of the file's data, decoded
    std::uint32_t reserved = 0;

    bool needsDecoding() const { return decodingType != 0 || prePassType != 0; }
};

enum DecodingType : std::uint32_t {
    kDecodingCopy = 0,
    kDecodingLZW = 1,
};

class Volume : public ore::Platform {
public:
    Volume() = default;
    virtual ~Volume() = default;
    Volume(const Volume&) = delete;
    Volume& operator=(const Volume&) = delete;

    virtual bool setup(const char* rootPath, std::uint32_t sectorSize) = 0;
    virtual void unmount() {}
    virtual bool query(const void*) { return false; }
    virtual FileAccessor* openSecond(const char*, void*) { return nullptr; }
    // Opens an accessor for reading and fills layout (when given).
    virtual FileAccessor* open(const char* path, FileLayout* layout) = 0;
    // The open of requests whose accessor is not closed through the volume.
    virtual FileAccessor* openDirect(const char* path, FileLayout* layout) { return open(path, layout); }
    // Closes the accessor and deletes it.
    virtual void close(FileAccessor* accessor) = 0;
    virtual FileAccessor* openFile(const char* path, FileLayout* layout) { return open(path, layout); }
    virtual void closeFile(FileAccessor* accessor) { close(accessor); }
    // Opens, fills the layout, closes.
    virtual bool stat(const char* path, FileLayout* layout);
    virtual bool isReady() { return true; }

    std::uint32_t getSectorSize() const { return _sectorSize; }

protected:
    std::uint32_t _sectorSize = 2048;
};

// The plain file system: every file is read whole and never decoded.
class VolumeISO : public Volume {
public:
    static constexpr std::size_t kRootSize = 256;

    VolumeISO();
    bool setup(const char* rootPath, std::uint32_t sectorSize) override;
    FileAccessor* open(const char* path, FileLayout* layout) override;
    void close(FileAccessor* accessor) override;

    const char* getRootPath() const { return _root; }

private:
    char _root[kRootSize];
};

} // namespace pumice
