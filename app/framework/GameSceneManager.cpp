// Scene table: a live scene is shared by every mode that fetches it by name.
#include "framework/GameSceneManager.h"

#include "framework/Factory.h"
#include "framework/GameScene.h"

namespace app {

GameSceneManager::GameSceneManager(std::uint32_t screen) : _screen(screen) {}

GameSceneManager::~GameSceneManager() { releaseAll(); }

GameScene* GameSceneManager::getOrCreate(std::string_view name)
{
    if (GameScene* live = find(name))
        return live;
    GameScene* scene = SceneFactoryMap::createByName(name);
    if (!scene)
        return nullptr;
    scene->load(); // its result is not used: a scene that failed to load stays live
    _live.emplace(std::string(name), scene);
    return scene;
}

GameScene* GameSceneManager::find(std::string_view name) const
{
    auto it = _live.find(name);
    return it == _live.end() ? nullptr : it->second;
}

bool GameSceneManager::release(std::string_view name)
{
    auto it = _live.find(name);
    if (it == _live.end())
        return false;
    it->second->release();
    delete it->second;
    _live.erase(it);
    return true;
}

void GameSceneManager::update(std::string_view name)
{
    if (GameScene* scene = find(name))
        scene->update();
}

void GameSceneManager::draw(std::string_view name)
{
    if (GameScene* scene = find(name))
        scene->draw();
}

void GameSceneManager::updateAll()
{
    for (auto& [name, scene] : _live)
        scene->update();
}

void GameSceneManager::releaseAll()
{
    // Taken out first: a release that releases other scenes by name finds
    // them gone instead of touching a map being walked.
    auto live = std::move(_live);
    _live.clear();
    for (auto& [name, scene] : live) {
        scene->release();
        delete scene;
    }
}

} // namespace app
