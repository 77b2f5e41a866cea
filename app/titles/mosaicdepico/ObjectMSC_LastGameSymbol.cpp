// MosaicDePico's symbols on the LAST GAME page: the slot titles' last-game display with 36 cells and linked-cell frames.
#include "mosaicdepico/ObjectMSC_LastGameSymbol.h"

namespace app {

namespace {
// Symbol ids 0 (blank, never drawn) to 9. MosaicDePico's reel set is not in the data set yet: the
// symbols are shown by name until it is.
constexpr const char* kLabels[ObjectMSC_LastGameSymbol::kSymbols] = {nullptr, "L05", "L04", "L03", "L02",
                                                                     "L01",   "H02", "H01", "WILD", "MARA"};
} // namespace

ObjectMSC_LastGameSymbol::ObjectMSC_LastGameSymbol() : ObjectLastGameSymbols(kSlots, kSymbols) {}

void ObjectMSC_LastGameSymbol::loadSymbol(glb::MicaHandle&, std::int32_t) {}

const char* ObjectMSC_LastGameSymbol::symbolLabel(std::int32_t symbol) const
{
    return symbol >= 0 && symbol < kSymbols ? kLabels[symbol] : nullptr;
}

} // namespace app
