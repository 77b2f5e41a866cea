// The cast record: one transform node of a family's tree, with its pivot, inheritance flags, motion id and links.
#pragma once

#include "anim2d/Libmica.h"

namespace mica {

class Cast : public obsidian::Object {
    OBSIDIAN_RECORD(Cast, obsidian::Object)
public:
    obsidian::s32 _castid; // the _motionid of the motion that animates it
    PointFloat _trans;
    PointFloat _scale; // (0, 0) by default, not (1, 1)
    float _rotate;     // degrees
    PointFloat _pivot;
    obsidian::s32 _attr; // NodeAttr flags
    obsidian::s32 _user0;
    obsidian::s32 _user1;
    obsidian::s32 _user2;
    obsidian::s32 _matrixindex; // selects the face
    obsidian::s32 _parent;      // -1 for a root
    obsidian::s32 _child;       // negative for none
    obsidian::s32 _next;        // negative for none
    obsidian::s32 _prev;        // read by no player
};

} // namespace mica
