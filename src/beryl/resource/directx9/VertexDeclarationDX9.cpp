// Vertex declarations: running offsets by element size, the end marker, creation on the device.
#include "basalt/CheckReport.h"
#include "beryl/Device.h"
#include "beryl/resource/Buffer.h"
#include "d3d9/D3D9.h"

namespace beryl::resource {

// Takes over the array: the one held before is freed here and release() frees the new one, so it
// has to come from Platform::allocate.
void VertexDeclaration::setElements(Element* elements, std::uint32_t count)
{
    Platform::deallocate(_elements);
    _elements = elements;
    _count = count;
}

bool VertexDeclaration::create()
{
    // One entry more than the element count, for the end marker.
    auto* list = static_cast<D3DVERTEXELEMENT9*>(Platform::allocate(sizeof(D3DVERTEXELEMENT9) * (_count + 1)));
    if (list == nullptr)
        return false;
    std::uint32_t offset = 0;
    for (std::uint32_t i = 0; i < _count; ++i) {
        const Element& e = _elements[i];
        list[i] = D3DVERTEXELEMENT9{WORD(e.stream), WORD(offset), BYTE(e.type), D3DDECLMETHOD_DEFAULT,
                                    BYTE(toD3DDeclUsage(e.usage)), BYTE(e.usageIndex)};
        // Each element starts where the one before it ends: float3, float3, float2 give offsets 0,
        // 12 and 24.
        offset += vertexElementSize(e.type);
    }
    // Direct3D 9 gets no element count; it reads on until an entry with stream 0xFF.
    list[_count] = D3DVERTEXELEMENT9{0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0};
    if (_declaration != nullptr)
        _declaration->Release();
    _declaration = nullptr;
    HRESULT hr = Device::getInstance()->getDevice()->CreateVertexDeclaration(list, &_declaration);
    // Freed before the result is looked at, so success and failure share it.
    Platform::deallocate(list);
    if (FAILED(hr)) {
        _declaration = nullptr;
        ore::logFailedCheck("oreGfxAPI", "faild to create vertex declaration.", "SUCCEEDED(hr)",
                            "src/beryl/resource/directx9/VertexDeclarationDX9", __LINE__);
        return false;
    }
    return true;
}

// Drops the elements too, so setElements() has to come before the next create().
void VertexDeclaration::release()
{
    if (_declaration != nullptr)
        _declaration->Release();
    _declaration = nullptr;
    Platform::deallocate(_elements);
    _elements = nullptr;
    _count = 0;
    _stride = 0;
}

} // namespace beryl::resource
