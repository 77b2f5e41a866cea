// The game's texture: a texture made on the spot (dynamic, or a render target's) held with one reference.
#include "GameLib/TextureHandle.h"

#include "GameLib/Resource.h"

#include "jasper/resource/Image.h"
#include "jasper/resource/Texture.h"

namespace glb {

// Keeps one texture behind a handle that is filled either by the loader or directly. load()
// requests a file, and onLoaded() wraps the resource's image in a new texture; setTexture() and
// createDynamic() refuse once a request stands. These fillers end in hold(), which takes over the
// one reference that the destructor gives up.
TextureHandle::~TextureHandle()
{
    releaseName();
    if (_texture != nullptr)
        _texture->release();
}

std::uint32_t TextureHandle::dynamicFormat(std::uint32_t mode)
{
    switch (mode) {
    case 1:
        return 2;
    case 2:
        return 0;
    case 3:
        return 66;
    default:
        return 1;
    }
}

// The caller hands over its own reference, so none is added here; null empties the handle and
// marks it not loaded.
void TextureHandle::hold(jasper::resource::Texture* texture)
{
    // A second fill replaces the first without leaking its reference.
    if (_texture != nullptr)
        _texture->release();
    _texture = texture;
    markLoaded(texture != nullptr);
}

void TextureHandle::setTexture(jasper::resource::Texture* texture)
{
    if (isRequested())
        return;
    // The reference is added before hold() drops the old one: setting the held texture again takes
    // a count of 1 to 2 and back to 1, where the other order would reach 0.
    if (texture != nullptr)
        texture->addRef();
    hold(texture);
}

bool TextureHandle::createDynamic(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t mode)
{
    if (isRequested())
        return false;
    jasper::resource::Image* image = jasper::resource::Image::create();
    jasper::resource::Texture* texture = jasper::resource::Texture::create();
    if (image == nullptr || texture == nullptr) {
        if (image != nullptr)
            image->release();
        if (texture != nullptr)
            texture->release();
        return false;
    }
    image->createDynamic(width, height, levels, dynamicFormat(mode), false);
    texture->setImage(image);
    image->release(); // the texture keeps its own reference
    hold(texture);
    return true;
}

bool TextureHandle::load(const char* fileName)
{
    if (isRequested() || fileName == nullptr || kindOfName(fileName) != 2)
        return false;
    requestName(fileName);
    return isRequested();
}

void TextureHandle::onLoaded(Resource* resource)
{
    jasper::resource::Image* image = resource != nullptr ? resource->getTexture() : nullptr;
    // Without an image hold() is not reached, so the handle keeps the texture and loaded mark it
    // had.
    if (image == nullptr)
        return;
    jasper::resource::Texture* texture = jasper::resource::Texture::create();
    if (texture == nullptr)
        return;
    texture->setImage(image);
    hold(texture);
}

} // namespace glb
