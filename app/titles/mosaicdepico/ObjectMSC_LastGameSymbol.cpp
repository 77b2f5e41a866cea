// MosaicDePico's symbols on the LAST GAME page: the slot titles' last-game display with 36 cells and linked-cell frames.
#include "mosaicdepico/ObjectMSC_LastGameSymbol.h"

#include "mosaicdepico/MscArt.h"
#include "mosaicdepico/ObjectMSC_SlotSymbol.h"

namespace app {

// Symbol 0, the blank, is never drawn.
ObjectMSC_LastGameSymbol::ObjectMSC_LastGameSymbol() : ObjectLastGameSymbols(kSlots, kSymbols) {}

void ObjectMSC_LastGameSymbol::loadSymbol(glb::MicaHandle& handle, std::int32_t symbol)
{
    loadMscMica(handle, MscSet::Main, ObjectMSC_SlotSymbol::symbolScene(symbol));
}

} // namespace app
