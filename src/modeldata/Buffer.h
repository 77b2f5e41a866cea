// The vertex and index buffer records: counts and layout of data that lie in other chunks of the model file.
#pragma once

#include "modeldata/Enums.h"
#include "modeldata/Resource.h"

namespace topaz {

class VertexDeclaration;

class VertexBuffer : public Resource {
    OBSIDIAN_RECORD(VertexBuffer, Resource)
public:
    void initialize() override;
    void copyFrom(const obsidian::Object* source) override;

    u32 _vertexNumber;
    u32 _dataSize;
    obsidian::String _chunkFileName;
    u32 _stride;
    VertexDeclaration* _vertexDeclaration; // plain link
    BillboardType _billboardType;

    // Set by the binding (or by the loader that read the bytes); never freed here.
    const u8* _chunkData = nullptr;
    u32 _chunkOffset = 0;
};

// 16-bit little-endian indices, _indexNumber of them.
class IndexBuffer : public Resource {
    OBSIDIAN_RECORD(IndexBuffer, Resource)
public:
    void initialize() override;
    void copyFrom(const obsidian::Object* source) override;
    // The bytes of the data: two per index, without overflow.
    std::uint64_t getDataBytes() const { return std::uint64_t(_indexNumber) * 2; }

    u32 _indexNumber;
    obsidian::String _chunkFileName;

    const u8* _chunkData = nullptr;
    u32 _chunkOffset = 0;
};

} // namespace topaz
