// The animation bank record: one selectable animation of a scene, its length and its motions.
#pragma once

#include "anim2d/Motion.h"

namespace mica {

class AnimBank : public obsidian::Object {
    OBSIDIAN_RECORD(AnimBank, obsidian::Object)
public:
    void initialize() override;

    // 0 stands for 300 frames.
    obsidian::s32 getEndFrame() const { return _endframe == 0 ? 300 : _endframe; }
    // The first motion with that id, or null.
    Motion* findMotion(obsidian::s32 id) const;

    obsidian::s32 _endframe;
    obsidian::ObjectVector _motion; // of Motion
};

} // namespace mica
