// MosaicDePico's free spins on screen: the grid on the core's stops, the new maracas' cells, the counters.
#include "framework/SlotLogic.h"
#include "mosaicdepico/GameLogicMSC.h"
#include "mosaicdepico/MosaicDePicoModes.h"
#include "mosaicdepico/ObjectMSC_FreeSpinFrame.h"
#include "mosaicdepico/ObjectMSC_Pico.h"
#include "mosaicdepico/ObjectMSC_ReelFrame.h"
#include "mosaicdepico/ObjectMSC_SlotSymbol.h"

namespace app {

namespace {
// Carries the feature's state to the title's objects: the core's stops to the symbols, the new and
// linked cells to the reel frame, the counters to the free-spin window. The steps call the first
// parts when needed, while the counters are sent every frame. Both frames here must stay below the
// presentation's length of 100, or their effects would not appear.
constexpr std::uint32_t kReaction = 60, kBase = 92;
} // namespace

void ModeMSC_FreeSpinFeature::placeReels(GameLogicMSC& core)
{
    ObjectMSC_SlotSymbol* symbols = msc().objects().getSlotSymbol();
    if (symbols == nullptr)
        return;
    // The reels are set up from the engine before the loop places each cell.
    symbols->setupReels(core.mainEngine());
    for (std::int32_t r = 0; r < ObjectMSC_SlotSymbol::kCells; ++r)
        symbols->placeReel(core.mainEngine(), r);
}

void ModeMSC_FreeSpinFeature::forLinked(void (*act)(ObjectAccessMSC&, std::int32_t))
{
    // Flags other than 1 are passed over. The callback takes no captures and tests its own object
    // for null.
    for (std::int32_t c = 0; c < 9; ++c)
        if (linked_[c] == 1)
            act(msc().objects(), c);
}

void ModeMSC_FreeSpinFeature::presentMaracas(std::uint32_t n)
{
    ObjectAccessMSC& o = msc().objects();
    ObjectMSC_ReelFrame* frame = o.getReelFrame();
    ObjectMSC_SlotSymbol* symbols = o.getSlotSymbol();
    // Outside the cell loop, so Pico reacts once however many maracas are new.
    if (n == kReaction)
        if (ObjectMSC_Pico* pico = o.getPico())
            pico->playFreeSpinReaction();
    for (std::int32_t c = 0; c < 9; ++c) {
        if (newMaracas_[c] == 0)
            continue;
        // Reached from step 2 alone, because step 12 passes 1 for its first frame.
        if (n == 0) {
            if (symbols != nullptr)
                symbols->playSymbolWin(c);
            if (frame != nullptr) {
                frame->highlightCell(c);
                frame->loopCellMaracas(c);
            }
        } else if (n == kReaction && frame != nullptr) {
            frame->startCellRainbow(c);
            // The feature's first presentation announces the free spins; later ones their addition.
            if (step() == 2)
                frame->showCellFreeSpinText(c);
            else
                frame->showCellFreeSpinAddText(c);
        } else if (n == kBase && frame != nullptr) {
            // Stays up until frame 8 of the next spin's step 8 ends it for the linked cells.
            frame->showCellFreeSpinBase(c);
        }
    }
}

void ModeMSC_FreeSpinFeature::showCounters()
{
    ObjectMSC_FreeSpinFrame* frame = msc().objects().getFreeSpinFrame();
    if (frame == nullptr)
        return;
    frame->setNumber0(spinsShown_);
    frame->setNumber1(anyShown_);
    frame->setNumber2(lineShown_);
    frame->setNumber3(winShown_);
}

} // namespace app
