// Base of every mode: the states of a screen's game flow, with their scenes and events.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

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
    // is not added.
    bool addScene(GameScene* scene);
    bool addEvent(GameEvent* event);
    void updateScenes();
    void drawScenes();
    // Every listed scene ready, in list order.
    bool isReadyAll();
    // Ready when started or its own test passes, and its scenes are ready.
    bool isReadyPoll();
    // onStart the first time; the listed scenes every time, so that scenes
    // and objects added later are started too.
    void start();
    void startEvents();
    void stopEvents();

    const std::vector<GameScene*>& scenes() const { return _scenes; }
    const std::vector<GameEvent*>& events() const { return _events; }
    std::uint32_t startState() const { return _startState; }

private:
    std::vector<GameScene*> _scenes;
    std::vector<GameEvent*> _events;
    std::uint32_t _startState = kNew;
};

} // namespace app
