// A CPU-side pixel buffer: pitch and size from a pixel format, one owned block.
#include "beryl/resource/PixelBuffer.h"

#include "basalt/Platform.h"
#include "beryl/resource/PixelFormat.h"

namespace beryl::resource {

void PixelBuffer::reset()
{
    _data = nullptr;
    _size = _pitch = _width = _height = 0;
    _format = 1; // A8R8G8B8
    _flags[0] = _flags[1] = _flags[2] = 0;
}

void* PixelBuffer::allocate(std::uint32_t width, std::uint32_t height, std::uint32_t format)
{
    // A second allocate gives the first block back instead of losing it.
    ore::Platform::deallocate(_data);
    _data = nullptr;
    _width = width;
    _height = height;
    _format = format;
    const std::uint64_t pitch = std::uint64_t(getBitsPerPixel(format)) * width / 8;
    const std::uint64_t size = pitch * height;
    if (pitch > 0xFFFFFFFFu || size > 0xFFFFFFFFu) {
        _pitch = _size = 0;
        return nullptr;
    }
    _pitch = std::uint32_t(pitch);
    _size = std::uint32_t(size);
    _data = ore::Platform::allocate(_size);
    return _data;
}

void PixelBuffer::release()
{
    ore::Platform::deallocate(_data);
    reset();
}

} // namespace beryl::resource
