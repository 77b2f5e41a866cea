// A slot title's spin event, reached by its class name: created with the spin, started in state 5,
// done once it reads state 3, released when a mode gives the spin up.
#pragma once

namespace app {

class GameEvent;

// Null without an event manager, or while the event does not exist and create is false.
GameEvent* findSlotSpinEvent(const char* name, bool create);
bool startSlotSpinEvent(const char* name);
// True as well when the event does not exist: nothing is left to wait for.
bool isSlotSpinEventDone(const char* name);
void releaseSlotSpinEvent(const char* name);

} // namespace app
