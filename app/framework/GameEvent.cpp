// Event state machine: requested next state and frames in the state.
#include "framework/GameEvent.h"

#include "framework/GameDTI.h"

namespace app {

// Gives events hooks that do nothing or report success, and a state number that changes in two
// steps: setNextState records a request and stepState applies it. The root record is a function
// static, so records built during static initialisation find it ready.
GameDTIBase& GameEvent::typeRecord()
{
    static GameDTIBase root("EventBase");
    return root;
}

GameEvent::GameEvent() = default;
GameEvent::~GameEvent() = default;

const char* GameEvent::getName() const { return typeRecord().name(); }
bool GameEvent::isName(std::string_view name) const { return name == getName(); }
void GameEvent::update() {}
bool GameEvent::onStart() { return true; }
bool GameEvent::onStop() { return true; }

void GameEvent::setNextState(std::uint32_t state)
{
    _nextState = state;
    _nextStateRequested = 1;
}

void GameEvent::stepState()
{
    // Applying a request takes the whole step: the first call in a new state leaves framesInState
    // at 0, the next makes it 1.
    if (_nextStateRequested) {
        _state = _nextState;
        _framesInState = 0;
        _nextStateRequested = 0;
    } else {
        ++_framesInState;
    }
}

} // namespace app
