// One crop sheet of a 2D animation's texture model: texture objects per sampler combination, shared or separate.
#include "GameLib/TextureContainer.h"

#include "jasper/resource/Image.h"
#include "jasper/resource/Texture.h"

namespace glb {

// Gives out textures over one image, each set up for a mix of filtering and wrapping. The
// constructor makes one texture up front. In shared mode getTexture() sets that one up anew on
// each call, which also changes it for earlier callers; otherwise the first call files it in
// _variants, and later calls look up their combination or create it.
TextureContainer::TextureContainer(jasper::resource::Image* image, bool shared)
    : _image(image), _default(jasper::resource::Texture::create()), _shared(shared)
{
    if (_default != nullptr)
        _default->setImage(image);
}

TextureContainer::~TextureContainer()
{
    if (_default != nullptr)
        _default->release();
    for (auto& [key, texture] : _variants)
        texture->release();
}

void TextureContainer::configure(jasper::resource::Texture* t, jasper::resource::Image* image, bool filter,
                                 bool wrapU, bool wrapV)
{
    t->setImage(image);
    t->setMagFilter(filter ? 1 : 0);
    t->setMinFilter(filter ? 1 : 0);
    t->setMipFilter(1);
    t->setAddressV(wrapV ? 2 : 0);
    t->setAddressU(wrapU ? 2 : 0);
}

jasper::resource::Texture* TextureContainer::getTexture(bool filter, bool wrapU, bool wrapV)
{
    // Each combination has its own number from 0 to 7: filter and wrapV without wrapU give 4 + 1 =
    // 5.
    const std::uint32_t key = (filter ? 4u : 0u) | (wrapU ? 2u : 0u) | (wrapV ? 1u : 0u);
    jasper::resource::Texture* texture = nullptr;
    if (_default != nullptr && _shared) {
        texture = _default;
    } else if (_default != nullptr) {
        texture = _default;
        // The map owns the texture from here; clearing _default keeps the destructor from
        // releasing it twice and sends later calls to the lookup.
        _default = nullptr;
        _variants[key] = texture;
    } else if (auto it = _variants.find(key); it != _variants.end()) {
        return it->second;
    } else {
        texture = jasper::resource::Texture::create();
        if (texture == nullptr)
            return nullptr;
        _variants[key] = texture;
    }
    configure(texture, _image, filter, wrapU, wrapV);
    return texture;
}

} // namespace glb
