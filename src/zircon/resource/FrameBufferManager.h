// The framework's frame buffers by name; the registry holds one reference to each.
#pragma once

#include <map>
#include <string>

namespace jasper::resource {
class FrameBuffer;
}

namespace zircon::resource {

class FrameBufferManager {
public:
    FrameBufferManager() = default;
    FrameBufferManager(const FrameBufferManager&) = delete;
    FrameBufferManager& operator=(const FrameBufferManager&) = delete;
    // Releases its reference to every frame buffer.
    ~FrameBufferManager();

    // Stores the frame buffer under the name with a reference of its own,
    // releasing the one a frame buffer of that name had.
    jasper::resource::FrameBuffer* add(const char* name, jasper::resource::FrameBuffer* frameBuffer);
    // Null after "not found framebuffer".
    jasper::resource::FrameBuffer* find(const char* name) const;

private:
    std::map<std::string, jasper::resource::FrameBuffer*> _frameBuffers;
};

} // namespace zircon::resource
