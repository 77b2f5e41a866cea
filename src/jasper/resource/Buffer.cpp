// Vertex and index buffers: record, data and staging sources, loading in pieces, ranged uploads.
#include "jasper/resource/Buffer.h"

#include <algorithm>
#include <cstring>

#include "basalt/CheckReport.h"
#include "beryl/resource/Buffer.h"
#include "d3d9/D3D9.h"
#include "jasper/resource/ResourceManager.h"

namespace jasper::resource {

// Fills device vertex and index buffers from a record, a record read in pieces, or plain data.
// setFromRecord() and initializeData() note the source and request an update; update() then
// creates the device buffer and either fills it or sets up a load that stepLoad() carries on. For
// later changes lock() notes a range and hands out the staging copy, and upload() writes to the
// device. Device writes go through copyToDevice(), which relies on the lock calls that the vertex
// and index classes supply. A buffer destroyed in mid-load unregisters the load before freeing it.
GeometryBuffer::~GeometryBuffer()
{
    if (_loading != nullptr) {
        unregisterLoading();
        freeLoading();
    }
    deallocate(_data);
}

void GeometryBuffer::freeLoading()
{
    if (_loading == nullptr)
        return;
    deallocate(_loading->buffer);
    delete _loading;
    _loading = nullptr;
}

bool GeometryBuffer::hasDeviceBuffer() const { return _deviceSize != 0; }

bool GeometryBuffer::setFromRecord(const BufferRecordValues& record, SeparateReader* reader)
{
    _source = reader != nullptr ? kSourceRecordInPieces : kSourceRecord;
    _record = record;
    _hasRecord = true;
    // Only the pointer is kept here; update() copies the reader, so it must stay alive until then.
    // Likewise the record's data is not read before update().
    _reader = reader;
    requestUpdate();
    freeBuffer();
    return true;
}

bool GeometryBuffer::initializeData(const void* data, std::uint32_t size, std::uint32_t mode)
{
    _source = kSourceData;
    deallocate(_data);
    _data = nullptr;
    // The bytes are copied because update() uses them later, when the caller's data may be gone.
    // With null data _dataSize is still set, so update() creates a buffer of that size and leaves
    // it unfilled.
    if (data != nullptr && size != 0) {
        _data = static_cast<std::uint8_t*>(allocate(size));
        if (_data != nullptr)
            std::memcpy(_data, data, size);
    }
    _dataSize = size;
    requestUpdate();
    setBuffer(mode, data, size);
    return true;
}

// The sum is taken in 64 bits: offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 in 32 bits and
// pass the check.
std::uint8_t* GeometryBuffer::lock(std::uint32_t offset, std::uint32_t size)
{
    // A range past the end would read past the staging copy and write past
    // the device buffer: it is refused and nothing is queued.
    if (std::uint64_t(offset) + size > getBufferSize()) {
        ore::logFailedCheck("oreGfx", "out of range.", "offset + size <= getBufferSize()", sourcePath(), __LINE__);
        return nullptr;
    }
    _lock.getUpdate() = LockInfo{offset, size};
    return beginUpload();
}

// False means the device range could not be locked and nothing was written.
bool GeometryBuffer::copyToDevice(std::uint32_t offset, const void* data, std::uint32_t size, std::uint32_t flags)
{
    void* target = lockDevice(offset, size, flags);
    if (target == nullptr)
        return false;
    std::memcpy(target, data, size);
    unlockDevice();
    return true;
}

void GeometryBuffer::update()
{
    // The old device buffer goes first and the size drops to 0, so if creation fails
    // hasDeviceBuffer() answers false and upload() copies nothing.
    releaseDevice();
    _deviceSize = 0;
    switch (_source) {
    case kSourceRecord:
        if (_hasRecord && createDevice(recordBytes(), 2)) {
            _deviceSize = recordBytes();
            if (_record.data != nullptr)
                copyToDevice(0, _record.data, _deviceSize, 0);
        }
        _hasRecord = false;
        break;
    case kSourceRecordInPieces:
        if (_hasRecord && createDevice(recordBytes(), 2)) {
            _deviceSize = recordBytes();
            freeLoading();
            _loading = new Loading;
            // The reader is copied by value, so from here on the load no longer depends on the
            // caller's object.
            _loading->reader = *_reader;
            _loading->total = _deviceSize;
            _loading->fileOffset = _record.fileOffset;
            // separateSize counts units of 1024 bytes: 64 gives pieces of 65536, and 0 still gives
            // 1024, since a step of 0 would never advance the load.
            _loading->step = std::max<std::uint32_t>(_loading->reader.separateSize * 1024, 1024);
            _loading->buffer = static_cast<std::uint8_t*>(allocate(SeparateReader::alignedSize(_loading->step)));
            registerLoading();
        }
        _hasRecord = false;
        break;
    default:
        if (createDevice(_dataSize, dataUsage())) {
            _deviceSize = _dataSize;
            if (_data != nullptr) {
                copyToDevice(0, _data, _dataSize, 0);
                // The copy has served once it is handed to the device. If createDevice() fails it
                // is kept, so another update() can still use it.
                deallocate(_data);
                _data = nullptr;
            }
        }
        break;
    }
}

// Returns true when there is nothing left to load. An urgent load goes on until it ends or the
// reader has no data yet; any other load handles at most one piece per call. With total 2500 and
// step 1024 the pieces are 1024, 1024 and 452 bytes.
bool GeometryBuffer::stepLoad(bool* /*levelDone*/, bool* waiting)
{
    if (_loading == nullptr)
        return true;
    const bool urgent = isCompleteLoadRequested() || isFirstLevelRequested();
    for (;;) {
        std::uint32_t bytes = std::min(_loading->step, _loading->total - _loading->loaded);
        SeparateReader::ReadResult result;
        std::uint8_t* data =
            SeparateReader::readAligned(&_loading->reader, _loading->reader.readContext,
                                        _loading->fileOffset + _loading->loaded, _loading->buffer, bytes, urgent,
                                        &result);
        if (result == SeparateReader::kReadFailed) {
            // A file that cannot deliver the bytes ends the load.
            setLoadFailed();
            freeLoading();
            return true;
        }
        *waiting = data == nullptr;
        // loaded has not moved, so the next call asks for the same piece again.
        if (data == nullptr)
            return false;
        copyToDevice(_loading->loaded, data, bytes, 0);
        // Advances by a full step even after a short last piece: 2048 becomes 3072, which is past
        // 2500 and ends the load.
        _loading->loaded += _loading->step;
        if (_loading->loaded >= _loading->total) {
            freeLoading();
            return true;
        }
        if (!urgent)
            return false;
    }
}

// 0 while a record waits for update() or pieces are still being read, otherwise 2. A failed load
// also gives 2, because its state has been freed.
std::uint32_t GeometryBuffer::getLoadState() const { return _hasRecord || _loading != nullptr ? 0 : 2; }

void GeometryBuffer::upload()
{
    const LockInfo& info = _lock.getDraw();
    std::uint8_t* staging = getBuffer();
    if (staging != nullptr && _deviceSize != 0) {
        if (info.size != 0)
            copyToDevice(info.offset, staging, info.size, 0);
        else
            copyToDevice(0, staging, std::min(getBufferSize(), _deviceSize), D3DLOCK_DISCARD);
    }
    // Runs even when there was no staging copy or device buffer and nothing was written, so the
    // begun upload is still closed.
    endUpload();
}

VertexBuffer* VertexBuffer::create() { return new VertexBuffer; }

// Released here because the base destructor can no longer reach this class's releaseDevice().
VertexBuffer::~VertexBuffer() { releaseDevice(); }

bool VertexBuffer::isTypeName(const char* name) { return name != nullptr && std::strcmp(name, kTypeName) == 0; }

// Size 0 is reported but not refused; createDevice() then returns false for it, so no device
// buffer appears. Data may be null.
bool VertexBuffer::initialize(const void* data, std::uint32_t size, std::uint32_t mode)
{
    if (size == 0)
        ore::logFailedCheck("oreGfx", "invalid argument.", "size", sourcePath(), __LINE__);
    return initializeData(data, size, mode);
}

bool VertexBuffer::createDevice(std::uint32_t size, std::uint32_t usage)
{
    if (size == 0)
        return false;
    _device = new beryl::resource::VertexBuffer;
    if (_device == nullptr || !_device->create(size, usage, 0)) {
        // A device object whose create() failed must not stay in _device, since lockDevice() takes
        // a non-null pointer as usable.
        delete _device;
        _device = nullptr;
        return false;
    }
    return true;
}

void VertexBuffer::releaseDevice()
{
    delete _device;
    _device = nullptr;
}

void* VertexBuffer::lockDevice(std::uint32_t offset, std::uint32_t size, std::uint32_t flags)
{
    void* data = nullptr;
    if (_device == nullptr || _device->getBuffer() == nullptr ||
        _device->getBuffer()->Lock(offset, size, &data, flags) != D3D_OK)
        return nullptr;
    return data;
}

// Makes no checks of its own, so call it only after lockDevice() returned a pointer.
void VertexBuffer::unlockDevice() { _device->getBuffer()->Unlock(); }

IndexBuffer* IndexBuffer::create() { return new IndexBuffer; }

IndexBuffer::~IndexBuffer() { releaseDevice(); }

bool IndexBuffer::isTypeName(const char* name) { return name != nullptr && std::strcmp(name, kTypeName) == 0; }

bool IndexBuffer::initialize(const void* data, std::uint32_t size, std::uint32_t mode, bool use16BitIndices)
{
    if (data == nullptr) {
        ore::logFailedCheck("oreGfx", "invalid argument.", "pdata", sourcePath(), __LINE__);
        return false;
    }
    // Stored before the update is requested, because createDevice() reads it. Null data has been
    // refused by now, so a rejected call leaves the old width in place.
    _sixteenBit = use16BitIndices;
    return initializeData(data, size, mode);
}

bool IndexBuffer::createDevice(std::uint32_t size, std::uint32_t usage)
{
    if (size == 0)
        return false;
    // The chosen width counts only for plain data; record indices are 16 bits wide, in line with
    // the two bytes each that recordBytes() allows.
    bool sixteen = _source == kSourceData ? _sixteenBit : true;
    _device = new beryl::resource::IndexBuffer;
    if (_device == nullptr || !_device->create(size, usage, 0, sixteen)) {
        delete _device;
        _device = nullptr;
        return false;
    }
    return true;
}

void IndexBuffer::releaseDevice()
{
    delete _device;
    _device = nullptr;
}

void* IndexBuffer::lockDevice(std::uint32_t offset, std::uint32_t size, std::uint32_t flags)
{
    void* data = nullptr;
    if (_device == nullptr || _device->getBuffer() == nullptr ||
        _device->getBuffer()->Lock(offset, size, &data, flags) != D3D_OK)
        return nullptr;
    return data;
}

void IndexBuffer::unlockDevice() { _device->getBuffer()->Unlock(); }

VertexBufferUp* VertexBufferUp::create() { return new VertexBufferUp; }
IndexBufferUp* IndexBufferUp::create() { return new IndexBufferUp; }

} // namespace jasper::resource
