// The material state record's fields.
#include "modeldata/State.h"

#include "modeldata/Image.h"

namespace topaz {

// Declares the stored members of State, whose defaults describe an opaque material without depth
// bias.
OBSIDIAN_DEFINE_RECORD(topaz, State, Libtopaz)
{
    OBSIDIAN_FIELD_REQUIRED(_fillType, FillType, kFILL_OPAQUE);
    OBSIDIAN_FIELD_REQUIRED(_alphaRef, u32, 0u);
    OBSIDIAN_FIELD_REQUIRED(_depthBias, s32, 0);
    OBSIDIAN_FIELD_REQUIRED(_depthBiasSlope, f32, 0.0f);
    OBSIDIAN_FIELD_REQUIRED(_cullMode, CullMode, kCULLMODE_CCW);
    OBSIDIAN_FIELD(_transparentDoubleSide, bool, false);
    OBSIDIAN_FIELD_REQUIRED(_lighting, String);
    OBSIDIAN_FIELD_REQUIRED(_maxInfluence, u32, 0u);
    OBSIDIAN_FIELD_REQUIRED(_uvSet, u32, 0u);
    OBSIDIAN_FIELD_REQUIRED(_blendOperation, BlendOperation, kBLENDOPERATION_ADD);
    OBSIDIAN_FIELD_REQUIRED(_blendFactorSrc, BlendFactor, kBLENDFACTOR_SRCALPHA);
    // With the source factor above this is ordinary alpha blending: alpha 0.25 gives 0.25 of the
    // source plus 0.75 of the destination.
    OBSIDIAN_FIELD_REQUIRED(_blendFactorDst, BlendFactor, kBLENDFACTOR_INVSRCALPHA);
    OBSIDIAN_FIELD_REQUIRED(_shaderName, String);
    // Neither array owns its textures, so the same Texture may be listed in both.
    OBSIDIAN_REFERENCE_ARRAY(_texture, Texture, false, true);
    OBSIDIAN_REFERENCE_ARRAY(_textureRef, Texture, false, true);
}

} // namespace topaz
