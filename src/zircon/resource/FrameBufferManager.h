// The framework's frame buffers by name; the registry holds one reference to each.
#pragma once

#include <map>
#include <string>

#include <cstdint>

namespace jasper::resource {
class FrameBuffer;
class Texture;
} // namespace jasper::resource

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
    // One colour target handed in by the caller: a texture, its mip level and cube face.
    struct ColorTarget {
        jasper::resource::Texture* texture = nullptr;
        std::uint32_t mipLevel = 0;
        std::uint32_t cubeFace = 4;
    };
    static constexpr std::uint32_t kNoColor = 100;
    static constexpr std::uint32_t kMultiTargetMax = 4;

    // A multisampled frame buffer (two samples, depth and stencil) or a textures frame buffer:
    // the colour list (at most four are taken) or, without one, a render texture of the colour
    // format (none for 100) and a second one when asked; the depth texture is shared with the
    // textures frame buffer named by the depth source when there is one, else made. Stored
    // under the name, replacing what the name held.
    jasper::resource::FrameBuffer* create(const char* name, std::uint32_t width, std::uint32_t height,
                                          std::uint32_t colorFormat, bool withDepth, const char* depthSource,
                                          bool multisample, bool withSecondTarget, std::uint32_t colorCount,
                                          const ColorTarget* colorList);
    // A texture over a new render-target image; the texture holds the image alone.
    static jasper::resource::Texture* createRenderTexture(std::uint32_t width, std::uint32_t height,
                                                          std::uint32_t format);
    // Null after "not found framebuffer".
    jasper::resource::FrameBuffer* find(const char* name) const;

private:
    std::map<std::string, jasper::resource::FrameBuffer*> _frameBuffers;
};

} // namespace zircon::resource
