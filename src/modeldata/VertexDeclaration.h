// The vertex layout records and their arithmetic: element sizes, vertex size, element offsets, attribute search.
#pragma once

#include "modeldata/Enums.h"
#include "modeldata/Resource.h"

namespace topaz {

class VertexElement : public obsidian::Object {
    OBSIDIAN_RECORD(VertexElement, obsidian::Object)
public:
    // Bytes of one element of type; 0 for kVET_UNUSED and values outside the enumeration.
    static u32 getTypeSize(VertexElementType type);

    VertexInputSemantics _semantics;
    VertexElementType _elementType;
    u32 _index;
};

class VertexDeclaration : public Resource {
    OBSIDIAN_RECORD(VertexDeclaration, Resource)
public:
    // The sum of the element sizes; -1 when an element is missing or has no sized type.
    s32 getVertexSize() const;
    // Byte offset of element n (n clamped to the element count).
    u32 getElementOffset(u32 n) const;
    // Position of the first element of that semantics and index, or -1.
    s32 findElement(u32 semantics, u32 index) const;
    void createVertexElements(s32 n);
    u32 getElementNumber() const { return u32(_vertexElement.getArraySize()); }
    VertexElement* getElement(u32 i) const { return _vertexElement.getAs<VertexElement>(obsidian::s32(i)); }

    obsidian::ObjectVector _vertexElement; // of VertexElement, owned
};

} // namespace topaz
