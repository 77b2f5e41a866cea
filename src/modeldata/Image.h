// The image and texture records: a DDS file in a chunk, and a sampler of it.
#pragma once

#include "modeldata/Enums.h"
#include "modeldata/Resource.h"

namespace topaz {

class Image : public Resource {
    OBSIDIAN_RECORD(Image, Resource)
public:
    void initialize() override;
    void copyFrom(const obsidian::Object* source) override;

    u32 _height;
    u32 _width;
    u32 _maxMipmapLevel;
    TextureFormat _format;
    obsidian::String _compressCustomOption;
    TextureAlphaMode _alphaMode;
    obsidian::String _fileName;
    obsidian::String _chunkFileName;
    File* _file; // plain link
    obsidian::Vector<obsidian::String> _mipmapFileName;
    u32 _dataSize;

    // Set by the database's binding: the bytes in memory (null when the
    // container was read without them) and the chunk's file offset.
    const u8* _chunkData = nullptr;
    u32 _chunkOffset = 0;
};

class Texture : public Resource {
    OBSIDIAN_RECORD(Texture, Resource)
public:
    WrapMode _wrapU;
    WrapMode _wrapV;
    FilterMode _minFilter;
    FilterMode _magFilter;
    FilterMode _mipFilter;
    u32 _anisoNumber;
    f32 _lodBias;
    u32 _id;
    u32 _uvSetIndex;
    obsidian::String _uvSetName;
    obsidian::String _attributeName;
    obsidian::String _textureType;
    Image* _image; // plain link
};

} // namespace topaz
