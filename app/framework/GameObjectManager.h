// The per-screen table of live game objects by class name: create once, find, release.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace app {

class GameObject;

class GameObjectManager {
public:
    explicit GameObjectManager(std::uint32_t screen);
    ~GameObjectManager(); // releases every live object
    GameObjectManager(const GameObjectManager&) = delete;
    GameObjectManager& operator=(const GameObjectManager&) = delete;

    // A new object, loaded and entered, only when no live object has the
    // name: null for a live name, and when the object factory does not exist
    // or does not know the name.
    GameObject* getOrCreate(std::string_view name);
    GameObject* find(std::string_view name) const;
    // Release, delete and remove; false when absent.
    bool release(std::string_view name);
    void releaseAll(); // in name order

    std::uint32_t screen() const { return _screen; }
    std::size_t size() const { return _live.size(); }

private:
    std::uint32_t _screen;
    std::map<std::string, GameObject*, std::less<>> _live;
};

} // namespace app
