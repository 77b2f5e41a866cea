// Batches: counted buffer and declaration references, queued range copies, model batch records.
#include "jasper/resource/Batch.h"

#include <cstring>

#include "basalt/CheckReport.h"
#include "beryl/resource/Buffer.h"
#include "jasper/resource/Buffer.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/VertexDeclaration.h"
#include "jasper/sync/SyncList.h"

namespace jasper::resource {

namespace {
// Keeps the description of a draw call in plain fields and copies it to a device batch when sync()
// runs. The number setters store a value and queue the object, so several changes before the sync
// point cost one copy; without a sync list the copy is made at once. Buffers and declarations are
// swapped as counted references and take no part in that copy. setFromRecord() takes the whole
// draw range from a model record and copies it directly, and matchesRecord() compares a batch with
// such a record.
const char* const kSourcePath = "src/jasper/resource/Batch";

// Setting the same resource again must change nothing: releasing first could drop its last
// reference before addRef() runs.
template <class R>
void setCounted(R*& slot, R* resource)
{
    if (slot == resource)
        return;
    if (slot != nullptr)
        slot->release();
    slot = resource;
    if (resource != nullptr)
        resource->addRef();
}

template <class R>
void drop(R*& slot)
{
    if (slot != nullptr)
        slot->release();
    slot = nullptr;
}

// The flag goes up before the object is handed on, because sync() clears it. Without a list sync()
// runs right here; raising the flag afterwards would leave it at 1 and later changes would be
// ignored.
void queue(std::uint8_t& flag, sync::ISyncObject* object)
{
    if (flag != 0)
        return;
    flag = 1;
    if (sync::SyncList* list = sync::SyncList::getInstance())
        list->push(object);
    else
        object->sync();
}
} // namespace

Batch* Batch::create() { return new Batch; }

Batch::Batch() : _device(new beryl::resource::Batch) {}

Batch::~Batch()
{
    delete _device;
    drop(_vertexBuffer);
    drop(_declaration);
}

bool Batch::isTypeName(const char* name) { return name != nullptr && std::strcmp(name, kTypeName) == 0; }

void Batch::queueCopy() { queue(_copyQueued, this); }

void Batch::sync()
{
    _device->setPrimitiveType(_primitiveType);
    _device->setStartVertex(_startVertex);
    _device->setCount(_vertexNumber);
    _copyQueued = 0;
}

// Null is logged and refused, so the previous buffer stays bound until another replaces it or the
// batch is destroyed. Nothing is queued, since sync() does not pass buffers on.
void Batch::setVertexBuffer(VertexBuffer* buffer)
{
    if (buffer == nullptr) {
        ore::logFailedCheck("oreGfx", "invalid argument.", "pvb", kSourcePath, 313);
        return;
    }
    setCounted(_vertexBuffer, buffer);
}

void Batch::setVertexDeclaration(VertexDeclaration* declaration)
{
    if (declaration == nullptr) {
        ore::logFailedCheck("oreGfx", "invalid argument.", "pdecl", kSourcePath, 328);
        return;
    }
    setCounted(_declaration, declaration);
}

void Batch::setPrimitiveType(std::uint32_t type)
{
    _primitiveType = std::uint16_t(type);
    queueCopy();
}

void Batch::setStartVertex(std::uint32_t n)
{
    _startVertex = n;
    queueCopy();
}

void Batch::setVertexNumber(std::uint32_t n)
{
    _vertexNumber = n;
    queueCopy();
}

IndexedBatch* IndexedBatch::create() { return new IndexedBatch; }

IndexedBatch::IndexedBatch() : _device(new beryl::resource::IndexedBatch) {}

IndexedBatch::~IndexedBatch()
{
    delete _device;
    drop(_vertexBuffer);
    drop(_indexBuffer);
    drop(_declaration);
}

bool IndexedBatch::isTypeName(const char* name) { return name != nullptr && std::strcmp(name, kTypeName) == 0; }

void IndexedBatch::queueCopy() { queue(_copyQueued, this); }

void IndexedBatch::sync()
{
    _device->setPrimitiveType(_primitiveType);
    // The device count is the index count; the vertex count travels separately as the user value.
    _device->setUserValue(_vertexNumber);
    _device->setCount(_indexNumber);
    _device->setStartIndex(_startIndex);
    _device->setVertexRange(_minIndex, _maxIndex);
    _copyQueued = 0;
}

// Both pointers are checked before either slot changes, so a refused call leaves the old pair
// together.
void IndexedBatch::setBuffers(VertexBuffer* vertexBuffer, IndexBuffer* indexBuffer)
{
    if (vertexBuffer == nullptr || indexBuffer == nullptr) {
        ore::logFailedCheck("oreGfx", "invalid argument.", "pvb && pib", "src/jasper/resource/IndexedBatch", 102);
        return;
    }
    setCounted(_vertexBuffer, vertexBuffer);
    setCounted(_indexBuffer, indexBuffer);
}

void IndexedBatch::setVertexDeclaration(VertexDeclaration* declaration)
{
    if (declaration == nullptr) {
        ore::logFailedCheck("oreGfx", "invalid argument.", "pdecl", "src/jasper/resource/IndexedBatch", 126);
        return;
    }
    setCounted(_declaration, declaration);
}

void IndexedBatch::setPrimitiveType(std::uint32_t type)
{
    _primitiveType = std::uint16_t(type);
    queueCopy();
}

void IndexedBatch::setStartIndex(std::uint32_t n)
{
    _startIndex = n;
    queueCopy();
}

void IndexedBatch::setVertexNumber(std::uint32_t n)
{
    _vertexNumber = n;
    queueCopy();
}

void IndexedBatch::setIndexNumber(std::uint32_t n)
{
    _indexNumber = n;
    queueCopy();
}

void IndexedBatch::setMinIndex(std::uint32_t n)
{
    _minIndex = n;
    queueCopy();
}

void IndexedBatch::setMaxIndex(std::uint32_t n)
{
    _maxIndex = n;
    queueCopy();
}

bool IndexedBatch::setFromRecord(const BatchRecordValues& record)
{
    // Types above 8 become 0: 4 stays 4, 12 is stored as 0. The fields are written without the
    // setters, so nothing is queued and one sync() copies them together.
    _primitiveType = std::uint16_t(primitiveFromRecord(record.primitiveType));
    _startIndex = record.indexStart;
    _indexNumber = record.indexNumber;
    _minIndex = record.startNumber;
    _maxIndex = record.endNumber;
    _vertexNumber = record.vertexNumber;
    sync();
    return true;
}

// The record's type is mapped as in setFromRecord(), so a record of type 12 matches a batch
// holding 0. Declarations match when the key built from the record equals the full name and the
// vertex sizes agree; without a declaration on both sides there is no match. The buffers are not
// compared.
bool IndexedBatch::matchesRecord(const BatchRecordValues& record) const
{
    if (_primitiveType != primitiveFromRecord(record.primitiveType) || _vertexNumber != record.vertexNumber ||
        _indexNumber != record.indexNumber || _startIndex != record.indexStart || _minIndex != record.startNumber ||
        _maxIndex != record.endNumber)
        return false;
    if (_declaration == nullptr || record.firstVertexDeclaration == nullptr)
        return false;
    const char* name = _declaration->getFullName();
    std::string key = ResourceManager::makeVertexDeclarationKey(*record.firstVertexDeclaration);
    return name != nullptr && key == name &&
           std::int32_t(_declaration->getVertexSize()) == record.firstVertexDeclaration->vertexSize();
}

} // namespace jasper::resource
