// The scene graph's image: owner of one device texture, with the Textures that sample it.
#pragma once

#include <cstdint>
#include <set>

#include "jasper/resource/Resource.h"

namespace beryl::resource {
class Texture;
}

namespace jasper::resource {

class Texture;

// So far only what Textures need: the device texture, the loaded levels and
// the registry of Textures.
class Image : public Resource {
public:
    static Image* create();
    ~Image() override;

    const char* getTypeName() const override { return kTypeName; }
    static bool isTypeName(const char* name);
    static constexpr const char* kTypeName = "jasper::resource::Image";

    // Releases the current device texture unless borrowed and stores this
    // one; false (and no texture) for null.
    bool setDeviceTexture(beryl::resource::Texture* texture, bool takeOwnership);
    void releaseDeviceTexture();
    beryl::resource::Texture* getDeviceTexture() const { return _texture; }

    std::uint32_t getWidth() const { return _width; }
    std::uint32_t getHeight() const { return _height; }
    std::uint32_t getLevelCount() const { return _levels; }
    // The largest mip level that holds data; Textures sample no level above it.
    std::uint32_t getFirstLoadedLevel() const { return _firstLoadedLevel; }
    void setFirstLoadedLevel(std::uint32_t level) { _firstLoadedLevel = level; }

    void registerTexture(Texture* texture);
    std::uint32_t unregisterTexture(Texture* texture); // the number removed, 0 or 1
    Texture* getFirstTexture();
    Texture* getNextTexture();

private:
    Image() = default;

    beryl::resource::Texture* _texture = nullptr;
    bool _borrowed = false;
    std::uint32_t _width = 0, _height = 0, _levels = 0;
    std::uint32_t _firstLoadedLevel = 0;
    std::set<Texture*> _textures;
    std::set<Texture*>::iterator _walk = _textures.end();
};

} // namespace jasper::resource
