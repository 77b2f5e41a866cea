// Nocturne's reel window as the slot flow drives it: the spin event and the reels at the drawn stops.
#include "nocturne/NocturneSlotTitle.h"

#include "framework/slot/SlotSpinEvent.h"
#include "nocturne/EventNCT_SlotSpin.h"
#include "nocturne/GameLogicNCT.h"
#include "nocturne/ObjectNCT_PayTable.h"
#include "nocturne/ObjectNCT_SlotSymbol.h"

namespace app {

namespace {
// Runs the spin as a named event that is started, polled and released through the shared
// spin-event helpers, with skipping handled by Nocturne's own event class. The still reels are set
// directly from the main slot's result, without the event.
constexpr const char* kSpinEvent = "EventNCT_SlotSpin";
} // namespace

bool NocturneSlotTitle::startReelStop() { return startSlotSpinEvent(kSpinEvent); }

// Returns true when no spin event of this type is found, so a caller waiting for the skip is not
// held up. Otherwise the answer is the event's own state after the request.
bool NocturneSlotTitle::skipReelStop()
{
    auto* spin = dynamic_cast<EventNCT_SlotSpin*>(findSlotSpinEvent(kSpinEvent, false));
    if (spin == nullptr)
        return true;
    spin->skipToStops();
    return spin->isSkipping();
}

bool NocturneSlotTitle::isReelStopDone() { return isSlotSpinEventDone(kSpinEvent); }

void NocturneSlotTitle::endReelStop() { releaseSlotSpinEvent(kSpinEvent); }

void NocturneSlotTitle::showReelsAtStops()
{
    GameLogicNCT* c = core();
    ObjectNCT_SlotSymbol* symbols = objects_.slotSymbol();
    if (c == nullptr || symbols == nullptr)
        return;
    for (std::int32_t r = 0; r < ObjectNCT_SlotSymbol::kReels; ++r)
        symbols->setReelResult(c->mainSlot(), r);
}

void NocturneSlotTitle::clearWinDisplays()
{
    // Stops the win cycle as well as its display: showWinPresentation does nothing while this is
    // false, so the frames cleared below do not come back before a restart.
    win_.active = false;
    if (ObjectNCT_SlotSymbol* symbols = objects_.slotSymbol())
        symbols->resetAllCells();
    if (ObjectNCT_PayTable* table = objects_.payTable())
        table->resetHighlights();
}

} // namespace app
