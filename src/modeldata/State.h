// The material state record: blending, tests, culling, lighting and shader names, and its textures.
#pragma once

#include "modeldata/Enums.h"
#include "modeldata/Resource.h"

namespace topaz {

class State : public Resource {
    OBSIDIAN_RECORD(State, Resource)
public:
    FillType _fillType;
    u32 _alphaRef;
    s32 _depthBias;
    f32 _depthBiasSlope;
    CullMode _cullMode;
    bool _transparentDoubleSide;
    obsidian::String _lighting;
    u32 _maxInfluence;
    u32 _uvSet;
    BlendOperation _blendOperation;
    BlendFactor _blendFactorSrc;
    BlendFactor _blendFactorDst;
    obsidian::String _shaderName;
    obsidian::ObjectVector _texture;    // of Texture, plain links: slot i is element i
    obsidian::ObjectVector _textureRef; // of Texture, plain links
};

} // namespace topaz
