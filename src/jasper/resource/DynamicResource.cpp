// Update-side copies with their queued upload, registration for loading in pieces, aligned reads.
#include "jasper/resource/DynamicResource.h"

#include <cstring>

#include "jasper/resource/ResourceManager.h"
#include "jasper/sync/SyncList.h"

namespace jasper::resource {

// Keeps a resource's update-side bytes, queues their upload through a helper object, and reads
// file windows on sector boundaries for loading in pieces. beginUpload pushes the helper and
// raises a flag; the helper's sync calls upload, and endUpload lowers the flag so that the next
// change can queue again. The destructor cuts the helper's link to the resource before the buffer
// goes.
void Updater::deleteLater()
{
    _resource = nullptr;
    ISyncObject::deleteLater();
}

void Updater::sync()
{
    if (_resource != nullptr)
        _resource->upload();
}

std::uint32_t SeparateReader::alignedSize(std::uint32_t n)
{
    ResourceManager* manager = ResourceManager::getInstance();
    std::uint32_t sector = manager != nullptr ? manager->getSectorSize() : 1;
    // The head can add sector - 1 bytes and rounding up the end another sector - 1: with 2048-byte
    // sectors, 100 bytes need at most 4194.
    return n + 2 * sector - 2;
}

std::uint8_t* SeparateReader::readAligned(SeparateReader* record, void* context, std::uint32_t offset,
                                          std::uint8_t* destination, std::uint32_t size, bool urgent,
                                          ReadResult* result)
{
    ReadResult ignored;
    ReadResult& status = result != nullptr ? *result : ignored;
    status = kReadFailed;
    if (record == nullptr || record->readFunction == nullptr || destination == nullptr)
        return nullptr;
    ResourceManager* manager = ResourceManager::getInstance();
    std::uint32_t a = manager != nullptr ? manager->getSectorSize() : 1;
    // With 2048-byte sectors, offset 5000 and size 100 give head 904, start 4096 and length 2048.
    std::uint32_t head = offset % a;
    std::uint32_t start = offset - head;
    std::uint32_t length = (head + size + a - 1) / a * a;
    // The last window is reused only for the same buffer; the sums are in 64 bits so that a large
    // offset cannot wrap.
    if (record->cacheBuffer == destination && record->cacheOffset <= offset &&
        std::uint64_t(record->cacheOffset) + record->cacheLength >= std::uint64_t(offset) + size) {
        status = kReadReady;
        return destination + (offset - record->cacheOffset);
    }
    status = record->readFunction(context, start, destination, length, urgent);
    if (status != kReadReady)
        return nullptr;
    record->cacheBuffer = destination;
    record->cacheLength = length;
    record->cacheOffset = start;
    return destination + head;
}

DynamicResource::DynamicResource() : _updater(new Updater(this)) {}

DynamicResource::~DynamicResource()
{
    // Not deleted directly, because the sync list may still hold the pointer that beginUpload
    // pushed.
    _updater->deleteLater();
    freeBuffer();
}

bool DynamicResource::stepLoad(bool*, bool*) { return true; }

void DynamicResource::setBuffer(std::uint32_t mode, const void* data, std::uint32_t size)
{
    freeBuffer();
    _bufferMode = mode;
    _bufferSize = size;
    if (mode == 1) {
        // Size 0 still asks for one byte, so a null buffer in mode 1 means that the allocation
        // failed.
        _buffer = static_cast<std::uint8_t*>(allocate(size > 0 ? size : 1));
        if (_buffer != nullptr && data != nullptr)
            std::memcpy(_buffer, data, size);
    }
}

void DynamicResource::freeBuffer()
{
    if (_bufferMode == 1)
        deallocate(_buffer);
    _buffer = nullptr;
    _bufferMode = 0;
}

std::uint8_t* DynamicResource::beginUpload()
{
    if (_bufferMode != 1)
        return nullptr;
    if (_uploadQueued == 0) {
        _uploadQueued = 1;
        if (sync::SyncList* list = sync::SyncList::getInstance())
            list->push(_updater);
    }
    return _buffer;
}

void DynamicResource::endUpload()
{
    if (_bufferMode == 1)
        _uploadQueued = 0;
}

void DynamicResource::registerLoading()
{
    if (ResourceManager* manager = ResourceManager::getInstance())
        manager->addLoading(this);
}

void DynamicResource::unregisterLoading()
{
    if (ResourceManager* manager = ResourceManager::getInstance())
        manager->removeLoading(this);
}

} // namespace jasper::resource
