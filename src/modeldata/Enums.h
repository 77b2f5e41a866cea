// The enumerations of the model records, their name tables and their field types.
#pragma once

#include <cstdint>

#include "modeldata/Libtopaz.h"

namespace topaz {

// ORDER: each name table lists its names in value order and closes with a
// null entry; the values are stored as 32-bit words and never checked
// against the table, so a record may hold any value.
enum BillboardType : std::uint32_t { kBT_NONE, kBT_CAMERA, kBT_YAXIS };
// The fixed 32-bit base lets a stored word of any value be held in the enum, so a switch over one
// of these types needs a default branch. kVET_NUM_MAX is 18, the number of entries before it.
enum VertexElementType : std::uint32_t {
    kVET_FLOAT1, kVET_FLOAT2, kVET_FLOAT3, kVET_FLOAT4, kVET_COLOR, kVET_UBYTE4, kVET_SHORT2, kVET_SHORT4,
    kVET_UBYTE4N, kVET_SHORT2N, kVET_SHORT4N, kVET_USHORT2N, kVET_USHORT4N, kVET_UDEC3, kVET_DEC3N,
    kVET_FLOAT16_2, kVET_FLOAT16_4, kVET_UNUSED, kVET_NUM_MAX
};
// These numbers are what records store. A new value belongs just before the count entry, with its
// name at the same place in the table; put in the middle, it would change the meaning of words
// already stored.
enum VertexInputSemantics : std::uint32_t {
    kVIS_POSITION, kVIS_BLENDWEIGHT, kVIS_BLENDINDICES, kVIS_NORMAL, kVIS_PSIZE, kVIS_TEXCOORD, kVIS_TANGENT,
    kVIS_BINORMAL, kVIS_TESSFACTOR, kVIS_POSITIONT, kVIS_COLOR, kVIS_FOG, kVIS_DEPTH, kVIS_SAMPLE, kVIS_ENUM_MAX
};
// Zero means opaque, so a cleared word selects kFILL_OPAQUE.
enum FillType : std::uint32_t { kFILL_OPAQUE, kFILL_PUNCHTHROUGH, kFILL_TRANSPARENT, kFILL_ENUM_MAX };
// Zero is kCULLMODE_CW here: a cleared word does not turn culling off, which takes the value 2.
enum CullMode : std::uint32_t { kCULLMODE_CW, kCULLMODE_CCW, kCULLMODE_NONE, kCULLMODE_ENUM_MAX };
// Five operations, 0 to 4; kBLENDOPERATION_ENUM_MAX is 5 and names no operation.
enum BlendOperation : std::uint32_t {
    kBLENDOPERATION_ADD, kBLENDOPERATION_SUB, kBLENDOPERATION_REVSUB, kBLENDOPERATION_MIN, kBLENDOPERATION_MAX,
    kBLENDOPERATION_ENUM_MAX
};
// From kBLENDFACTOR_SRCCOLOR to kBLENDFACTOR_INVDSTALPHA each factor has an even value and its
// inverse follows at the next odd one, such as 4 and 5 for source alpha. kBLENDFACTOR_SRCALPHASAT,
// 10, has no inverse and the last pair is 11 and 12, so the inverse cannot be found by flipping
// the low bit throughout.
enum BlendFactor : std::uint32_t {
    kBLENDFACTOR_ZERO, kBLENDFACTOR_ONE, kBLENDFACTOR_SRCCOLOR, kBLENDFACTOR_INVSRCCOLOR, kBLENDFACTOR_SRCALPHA,
    kBLENDFACTOR_INVSRCALPHA, kBLENDFACTOR_DSTCOLOR, kBLENDFACTOR_INVDSTCOLOR, kBLENDFACTOR_DSTALPHA,
    kBLENDFACTOR_INVDSTALPHA, kBLENDFACTOR_SRCALPHASAT, kBLENDFACTOR_BLENDFACTOR, kBLENDFACTOR_INVBLENDFACTOR,
    kBLENDFACTOR_ENUM_MAX
};
// Three modes, 0 to 2, with 3 as the count.
enum TextureAlphaMode : std::uint32_t {
    kTEXTURE_ALPHA_MODE_NONE, kTEXTURE_ALPHA_MODE_ONE_BIT, kTEXTURE_ALPHA_MODE_MULTI_BIT,
    kTEXTURE_ALPHA_MODE_ENUM_MAX
};
// The framebuffer formats, 25 to 29, are values of their own: kTEXTURE_FORMAT_D16 is 15 but
// kTEXTURE_FORMAT_FRAMEBUFFER_D16 is 28, so code that looks for a 16-bit depth format has to test
// both.
enum TextureFormat : std::uint32_t {
    kTEXTURE_FORMAT_RGB565, kTEXTURE_FORMAT_RGBA8, kTEXTURE_FORMAT_RGBX8, kTEXTURE_FORMAT_RGBA4,
    kTEXTURE_FORMAT_RGB5A1, kTEXTURE_FORMAT_IA8, kTEXTURE_FORMAT_I8, kTEXTURE_FORMAT_A8, kTEXTURE_FORMAT_C8,
    kTEXTURE_FORMAT_C4, kTEXTURE_FORMAT_DXT1, kTEXTURE_FORMAT_DXT2, kTEXTURE_FORMAT_DXT3, kTEXTURE_FORMAT_DXT4,
    kTEXTURE_FORMAT_DXT5, kTEXTURE_FORMAT_D16, kTEXTURE_FORMAT_D32, kTEXTURE_FORMAT_R16F,
    kTEXTURE_FORMAT_G16R16F, kTEXTURE_FORMAT_A16B16G16R16F, kTEXTURE_FORMAT_R32F, kTEXTURE_FORMAT_G32R32F,
    kTEXTURE_FORMAT_A32B32G32R32F, kTEXTURE_FORMAT_D24X8, kTEXTURE_FORMAT_D24S8,
    kTEXTURE_FORMAT_FRAMEBUFFER_UI8, kTEXTURE_FORMAT_FRAMEBUFFER_F16, kTEXTURE_FORMAT_FRAMEBUFFER_F32,
    kTEXTURE_FORMAT_FRAMEBUFFER_D16, kTEXTURE_FORMAT_FRAMEBUFFER_D32, kTEXTURE_FORMAT_ENUM_MAX
};
// Repeat is the zero value, so a cleared word wraps by repeating.
enum WrapMode : std::uint32_t { kWRAP_REPEAT, kWRAP_MIRROR, kWRAP_CLAMP, kWRAP_BORDER, kWRAP_ENUM_MAX };
enum FilterMode : std::uint32_t { kFILTER_POINT, kFILTER_LINEAR, kFILTER_ANISOTROPIC, kFILTER_ENUM_MAX };
// The strip and fan forms are not next to their list form in every case: kPRIMITIVE_QUADS is 6 and
// kPRIMITIVE_QUADSTRIP is 8, with kPRIMITIVE_LINELOOP between them.
enum PrimitiveType : std::uint32_t {
    kPRIMITIVE_POINTS, kPRIMITIVE_LINES, kPRIMITIVE_LINESTRIP, kPRIMITIVE_TRIANGLES, kPRIMITIVE_TRIANGLESTRIP,
    kPRIMITIVE_TRIANGLEFAN, kPRIMITIVE_QUADS, kPRIMITIVE_LINELOOP, kPRIMITIVE_QUADSTRIP, kPRIMITIVE_ENUM_MAX
};
// Declared by the library; no record field holds them.
enum CompareFunction : std::uint32_t {
    // Not in order of strictness: kCMP_ALWAYS is 1, right after kCMP_NEVER, so values must not be
    // compared by size.
    kCMP_NEVER, kCMP_ALWAYS, kCMP_EQUAL, kCMP_NOTEQUAL, kCMP_LESS, kCMP_LESSEQUAL, kCMP_GREATER,
    kCMP_GREATEREQUAL, kCMP_NEAR, kCMP_NEAREQUAL, kCMP_FAR, kCMP_FAREQUAL, kCMP_ENUM_MAX
};
// The saturating steps, 3 and 4, are separate from the plain ones, 6 and 7.
enum StencilOperation : std::uint32_t {
    kSTENCIL_OP_KEEP, kSTENCIL_OP_ZERO, kSTENCIL_OP_REPLACE, kSTENCIL_OP_INCRSAT, kSTENCIL_OP_DECRSAT,
    kSTENCIL_OP_INVERT, kSTENCIL_OP_INCR, kSTENCIL_OP_DECR, kSTENCIL_OP_ENUM_MAX
};

// extern is needed because a const array at namespace scope is otherwise private to its source
// file. The sizes are not given, so sizeof cannot be used on these tables and readers depend on
// the closing null.
extern const char* const kBillboardTypeNames[];
extern const char* const kVertexElementTypeNames[];
extern const char* const kVertexInputSemanticsNames[];
extern const char* const kFillTypeNames[];
extern const char* const kCullModeNames[];
extern const char* const kBlendOperationNames[];
extern const char* const kBlendFactorNames[];
extern const char* const kTextureAlphaModeNames[];
extern const char* const kTextureFormatNames[];
extern const char* const kWrapModeNames[];
extern const char* const kFilterModeNames[];
extern const char* const kPrimitiveTypeNames[];
extern const char* const kCompareFunctionNames[];
extern const char* const kStencilOperationNames[];

// The name of value in a null-closed table, or null when the table has none.
const char* enumName(const char* const* table, std::uint32_t value);

} // namespace topaz

