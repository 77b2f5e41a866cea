// The image and texture records' fields and the image's run-time chunk members.
#include "modeldata/Image.h"

#include "math/Fields.h"
#include "modeldata/SchemaFields_c.h"

namespace topaz {

// Declares the stored members of Image and Texture with their defaults, and looks after the Image
// members that are no schema field. The chunk pointer and offset describe memory and file position
// at run time, so initialize and copyFrom handle such state in code.
OBSIDIAN_DEFINE_RECORD(topaz, Image, Libtopaz)
{
    OBSIDIAN_FIELD_REQUIRED(_height, u32, 0u);
    OBSIDIAN_FIELD_REQUIRED(_width, u32, 0u);
    OBSIDIAN_FIELD_REQUIRED(_maxMipmapLevel, u32, 0u);
    OBSIDIAN_FIELD_REQUIRED(_format, TextureFormat, kTEXTURE_FORMAT_RGBA8);
    OBSIDIAN_FIELD_REQUIRED(_compressCustomOption, String);
    OBSIDIAN_FIELD_REQUIRED(_alphaMode, TextureAlphaMode, kTEXTURE_ALPHA_MODE_NONE);
    OBSIDIAN_FIELD_REQUIRED(_fileName, String);
    OBSIDIAN_FIELD_REQUIRED(_chunkFileName, String);
    TOPAZ_REFERENCE_REQUIRED(_file, File);
    TOPAZ_ARRAY_REQUIRED(_mipmapFileName, obsidian::String);
    OBSIDIAN_FIELD_REQUIRED(_dataSize, u32, 0u);
}

OBSIDIAN_DEFINE_RECORD(topaz, Texture, Libtopaz)
{
    OBSIDIAN_FIELD_REQUIRED(_wrapU, WrapMode, kWRAP_REPEAT);
    OBSIDIAN_FIELD_REQUIRED(_wrapV, WrapMode, kWRAP_REPEAT);
    OBSIDIAN_FIELD_REQUIRED(_minFilter, FilterMode, kFILTER_LINEAR);
    OBSIDIAN_FIELD_REQUIRED(_magFilter, FilterMode, kFILTER_LINEAR);
    OBSIDIAN_FIELD_REQUIRED(_mipFilter, FilterMode, kFILTER_LINEAR);
    OBSIDIAN_FIELD_REQUIRED(_anisoNumber, u32, 0u);
    OBSIDIAN_FIELD_REQUIRED(_lodBias, f32, 0.0f);
    OBSIDIAN_FIELD_REQUIRED(_id, u32, 0u);
    OBSIDIAN_FIELD_REQUIRED(_uvSetIndex, u32, 0u);
    OBSIDIAN_FIELD_REQUIRED(_uvSetName, String);
    OBSIDIAN_FIELD_REQUIRED(_attributeName, String);
    OBSIDIAN_FIELD_REQUIRED(_textureType, String);
    TOPAZ_REFERENCE_REQUIRED(_image, Image);
}

void Image::initialize()
{
    Resource::initialize();
    // No bytes are bound to a new image; a reader has to test this pointer for null.
    _chunkData = nullptr;
}

void Image::copyFrom(const obsidian::Object* source)
{
    // The kind check guards the casts below: a null source, or one of another class, leaves both
    // chunk members unchanged.
    if (source != nullptr && source->isKindOf(Image::ensureClass())) {
        // Only the address is copied, so both images refer to the same bytes and the buffer must
        // outlive both.
        _chunkData = static_cast<const Image*>(source)->_chunkData;
        _chunkOffset = static_cast<const Image*>(source)->_chunkOffset;
    }
    // Runs for any source, since the base makes its own kind check before it copies _userData.
    Resource::copyFrom(source);
}

} // namespace topaz
