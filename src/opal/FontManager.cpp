/*
 * Ties live text objects to the glyph sources behind numbered slots. A driver is registered under
 * its type name first; openSlot then pairs a resource with the driver of that name and hands its
 * texture pages to the mesh creator, and getGlyph follows the slot back to that driver. One
 * instance serves the whole process through getInstance. Teardown goes from slots to objects to
 * drivers to creator, because closing a slot calls its driver and the creator, and releasing an
 * object calls the creator.
 */
#include "opal/FontManager.h"

#include "basalt/Platform.h"
#include "opal/FontDriver.h"
#include "opal/FontGlyph.h"
#include "opal/FontObject.h"
#include "opal/FontResource.h"
#include "opal/FontTextMeshCreator.h"
#include "opal/GaijiSprite.h"
#include "opal/TextShaderFormats.h"

#include <map>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace opal {

namespace {
FontManager* gInstance = nullptr;
}

// Drivers are held as raw pointers that terminate deletes, while the resource in a slot stays the
// caller's and is handed back by closeSlot. A slot counts as open while its driver is non-null.
struct FontManager::Impl {
    struct Slot {
        std::uint16_t id = 0;
        FontDriver* driver = nullptr;
        FontResource* resource = nullptr;
    };
    // Selects how byte strings are decoded: 0 is UTF-8, 1 Shift-JIS, 2 EUC.
    // FontObject::cacheByString and the parser both switch on it.
    std::uint32_t encoding = 1;
    std::uint16_t escape = '$';
    std::map<std::string, FontDriver*> drivers;
    std::vector<Slot> slots;
    std::mutex driverLock;
    std::mutex slotLock;
    std::map<std::string, std::uint16_t> gaijiCodes;
    std::map<std::string, GaijiSprite> gaijiSprites;
    std::unique_ptr<FontTextMeshCreator> creator;
    std::unordered_set<FontObject*> objects;
    bool ready = false;

    void closeSlotEntry(Slot& s)
    {
        if (s.driver == nullptr)
            return;
        // The slot is emptied before the page scan below, so that the scan does not count this
        // slot as a user of its own pages. The two locals keep what the scan still needs.
        FontDriver* driver = s.driver;
        FontResource* resource = s.resource;
        s.driver = nullptr;
        s.resource = nullptr;
        if (!creator)
            return;
        // The outline back-end's page is shared by every outline slot: it stays
        // while another open slot still draws on it.
        for (std::uint32_t i = 0, n = driver->getTextureCount(resource); i < n; ++i) {
            jasper::resource::Texture* texture = driver->getTexture(resource, i);
            bool shared = false;
            for (const Slot& other : slots)
                for (std::uint32_t j = 0, m = other.driver != nullptr ? other.driver->getTextureCount(other.resource) : 0;
                     j < m && !shared; ++j)
                    shared = other.driver->getTexture(other.resource, j) == texture;
            if (!shared)
                creator->removeTexture(texture);
        }
    }

    void terminate()
    {
        {
            std::lock_guard<std::mutex> hold(slotLock);
            // Slots close one after another, so a page used by two slots survives the first close
            // and is removed at the second. The drivers must still exist here, since closing asks
            // them for their textures.
            for (auto& s : slots)
                closeSlotEntry(s);
            slots.clear();
        }
        if (creator)
            for (FontObject* o : objects)
                creator->releaseVertexBuffers(o);
        objects.clear();
        {
            std::lock_guard<std::mutex> hold(driverLock);
            for (auto& [name, d] : drivers)
                delete d;
            drivers.clear();
        }
        gaijiCodes.clear();
        gaijiSprites.clear();
        creator.reset();
        ready = false;
    }

    bool initialize(std::uint32_t enc, std::uint16_t maxSlots)
    {
        // Zero slots is refused before anything is torn down. Since ready turns true as the last
        // step, create returns false for a manager that stopped here.
        if (maxSlots == 0) {
            ore::Platform::report(ore::kSeverityError, "[oreFontRenderer] nMaxFontSlots should be greater than 1.\n");
            return false;
        }
        terminate();
        escape = '$';
        encoding = enc;
        slots.resize(maxSlots);
        for (std::uint16_t i = 0; i < maxSlots; ++i)
            slots[i].id = i;
        creator = std::make_unique<FontTextMeshCreator>();
        ready = true;
        return true;
    }
};

FontManager::FontManager(std::uint32_t encoding, std::uint16_t maxFontSlots) : impl_(std::make_unique<Impl>())
{
    if (!impl_->initialize(encoding, maxFontSlots))
        ore::Platform::report(ore::kSeverityError, "[oreFontRenderer] FontManager initialization failed.\n");
}

// terminate has to run explicitly: destroying Impl alone would drop the raw driver pointers
// without deleting the drivers.
FontManager::~FontManager() { impl_->terminate(); }

bool FontManager::create(std::uint32_t encoding, std::uint16_t maxFontSlots)
{
    if (gInstance != nullptr)
        return false;
    gInstance = new FontManager(encoding, maxFontSlots);
    // A failed initialisation is a failure; the caller still destroys it.
    return gInstance->impl_->ready;
}

