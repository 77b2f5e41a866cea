// The game's table of fonts: brings up the text renderer with its two back-ends and names each numbered font slot.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace opal {
class FontDriverFiT;
class FontDriverGFO;
class FontResource;
} // namespace opal

namespace glb {

class FontRegistry {
public:
    struct InitParameters {
        std::uint32_t slotCount = 5;
        std::uint32_t outlinePages = 1;    // pages of the outline back-end
        std::uint32_t outlinePageSize = 2048;
    };

    FontRegistry() = default;
    // Releases what is still registered; takes the text renderer down when
    // this registry brought it up.
    ~FontRegistry();
    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

    bool init(const InitParameters& parameters);
    // A glyph database file in the slot.
    void addFont(std::uint16_t slot, const char* name, const char* fileName);
    // An outline font; either text may be null.
    void addFitFont(std::uint16_t slot, const char* name, const char* fileName, const char* secondFileName);
    // Once, after the last font: every live text object gets its pools.
    void commit();
    // At the end of every frame: the back-ends' per-frame work (page uploads).
    void update();
    // The slot of a name; 0 (the glyph database) when the name is unknown.
    std::uint16_t findFont(const char* name) const;
    bool releaseAll();

    // The font files that could not be read, in the order they were added.
    const std::vector<std::string>& missingFiles() const { return _missing; }

    std::uint32_t getSlotCount() const { return std::uint32_t(_resources.size()); }
    const opal::FontResource* getResource(std::uint16_t slot) const
    {
        return slot < _resources.size() ? _resources[slot] : nullptr;
    }

private:
    void registerResource(std::uint16_t slot, const char* name, opal::FontResource* resource);
    void noteLoad(bool loaded, const char* fileName);

    opal::FontDriverFiT* _outline = nullptr; // owned by the font manager once registered
    opal::FontDriverGFO* _glyph = nullptr;
    std::vector<opal::FontResource*> _resources;
    std::map<std::string, std::uint16_t> _names;
    std::vector<std::string> _missing;
    bool _ownsManager = false;
};

// The one registry of the process, set by the handle layer's start-up; null before.
void setFontRegistry(FontRegistry* registry);
FontRegistry* fontRegistry();

// The start-up's fonts: the glyph database in slot 0, four outline fonts in 1 to 4.
struct FontFile {
    std::uint16_t slot;
    const char* name;
    const char* file;
};
extern const FontFile kStartupFonts[5];

} // namespace glb