// These lines stand outside the namespace, hence the full names, and after the tables they refer
// to. Each ties an enum to its field type name and its name table. CompareFunction and
// StencilOperation have no such line, so a record field of either type would need one first.
OBSIDIAN_ENUM_FIELD_TYPE(topaz::BillboardType, "topaz::BillboardType", topaz::Libtopaz, topaz::kBillboardTypeNames)
OBSIDIAN_ENUM_FIELD_TYPE(topaz::VertexElementType, "topaz::VertexElementType", topaz::Libtopaz,
                         topaz::kVertexElementTypeNames)
OBSIDIAN_ENUM_FIELD_TYPE(topaz::VertexInputSemantics, "topaz::VertexInputSemantics", topaz::Libtopaz,
                         topaz::kVertexInputSemanticsNames)
OBSIDIAN_ENUM_FIELD_TYPE(topaz::FillType, "topaz::FillType", topaz::Libtopaz, topaz::kFillTypeNames)
OBSIDIAN_ENUM_FIELD_TYPE(topaz::CullMode, "topaz::CullMode", topaz::Libtopaz, topaz::kCullModeNames)
OBSIDIAN_ENUM_FIELD_TYPE(topaz::BlendOperation, "topaz::BlendOperation", topaz::Libtopaz, topaz::kBlendOperationNames)
OBSIDIAN_ENUM_FIELD_TYPE(topaz::BlendFactor, "topaz::BlendFactor", topaz::Libtopaz, topaz::kBlendFactorNames)
OBSIDIAN_ENUM_FIELD_TYPE(topaz::TextureAlphaMode, "topaz::TextureAlphaMode", topaz::Libtopaz,
                         topaz::kTextureAlphaModeNames)
OBSIDIAN_ENUM_FIELD_TYPE(topaz::TextureFormat, "topaz::TextureFormat", topaz::Libtopaz, topaz::kTextureFormatNames)
OBSIDIAN_ENUM_FIELD_TYPE(topaz::WrapMode, "topaz::WrapMode", topaz::Libtopaz, topaz::kWrapModeNames)
OBSIDIAN_ENUM_FIELD_TYPE(topaz::FilterMode, "topaz::FilterMode", topaz::Libtopaz, topaz::kFilterModeNames)
OBSIDIAN_ENUM_FIELD_TYPE(topaz::PrimitiveType, "topaz::PrimitiveType", topaz::Libtopaz, topaz::kPrimitiveTypeNames)
