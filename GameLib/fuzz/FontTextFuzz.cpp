// Fuzz target: game text from text data (markup, table variables with their formats, any length) built and laid out.
#include "GameLib/FontStringParser.h"
#include "GameLib/FontText.h"
#include "jasper/resource/Texture.h"
#include "opal/FontDriver.h"
#include "opal/FontGlyph.h"
#include "opal/FontManager.h"
#include "opal/FontResource.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace {

// Every code has a glyph of advance 9 on one texture, but '#', which has none.
class AnyResource : public opal::FontResource {
public:
    const char* getTypeName() const override { return "ANY"; }
};
class AnyDriver : public opal::FontDriver {
public:
    AnyDriver() : texture(jasper::resource::Texture::create()) {}
    ~AnyDriver() override { texture->release(); }
    const char* getTypeName() const override { return "ANY"; }
    const opal::FontGlyph* getGlyph(opal::FontResource* resource, const opal::GlyphAttr& a) override
    {
        if (a.nCode == '#')
            return nullptr;
        // Map entries do not move when others are added, so glyph pointers given out earlier stay
        // valid as new codes arrive.
        opal::FontGlyph& g = glyphs[a.nCode];
        g.pResource = resource;
        g.nCode = a.nCode;
        g.nAdvanceX = 9;
        g.nWidth = 6;
        g.nHeight = 8;
        g.nCellHeight = 12;
        g.pTexture = a.nCode == ' ' ? nullptr : texture;
        return &g;
    }
    std::uint32_t getTextureCount(const opal::FontResource* r) const override { return r ? 1 : 0; }
    jasper::resource::Texture* getTexture(const opal::FontResource*, std::uint32_t i) const override
    {
        return i == 0 ? texture : nullptr;
    }
    jasper::resource::Texture* texture;
    std::map<std::uint16_t, opal::FontGlyph> glyphs;
};

} // namespace

// Makes the font manager, lays out the input as text and destroys the manager again within one
// call, so each input starts with a new one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An empty input has no mode byte, and size - 1 below would wrap to a huge length.
    if (size == 0)
        return 0;
    // The first byte picks the character code mode; the rest is the text.
    opal::FontManager::create(data[0] % 3, 5);
    opal::FontManager* manager = opal::FontManager::getInstance();
    AnyResource resource;
    if (manager->registerDriver(new AnyDriver))
        manager->openSlot(0, &resource);
    {
        // The enclosing block ends the text, the parser and these variables before the slot is
        // closed and the manager destroyed.
        opal::VariableEntry variables[3];
        variables[0].type = opal::kTYPE_SIGNED_INTEGER;
        variables[0].value.i = -12345;
        variables[1].type = opal::kTYPE_FLOAT;
        variables[1].value.f = 3.25f;
        variables[2].type = opal::kTYPE_STRING;
        variables[2].value.s = "$[0:d:]$N";
        glb::FontStringParser parser;
        glb::FontText text(0, 0, 32, false);
        text._pVariables = variables;
        // Must match the length of the array above, since the text gets only a pointer to it.
        text._nVariables = 3;
        // The copy adds the closing zero that the input lacks. A zero byte inside the input ends
        // the text early: of the bytes a, b, 0, c, setText() sees a string of two characters.
        const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
        text.setText(bytes.c_str(), parser);
        // The same 32 is passed to the text's constructor; a larger count stops the process, which
        // the fuzzer records as a failure.
        if (text.entryCount() > 32)
            __builtin_trap();
    }
    manager->closeSlot(0);
    opal::FontManager::destroy();
    return 0;
}
