// A slot title's spin event, reached by its class name.
#include "framework/slot/SlotSpinEvent.h"

#include <cstdint>

#include "framework/GameEvent.h"
#include "framework/GameEventManager.h"
#include "framework/Screen.h"

namespace app {

namespace {
enum SpinState : std::uint32_t { kDone = 3, kStart = 5 };
} // namespace

GameEvent* findSlotSpinEvent(const char* name, bool create)
{
    GameEventManager* events = eventManager();
    if (events == nullptr)
        return nullptr;
    // The result is not used here; the lookup below supplies the pointer on both paths.
    if (create)
        events->getOrCreate(name);
    return events->find(name);
}

bool startSlotSpinEvent(const char* name)
{
    GameEvent* spin = findSlotSpinEvent(name, true);
    if (spin == nullptr)
        return false;
    spin->onStart();
    // Set after onStart, so an event reused from an earlier spin and still at 3 goes back to 5 and
    // no longer reads as done.
    spin->setState(kStart);
    return true;
}

bool isSlotSpinEventDone(const char* name)
{
    // Polling must not create the event, or a released one would come back and never count as
    // done.
    GameEvent* spin = findSlotSpinEvent(name, false);
    return spin == nullptr || spin->state() == kDone;
}

void releaseSlotSpinEvent(const char* name)
{
    if (GameEventManager* events = eventManager())
        events->release(name);
}

} // namespace app
