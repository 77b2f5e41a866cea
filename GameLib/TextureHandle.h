// The game's texture: a texture made on the spot (dynamic, or a render target's) held with one reference.
#pragma once

#include <cstdint>

#include "GameLib/ResourceHandle.h"

namespace jasper::resource {
class Texture;
}

namespace glb {

// A handle is either loaded from a ".dds" file through the resource loader or
// filled on the spot, and only while it has not been requested. Its texture
// reference is given up in the destructor.
class TextureHandle : public ResourceHandle {
public:
    TextureHandle() = default;
    ~TextureHandle() override;

    // Requests the file from the resource loader; false on a handle already
    // requested or for a name that is not a ".dds" file.
    bool load(const char* fileName);
    void onLoaded(Resource* resource) override;

    // Holds a texture made elsewhere (a render target's colour texture),
    // adding a reference; the handle counts as loaded when it is not null.
    void setTexture(jasper::resource::Texture* texture);
    // A blank lockable texture. Mode 1, 2 and 3 give the image formats 2, 0
    // and 66, any other mode format 1; levels is the image's level count.
    // False on a requested handle.
    bool createDynamic(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t mode);

    // Null until loaded or made.
    jasper::resource::Texture* getTexture() const { return _texture; }

    // The image format createDynamic uses for a mode.
    static std::uint32_t dynamicFormat(std::uint32_t mode);

private:
    void hold(jasper::resource::Texture* texture);

    jasper::resource::Texture* _texture = nullptr; // one reference
};

} // namespace glb
