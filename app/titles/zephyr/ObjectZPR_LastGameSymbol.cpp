// Zephyr's symbols on the LAST GAME page: the slot titles' last-game display over Zephyr's thirteen symbol scenes.
#include "zephyr/ObjectZPR_LastGameSymbol.h"

#include "zephyr/ObjectZPR_SlotSymbol.h"
#include "zephyr/ZephyrArt.h"

namespace app {

// Symbol 0 stands only on the double-up's strips, where it is the lowest card: a try's cards show it as the
// reels did, and no main game holds it.
ObjectZPR_LastGameSymbol::ObjectZPR_LastGameSymbol() : ObjectLastGameSymbols(kSlots, kSymbols)
{
    setHiddenSymbol(kNoHiddenSymbol);
}

void ObjectZPR_LastGameSymbol::loadSymbol(glb::MicaHandle& handle, std::int32_t symbol)
{
    loadZephyrMica(handle, ZephyrSet::Main, ObjectZPR_SlotSymbol::symbolScene(symbol));
}

} // namespace app
