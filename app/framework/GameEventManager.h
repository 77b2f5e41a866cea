// The per-screen table of live events by class name: create once, state access, update, release.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace app {

class GameEvent;

class GameEventManager {
public:
    explicit GameEventManager(std::uint32_t screen);
    ~GameEventManager(); // deletes every live event
    GameEventManager(const GameEventManager&) = delete;
    GameEventManager& operator=(const GameEventManager&) = delete;

    // A new event, entered, only when no live event has the name (events
    // have no load): null for a live name, and when the event factory does
    // not exist or does not know the name.
    GameEvent* getOrCreate(std::string_view name);
    GameEvent* find(std::string_view name) const;
    // Delete and remove; false when absent.
    bool release(std::string_view name);
    // The event's state, -1 when absent.
    std::int32_t getState(std::string_view name) const;
    // Sets the state at once (no request, frames go on); nothing when absent.
    void setState(std::string_view name, std::uint32_t state);
    void updateAll(); // in name order
    void releaseAll();

    std::uint32_t screen() const { return _screen; }
    std::size_t size() const { return _live.size(); }

private:
    std::uint32_t _screen;
    std::map<std::string, GameEvent*, std::less<>> _live;
};

} // namespace app
