// What the slot titles' reel windows share: the stencil that keeps symbols inside the window and
// the reel strips and landing symbols read from a slot logic.
#pragma once

#include <cstdint>
#include <vector>

namespace glb {
class MicaHandle;
class SpriteHandle;
} // namespace glb

namespace app {

class SlotLogic;

// The mask quad writes 1 into the stencil where the window is, drawing no colour.
void setupReelWindowMask(glb::SpriteHandle& mask);
// The handle then draws only where the mask wrote.
void stencilInsideReelWindow(glb::MicaHandle& handle);

// A reel's strip as the display needs it: the symbols alone, in strip order.
std::vector<std::uint32_t> reelStripSymbols(const SlotLogic& slot, std::int32_t reel);
// The same into out, whose storage is kept.
void reelStripSymbols(const SlotLogic& slot, std::int32_t reel, std::vector<std::uint32_t>& out);
// The symbols a reel must land showing: one above the window, the three window cells, one below.
// Taken from the window rather than the strip, so a display strip patched for an earlier game
// still lands on the drawn outcome.
void reelLandingSymbols(const SlotLogic& slot, std::int32_t reel, std::uint32_t out[5]);

} // namespace app
