// The shape record: a material state with a geometry batch, its bounds and, when skinned, its joints by name.
#pragma once

#include "math/Matrix34.h"
#include "math/Vector3.h"
#include "math/Vector4.h"
#include "modeldata/Resource.h"

namespace topaz {

class State;
class Batch;

class Shape : public Resource {
    OBSIDIAN_RECORD(Shape, Resource)
public:
    // The joint-slot table of one shape has this many entries.
    static constexpr u32 kMaxBlendTargets = 256;
    static constexpr u32 kFlagSkinned = 0x2;

    State* _state; // plain links
    Batch* _batch;
    agate::Vector4 _boundingSphere;
    agate::Vector3 _boundingBoxCenter;
    agate::Vector3 _boundingBoxSize;
    f32 _sortDistanceOffset;
    obsidian::Vector<obsidian::String> _blendTargetName;
    obsidian::Vector<agate::Matrix34> _blendTargetBindMatrix;
    agate::Matrix34 _meshBindMatrix; // the identity until a stream fills it
};

} // namespace topaz
