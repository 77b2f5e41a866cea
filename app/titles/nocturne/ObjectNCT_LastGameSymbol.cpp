// Nocturne's symbols on the LAST GAME page: the slot titles' last-game display with Nocturne's twelve symbol ids.
#include "nocturne/ObjectNCT_LastGameSymbol.h"

namespace app {

namespace {
// Symbol ids 0 to 12; 0 and 12 are never drawn. Nocturne's reel set is not in the data set yet:
// the symbols are shown by name until it is.
constexpr const char* kLabels[ObjectNCT_LastGameSymbol::kSymbols] = {
    nullptr, "L4", "L3", "L2", "L1", "H3", "H2", "H1", "TOP", "WILD", "BONUS", "SCATTER", nullptr};
} // namespace

ObjectNCT_LastGameSymbol::ObjectNCT_LastGameSymbol() : ObjectLastGameSymbols(kSlots, kSymbols) { setHiddenSymbol(0); }

void ObjectNCT_LastGameSymbol::loadSymbol(glb::MicaHandle&, std::int32_t) {}

const char* ObjectNCT_LastGameSymbol::symbolLabel(std::int32_t symbol) const
{
    return symbol >= 0 && symbol < kSymbols ? kLabels[symbol] : nullptr;
}

} // namespace app
