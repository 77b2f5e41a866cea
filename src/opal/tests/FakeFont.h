// A font kind for layout tests: glyphs of chosen advance on one texture, counted requests.
#pragma once

#include "jasper/resource/Texture.h"
#include "opal/FontDriver.h"
#include "opal/FontGlyph.h"
#include "opal/FontResource.h"
#include "opal/GlyphAttr.h"

#include <map>

namespace opal_test {

// Shares its type name with FakeDriver; the name differs from "FiT", so FontDriverFiT returns null
// for it.
class FakeResource : public opal::FontResource {
public:
    const char* getTypeName() const override { return "TST"; }
};

class FakeDriver : public opal::FontDriver {
public:
    // The driver owns this texture, and the glyphs only borrow it, so they must not be used after
    // the driver is gone.
    FakeDriver() : texture(jasper::resource::Texture::create()) {}
    ~FakeDriver() override { texture->release(); }
    const char* getTypeName() const override { return "TST"; }
    // 'A' advance 10, 'B' 12, ' ' 8 without image, others 9; '#' has no glyph.
    const opal::FontGlyph* getGlyph(opal::FontResource* resource, const opal::GlyphAttr& a) override
    {
        // Counted before the test for '#', so refused and repeated requests count too.
        ++requests;
        if (a.nCode == '#')
            return nullptr;
        // One record per character, whatever size or style is asked for. Map nodes do not move, so
        // returned pointers stay valid while others are added.
        opal::FontGlyph& g = glyphs[a.nCode];
        g.pResource = resource;
        g.nCode = a.nCode;
        g.nMargin = 2;
        g.nCellHeight = 20;
        g.nAdvanceX = a.nCode == 'A' ? 10 : a.nCode == 'B' ? 12 : a.nCode == ' ' ? 8 : 9;
        // A space has an advance but no texture or size, like a glyph without ink.
        g.pTexture = a.nCode == ' ' ? nullptr : texture;
        g.nWidth = a.nCode == ' ' ? 0 : 6;
        g.nHeight = a.nCode == ' ' ? 0 : 8;
        g.nOffsetY = 3;
        return &g;
    }
    // A null resource has no textures.
    std::uint32_t getTextureCount(const opal::FontResource* r) const override { return r ? 1 : 0; }
    jasper::resource::Texture* getTexture(const opal::FontResource*, std::uint32_t i) const override
    {
        return i == 0 ? texture : nullptr;
    }
    jasper::resource::Texture* texture;
    std::map<std::uint16_t, opal::FontGlyph> glyphs;
    int requests = 0;
};

} // namespace opal_test
