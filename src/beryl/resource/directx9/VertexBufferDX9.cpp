// Vertex buffers, batches and the tables of element sizes, usages and primitive types.
#include "basalt/CheckReport.h"
#include "beryl/Device.h"
#include "beryl/resource/Buffer.h"
#include "beryl/resource/PixelFormat.h"
#include "d3d9/D3D9.h"

namespace beryl::resource {

// The type is the position in the table, so the order of the entries matters. Type 3 gives 16
// bytes, and a type past the end gives 0.
std::uint32_t vertexElementSize(std::uint32_t type)
{
    constexpr std::uint8_t kSizes[18] = {4, 8, 12, 16, 4, 4, 4, 8, 4, 4, 8, 4, 8, 4, 4, 4, 8, 0};
    return type < 18 ? kSizes[type] : 0;
}

// Not a plain cast: the table leaves out D3D9's POSITIONT, so from index 9 on the numbers differ
// by one. Usage 9 is COLOR, which is 10 in D3D9.
std::uint32_t toD3DDeclUsage(std::uint32_t usage)
{
    constexpr std::uint8_t kUsages[13] = {D3DDECLUSAGE_POSITION, D3DDECLUSAGE_BLENDWEIGHT, D3DDECLUSAGE_BLENDINDICES,
                                          D3DDECLUSAGE_NORMAL,   D3DDECLUSAGE_PSIZE,       D3DDECLUSAGE_TEXCOORD,
                                          D3DDECLUSAGE_TANGENT,  D3DDECLUSAGE_BINORMAL,    D3DDECLUSAGE_TESSFACTOR,
                                          D3DDECLUSAGE_COLOR,    D3DDECLUSAGE_FOG,         D3DDECLUSAGE_DEPTH,
                                          D3DDECLUSAGE_SAMPLE};
    return usage < 13 ? kUsages[usage] : std::uint32_t(D3DDECLUSAGE_POSITION);
}

std::uint32_t toD3DPrimitive(std::uint32_t type)
{
    constexpr std::uint32_t kTypes[6] = {D3DPT_POINTLIST,    D3DPT_LINELIST,      D3DPT_LINESTRIP,
                                         D3DPT_TRIANGLELIST, D3DPT_TRIANGLESTRIP, D3DPT_TRIANGLEFAN};
    return type < 6 ? kTypes[type] : D3DPT_POINTLIST;
}

// Turns a vertex or index count into whole primitives. Seven vertices make 2 triangles as a list
// and 5 as a strip or fan. The tests for small n keep the unsigned subtraction from wrapping.
std::uint32_t primitiveCount(std::uint32_t type, std::uint32_t n)
{
    switch (type) {
    case 0: return n;
    case 1: return n / 2;
    case 2: return n > 0 ? n - 1 : 0;
    case 3: return n / 3;
    case 4:
    case 5: return n > 1 ? n - 2 : 0;
    // toD3DPrimitive turns an unknown type into points, so the zero here makes such a batch draw
    // nothing.
    default: return 0;
    }
}

bool VertexBuffer::create(std::uint32_t length, std::uint32_t usage, std::uint32_t pool)
{
    release();
    // The zero is the FVF code; the vertex layout comes from the vertex declaration instead.
    HRESULT hr = Device::getInstance()->getDevice()->CreateVertexBuffer(length, toD3DUsage(usage), 0, toD3DPool(pool),
                                                                        &_buffer, nullptr);
    if (FAILED(hr)) {
        _buffer = nullptr;
        ore::logCheckWarning("oreGfxAPI", "faild to create VB.", "SUCCEEDED(hr)",
                             "src/beryl/resource/directx9/VertexBufferDX9", __LINE__);
        return false;
    }
    return true;
}

void VertexBuffer::release()
{
    if (_buffer != nullptr)
        _buffer->Release();
    _buffer = nullptr;
}

// The primitive count depends on both type and count, so each setter recomputes it and they can be
// called in either order.
void Batch::setPrimitiveType(std::uint32_t type)
{
    _type = type;
    _d3dType = toD3DPrimitive(type);
    _primitives = primitiveCount(type, _count);
}

void Batch::setCount(std::uint32_t count)
{
    _count = count;
    _primitives = primitiveCount(_type, count);
    _d3dType = toD3DPrimitive(_type);
}

// Draws from the streams and declaration currently set on the device, so these must be applied
// first.
void Batch::draw(IDirect3DDevice9* device) const
{
    device->DrawPrimitive(D3DPRIMITIVETYPE(_d3dType), _start, _primitives);
}

void IndexedBatch::setPrimitiveType(std::uint32_t type)
{
    _type = type;
    _d3dType = toD3DPrimitive(type);
    _primitives = primitiveCount(type, _count);
}

void IndexedBatch::setCount(std::uint32_t count)
{
    _count = count;
    _primitives = primitiveCount(_type, count);
    _d3dType = toD3DPrimitive(_type);
}

void IndexedBatch::draw(IDirect3DDevice9* device) const
{
    // D3D9 wants the number of vertices the indices span, both ends included: a range from 10 to
    // 25 gives 16.
    device->DrawIndexedPrimitive(D3DPRIMITIVETYPE(_d3dType), 0, _min, _max - _min + 1, _start, _primitives);
}

} // namespace beryl::resource
