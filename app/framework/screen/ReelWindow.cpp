// What the slot titles' reel windows share: the window stencil and the strips read from a slot logic.
#include "framework/screen/ReelWindow.h"

#include "GameLib/MicaHandle.h"
#include "GameLib/PrimitiveHandle.h"
#include "framework/SlotLogic.h"

namespace app {

namespace {
// The renderer's compare functions and stencil operations (its CmpFunc and StencilOp order).
constexpr std::uint32_t kCmpAlways = 1, kCmpEqual = 2, kOpKeep = 0, kOpIncrSat = 3;
constexpr std::int32_t kWindowColumns = 5;
} // namespace

void setupReelWindowMask(glb::SpriteHandle& mask)
{
    mask.setColorMask(false, false, false, false);
    mask.setStencilEnable(true);
    mask.setStencilFunc(kCmpAlways);
    mask.setStencilFailOp(kOpKeep);
    mask.setStencilZFailOp(kOpKeep);
    mask.setStencilPassOp(kOpIncrSat);
    mask.setStencilRef(1);
    mask.setStencilMask(255);
    mask.setStencilWriteMask(255);
}

void stencilInsideReelWindow(glb::MicaHandle& handle)
{
    handle.setStencilEnable(true);
    handle.setStencilFunc(kCmpEqual);
    handle.setStencilFailOp(kOpKeep);
    handle.setStencilZFailOp(kOpKeep);
    handle.setStencilPassOp(kOpKeep);
    handle.setStencilRef(1);
    handle.setStencilMask(255);
}

std::vector<std::uint32_t> reelStripSymbols(const SlotLogic& slot, std::int32_t reel)
{
    std::vector<std::uint32_t> strip;
    reelStripSymbols(slot, reel, strip);
    return strip;
}

void reelStripSymbols(const SlotLogic& slot, std::int32_t reel, std::vector<std::uint32_t>& out)
{
    out.clear();
    if (reel < 0 || reel >= slot.reelCount())
        return;
    const SlotStop* stops = slot.strip(reel);
    for (std::int32_t i = 0; i < slot.reelLength(reel); ++i)
        out.push_back(stops[i].symbol); // the weights only matter to the draw
}

void reelLandingSymbols(const SlotLogic& slot, std::int32_t reel, std::uint32_t out[5])
{
    out[0] = slot.cellSymbolAtOffset(reel, -1);
    out[1] = slot.cellSymbol(reel);
    out[2] = slot.cellSymbol(reel + kWindowColumns);
    out[3] = slot.cellSymbol(reel + 2 * kWindowColumns);
    out[4] = slot.cellSymbolAtOffset(reel + 2 * kWindowColumns, 1);
}

} // namespace app
