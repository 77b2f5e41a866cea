// Nocturne's symbols on the LAST GAME page: the slot titles' last-game display over Nocturne's symbol pictures.
#include "nocturne/ObjectNCT_LastGameSymbol.h"

#include "nocturne/NocturneArt.h"
#include "nocturne/ObjectNCT_SlotSymbol.h"

namespace app {

// Symbol 0 is never drawn (12 only fills the reels' table).
ObjectNCT_LastGameSymbol::ObjectNCT_LastGameSymbol() : ObjectLastGameSymbols(kSlots, kSymbols) { setHiddenSymbol(0); }

void ObjectNCT_LastGameSymbol::loadSymbol(glb::MicaHandle& handle, std::int32_t symbol)
{
    loadNocturneMica(handle, NocturneSet::Main, ObjectNCT_SlotSymbol::symbolScene(symbol));
}

} // namespace app
