// Base of every event: a small per-frame state machine that a mode owns.
#pragma once

#include <cstdint>
#include <string_view>

#include "basalt/Platform.h"
#include "framework/Factory.h"

namespace app {

class GameDTIBase;

class GameEvent : public ore::Platform {
public:
    using KindBase = GameEvent;
    using FactoryMap = EventFactoryMap;

    // The root record "EventBase", built on first use.
    static GameDTIBase& typeRecord();

    GameEvent();
    virtual ~GameEvent();
    GameEvent(const GameEvent&) = delete;
    GameEvent& operator=(const GameEvent&) = delete;

    virtual const char* getName() const;
    virtual bool isName(std::string_view name) const;
    virtual void update();
    // An owning mode started.
    virtual bool onStart();
    // An owning mode was popped.
    virtual bool onStop();

    // The new state takes effect at the next stepState.
    void setNextState(std::uint32_t state);
    // Once per frame, from the event's own update.
    void stepState();

    std::uint32_t state() const { return _state; }
    // Sets the state at once: no request, the frame count goes on.
    void setState(std::uint32_t state) { _state = state; }
    std::uint32_t framesInState() const { return _framesInState; }

private:
    std::uint32_t _state = 0;
    std::uint32_t _nextState = 0;
    std::uint32_t _framesInState = 0;
    std::uint8_t _nextStateRequested = 0;
};

} // namespace app
