// The batch and mesh records: one indexed draw over a vertex buffer, and the shape list of a node.
#pragma once

#include "modeldata/Enums.h"
#include "modeldata/Resource.h"

namespace topaz {

class VertexBuffer;
class IndexBuffer;
class Shape;

class Batch : public Resource {
    OBSIDIAN_RECORD(Batch, Resource)
public:
    // Stores buffer at s without counting; s at or past the list's size is reported.
    void setVertexBuffer(u32 s, VertexBuffer* buffer);
    // The first vertex buffer, the one a batch draws from; null for an empty list.
    VertexBuffer* getFirstVertexBuffer() const;

    u32 _polygonNumber;
    PrimitiveType _primitiveType;
    u32 _primitiveNumber;
    u32 _indexStart;
    u32 _indexNumber;
    u32 _startNumber;
    u32 _endNumber;
    u32 _vertexNumber;
    obsidian::ObjectVector _vertexBufferList; // of VertexBuffer, plain links
    IndexBuffer* _indexBuffer;                // plain link
};

class Mesh : public Resource {
    OBSIDIAN_RECORD(Mesh, Resource)
public:
    void createShapes(u32 n);
    // Releases the shape at i and keeps the caller's reference to shape.
    void setShape(u32 i, Shape* shape);
    u32 getShapeNumber() const { return u32(_shape.getArraySize()); }
    Shape* getShape(u32 i) const;

    obsidian::ObjectVector _shape; // of Shape, owned
    u32 _sortGroup;
};

} // namespace topaz
