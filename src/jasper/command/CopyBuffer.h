// A system-memory pixel buffer that a render-target pass copies its frame buffer into.
#pragma once

#include <cstdint>

namespace jasper {

class CopyBuffer {
public:
    CopyBuffer() = default;
    CopyBuffer(const CopyBuffer&) = delete;
    CopyBuffer& operator=(const CopyBuffer&) = delete;
    ~CopyBuffer();

    // pitch = bits per pixel x width / 8, size = pitch x height; allocates the memory.
    void setup(std::uint32_t width, std::uint32_t height, std::uint32_t pixelFormat);

    std::uint8_t* getData() const { return _data; }
    // The data only once a copy is done, else null.
    const std::uint8_t* getResult() const { return _done != 0 ? _data : nullptr; }
    std::uint32_t getSize() const { return _size; }
    std::uint32_t getPitch() const { return _pitch; }
    std::uint32_t getWidth() const { return _width; }
    std::uint32_t getHeight() const { return _height; }
    std::uint32_t getPixelFormat() const { return _format; }

    bool isDone() const { return _done != 0; }
    bool isFailed() const { return _failed != 0; }
    bool isCopying() const { return _copying != 0; }
    void setDone(bool on) { _done = on ? 1 : 0; }
    void setFailed(bool on) { _failed = on ? 1 : 0; }
    void setCopying(bool on) { _copying = on ? 1 : 0; }

private:
    std::uint8_t* _data = nullptr;
    std::uint32_t _size = 0, _pitch = 0, _width = 0, _height = 0, _format = 0;
    std::uint8_t _done = 0, _failed = 0, _copying = 0;
};

} // namespace jasper
