// The name tables of the model record enumerations, each closed by its count entry (none for billboards).
#include "modeldata/Enums.h"

namespace topaz {

// Holds the text names of the enumeration values and the lookup that turns a value into its name.
// A name's position in its table is its value, so a table and its enum in Enums.h have to change
// together. The closing null is the only mark of a table's length, and enumName() stops at it.
// This table has no count entry, so its null stands at index 3.
const char* const kBillboardTypeNames[] = {"kBT_NONE", "kBT_CAMERA", "kBT_YAXIS", nullptr};
// Names run from 0 to kVET_UNUSED at 17, with the count entry at 18.
const char* const kVertexElementTypeNames[] = {
    "kVET_FLOAT1", "kVET_FLOAT2", "kVET_FLOAT3", "kVET_FLOAT4", "kVET_COLOR", "kVET_UBYTE4", "kVET_SHORT2",
    "kVET_SHORT4", "kVET_UBYTE4N", "kVET_SHORT2N", "kVET_SHORT4N", "kVET_USHORT2N", "kVET_USHORT4N", "kVET_UDEC3",
    "kVET_DEC3N", "kVET_FLOAT16_2", "kVET_FLOAT16_4", "kVET_UNUSED", "kVET_NUM_MAX", nullptr};
// The count entry is at index 14. A name left out in the middle would shift every later one, so
// that kVIS_NORMAL, value 3, would be shown as its neighbour.
const char* const kVertexInputSemanticsNames[] = {
    "kVIS_POSITION", "kVIS_BLENDWEIGHT", "kVIS_BLENDINDICES", "kVIS_NORMAL", "kVIS_PSIZE", "kVIS_TEXCOORD",
    "kVIS_TANGENT", "kVIS_BINORMAL", "kVIS_TESSFACTOR", "kVIS_POSITIONT", "kVIS_COLOR", "kVIS_FOG", "kVIS_DEPTH",
    "kVIS_SAMPLE", "kVIS_ENUM_MAX", nullptr};
const char* const kFillTypeNames[] = {"kFILL_OPAQUE", "kFILL_PUNCHTHROUGH", "kFILL_TRANSPARENT", "kFILL_ENUM_MAX",
                                      nullptr};
// kCULLMODE_NONE is at index 2, not 0, as in the enum.
const char* const kCullModeNames[] = {"kCULLMODE_CW", "kCULLMODE_CCW", "kCULLMODE_NONE", "kCULLMODE_ENUM_MAX",
                                      nullptr};
const char* const kBlendOperationNames[] = {"kBLENDOPERATION_ADD", "kBLENDOPERATION_SUB", "kBLENDOPERATION_REVSUB",
                                            "kBLENDOPERATION_MIN", "kBLENDOPERATION_MAX",
                                            "kBLENDOPERATION_ENUM_MAX", nullptr};
// kBLENDFACTOR_SRCALPHA is at index 4 and its inverse at 5; the count entry is at 13.
const char* const kBlendFactorNames[] = {
    "kBLENDFACTOR_ZERO", "kBLENDFACTOR_ONE", "kBLENDFACTOR_SRCCOLOR", "kBLENDFACTOR_INVSRCCOLOR",
    "kBLENDFACTOR_SRCALPHA", "kBLENDFACTOR_INVSRCALPHA", "kBLENDFACTOR_DSTCOLOR", "kBLENDFACTOR_INVDSTCOLOR",
    "kBLENDFACTOR_DSTALPHA", "kBLENDFACTOR_INVDSTALPHA", "kBLENDFACTOR_SRCALPHASAT", "kBLENDFACTOR_BLENDFACTOR",
    "kBLENDFACTOR_INVBLENDFACTOR", "kBLENDFACTOR_ENUM_MAX", nullptr};
const char* const kTextureAlphaModeNames[] = {"kTEXTURE_ALPHA_MODE_NONE", "kTEXTURE_ALPHA_MODE_ONE_BIT",
                                              "kTEXTURE_ALPHA_MODE_MULTI_BIT", "kTEXTURE_ALPHA_MODE_ENUM_MAX",
                                              nullptr};
// The longest table: 30 formats, then the count entry at index 30. Adjacent string literals join
// when a comma is missing, which would drop an entry without a compile error.
const char* const kTextureFormatNames[] = {
    "kTEXTURE_FORMAT_RGB565", "kTEXTURE_FORMAT_RGBA8", "kTEXTURE_FORMAT_RGBX8", "kTEXTURE_FORMAT_RGBA4",
    "kTEXTURE_FORMAT_RGB5A1", "kTEXTURE_FORMAT_IA8", "kTEXTURE_FORMAT_I8", "kTEXTURE_FORMAT_A8",
    "kTEXTURE_FORMAT_C8", "kTEXTURE_FORMAT_C4", "kTEXTURE_FORMAT_DXT1", "kTEXTURE_FORMAT_DXT2",
    "kTEXTURE_FORMAT_DXT3", "kTEXTURE_FORMAT_DXT4", "kTEXTURE_FORMAT_DXT5", "kTEXTURE_FORMAT_D16",
    "kTEXTURE_FORMAT_D32", "kTEXTURE_FORMAT_R16F", "kTEXTURE_FORMAT_G16R16F", "kTEXTURE_FORMAT_A16B16G16R16F",
    "kTEXTURE_FORMAT_R32F", "kTEXTURE_FORMAT_G32R32F", "kTEXTURE_FORMAT_A32B32G32R32F", "kTEXTURE_FORMAT_D24X8",
    "kTEXTURE_FORMAT_D24S8", "kTEXTURE_FORMAT_FRAMEBUFFER_UI8", "kTEXTURE_FORMAT_FRAMEBUFFER_F16",
    "kTEXTURE_FORMAT_FRAMEBUFFER_F32", "kTEXTURE_FORMAT_FRAMEBUFFER_D16", "kTEXTURE_FORMAT_FRAMEBUFFER_D32",
    "kTEXTURE_FORMAT_ENUM_MAX", nullptr};
const char* const kWrapModeNames[] = {"kWRAP_REPEAT", "kWRAP_MIRROR", "kWRAP_CLAMP", "kWRAP_BORDER",
                                      "kWRAP_ENUM_MAX", nullptr};
const char* const kFilterModeNames[] = {"kFILTER_POINT", "kFILTER_LINEAR", "kFILTER_ANISOTROPIC", "kFILTER_ENUM_MAX",
                                        nullptr};
// Nine primitive kinds, with the count entry at index 9.
const char* const kPrimitiveTypeNames[] = {
    "kPRIMITIVE_POINTS", "kPRIMITIVE_LINES", "kPRIMITIVE_LINESTRIP", "kPRIMITIVE_TRIANGLES",
    "kPRIMITIVE_TRIANGLESTRIP", "kPRIMITIVE_TRIANGLEFAN", "kPRIMITIVE_QUADS", "kPRIMITIVE_LINELOOP",
    "kPRIMITIVE_QUADSTRIP", "kPRIMITIVE_ENUM_MAX", nullptr};
const char* const kCompareFunctionNames[] = {
    "kCMP_NEVER", "kCMP_ALWAYS", "kCMP_EQUAL", "kCMP_NOTEQUAL", "kCMP_LESS", "kCMP_LESSEQUAL", "kCMP_GREATER",
    "kCMP_GREATEREQUAL", "kCMP_NEAR", "kCMP_NEAREQUAL", "kCMP_FAR", "kCMP_FAREQUAL", "kCMP_ENUM_MAX", nullptr};
const char* const kStencilOperationNames[] = {
    "kSTENCIL_OP_KEEP", "kSTENCIL_OP_ZERO", "kSTENCIL_OP_REPLACE", "kSTENCIL_OP_INCRSAT", "kSTENCIL_OP_DECRSAT",
    "kSTENCIL_OP_INVERT", "kSTENCIL_OP_INCR", "kSTENCIL_OP_DECR", "kSTENCIL_OP_ENUM_MAX", nullptr};

// Steps through the table rather than indexing it, because a record may hold any 32-bit value and
// the table's length is not known. With kCullModeNames, 2 gives "kCULLMODE_NONE", 3 gives the
// count entry's name, and 4 or 4,294,967,295 gives null. The result points at a string literal, so
// the caller must not free it.
const char* enumName(const char* const* table, std::uint32_t value)
{
    if (table == nullptr)
        return nullptr;
    // The null test comes before the comparison, so no slot past the closing null is read.
    for (std::uint32_t i = 0; table[i] != nullptr; ++i)
        if (i == value)
            return table[i];
    return nullptr;
}

} // namespace topaz
