// The cast record: one transform node of a family's tree, with its pivot, inheritance flags, motion id and links.
#include "anim2d/Cast.h"

namespace mica {

OBSIDIAN_DEFINE_RECORD(mica, Cast, Libmica)
{
    OBSIDIAN_FIELD(_castid, s32, 0);
    OBSIDIAN_FIELD(_trans, PointFloat);
    OBSIDIAN_FIELD(_scale, PointFloat);
    OBSIDIAN_FIELD(_rotate, float, 0.0f);
    OBSIDIAN_FIELD(_pivot, PointFloat);
    OBSIDIAN_FIELD(_attr, s32, 0);
    OBSIDIAN_FIELD(_user0, s32, 0);
    OBSIDIAN_FIELD(_user1, s32, 0);
    OBSIDIAN_FIELD(_user2, s32, 0);
    OBSIDIAN_FIELD(_matrixindex, s32, 0);
    OBSIDIAN_FIELD(_parent, s32, 0);
    OBSIDIAN_FIELD(_child, s32, 0);
    OBSIDIAN_FIELD(_next, s32, 0);
    OBSIDIAN_FIELD(_prev, s32, 0);
}

} // namespace mica
