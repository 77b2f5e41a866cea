// Event table: a name is created only while it is not live.
#include "framework/GameEventManager.h"

#include "framework/Factory.h"
#include "framework/GameEvent.h"
#include "basalt/Platform.h"

namespace app {

// Builds events by class name through the event factory and keeps at most one live event per name.
// Releasing an event ends the object but leaves its map entry and memory block, and getOrCreate
// builds the name's next event in that block. Blocks go back to the platform when the class behind
// a name needs another size or alignment, or when the manager is destroyed.
GameEventManager::GameEventManager(std::uint32_t screen) : _screen(screen) {}

GameEventManager::~GameEventManager()
{
    // The events must end before the loop below frees the blocks they live in.
    releaseAll();
    for (auto& [name, entry] : _entries)
        ore::Platform::deallocate(entry.block);
}

GameEvent* GameEventManager::getOrCreate(std::string_view name)
{
    if (find(name))
        return nullptr;
    const EventFactoryMap* map = EventFactoryMap::getInstance();
    const EventFactoryMap::BaseConstructor* constructor = map ? map->find(name) : nullptr;
    if (!constructor)
        return nullptr;
    auto it = _entries.find(name);
    // A name seen for the first time starts from an empty Entry, whose null block leads to an
    // allocation below.
    Entry kept = it != _entries.end() ? it->second : Entry{};
    const std::size_t size = constructor->blockSize(), alignment = constructor->blockAlignment();
    if (kept.block && (kept.size != size || kept.alignment != alignment)) {
        ore::Platform::deallocate(kept.block); // another class under the name (a test's stand-in)
        kept.block = nullptr;
    }
    GameEvent* event = nullptr;
    // Size 0 means that the constructor allocates the event itself. The size is stored in the
    // entry because destroy picks between delete and a bare destructor call by it.
    if (size == 0) {
        event = constructor->create();
    } else {
        if (!kept.block)
            kept.block = ore::Platform::allocateAligned(alignment, size);
        event = kept.block ? constructor->createAt(kept.block) : nullptr;
    }
    if (it == _entries.end())
        it = _entries.emplace(std::string(name), Entry{}).first;
    // Stored even when creation failed: a null event leaves the name not live, so a later call
    // tries again.
    it->second = Entry{event, kept.block, size, alignment};
    if (event)
        ++_liveCount;
    return event;
}

GameEvent* GameEventManager::find(std::string_view name) const
{
    auto it = _entries.find(name);
    return it == _entries.end() ? nullptr : it->second.event;
}

void GameEventManager::destroy(Entry& entry)
{
    GameEvent* event = entry.event;
    entry.event = nullptr; // not live from here on, for an event whose end looks the name up
    --_liveCount;
    if (entry.size == 0)
        delete event;
    else
        event->~GameEvent();
}

bool GameEventManager::release(std::string_view name)
{
    auto it = _entries.find(name);
    if (it == _entries.end() || !it->second.event)
        return false;
    destroy(it->second);
    return true;
}

std::int32_t GameEventManager::getState(std::string_view name) const
{
    const GameEvent* event = find(name);
    return event ? std::int32_t(event->state()) : -1;
}

void GameEventManager::setState(std::string_view name, std::uint32_t state)
{
    if (GameEvent* event = find(name))
        event->setState(state);
}

void GameEventManager::updateAll()
{
    for (auto& [name, entry] : _entries)
        if (entry.event)
            entry.event->update();
}

void GameEventManager::releaseAll()
{
    // Entries are never erased, so the walk survives an event's end that looks names up.
    for (auto& [name, entry] : _entries)
        if (entry.event)
            destroy(entry);
}

} // namespace app
