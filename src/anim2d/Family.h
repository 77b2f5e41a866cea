// The family record: the faces and the cast tree of one family of a scene.
#pragma once

#include "anim2d/Cast.h"
#include "anim2d/Face.h"

namespace mica {

class Family : public obsidian::Object {
    OBSIDIAN_RECORD(Family, obsidian::Object)
public:
    obsidian::s32 getCastCount() const { return _cast.getArraySize(); }
    Cast* getCast(obsidian::s32 i) const { return _cast.getAs<Cast>(i); }
    obsidian::s32 getFaceCount() const { return _face.getArraySize(); }
    Face* getFace(obsidian::s32 i) const { return _face.getAs<Face>(i); }

    obsidian::ObjectVector _face; // of Face
    obsidian::ObjectVector _cast; // of Cast, linked into a tree by index
};

} // namespace mica
