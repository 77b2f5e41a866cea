// Device geometry: vertex and index buffers, vertex declarations, batches and the stream cache.
#pragma once

#include <cstdint>

#include "beryl/resource/Resource.h"

// Declares the geometry side of a draw: buffers and a vertex declaration that wrap Direct3D
// objects, batches that say what to draw from them, and a cache that puts them on the device. The
// usual path is to create the buffers and declaration, hand them to StreamCache, call apply() with
// the device and then draw() on a batch. The stream cache is created and first reset by
// Device::initialize().
struct IDirect3DVertexBuffer9;
struct IDirect3DIndexBuffer9;
struct IDirect3DVertexDeclaration9;
struct IDirect3DDevice9;

namespace beryl::resource {

// Engine vertex element types equal the Direct3D declaration types (0..17).
std::uint32_t vertexElementSize(std::uint32_t type);
// Engine usages 0..12 → D3DDECLUSAGE (POSITIONT has no engine value).
std::uint32_t toD3DDeclUsage(std::uint32_t usage);
// Engine primitive type → Direct3D type and the primitive count for n indices or vertices.
std::uint32_t toD3DPrimitive(std::uint32_t type);
std::uint32_t primitiveCount(std::uint32_t type, std::uint32_t n);

// The destructor calls release(), which is also public, so release() has to cope with being called
// twice. getBuffer() returns null until create() has made the buffer.
class VertexBuffer : public Resource, public IDOwner<VertexBuffer> {
public:
    ~VertexBuffer() override { release(); }
    bool create(std::uint32_t length, std::uint32_t usage, std::uint32_t pool);
    void release();
    IDirect3DVertexBuffer9* getBuffer() const { return _buffer; }

private:
    IDirect3DVertexBuffer9* _buffer = nullptr;
};

// Follows the same life cycle as VertexBuffer; the index width is chosen once, in create().
class IndexBuffer : public Resource, public IDOwner<IndexBuffer> {
public:
    ~IndexBuffer() override { release(); }
    bool create(std::uint32_t length, std::uint32_t usage, std::uint32_t pool, bool sixteenBit);
    void release();
    IDirect3DIndexBuffer9* getBuffer() const { return _buffer; }

private:
    IDirect3DIndexBuffer9* _buffer = nullptr;
};

class VertexDeclaration : public Resource, public IDOwner<VertexDeclaration> {
public:
    struct Element {
        // Type 17 is Direct3D's unused type, so an element left at its defaults describes no data.
        std::uint32_t usage = 0, type = 17, usageIndex = 0, stream = 0;
    };
    ~VertexDeclaration() override { release(); }
    // The element array is owned; count elements of it.
    void setElements(Element* elements, std::uint32_t count);
    bool create();
    void release();
    std::uint32_t getStride() const { return _stride; }
    void setStride(std::uint32_t stride) { _stride = stride; }
    std::uint32_t getElementCount() const { return _count; }
    IDirect3DVertexDeclaration9* getDeclaration() const { return _declaration; }

private:
    Element* _elements = nullptr;
    std::uint32_t _count = 0;
    std::uint32_t _stride = 0;
    IDirect3DVertexDeclaration9* _declaration = nullptr;
};

// Draws vertices in order, without an index buffer. The engine type and count are kept next to
// their Direct3D counterparts, so draw() can be const and getPrimitiveCount() only reads a stored
// value.
class Batch : public Resource {
public:
    void setPrimitiveType(std::uint32_t type);
    void setCount(std::uint32_t count);
    void setStartVertex(std::uint32_t start) { _start = start; }
    std::uint32_t getPrimitiveCount() const { return _primitives; }
    void draw(IDirect3DDevice9* device) const;

private:
    // _d3dType starts at 0, which is not a Direct3D primitive type, so the setters have to run
    // before the first draw().
    std::uint32_t _type = 1, _start = 0, _count = 0, _d3dType = 0, _primitives = 0;
};

class IndexedBatch : public Resource {
public:
    void setPrimitiveType(std::uint32_t type);
    void setCount(std::uint32_t count);
    void setStartIndex(std::uint32_t start) { _start = start; }
    // Both bounds are stored as given, with no check that the minimum is the smaller.
    void setVertexRange(std::uint32_t minimum, std::uint32_t maximum)
    {
        _min = minimum;
        _max = maximum;
    }
    void setUserValue(std::uint32_t value) { _user = value; }
    std::uint32_t getPrimitiveCount() const { return _primitives; }
    void draw(IDirect3DDevice9* device) const;

private:
    std::uint32_t _type = 1, _user = 0, _count = 0, _start = 0, _min = 0, _max = 0, _d3dType = 0, _primitives = 0;
};

// Binds the declaration, the streams and the index buffer before each draw.
class StreamCache : public ore::Platform {
public:
    // Sizes _streams, so a stream index must lie between 0 and 3.
    static constexpr std::uint32_t kStreams = 4;
    // The setters take no device, so they can only record what is wanted; apply() and reset() are
    // the calls that can reach Direct3D.
    void setIndexBuffer(const IndexBuffer* buffer);
    void setVertexBuffer(const VertexBuffer* buffer, std::uint32_t stream);
    void setVertexDeclaration(const VertexDeclaration* declaration);
    void apply(IDirect3DDevice9* device);
    void reset(IDirect3DDevice9* device);

private:
    struct Stream {
        bool dirty = false;
        const VertexBuffer* buffer = nullptr;
        // Kept apart from the requested buffer, so that what is wanted and what was applied can
        // differ; it starts at -1, as do the index and declaration ids below.
        std::int32_t appliedId = -1;
    };
    Stream _streams[kStreams];
    bool _indexDirty = false;
    const IndexBuffer* _index = nullptr;
    std::int32_t _indexId = -1;
    bool _declarationDirty = false;
    const VertexDeclaration* _declaration = nullptr;
    std::int32_t _declarationId = -1;
    std::uint32_t _stride = 0;
    const VertexDeclaration* _current = nullptr;
    std::uint32_t _streamCount = 0;
};

} // namespace beryl::resource
