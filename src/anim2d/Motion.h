// The motion record: the key-frame tracks that animate one cast in an animation bank.
#pragma once

#include "anim2d/KeyFrame.h"

namespace mica {

class Motion : public obsidian::Object {
    OBSIDIAN_RECORD(Motion, obsidian::Object)
public:
    void initialize() override;

    KeyFrameFloat _trans_x;
    KeyFrameFloat _trans_y;
    KeyFrameFloat _rotate; // degrees
    KeyFrameFloat _scale_x;
    KeyFrameFloat _scale_y;
    KeyFrameColor _material;
    KeyFrameInt _hide; // hidden while nonzero
    KeyFrameInt _pattern; // index into the face's pattern list
    KeyFrameColor _vertex0;
    KeyFrameColor _vertex1;
    KeyFrameColor _vertex2;
    KeyFrameColor _vertex3;
    KeyFrameInt _user0;
    KeyFrameInt _user1;
    KeyFrameInt _user2;
    obsidian::s32 _motionid; // the _castid of the cast it animates
};

} // namespace mica
