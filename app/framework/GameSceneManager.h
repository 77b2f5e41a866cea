// The per-screen table of live scenes by class name: get-or-create, update, draw, release.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace app {

class GameScene;

class GameSceneManager {
public:
    explicit GameSceneManager(std::uint32_t screen);
    ~GameSceneManager(); // releases every live scene
    GameSceneManager(const GameSceneManager&) = delete;
    GameSceneManager& operator=(const GameSceneManager&) = delete;

    // The live scene of that name; else a new one, loaded and entered. Null
    // when the scene factory does not exist or does not know the name.
    GameScene* getOrCreate(std::string_view name);
    GameScene* find(std::string_view name) const;
    // Release, delete and remove; false when absent.
    bool release(std::string_view name);
    void update(std::string_view name);
    void draw(std::string_view name);
    void updateAll(); // in name order
    void releaseAll(); // in name order

    std::uint32_t screen() const { return _screen; }
    std::size_t size() const { return _live.size(); }

private:
    std::uint32_t _screen;
    std::map<std::string, GameScene*, std::less<>> _live;
};

} // namespace app
