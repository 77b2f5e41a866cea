// DDS files: the reader that maps a header to a pixel format and a surface table, and the writer.
#pragma once

#include <cstdint>

#include "basalt/Platform.h"

namespace beryl::util::dds {

constexpr std::uint32_t kHeaderSize = 128;
constexpr std::uint32_t kLuminanceBlockSize = 1024;

// Pixel-format flags of the header.
constexpr std::uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr std::uint32_t DDPF_FOURCC = 0x4;
constexpr std::uint32_t DDPF_PALETTEINDEXED8 = 0x20;
constexpr std::uint32_t DDPF_RGB = 0x40;

// Reads the first 128 bytes of a file into buffer.
bool readHeader(const char* path, std::uint8_t buffer[kHeaderSize]);

class DDSFileReader : public ore::Platform {
public:
    struct Surface {
        const std::uint8_t* data = nullptr;
        std::uint32_t fileOffset = 0;
        std::uint32_t height = 0;
        std::uint32_t width = 0;
        std::uint32_t byteSize = 0;
    };

    DDSFileReader() = default;
    DDSFileReader(const DDSFileReader&) = delete;
    DDSFileReader& operator=(const DDSFileReader&) = delete;
    virtual ~DDSFileReader();

    // Parses the header at data; the surface table points into that data.
    // dataSize bounds the file: a header whose surfaces run past it fails
    // (a value of 0 means only the 128 header bytes are known to be there,
    // and the table is built without that check).
    static bool parseHeader(const std::uint8_t* data, DDSFileReader* reader, std::uint32_t dataSize = 0);

    std::uint32_t getPixelFormat() const { return _pixelFormat; }
    bool isCompressed() const { return _pixelFormat >= 48 && _pixelFormat <= 52; }
    std::uint32_t getMipMapNum() const { return _levelCount; }
    std::uint32_t getBitsPerPixel() const { return _bitsPerPixel; }
    bool isCubeMap() const { return _cube; }
    std::uint32_t getFaceNum() const { return _faceCount; }
    bool hasFace(std::uint32_t face) const { return face < 6 && (_faceMask & (1u << face)) != 0; }
    const std::uint8_t* getLuminanceBlock() const { return _luminanceBlock; }
    std::uint32_t getLuminanceBlockSize() const { return _luminanceBlock ? kLuminanceBlockSize : 0; }

    // Level of the first face; a level out of range reports and gives 0.
    std::uint32_t getWidth(std::int32_t level) const;
    std::uint32_t getHeight(std::int32_t level) const;
    const std::uint8_t* getData(std::int32_t level) const;
    std::uint32_t getFileOffset(std::int32_t level) const;
    std::uint32_t getByteSize(std::int32_t level) const;
    // A (face, level) pair; null or 0 when the face is absent.
    const std::uint8_t* getData(std::uint32_t face, std::int32_t level) const;
    std::uint32_t getFileOffset(std::uint32_t face, std::int32_t level) const;
    std::uint32_t getByteSize(std::uint32_t face, std::int32_t level) const;

    // Building a reader by hand.
    void setPixelFormat(std::uint32_t format) { _pixelFormat = format; }
    void setMipMapNum(std::uint32_t count) { _levelCount = count; }
    void setBitsPerPixel(std::uint32_t bits) { _bitsPerPixel = bits; }
    void setCubeMap(bool cube) { _cube = cube; }
    void setFaceMask(std::uint8_t mask);
    bool allocateSurfaces(std::uint32_t count);
    Surface* getSurface(std::uint32_t index) { return index < _surfaceCount ? &_surfaces[index] : nullptr; }

    // Byte sizes of one level.
    static std::uint32_t surfaceSize(std::uint32_t width, std::uint32_t height, std::uint32_t bits);
    static std::uint32_t compressedSurfaceSize(std::uint32_t width, std::uint32_t height, std::uint32_t bits);

private:
    bool checkLevel(std::int32_t level) const;
    const Surface* surface(std::uint32_t face, std::int32_t level) const;

    Surface* _surfaces = nullptr;
    std::uint32_t _surfaceCount = 0;
    std::uint32_t _pixelFormat = 1;
    std::uint32_t _levelCount = 0;
    std::uint32_t _bitsPerPixel = 0;
    bool _cube = false;
    std::uint8_t _faceMask = 0;
    std::uint32_t _faceCount = 0;
    std::uint8_t _facePosition[6] = {};
    const std::uint8_t* _luminanceBlock = nullptr;
};

class DDSFileWriter : public ore::Platform {
public:
    DDSFileWriter();
    DDSFileWriter(const DDSFileWriter&) = delete;
    DDSFileWriter& operator=(const DDSFileWriter&) = delete;
    virtual ~DDSFileWriter();

    void setSize(std::uint32_t width, std::uint32_t height);
    void setPixelFormat(std::uint32_t format);
    void setMipMap(std::uint32_t levels, bool cube);
    void setMipMapNumber(std::int32_t count);
    void setSurface(std::uint32_t level, std::uint32_t face, const void* data, std::uint32_t size);
    bool write(const char* path) const;
    const std::uint8_t* getHeader() const { return _header; }

private:
    struct Entry {
        const void* data = nullptr;
        std::uint32_t size = 0;
    };
    void putWord(std::uint32_t offset, std::uint32_t value);
    std::uint32_t getWord(std::uint32_t offset) const;

    std::uint32_t _pixelFormat = 100;
    bool _cube = false;
    std::uint32_t _levelCount = 0;
    std::uint32_t _surfaceCount = 0;
    Entry* _surfaces = nullptr;
    std::uint8_t _header[kHeaderSize] = {};
};

} // namespace beryl::util::dds
