// The game's texture: a texture made on the spot (dynamic, or a render target's) held with one reference.
#pragma once

#include <cstdint>

namespace jasper::resource {
class Texture;
}

namespace glb {

// A handle is filled once, and only while it has not been requested from the
// resource loader. Its texture reference is given up in the destructor.
class TextureHandle {
public:
    TextureHandle() = default;
    virtual bool isLoaded() const { return _loaded != 0; }
    virtual ~TextureHandle();
    TextureHandle(const TextureHandle&) = delete;
    TextureHandle& operator=(const TextureHandle&) = delete;

    // Holds a texture made elsewhere (a render target's colour texture),
    // adding a reference; the handle counts as loaded when it is not null.
    void setTexture(jasper::resource::Texture* texture);
    // A blank lockable texture. Mode 1, 2 and 3 give the image formats 2, 0
    // and 66, any other mode format 1; levels is the image's level count.
    // False on a requested handle.
    bool createDynamic(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t mode);

    // Null until loaded or made.
    jasper::resource::Texture* getTexture() const { return _texture; }
    bool isRequested() const { return _requested != 0; }

    // The image format createDynamic uses for a mode.
    static std::uint32_t dynamicFormat(std::uint32_t mode);

private:
    void hold(jasper::resource::Texture* texture);

    std::uint8_t _loaded = 0;
    std::uint8_t _requested = 0;
    jasper::resource::Texture* _texture = nullptr; // one reference
};

} // namespace glb
