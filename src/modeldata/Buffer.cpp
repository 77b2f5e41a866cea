// The vertex and index buffer records' fields and their run-time chunk members.
#include "modeldata/Buffer.h"

#include "modeldata/SchemaFields_c.h"
#include "modeldata/VertexDeclaration.h"

namespace topaz {

OBSIDIAN_DEFINE_RECORD(topaz, VertexBuffer, Libtopaz)
{
    OBSIDIAN_FIELD_REQUIRED(_vertexNumber, u32, 0u);
    OBSIDIAN_FIELD_REQUIRED(_dataSize, u32, 0u);
    OBSIDIAN_FIELD_REQUIRED(_chunkFileName, String);
    OBSIDIAN_FIELD_REQUIRED(_stride, u32, 0u);
    TOPAZ_REFERENCE_REQUIRED(_vertexDeclaration, VertexDeclaration);
    OBSIDIAN_FIELD(_billboardType, BillboardType, kBT_NONE);
}

OBSIDIAN_DEFINE_RECORD(topaz, IndexBuffer, Libtopaz)
{
    OBSIDIAN_FIELD_REQUIRED(_indexNumber, u32, 0u);
    OBSIDIAN_FIELD_REQUIRED(_chunkFileName, String);
}

void VertexBuffer::initialize()
{
    Resource::initialize();
    // The chunk members are not among the record's declared fields above, so they are set by hand
    // here and carried over by hand in copyFrom.
    _chunkData = nullptr;
}

void VertexBuffer::copyFrom(const obsidian::Object* source)
{
    // The kind check must precede the casts. A null source, or one of another kind, leaves the
    // chunk members as they are and still goes to the base copy.
    if (source != nullptr && source->isKindOf(VertexBuffer::ensureClass())) {
        // Only the pointer is copied: both records then refer to the same bytes, which must
        // outlive them both.
        _chunkData = static_cast<const VertexBuffer*>(source)->_chunkData;
        _chunkOffset = static_cast<const VertexBuffer*>(source)->_chunkOffset;
    }
    Resource::copyFrom(source);
}

void IndexBuffer::initialize()
{
    Resource::initialize();
    _chunkData = nullptr;
}

void IndexBuffer::copyFrom(const obsidian::Object* source)
{
    // As for the vertex buffer, the copy shares the source's index bytes and does not duplicate
    // them.
    if (source != nullptr && source->isKindOf(IndexBuffer::ensureClass())) {
        _chunkData = static_cast<const IndexBuffer*>(source)->_chunkData;
        _chunkOffset = static_cast<const IndexBuffer*>(source)->_chunkOffset;
    }
    Resource::copyFrom(source);
}

} // namespace topaz
