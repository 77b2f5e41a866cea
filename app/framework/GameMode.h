// Base of every mode: the states of a screen's game flow, with their scenes and events.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "basalt/Platform.h"
#include "framework/Factory.h"

namespace app {

class GameDTIBase;
class GameScene;
class GameEvent;

class GameMode : public ore::Platform {
public:
    using KindBase = GameMode;
    using FactoryMap = ModeFactoryMap;

    enum StartState : std::uint32_t { kNew = 0, kStarted = 2 };

    // The root record "ModeBase", built on first use.
    static GameDTIBase& typeRecord();

    GameMode();
    virtual ~GameMode();
    GameMode(const GameMode&) = delete;
    GameMode& operator=(const GameMode&) = delete;

    virtual const char* getName() const;
    virtual bool isName(std::string_view name) const;
    // The top mode hears of a mode or overlay about to cover it, and of the
    // one that left it uncovered.
    virtual void onChildPush(std::string_view name);
    virtual void onChildPop(std::string_view name);
    virtual void update();
    virtual void draw();
    // The mode's own readiness test, polled until it has started.
    virtual bool isReady();
    // Called once, when the mode and its scenes are ready.
    virtual void onStart();
    // Right after creation: create or fetch the scenes and events and list them.
    virtual bool load();
    // Before deletion: release the mode's scenes.
    virtual bool unload();

    // The lists hold scenes and events owned by the screen's tables; a null
    // is not added, nor one past the list's fixed room (reported). The room is
    // part of the mode, so that building a mode takes no memory of its own.
    static constexpr std::size_t kListRoom = 16;
    bool addScene(GameScene* scene);
    bool addEvent(GameEvent* event);
    void updateScenes();
    void drawScenes();
    // Every listed scene ready, in list order.
    bool isReadyAll();
    // Ready when started or its own test passes, and its scenes are ready.
    bool isReadyPoll();
    // The listed scenes every time, so that scenes and objects added later
    // are started too; then onStart the first time. The objects start first:
    // their own start puts them at rest, and the mode's set-up comes after.
    void start();
    void startEvents();
    void stopEvents();

    std::span<GameScene* const> scenes() const { return {_scenes, _sceneCount}; }
    std::span<GameEvent* const> events() const { return {_events, _eventCount}; }
    std::uint32_t startState() const { return _startState; }

private:
    GameScene* _scenes[kListRoom] = {};
    GameEvent* _events[kListRoom] = {};
    std::size_t _sceneCount = 0, _eventCount = 0;
    std::uint32_t _startState = kNew;
};

} // namespace app
