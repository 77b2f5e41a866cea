// Full-screen post-effect passes: a table of frame buffers, one render-target command and a fill board.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "jasper/util/FillBoard.h"

namespace jasper::command {
class RenderTargetCommand;
}

namespace jasper::resource {
class FrameBuffer;
class Shader;
class TexturesFrameBuffer;
class Texture;
} // namespace jasper::resource

namespace jasper::util {

// An image set up as a render target, a Texture over it and a textures frame
// buffer drawing into it; the caller holds the one reference returned.
resource::TexturesFrameBuffer* createTextureFrameBuffer(std::uint32_t width, std::uint32_t height,
                                                         std::uint32_t format, std::uint8_t flag);

class PostEffectHelper {
public:
    class InitParam {
    public:
        struct FrameBufferDescription {
            std::uint32_t width = 0, height = 0, format = 0;
            std::uint8_t flag = 0;
        };
        void setFrameBuffer(std::uint32_t id, std::uint32_t width, std::uint32_t height, std::uint32_t format,
                            std::uint8_t flag)
        {
            _frameBuffers[id] = FrameBufferDescription{width, height, format, flag};
        }
        const std::map<std::uint32_t, FrameBufferDescription>& getFrameBuffers() const { return _frameBuffers; }
        FillBoard::InitParam& getFillBoard() { return _fillBoard; }

    private:
        std::map<std::uint32_t, FrameBufferDescription> _frameBuffers;
        FillBoard::InitParam _fillBoard;
    };
    struct Region {
        std::uint32_t left, top, right, bottom;
    };

    explicit PostEffectHelper(InitParam& param);
    PostEffectHelper(const PostEffectHelper&) = delete;
    PostEffectHelper& operator=(const PostEffectHelper&) = delete;
    ~PostEffectHelper();

    // Draw side passes. Texel offsets are in pixels of the drawn area.
    void draw(std::uint32_t shader, resource::FrameBuffer* destination, resource::Texture* const* sources,
              std::uint32_t count, float offsetX, float offsetY);
    void drawToId(std::uint32_t shader, std::uint32_t destination, resource::Texture* const* sources,
                  std::uint32_t count, float offsetX, float offsetY);
    void drawFromIds(std::uint32_t shader, resource::FrameBuffer* destination, const std::uint32_t* sources,
                     std::uint32_t count, float offsetX, float offsetY);
    void drawIdsToId(std::uint32_t shader, std::uint32_t destination, const std::uint32_t* sources,
                     std::uint32_t count, float offsetX, float offsetY);
    void drawRegion(std::uint32_t shader, resource::FrameBuffer* destination, const Region& region,
                    resource::Texture* const* sources, std::uint32_t count, float offsetX, float offsetY);
    void drawRegionToId(std::uint32_t shader, std::uint32_t destination, const Region& region,
                        resource::Texture* const* sources, std::uint32_t count, float offsetX, float offsetY);
    void drawRegionFromIds(std::uint32_t shader, resource::FrameBuffer* destination, const Region& region,
                           const std::uint32_t* sources, std::uint32_t count, float offsetX, float offsetY);
    void drawRegionIdsToId(std::uint32_t shader, std::uint32_t destination, const Region& region,
                           const std::uint32_t* sources, std::uint32_t count, float offsetX, float offsetY);
    // Transparent black; later passes clear nothing.
    void clear(std::uint32_t id);

    // The quad's pixel shader of a slot.
    void setShader(std::uint32_t slot, resource::Shader* shader);
    // Alpha blending of the quad while drawing; op, source and destination
    // factor are written only when enabling.
    void setBlend(bool enable, std::uint32_t op, std::uint32_t src, std::uint32_t dst);
    // User parameter index of the fill board's state (the quad's material
    // values); false when the state has no parameter of that index.
    bool setShaderParameter(std::uint32_t index, const agate::Vector4& value);

    // Null for an id without a frame buffer.
    resource::TexturesFrameBuffer* getFrameBuffer(std::uint32_t id) const;
    std::uint32_t getFrameBufferCount() const { return std::uint32_t(_FrameBuffers.size()); }
    FillBoard& getFillBoard() { return *_fillBoard; }
    command::RenderTargetCommand& getCommand() { return *_command; }

private:
    resource::TexturesFrameBuffer* lookUp(std::uint32_t id, const char* expression, int line) const;
    bool texturesOf(const std::uint32_t* ids, std::uint32_t count, std::vector<resource::Texture*>& out, int line);
    void pass(std::uint32_t shader, resource::FrameBuffer* destination, const Region* region,
              resource::Texture* const* sources, std::uint32_t count, float offsetX, float offsetY);

    command::RenderTargetCommand* _command;
    std::vector<resource::TexturesFrameBuffer*> _FrameBuffers;
    FillBoard* _fillBoard;
};

} // namespace jasper::util
