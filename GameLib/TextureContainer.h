// One crop sheet of a 2D animation's texture model: texture objects per sampler combination, shared or separate.
#pragma once

#include <cstdint>
#include <map>

namespace jasper::resource {
class Image;
class Texture;
} // namespace jasper::resource

namespace glb {

class TextureContainer {
public:
    // shared: one texture object serves every combination (set up again on
    // each call); else one object per combination.
    TextureContainer(jasper::resource::Image* image, bool shared);
    virtual ~TextureContainer();
    TextureContainer(const TextureContainer&) = delete;
    TextureContainer& operator=(const TextureContainer&) = delete;

    jasper::resource::Texture* getTexture(bool filter, bool wrapU, bool wrapV);
    std::size_t getVariantCount() const { return _variants.size(); }

private:
    static void configure(jasper::resource::Texture* texture, jasper::resource::Image* image, bool filter, bool wrapU,
                          bool wrapV);

    jasper::resource::Image* _image;
    jasper::resource::Texture* _default;
    bool _shared;
    std::map<std::uint32_t, jasper::resource::Texture*> _variants;
};

} // namespace glb
