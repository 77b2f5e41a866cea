// The text renderer's single entry point: numbered font slots, font drivers, live text objects.
#pragma once

#include <cstdint>
#include <memory>

namespace jasper::resource {
class Texture;
}

namespace opal {

class FontDriver;
class FontObject;
class FontResource;
class FontTextMeshCreator;
class TextMesh;
struct FontGlyph;
struct GaijiSprite;
struct GlyphAttr;

class FontManager {
public:
    // False when the manager exists or when its initialisation failed (the
    // manager then stays, without slots, so destroy still has to run).
    static bool create(std::uint32_t encoding, std::uint16_t maxFontSlots);
    static void destroy();
    static FontManager* getInstance();

    virtual ~FontManager();

    bool initialized() const;
    const FontGlyph* getGlyph(std::uint16_t slot, const GlyphAttr& request);
    bool openSlot(std::uint16_t slot, FontResource* resource);
    FontResource* closeSlot(std::uint16_t slot);
    std::uint16_t getSlotCount() const;
    bool registerDriver(FontDriver* driver); // the manager owns it on success
    std::uint16_t findGaijiCode(const char* name) const;
    const GaijiSprite* findGaijiSprite(const char* name) const;
    bool registerFontObject(FontObject* object);
    void unregisterFontObject(FontObject* object);
    void rebuildAll();
    void update();
    TextMesh* createTextMesh(FontObject* object);
    void releaseTextMesh(FontObject* object, TextMesh* mesh);
    std::uint32_t getTextEncoding() const;
    std::uint16_t getEscapeChar() const;
    FontTextMeshCreator* getMeshCreator() const;

    struct Impl;

private:
    FontManager(std::uint32_t encoding, std::uint16_t maxFontSlots);
    std::unique_ptr<Impl> impl_;
};

} // namespace opal
