// The game's table of fonts: brings up the text renderer with its two back-ends and names each numbered font slot.
#include "GameLib/FontRegistry.h"

#include "basalt/CheckReport.h"
#include "basalt/Platform.h"
#include "opal/FontManager.h"
#include "opal/FontResourceGFO.h"
#include "opal/addins/FontDriverFiT.h"
#include "opal/addins/FontResourceFiT.h"

namespace glb {

namespace {
FontRegistry* gRegistry = nullptr;
constexpr const char* kSourcePath = "..\\..\\GameLib\\src\\Graphic\\FontRegistry";
} // namespace

const FontFile kStartupFonts[5] = {
    {0, "Orbek_KakuGothic-DB-Roman_10pt_jasper.gfz", "./Data/font/Orbek_KakuGothic-DB-Roman_10pt_jasper.gfz"},
    {1, "FiTRodinL-U", "./Data/font/FiTRodinL-U.fit"},
    {2, "FiT1KNewRodin-B-U", "./Data/font/FiT1KNewRodin-B-U.fit"},
    {3, "FiT1KOrbek_KakuGothic-DB-U", "./Data/font/FiT1KOrbek_KakuGothic-DB-U.fit"},
    {4, "FiT1KOrbek_MaruGothic-DB-U", "./Data/font/FiT1KOrbek_MaruGothic-DB-U.fit"},
};

void setFontRegistry(FontRegistry* registry) { gRegistry = registry; }
FontRegistry* fontRegistry() { return gRegistry; }

FontRegistry::~FontRegistry()
{
    releaseAll();
    if (_ownsManager)
        opal::FontManager::destroy();
}

bool FontRegistry::init(const InitParameters& p)
{
    const std::uint16_t slots = std::uint16_t(p.slotCount > 0xFFFF ? 0xFFFF : p.slotCount);
    if (opal::FontManager::getInstance() == nullptr) {
        opal::FontManager::create(1, slots);
        _ownsManager = opal::FontManager::getInstance() != nullptr;
    }
    opal::FontManager* manager = opal::FontManager::getInstance();
    _outline = new opal::FontDriverFiT(p.outlinePages, p.outlinePageSize);
    _glyph = new opal::FontDriverGFO;
    // A manager that has a back-end of the kind already keeps its own.
    if (manager == nullptr || !manager->registerDriver(_outline))
        delete _outline;
    if (manager == nullptr || !manager->registerDriver(_glyph))
        delete _glyph;
    _outline = nullptr;
    _glyph = nullptr;
    _resources.assign(slots, nullptr);
    return true;
}

void FontRegistry::registerResource(std::uint16_t slot, const char* name, opal::FontResource* resource)
{
    // A slot outside the table would be written past its end: the font is dropped.
    if (slot >= _resources.size()) {
        ore::logFailedCheck("oreFontRenderer", "", "nSlotId < _vecResources.size()", kSourcePath, __LINE__);
        delete resource;
        return;
    }
    if (opal::FontManager* manager = opal::FontManager::getInstance()) {
        manager->closeSlot(slot); // what it held is ours and deleted below
        manager->openSlot(slot, resource);
    }
    delete _resources[slot];
    _resources[slot] = resource;
    if (name != nullptr)
        _names.emplace(name, slot); // the first slot of a name stays
}

void FontRegistry::addFont(std::uint16_t slot, const char* name, const char* fileName)
{
    auto* resource = new opal::FontResourceGFO;
    if (fileName != nullptr)
        noteLoad(resource->load(fileName), fileName);
    registerResource(slot, name, resource);
}

void FontRegistry::addFitFont(std::uint16_t slot, const char* name, const char* fileName, const char* secondFileName)
{
    auto* resource = new opal::FontResourceFiT;
    if (fileName != nullptr)
        noteLoad(resource->loadPrimary(fileName), fileName);
    if (secondFileName != nullptr)
        noteLoad(resource->loadSecondary(secondFileName), secondFileName);
    registerResource(slot, name, resource);
}

// A font that is not there draws nothing: the file is named, and the registry remembers it for
// the screens that cannot go on without their text.
void FontRegistry::noteLoad(bool loaded, const char* fileName)
{
    if (loaded)
        return;
    ore::Platform::report(ore::kSeverityError, "oreFontRenderer : the font file \"%s\" cannot be read\n", fileName);
    _missing.emplace_back(fileName);
}

void FontRegistry::commit()
{
    if (opal::FontManager* manager = opal::FontManager::getInstance())
        manager->rebuildAll();
}

void FontRegistry::update()
{
    if (opal::FontManager* manager = opal::FontManager::getInstance())
        manager->update();
}

std::uint16_t FontRegistry::findFont(const char* name) const
{
    if (name == nullptr)
        return 0;
    const auto it = _names.find(name);
    return it != _names.end() ? it->second : 0;
}

bool FontRegistry::releaseAll()
{
    opal::FontManager* manager = opal::FontManager::getInstance();
    for (std::size_t slot = 0; slot < _resources.size(); ++slot) {
        if (_resources[slot] == nullptr)
            continue;
        if (manager != nullptr)
            manager->closeSlot(std::uint16_t(slot));
        delete _resources[slot];
        _resources[slot] = nullptr;
    }
    return true;
}

} // namespace glb
