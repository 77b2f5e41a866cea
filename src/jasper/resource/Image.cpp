// The image's device texture and its registry of Textures.
#include "jasper/resource/Image.h"

#include <cstring>

#include "beryl/resource/Texture.h"

namespace jasper::resource {

Image* Image::create() { return new Image; }

Image::~Image() { releaseDeviceTexture(); }

bool Image::isTypeName(const char* name) { return name != nullptr && std::strcmp(name, kTypeName) == 0; }

bool Image::setDeviceTexture(beryl::resource::Texture* texture, bool takeOwnership)
{
    releaseDeviceTexture();
    _texture = texture;
    _borrowed = !takeOwnership;
    if (texture == nullptr) {
        _width = _height = _levels = 0;
        _firstLoadedLevel = 0;
        return false;
    }
    _width = texture->getWidth();
    _height = texture->getHeight();
    _levels = texture->getMipLevels();
    _firstLoadedLevel = 0;
    return true;
}

void Image::releaseDeviceTexture()
{
    if (_texture != nullptr && !_borrowed)
        delete _texture;
    _texture = nullptr;
    _borrowed = false;
}

void Image::registerTexture(Texture* texture) { _textures.insert(texture); }

std::uint32_t Image::unregisterTexture(Texture* texture)
{
    auto found = _textures.find(texture);
    if (found == _textures.end())
        return 0;
    if (_walk == found)
        ++_walk;
    _textures.erase(found);
    return 1;
}

Texture* Image::getFirstTexture()
{
    _walk = _textures.begin();
    return _walk != _textures.end() ? *_walk : nullptr;
}

Texture* Image::getNextTexture()
{
    if (_walk == _textures.end() || ++_walk == _textures.end())
        return nullptr;
    return *_walk;
}

} // namespace jasper::resource
