// The family record: the faces and the cast tree of one family of a scene.
#include "anim2d/Family.h"

namespace mica {

OBSIDIAN_DEFINE_RECORD(mica, Family, Libmica)
{
    OBSIDIAN_REFERENCE_ARRAY(_face, Face, true, true);
    OBSIDIAN_REFERENCE_ARRAY(_cast, Cast, true, true);
}

} // namespace mica
