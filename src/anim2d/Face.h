// The face record: what a cast draws (nothing, a quad or a line of text) with its size, crop, patterns and colours.
#pragma once

#include "anim2d/Libmica.h"

namespace mica {

class Face : public obsidian::Object {
    OBSIDIAN_RECORD(Face, obsidian::Object)
public:
    CastType _casttype;
    bool _active; // drawn only when set
    PointInt _size;
    obsidian::s32 _texindex; // crop list and model texture; -1 a plain quad
    obsidian::s32 _cropindex;
    obsidian::s32 _attr; // low byte blend mode, 0x400 / 0x800 mirror u / v, sampling bits
    Color _material;
    Color _vertexcol0;
    Color _vertexcol1;
    Color _vertexcol2;
    Color _vertexcol3;
    obsidian::s32 _matrixindex; // ties the face to the casts with the same value
    obsidian::String _text;
    obsidian::String _font;
    obsidian::Vector<Pattern> _pat;
};

// Position of the first face whose _matrixindex equals matrixIndex, -1 when none.
obsidian::s32 findFaceIndex(const obsidian::ObjectVector& faces, obsidian::s32 matrixIndex);

} // namespace mica
