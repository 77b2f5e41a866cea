// The frame's last step for a screen: its render targets copied to the window.
#pragma once

#include <cstdint>

namespace glb {
class Settings;
class SpriteHandle;
} // namespace glb

namespace app {

// Where the screen's render targets 0 (main screen) and 1 (upper screen) land on the window.
struct CompositeLayout {
    float drawWidth = 0.0f, drawHeight = 0.0f; // "ScreenWidth" and "ScreenHeight" times "DrawScale"
    std::uint8_t inverseScreen = 0;            // "InverseScreen": bit 0 / bit 1 turns target 0 / 1 by 180 degrees
    bool dualScreen = false;                   // "DualScreen" 1: the upper screen shares the window
    std::uint32_t screenMode = 0;              // "ScreenMode", with the dual screen: 0 side by side, else stacked
};

CompositeLayout compositeLayout(const glb::Settings& settings);

// Puts targets 0 and 1 of the current screen into the sprite (a textured quad
// sprite of two) and gives them to the screen's output scene, which draws
// last, onto the window; a target shown at its own size and unturned is
// copied as the output scene's pass opens instead. Without the dual screen the
// screen mode is not used: target 0 is at the window's origin and target 1
// beside it, outside the window.
void compositeScreen(glb::SpriteHandle& sprite, const CompositeLayout& layout);

} // namespace app
