// The pre-rendered glyph database back-end: one database's glyphs on its own pages.
#pragma once

#include "opal/FontDriver.h"
#include "opal/FontResource.h"

#include <cstdint>
#include <memory>

namespace opal {

class FontResourceGFO : public FontResource {
public:
    FontResourceGFO();
    ~FontResourceGFO() override;

    bool load(const char* path);
    const char* getTypeName() const override { return "GFO"; }

    // The record of a code, or null.
    FontGlyph* find(std::uint16_t code) const;
    std::uint32_t textureCount() const;
    jasper::resource::Texture* texture(std::uint32_t index) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

class FontDriverGFO : public FontDriver {
public:
    const char* getTypeName() const override { return "GFO"; }
    const FontGlyph* getGlyph(FontResource* resource, const GlyphAttr& request) override;
    std::uint32_t getTextureCount(const FontResource* resource) const override;
    jasper::resource::Texture* getTexture(const FontResource* resource, std::uint32_t index) const override;
};

} // namespace opal
