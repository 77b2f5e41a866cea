// Event table: a name is created only while it is not live.
#include "framework/GameEventManager.h"

#include "framework/Factory.h"
#include "framework/GameEvent.h"

namespace app {

GameEventManager::GameEventManager(std::uint32_t screen) : _screen(screen) {}

GameEventManager::~GameEventManager() { releaseAll(); }

GameEvent* GameEventManager::getOrCreate(std::string_view name)
{
    if (find(name))
        return nullptr;
    GameEvent* event = EventFactoryMap::createByName(name);
    if (!event)
        return nullptr;
    _live.emplace(std::string(name), event);
    return event;
}

GameEvent* GameEventManager::find(std::string_view name) const
{
    auto it = _live.find(name);
    return it == _live.end() ? nullptr : it->second;
}

bool GameEventManager::release(std::string_view name)
{
    auto it = _live.find(name);
    if (it == _live.end())
        return false;
    delete it->second;
    _live.erase(it);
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
    for (auto& [name, event] : _live)
        event->update();
}

void GameEventManager::releaseAll()
{
    auto live = std::move(_live);
    _live.clear();
    for (auto& [name, event] : live)
        delete event;
}

} // namespace app
