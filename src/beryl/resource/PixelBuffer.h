// A CPU-side pixel buffer: pitch and size from a pixel format, one owned block.
#pragma once

#include <cstdint>

namespace beryl::resource {

class PixelBuffer {
public:
    PixelBuffer() { reset(); }
    ~PixelBuffer() { release(); }
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

    // Frees any block held, then sizes the buffer and allocates it. Null,
    // with nothing held, when pitch × height does not fit 32 bits or memory
    // is exhausted; an unknown format gives pitch and size 0.
    void* allocate(std::uint32_t width, std::uint32_t height, std::uint32_t format);
    // The data while the first flag is set (the owner sets it once the
    // pixels are filled), else null.
    void* getData() const { return _flags[0] != 0 ? _data : nullptr; }
    void release();
    void setReady(bool ready) { _flags[0] = ready ? 1 : 0; }

    std::uint32_t getSize() const { return _size; }
    std::uint32_t getPitch() const { return _pitch; }
    std::uint32_t getWidth() const { return _width; }
    std::uint32_t getHeight() const { return _height; }
    std::uint32_t getFormat() const { return _format; }
    void* getBlock() const { return _data; }

private:
    void reset();

    void* _data;
    std::uint32_t _size, _pitch, _width, _height, _format;
    std::uint8_t _flags[3];
};

} // namespace beryl::resource
