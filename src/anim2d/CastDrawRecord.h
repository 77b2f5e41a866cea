// What one cast draws this frame: visibility, quad corners, colours, crop sheet and texture coordinates.
#pragma once

#include "anim2d/Libmica.h"

namespace mica {
class Face;
}

namespace zirconMica {

struct CastDrawRecord {
    obsidian::u8 valid = 1;
    obsidian::u8 visible = 1;
    mica::PointFloat corners[4]; // top-left, top-right, bottom-left, bottom-right
    mica::Color material;
    mica::Color cornerColors[4]; // from the _vertex0, _vertex2, _vertex1, _vertex3 tracks
    obsidian::s32 cropSheet = 0; // crop list and texture position; -1 untextured
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
    const mica::Face* face = nullptr;
    obsidian::u32 attributes = 0; // low byte blend mode, 0x400 / 0x800 swap u / v, sampling bits
    obsidian::s32 patternOverride = -1; // -1: the animated pattern
    // The override's own crop, kept apart from u0..v1 so that a mirror, which
    // every evaluation applies to the drawn coordinates, never reaches it.
    // Without one (no override, or one naming no crop) the frozen animated crop is drawn.
    bool overrideCropped = false;
    obsidian::s32 overrideSheet = 0;
    float overrideCrop[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // The owning cast, so a record of any family names its own cast.
    obsidian::s32 familyIndex = -1;
    obsidian::s32 castIndex = -1;
    obsidian::u16 fontSlot = 0xFFFF; // not yet looked up
};

// The blend state a record's blend mode selects, in the scene graph's
// operation and factor codes; false (state unchanged) for other modes.
struct BlendState {
    obsidian::u32 op = 0;
    obsidian::u32 src = 4;
    obsidian::u32 dst = 5;
};
bool blendStateOf(obsidian::u32 mode, BlendState& out);

} // namespace zirconMica
