// The motion record: the key-frame tracks that animate one cast in an animation bank.
#include "anim2d/Motion.h"

namespace mica {

// Registers a motion's tracks and its id by field name, so each entry has to agree in name and
// type with the member declared in Motion.h.
OBSIDIAN_DEFINE_RECORD(mica, Motion, Libmica)
{
    OBSIDIAN_FIELD(_trans_x, KeyFrameFloat);
    OBSIDIAN_FIELD(_trans_y, KeyFrameFloat);
    OBSIDIAN_FIELD(_rotate, KeyFrameFloat);
    OBSIDIAN_FIELD(_scale_x, KeyFrameFloat);
    OBSIDIAN_FIELD(_scale_y, KeyFrameFloat);
    OBSIDIAN_FIELD(_material, KeyFrameColor);
    OBSIDIAN_FIELD(_hide, KeyFrameInt);
    OBSIDIAN_FIELD(_pattern, KeyFrameInt);
    OBSIDIAN_FIELD(_vertex0, KeyFrameColor);
    OBSIDIAN_FIELD(_vertex1, KeyFrameColor);
    OBSIDIAN_FIELD(_vertex2, KeyFrameColor);
    OBSIDIAN_FIELD(_vertex3, KeyFrameColor);
    OBSIDIAN_FIELD(_user0, KeyFrameInt);
    OBSIDIAN_FIELD(_user1, KeyFrameInt);
    OBSIDIAN_FIELD(_user2, KeyFrameInt);
    // Alone in being marked required; its last argument, 0, is the value that initialize also
    // sets.
    OBSIDIAN_FIELD_REQUIRED(_motionid, s32, 0);
}

void Motion::initialize() { _motionid = 0; }

} // namespace mica
