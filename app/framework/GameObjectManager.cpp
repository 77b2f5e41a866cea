// Object table: a name is created only while it is not live.
#include "framework/GameObjectManager.h"

#include "framework/Factory.h"
#include "framework/GameObject.h"

namespace app {

// Owns the live objects as raw pointers keyed by class name: creation goes through the factory,
// then load, then the table, and both release paths call the object's own release before deleting
// it.
GameObjectManager::GameObjectManager(std::uint32_t screen) : _screen(screen) {}

GameObjectManager::~GameObjectManager() { releaseAll(); }

GameObject* GameObjectManager::getOrCreate(std::string_view name)
{
    if (find(name))
        return nullptr;
    GameObject* object = ObjectFactoryMap::createByName(name);
    if (!object)
        return nullptr;
    // The object is not in the table yet, so a find of its name from inside load returns null.
    object->load(); // its result is not used
    _live.emplace(std::string(name), object);
    return object;
}

GameObject* GameObjectManager::find(std::string_view name) const
{
    auto it = _live.find(name);
    return it == _live.end() ? nullptr : it->second;
}

bool GameObjectManager::release(std::string_view name)
{
    auto it = _live.find(name);
    if (it == _live.end())
        return false;
    it->second->release();
    delete it->second;
    _live.erase(it);
    return true;
}

void GameObjectManager::releaseAll()
{
    // Emptied before the loop, so an object whose release looks up others here finds none and
    // cannot change the map being walked.
    auto live = std::move(_live);
    _live.clear();
    for (auto& [name, object] : live) {
        object->release();
        delete object;
    }
}

} // namespace app
