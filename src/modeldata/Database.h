// The model database: the root record of a model file, its nine record lists and its binding to the container.
#pragma once

#include "modeldata/Resource.h"

namespace topaz {

class ChunkHeader;

class Database : public Resource {
    OBSIDIAN_RECORD(Database, Resource)
public:
    // Deepest node level a tree may have: the builders walk trees recursively.
    static constexpr u32 kMaxTreeDepth = 1024;
    // Most joint matrices a tree may ask for.
    static constexpr u32 kMaxBlendTargets = 65536;

    void initialize() override;
    void finalize() override;

    // A whole model file of size bytes in memory: the container is read and
    // checked, chunk 0 restored, the records bound to their chunks and
    // checked. The caller holds the one reference; null (with reports) for
    // a bad file, with nothing left allocated. Without copy the records
    // point into file, which must outlive the database.
    static Database* createFromMemory(const void* file, u32 size, bool copy);

    // Binds vertex buffers, index buffers and images to their chunks: the
    // chunk's bytes (null when not in memory) and offset. False (with a
    // report) when a record names no chunk or needs more bytes than its
    // chunk holds; the database takes no ownership of header.
    bool resolveAddress(ChunkHeader* header);
    // Checks every link, count and index that the builders follow (see the
    // source for the list); one report per fault, false on any.
    bool checkRecords() const;

    // Takes over header (the loader that read the container in pieces).
    void adoptChunkHeader(ChunkHeader* header);
    ChunkHeader* getChunkHeader() const { return _chunkHeader; }

    u32 getStateNumber() const { return u32(_state.getArraySize()); }
    u32 getMeshNumber() const { return u32(_mesh.getArraySize()); }
    u32 getBatchNumber() const { return u32(_batch.getArraySize()); }
    u32 getVertexBufferNumber() const { return u32(_vertexBuffer.getArraySize()); }
    u32 getIndexBufferNumber() const { return u32(_indexBuffer.getArraySize()); }
    u32 getVertexDeclarationNumber() const { return u32(_vertexDeclaration.getArraySize()); }
    u32 getTextureNumber() const { return u32(_texture.getArraySize()); }
    u32 getImageNumber() const { return u32(_image.getArraySize()); }
    u32 getTreeNumber() const { return u32(_tree.getArraySize()); }

    // ORDER: destroyed from _tree back to _state.
    obsidian::ObjectVector _state;
    obsidian::ObjectVector _mesh;
    obsidian::ObjectVector _batch;
    obsidian::ObjectVector _vertexBuffer;
    obsidian::ObjectVector _indexBuffer;
    obsidian::ObjectVector _vertexDeclaration;
    obsidian::ObjectVector _texture;
    obsidian::ObjectVector _image;
    obsidian::ObjectVector _tree;

private:
    ChunkHeader* _chunkHeader = nullptr;
};

} // namespace topaz
