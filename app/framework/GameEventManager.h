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
    std::size_t size() const { return _liveCount; }

private:
    // A released name keeps its entry and its event's block, so that the next event of the name
    // is built there: a mode that creates its event at each load takes no memory after its first.
    struct Entry {
        GameEvent* event = nullptr; // null while the name is not live
        void* block = nullptr;      // null for an event from its constructor's create
        std::size_t size = 0, alignment = 0;
    };
    void destroy(Entry& entry);

    std::uint32_t _screen;
    std::map<std::string, Entry, std::less<>> _entries;
    std::size_t _liveCount = 0;
};

} // namespace app
