// One screen's table of off-screen render targets and the composition scene that draws them to the screen.
#pragma once

#include <cstdint>
#include <vector>

namespace jasper::resource {
class FrameBuffer;
class MSAAFrameBuffer;
class Texture;
class TexturesFrameBuffer;
} // namespace jasper::resource
namespace jasper::util {
class FillBoard;
}

namespace glb {

class SceneHandle;
class TextureHandle;

class RenderTargetManager {
public:
    struct Config {
        std::uint32_t priority = 0; // of the composition scene
        std::uint32_t entryCount = 0;
    };

    // A target's frame buffers: multisampled, or over colour textures.
    struct FrameBufferPair {
        jasper::resource::MSAAFrameBuffer* multisample = nullptr;
        jasper::resource::TexturesFrameBuffer* textures = nullptr;

        // The textures frame buffer when there is one, else the multisampled one.
        jasper::resource::FrameBuffer* getFrameBuffer() const;
        std::uint32_t getWidth() const;
        std::uint32_t getHeight() const;
        // Colour texture i of the textures frame buffer; of a multisampled one
        // only its texture, as 0.
        jasper::resource::Texture* getColorTexture(std::uint32_t i) const;
    };

    // Deleting an entry releases its frame buffers, its texture handles and its quad drawer.
    struct Entry {
        Entry() = default;
        ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

        FrameBufferPair frameBuffers;
        TextureHandle* texture0 = nullptr;
        TextureHandle* texture1 = nullptr; // with a second colour texture only
        jasper::util::FillBoard* quad = nullptr; // full-screen quad over colour texture 0
        bool shown = true;                       // reaches the window (setShown)
    };

    // Colour kinds 0 to 3 give the image formats 1, 2, 0 and 66; 100 means no
    // colour texture. Depth kinds 1 and 2 give 96 and 98; 0 means no depth.
    static constexpr std::uint32_t kNoColor = 100;

    explicit RenderTargetManager(std::uint32_t screen = 0);
    ~RenderTargetManager();
    RenderTargetManager(const RenderTargetManager&) = delete;
    RenderTargetManager& operator=(const RenderTargetManager&) = delete;

    // entryCount empty slots, and the composition scene (clears nothing)
    // registered at the priority. A second call starts over.
    bool initialize(const Config& config);
    // Builds a target of width x height and puts it into slot index,
    // replacing what was there. secondColor, when not 0, adds colour texture
    // 1; a colour or depth kind outside the table takes its value as the image
    // format. False (and nothing built) for an index without a slot.
    bool createTarget(std::uint32_t index, std::uint32_t colorKind, std::uint32_t depthKind, std::uint32_t width,
                      std::uint32_t height, std::uint32_t secondColor, bool multisample,
                      std::uint32_t multisampleKind);
    // Texture handle 0 of the target; null for an empty slot.
    TextureHandle* getTexture(std::uint32_t index) const;
    // Null for an empty slot.
    const FrameBufferPair* getFrameBuffers(std::uint32_t index) const;
    const Entry* getEntry(std::uint32_t index) const;
    // Whether what is drawn into the target reaches the window. A scene bound to a target no one sees
    // (the upper screen's while it has no window of its own) is not drawn, and its target is never
    // cleared or filled: on a software rasteriser those are whole-screen passes a frame. Set before scenes
    // bind to the target; an empty slot counts as shown.
    void setShown(std::uint32_t index, bool shown);
    bool isShown(std::uint32_t index) const;
    SceneHandle* getCompositionScene() const { return _composition; }
    // Deletes every entry, then the composition scene.
    bool release();

    std::uint32_t getScreen() const { return _screen; }
    std::uint32_t getEntryCount() const { return std::uint32_t(_entries.size()); }

private:
    std::uint32_t _screen;
    std::vector<Entry*> _entries; // empty slots are null
    SceneHandle* _composition = nullptr;
};

} // namespace glb
