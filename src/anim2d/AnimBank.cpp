// The animation bank record: one selectable animation of a scene, its length and its motions.
#include "anim2d/AnimBank.h"

namespace mica {

OBSIDIAN_DEFINE_RECORD(mica, AnimBank, Libmica)
{
    OBSIDIAN_FIELD(_endframe, s32, 0);
    OBSIDIAN_REFERENCE_ARRAY(_motion, Motion, true, true);
}

void AnimBank::initialize() { _endframe = 0; }

Motion* AnimBank::findMotion(obsidian::s32 id) const
{
    for (obsidian::s32 i = 0; i < _motion.getArraySize(); ++i) {
        Motion* m = _motion.getAs<Motion>(i);
        if (m != nullptr && m->_motionid == id)
            return m;
    }
    return nullptr;
}

} // namespace mica
