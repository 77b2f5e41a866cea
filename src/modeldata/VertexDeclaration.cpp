// The vertex layout records' fields and layout arithmetic.
#include "modeldata/VertexDeclaration.h"

#include <iterator>

namespace topaz {

// Declares the vertex layout records and computes with them. Elements are packed in array order
// without padding, so sizes and offsets are plain sums over the size table, and reordering the
// elements changes the layout.
OBSIDIAN_DEFINE_RECORD(topaz, VertexElement, Libtopaz)
{
    OBSIDIAN_FIELD_REQUIRED(_semantics, VertexInputSemantics, kVIS_POSITION);
    OBSIDIAN_FIELD_REQUIRED(_elementType, VertexElementType, kVET_UNUSED);
    OBSIDIAN_FIELD_REQUIRED(_index, u32, 0u);
}

OBSIDIAN_DEFINE_RECORD(topaz, VertexDeclaration, Libtopaz)
{
    OBSIDIAN_REFERENCE_ARRAY(_vertexElement, VertexElement, true, true);
}

namespace {
// ORDER: VertexElementType.
constexpr u32 kTypeSizes[] = {4, 8, 12, 16, 4, 4, 4, 8, 4, 4, 8, 4, 8, 4, 4, 4, 8};
// Catches a type added without a size, but not sizes listed in the wrong order.
static_assert(std::size(kTypeSizes) == kVET_UNUSED);
} // namespace

u32 VertexElement::getTypeSize(VertexElementType type)
{
    // The unsigned cast sends negative values out of range too, so one comparison guards the
    // table.
    return u32(type) < std::size(kTypeSizes) ? kTypeSizes[type] : 0;
}

s32 VertexDeclaration::getVertexSize() const
{
    s32 size = 0;
    for (u32 i = 0; i < getElementNumber(); ++i) {
        const VertexElement* e = getElement(i);
        // One unsized element makes the whole vertex size unknown, so no partial sum is returned.
        if (e == nullptr || VertexElement::getTypeSize(e->_elementType) == 0)
            return -1;
        size += s32(VertexElement::getTypeSize(e->_elementType));
    }
    return size;
}

u32 VertexDeclaration::getElementOffset(u32 n) const
{
    u32 offset = 0;
    // For sizes 12, 8 and 4, n = 2 gives 20 and n = 9 stops at 24. A missing element adds nothing
    // here.
    for (u32 i = 0; i < n && i < getElementNumber(); ++i)
        if (const VertexElement* e = getElement(i))
            offset += VertexElement::getTypeSize(e->_elementType);
    return offset;
}

s32 VertexDeclaration::findElement(u32 semantics, u32 index) const
{
    for (u32 i = 0; i < getElementNumber(); ++i) {
        const VertexElement* e = getElement(i);
        if (e != nullptr && u32(e->_semantics) == semantics && e->_index == index)
            return s32(i);
    }
    return -1;
}

void VertexDeclaration::createVertexElements(s32 n)
{
    _vertexElement.resize(n);
    for (s32 i = 0; i < n; ++i) {
        obsidian::ClassObject* c = VertexElement::ensureClass();
        obsidian::Object* e = c != nullptr ? c->create() : nullptr;
        if (e == nullptr)
            continue;
        _vertexElement.set(i, e);
        // set took its own reference; dropping the one from create leaves the array as sole owner.
        e->release();
    }
}

} // namespace topaz
