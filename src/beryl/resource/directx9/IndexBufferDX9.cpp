// Index buffers and the stream cache.
#include "basalt/CheckReport.h"
#include "beryl/Device.h"
#include "beryl/resource/Buffer.h"
#include "beryl/resource/PixelFormat.h"
#include "d3d9/D3D9.h"

namespace beryl::resource {

// Any earlier buffer is released first, so create can be called again on the same object. The
// length is in bytes: 300 indices need 600 with sixteenBit and 1200 without. On failure the object
// is left empty.
bool IndexBuffer::create(std::uint32_t length, std::uint32_t usage, std::uint32_t pool, bool sixteenBit)
{
    release();
    HRESULT hr = Device::getInstance()->getDevice()->CreateIndexBuffer(
        length, toD3DUsage(usage), sixteenBit ? D3DFMT_INDEX16 : D3DFMT_INDEX32, toD3DPool(pool), &_buffer, nullptr);
    if (FAILED(hr)) {
        _buffer = nullptr;
        ore::logCheckWarning("oreGfxAPI", "faild to create IB.", "SUCCEEDED(hr)",
                             "src/beryl/resource/directx9/IndexBufferDX9", __LINE__);
        return false;
    }
    return true;
}

void IndexBuffer::release()
{
    if (_buffer != nullptr)
        _buffer->Release();
    _buffer = nullptr;
}

// Records the pointer without taking ownership; the buffer must stay alive until apply has used
// it.
void StreamCache::setIndexBuffer(const IndexBuffer* buffer)
{
    _index = buffer;
    _indexDirty = true;
}

void StreamCache::setVertexBuffer(const VertexBuffer* buffer, std::uint32_t stream)
{
    if (stream >= kStreams)
        return;
    _streams[stream].buffer = buffer;
    _streams[stream].dirty = true;
    if (_streamCount < stream + 1)
        _streamCount = stream + 1;
}

void StreamCache::setVertexDeclaration(const VertexDeclaration* declaration)
{
    _declaration = declaration;
    _declarationDirty = true;
}

// Sends the recorded bindings that differ from the last applied IDs. The declaration goes first
// because its stride is an argument of every SetStreamSource call below.
void StreamCache::apply(IDirect3DDevice9* device)
{
    bool strideChanged = false;
    if (_declarationDirty) {
        std::int32_t id = _declaration ? _declaration->getID() : -1;
        if (_declaration != nullptr && id != _declarationId) {
            device->SetVertexDeclaration(_declaration->getDeclaration());
            if (_declaration->getStride() != _stride)
                strideChanged = true;
            _stride = _declaration->getStride();
            _current = _declaration;
        }
        // A null declaration sends nothing but stores -1, so the next real one is sent even if the
        // device still has it. Streams and indices follow the same rule.
        _declarationId = id;
        _declarationDirty = false;
    }
    for (std::uint32_t i = 0; i < _streamCount; ++i) {
        Stream& s = _streams[i];
        if (!s.dirty)
            continue;
        std::int32_t id = s.buffer ? s.buffer->getID() : -1;
        // A dirty stream with an unchanged buffer is still sent again when the stride changed, as
        // the device stores the stride with the stream.
        if (s.buffer != nullptr && (id != s.appliedId || strideChanged))
            device->SetStreamSource(i, s.buffer->getBuffer(), 0, _stride);
        s.appliedId = id;
        s.dirty = false;
    }
    _streamCount = 0;
    if (_indexDirty) {
        std::int32_t id = _index ? _index->getID() : -1;
        if (_index != nullptr && id != _indexId)
            device->SetIndices(_index->getBuffer());
        _indexId = id;
        _indexDirty = false;
    }
}

// Forgets all recorded bindings and applied IDs by going back to a default-built cache, then
// applies that state.
void StreamCache::reset(IDirect3DDevice9* device)
{
    *this = StreamCache{};
    apply(device);
}

} // namespace beryl::resource