void FontManager::destroy()
{
    delete gInstance;
    gInstance = nullptr;
}

FontManager* FontManager::getInstance() { return gInstance; }
bool FontManager::initialized() const { return impl_->ready; }

const FontGlyph* FontManager::getGlyph(std::uint16_t slot, const GlyphAttr& request)
{
    if (slot >= impl_->slots.size()) {
        ore::Platform::report(ore::kSeverityError, "[oreFontRenderer] fontSlotID is invalid.\n");
        return nullptr;
    }
    Impl::Slot& s = impl_->slots[slot];
    if (s.driver == nullptr)
        return nullptr;
    // The record belongs to the driver's side and nSlot is stamped on it at each request. With the
    // GFO driver, two slots open on one resource get the same record, which then names the slot
    // that asked last.
    const FontGlyph* g = s.driver->getGlyph(s.resource, request);
    if (g != nullptr)
        const_cast<FontGlyph*>(g)->nSlot = slot;
    return g;
}

bool FontManager::openSlot(std::uint16_t slot, FontResource* resource)
{
    // An occupied slot is refused, not replaced: closeSlot has to run first and gives the old
    // resource back.
    if (slot >= impl_->slots.size() || resource == nullptr || impl_->slots[slot].driver != nullptr)
        return false;
    auto d = impl_->drivers.find(resource->getTypeName());
    if (d == impl_->drivers.end())
        return false;
    impl_->slots[slot].driver = d->second;
    impl_->slots[slot].resource = resource;
    // A capacity of zero falls back to 1024, the value a FontResource starts with.
    const std::uint32_t capacity = resource->getCharCapacity() != 0 ? resource->getCharCapacity() : 1024;
    for (std::uint32_t i = 0, n = d->second->getTextureCount(resource); i < n; ++i)
        impl_->creator->addTexture(d->second->getTexture(resource, i), capacity);
    return true;
}

FontResource* FontManager::closeSlot(std::uint16_t slot)
{
    if (slot >= impl_->slots.size() || impl_->slots[slot].driver == nullptr)
        return nullptr;
    FontResource* r = impl_->slots[slot].resource;
    impl_->closeSlotEntry(impl_->slots[slot]);
    return r;
}

std::uint16_t FontManager::getSlotCount() const { return std::uint16_t(impl_->slots.size()); }

bool FontManager::registerDriver(FontDriver* driver)
{
    if (driver == nullptr)
        return false;
    std::lock_guard<std::mutex> hold(impl_->driverLock);
    // emplace does not replace, so a second driver with the same type name yields false and
    // remains the caller's.
    return impl_->drivers.emplace(driver->getTypeName(), driver).second;
}

std::uint16_t FontManager::findGaijiCode(const char* name) const
{
    if (name == nullptr)
        return 0;
    auto it = impl_->gaijiCodes.find(name);
    // Zero doubles as "not found", and FontObject::cacheByCodes reads it that way.
    return it != impl_->gaijiCodes.end() ? it->second : 0;
}

const GaijiSprite* FontManager::findGaijiSprite(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    auto it = impl_->gaijiSprites.find(name);
    return it != impl_->gaijiSprites.end() ? &it->second : nullptr;
}

bool FontManager::registerFontObject(FontObject* object)
{
    // The object stays in the set even if building its buffers fails below, so after a false from
    // the build it still has to be unregistered before it dies.
    if (object == nullptr || !impl_->creator || !impl_->objects.insert(object).second)
        return false;
    return impl_->creator->buildVertexBuffers(object);
}

void FontManager::unregisterFontObject(FontObject* object)
{
    // erase tells whether the object was known, so a repeated call, or one made after terminate
    // emptied the set, does nothing.
    if (impl_->objects.erase(object) != 0 && impl_->creator)
        impl_->creator->releaseVertexBuffers(object);
}

void FontManager::rebuildAll()
{
    // A non-empty set implies a creator: registration requires one, and terminate empties the set
    // before it resets the creator.
    for (FontObject* o : impl_->objects) {
        impl_->creator->releaseVertexBuffers(o);
        impl_->creator->buildVertexBuffers(o);
    }
}

void FontManager::update()
{
    // The renderer may have swapped its scene parameters (the framework installs its own).
    if (impl_->creator)
        VSFormat::followScreenSize();
    for (auto& [name, d] : impl_->drivers)
        d->update();
}

TextMesh* FontManager::createTextMesh(FontObject* object)
{
    return impl_->creator ? impl_->creator->createTextMesh(object) : nullptr;
}

void FontManager::releaseTextMesh(FontObject* object, TextMesh* mesh)
{
    if (impl_->creator && mesh != nullptr)
        impl_->creator->releaseTextMesh(object, mesh);
}

std::uint32_t FontManager::getTextEncoding() const { return impl_->encoding; }
std::uint16_t FontManager::getEscapeChar() const { return impl_->escape; }
FontTextMeshCreator* FontManager::getMeshCreator() const { return impl_->creator.get(); }

} // namespace opal
