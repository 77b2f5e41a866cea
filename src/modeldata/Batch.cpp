// The batch and mesh records' fields and their list operations.
#include "modeldata/Batch.h"

#include "basalt/LoggerList.h"
#include "modeldata/Buffer.h"
#include "modeldata/SchemaFields_c.h"
#include "modeldata/Shape.h"

namespace topaz {

OBSIDIAN_DEFINE_RECORD(topaz, Batch, Libtopaz)
{
    OBSIDIAN_FIELD(_polygonNumber, u32, 0u);
    OBSIDIAN_FIELD(_primitiveType, PrimitiveType, kPRIMITIVE_TRIANGLES);
    OBSIDIAN_FIELD(_primitiveNumber, u32, 0u);
    OBSIDIAN_FIELD(_indexStart, u32, 0u);
    OBSIDIAN_FIELD(_indexNumber, u32, 0u);
    OBSIDIAN_FIELD(_startNumber, u32, 0u);
    OBSIDIAN_FIELD(_endNumber, u32, 0u);
    OBSIDIAN_FIELD(_vertexNumber, u32, 0u);
    OBSIDIAN_REFERENCE_ARRAY(_vertexBufferList, VertexBuffer, false, true);
    TOPAZ_REFERENCE_REQUIRED(_indexBuffer, IndexBuffer);
}

OBSIDIAN_DEFINE_RECORD(topaz, Mesh, Libtopaz)
{
    OBSIDIAN_REFERENCE_ARRAY(_shape, Shape, true, true);
    OBSIDIAN_FIELD_REQUIRED(_sortGroup, u32, 0u);
}

void Batch::setVertexBuffer(u32 s, VertexBuffer* buffer)
{
    // The list must already be large enough, since this method never grows it. An index past the
    // end is logged and the list stays as it was.
    if (s >= u32(_vertexBufferList.getArraySize())) {
        oreUtil::logError("[oreModelFileFormat] Resource::setVertexBuffer() _vertexBufferList.getArraySize() <= s.\n");
        return;
    }
    _vertexBufferList.set(obsidian::s32(s), buffer);
}

VertexBuffer* Batch::getFirstVertexBuffer() const { return _vertexBufferList.getAs<VertexBuffer>(0); }

void Mesh::createShapes(u32 n)
{
    _shape.resize(obsidian::s32(n));
    for (u32 i = 0; i < n; ++i) {
        obsidian::ClassObject* c = Shape::ensureClass();
        obsidian::Object* shape = c != nullptr ? c->create() : nullptr;
        // A failed creation leaves this slot without a new shape and goes on, so getShape may
        // return null for an index below n.
        if (shape == nullptr)
            continue;
        _shape.set(obsidian::s32(i), shape);
        // Gives up the reference that came from create, leaving the shape to the list that owns
        // it.
        shape->release();
    }
}

void Mesh::setShape(u32 i, Shape* shape)
{
    // This return comes before the release below, so after an index past the end the caller still
    // holds its reference.
    if (i >= getShapeNumber())
        return;
    _shape.set(obsidian::s32(i), shape);
    // The caller's reference is used up here once the list holds the shape; the caller must not
    // release it again. A null shape is stored as null.
    if (shape != nullptr)
        shape->release();
}

Shape* Mesh::getShape(u32 i) const { return _shape.getAs<Shape>(obsidian::s32(i)); }

} // namespace topaz
