// Draws outline glyphs on demand onto shared A4R4G4B4 pages, shelf by shelf, and caches them.
#pragma once

#include "opal/FontDriver.h"

#include <cstdint>
#include <memory>

namespace opal {

class FontDriverFiT : public FontDriver {
public:
    FontDriverFiT(std::uint32_t pages, std::uint32_t pageSize);
    ~FontDriverFiT() override;

    const char* getTypeName() const override { return "FiT"; }
    const FontGlyph* getGlyph(FontResource* resource, const GlyphAttr& request) override;
    void update() override;
    void clearCache() override;
    std::uint32_t getTextureCount(const FontResource* resource) const override;
    jasper::resource::Texture* getTexture(const FontResource* resource, std::uint32_t index) const override;

    // The page's texels, row by row (pageSize x pageSize), for uploads and dumps.
    const std::uint16_t* pageTexels(std::uint32_t index) const;
    std::uint32_t pageSize() const;
    std::uint32_t cachedGlyphs() const;
    // True once a glyph was refused because every page was full; the caller
    // reports it once.
    bool pagesFull() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace opal
