// The code behind one kind of font: turns a glyph request into a glyph on a texture.
#pragma once

#include <cstdint>

namespace jasper::resource {
class Texture;
}

namespace opal {

class FontResource;
struct FontGlyph;
struct GlyphAttr;

class FontDriver {
public:
    virtual ~FontDriver() = default;
    virtual const char* getTypeName() const = 0;
    virtual const FontGlyph* getGlyph(FontResource* resource, const GlyphAttr& request) = 0;
    virtual void update() {}
    virtual void reserved() {}
    virtual void clearCache() {}
    virtual std::uint32_t getTextureCount(const FontResource* resource) const = 0;
    virtual jasper::resource::Texture* getTexture(const FontResource* resource, std::uint32_t index) const = 0;
};

} // namespace opal
