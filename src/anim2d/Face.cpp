// The face record: what a cast draws (nothing, a quad or a line of text) with its size, crop, patterns and colours.
#include "anim2d/Face.h"

namespace mica {

OBSIDIAN_DEFINE_RECORD(mica, Face, Libmica)
{
    OBSIDIAN_FIELD(_casttype, CastType, CastType::CAST_NULL);
    OBSIDIAN_FIELD(_active, bool, false);
    OBSIDIAN_FIELD(_size, PointInt);
    OBSIDIAN_FIELD(_texindex, s32, 0);
    OBSIDIAN_FIELD(_cropindex, s32, 0);
    OBSIDIAN_FIELD(_attr, s32, 0);
    OBSIDIAN_FIELD(_material, Color, 0xFFFFFFFFu);
    OBSIDIAN_FIELD(_vertexcol0, Color, 0xFFFFFFFFu);
    OBSIDIAN_FIELD(_vertexcol1, Color, 0xFFFFFFFFu);
    OBSIDIAN_FIELD(_vertexcol2, Color, 0xFFFFFFFFu);
    OBSIDIAN_FIELD(_vertexcol3, Color, 0xFFFFFFFFu);
    OBSIDIAN_FIELD(_matrixindex, s32, 0);
    OBSIDIAN_FIELD(_text, String);
    OBSIDIAN_FIELD(_font, String);
    OBSIDIAN_ARRAY(_pat, Pattern);
}

obsidian::s32 findFaceIndex(const obsidian::ObjectVector& faces, obsidian::s32 matrixIndex)
{
    for (obsidian::s32 i = 0; i < faces.getArraySize(); ++i) {
        const Face* f = faces.getAs<Face>(i);
        if (f != nullptr && f->_matrixindex == matrixIndex)
            return i;
    }
    return -1;
}

} // namespace mica
