// Loading, playing and unloading data modules, and the tiny data kept on the root spangle.
#include "quill_VML/spangle/WeaverDataModules.h"

#include "quill_VML/spangle/QlkSglDataControl.h"
#include "quill_VML/spangle/Spangle.h"

namespace quill {

// Keeps a list of load requests and a list of play records, and steers the spangles made from
// those records under one root. Loading only appends to loads, while playing, flagging, moving and
// unloading walk plays, so they have no spangle to act on until a record with the id exists. Slots
// of a record may be null, and the walks skip them. The tiny accessors use no record: they read
// and write parameters of the root, and only when its kindQuery answers 2.
WeaverDataModules::~WeaverDataModules() = default;

// Duplicate ids are not filtered: loading an id twice leaves two entries.
void WeaverDataModules::loadModule(std::uint32_t id, const char* file, std::int32_t arg)
{
    loads.push_back({id, std::make_unique<QlkFile>(file), arg});
    anyLoaded = 1;
}

void WeaverDataModules::unloadModule(std::int32_t id)
{
    bool removed = false;
    for (auto it = plays.begin(); it != plays.end();) {
        if (!matches(**it, id)) {
            ++it;
            continue;
        }
        // The slot is cleared after erase() so that no erased spangle stays reachable through the
        // record.
        for (Spangle*& s : (*it)->spangles)
            if (s)
                s->erase(), s = nullptr;
        it = plays.erase(it);
        removed = true;
        // A specific id removes only its first matching record; a negative id goes on through the
        // list.
        if (id >= 0)
            break;
    }
    // Runs for a negative id or when nothing matched; after a successful removal by id,
    // releaseErased is not called here.
    if ((id < 0 || !removed) && root)
        Spangle::releaseErased(root);
}

std::uint32_t WeaverDataModules::isLoaded(std::int32_t id) const
{
    // Only -1 asks for any load. Another negative id is compared as its unsigned value, so unlike
    // in matches it is no wildcard.
    if (id == -1)
        return anyLoaded;
    for (const Load& l : loads)
        if (l.id == std::uint32_t(id))
            return 1;
    return 0;
}

std::uint32_t WeaverDataModules::hasKind(std::int32_t id, std::uint32_t kind) const
{
    for (const auto& p : plays)
        if (matches(*p, id))
            for (Spangle* s : p->spangles)
                if (s && s->containsKind(kind))
                    return 1;
    return 0;
}

std::uint32_t WeaverDataModules::playModule(std::int32_t id)
{
    if (!root)
        return 1;
    for (auto& p : plays) {
        if (!matches(*p, id))
            continue;
        // Playing again replaces the earlier spangles, so they are erased before their slots are
        // refilled.
        for (Spangle*& s : p->spangles)
            if (s)
                s->erase(), s = nullptr;
        p->states.resize(p->spangles.size());
        // The record's slot count decides how many spangles are created, and the slot index is
        // passed as their number. An empty record creates none.
        for (std::size_t i = 0; i < p->spangles.size(); ++i) {
            p->spangles[i] = createSpangle(root, p->control.get(), std::int32_t(i), -1);
            p->states[i] = {1.0f, 0};
        }
    }
    return 1;
}

std::uint32_t WeaverDataModules::setFlags(std::int32_t id, std::uint32_t bits, bool on)
{
    // Bits outside the mask keep their value: flags 0x11 with mask 4 become 0x15 when on and 0x11
    // again when off.
    for (auto& p : plays)
        if (matches(*p, id))
            for (Spangle* s : p->spangles)
                if (s)
                    s->flags = on ? (s->flags | bits) : (s->flags & ~bits);
    return 1;
}

void WeaverDataModules::moveModule(std::int32_t id, float x, float y, float z)
{
    for (auto& p : plays)
        if (matches(*p, id))
            for (Spangle* s : p->spangles)
                if (s)
                    s->translateSpangle(x, y, z);
}

bool WeaverDataModules::tinyRoot() const { return root && root->kindQuery() == 2; }

void WeaverDataModules::setTinyInt(std::uint32_t key, std::int32_t value)
{
    if (tinyRoot())
        root->setIntParam(key, value, 0, 0);
}

void WeaverDataModules::setTinyFloat(std::uint32_t key, float value)
{
    if (tinyRoot())
        root->setFloatParam(key, value, 0.0f, 0);
}

std::int32_t WeaverDataModules::getTinyInt(std::uint32_t key) const
{
    // The zero is the answer when the root is missing or of another kind.
    std::int32_t a = 0;
    if (tinyRoot())
        root->getIntParam(key, &a, nullptr, nullptr);
    return a;
}

float WeaverDataModules::getTinyFloat(std::uint32_t key) const
{
    float a = 0.0f;
    if (tinyRoot())
        root->getFloatParam(key, &a, nullptr, nullptr);
    return a;
}

void WeaverDataModules::clearTiny()
{
    if (tinyRoot())
        root->clearParams();
}

} // namespace quill
