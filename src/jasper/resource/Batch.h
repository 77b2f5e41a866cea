// Batches: the buffers, declaration and draw range of one draw call, copied to the device batch at the sync point.
#pragma once

#include <cstdint>

#include "jasper/resource/Records.h"
#include "jasper/resource/Resource.h"

namespace beryl::resource {
// Describes draw calls with and without an index buffer. A batch holds counted references to its
// buffers and declaration together with a draw range; setting a range value queues the batch as a
// sync object, and sync() carries the values to the device batch it owns. The getters for counts
// therefore answer with a new value at once, while the device batch has it only after that copy.
// The primitive variants add no state and differ in type name and creation.
class Batch;
class IndexedBatch;
} // namespace beryl::resource

namespace jasper::resource {

class VertexBuffer;
class IndexBuffer;
class VertexDeclaration;

class Batch : public Resource, public sync::ISyncObject {
public:
    static Batch* create();
    ~Batch() override;
    const char* getTypeName() const override { return kTypeName; }
    // An exact comparison with this class's own name: null gives false, and so does the name of a
    // derived class.
    static bool isTypeName(const char* name);
    static constexpr const char* kTypeName = "jasper::resource::Batch";
    using Resource::deleteLater;

    void sync() override;

    void setVertexBuffer(VertexBuffer* buffer);
    void setVertexDeclaration(VertexDeclaration* declaration);
    void setPrimitiveType(std::uint32_t type);
    void setStartVertex(std::uint32_t n);
    void setVertexNumber(std::uint32_t n);
    // The pointer is lent: no reference is added for the caller.
    VertexBuffer* getVertexBuffer() const { return _vertexBuffer; }
    VertexDeclaration* getVertexDeclaration() const { return _declaration; }
    std::uint32_t getVertexNumber() const { return _vertexNumber; }
    beryl::resource::Batch* getDeviceBatch() const { return _device; }

protected:
    // Protected, so that outside code goes through create() while PrimitiveBatch can still derive.
    Batch();

private:
    void queueCopy();

    // Created in the constructor and deleted in the destructor, so sync() uses it without a null
    // check.
    beryl::resource::Batch* _device;
    VertexBuffer* _vertexBuffer = nullptr;
    VertexDeclaration* _declaration = nullptr;
    // 1 from the first queued change until sync() has copied the fields; meanwhile further changes
    // only alter the fields.
    std::uint8_t _copyQueued = 0;
    // The setter takes 32 bits and keeps the low 16.
    std::uint16_t _primitiveType = 0;
    std::uint32_t _startVertex = 0;
    std::uint32_t _vertexNumber = 0;
};

class IndexedBatch : public Resource, public sync::ISyncObject {
public:
    static IndexedBatch* create();
    ~IndexedBatch() override;
    const char* getTypeName() const override { return kTypeName; }
    static bool isTypeName(const char* name);
    static constexpr const char* kTypeName = "jasper::resource::IndexedBatch";
    using Resource::deleteLater;

    void sync() override;

    void setBuffers(VertexBuffer* vertexBuffer, IndexBuffer* indexBuffer);
    void setVertexDeclaration(VertexDeclaration* declaration);
    void setPrimitiveType(std::uint32_t type);
    void setStartIndex(std::uint32_t n);
    void setVertexNumber(std::uint32_t n);
    void setIndexNumber(std::uint32_t n);
    void setMinIndex(std::uint32_t n);
    void setMaxIndex(std::uint32_t n);
    // Replaces the range and primitive type but leaves buffers and declaration as they are; those
    // are set separately. The result is always true.
    bool setFromRecord(const BatchRecordValues& record);
    bool matchesRecord(const BatchRecordValues& record) const;
    VertexBuffer* getVertexBuffer() const { return _vertexBuffer; }
    IndexBuffer* getIndexBuffer() const { return _indexBuffer; }
    VertexDeclaration* getVertexDeclaration() const { return _declaration; }
    std::uint32_t getIndexNumber() const { return _indexNumber; }
    beryl::resource::IndexedBatch* getDeviceBatch() const { return _device; }

    // Model record primitive types 0 to 8; anything else is 0.
    static std::uint32_t primitiveFromRecord(std::uint32_t type) { return type <= 8 ? type : 0; }

protected:
    IndexedBatch();

private:
    void queueCopy();

    beryl::resource::IndexedBatch* _device;
    VertexBuffer* _vertexBuffer = nullptr;
    IndexBuffer* _indexBuffer = nullptr;
    VertexDeclaration* _declaration = nullptr;
    std::uint8_t _copyQueued = 0;
    std::uint16_t _primitiveType = 0;
    // _minIndex and _maxIndex reach the device as one pair and come from a record's startNumber
    // and endNumber.
    std::uint32_t _startIndex = 0, _vertexNumber = 0, _indexNumber = 0, _minIndex = 0, _maxIndex = 0;
};

class PrimitiveBatch : public Batch {
public:
    static PrimitiveBatch* create() { return new PrimitiveBatch; }
    const char* getTypeName() const override { return kTypeName; }
    static constexpr const char* kTypeName = "jasper::resource::PrimitiveBatch";

private:
    PrimitiveBatch() = default;
};

class IndexedPrimitiveBatch : public IndexedBatch {
public:
    static IndexedPrimitiveBatch* create() { return new IndexedPrimitiveBatch; }
    const char* getTypeName() const override { return kTypeName; }
    static constexpr const char* kTypeName = "jasper::resource::IndexedPrimitiveBatch";

private:
    IndexedPrimitiveBatch() = default;
};

} // namespace jasper::resource
