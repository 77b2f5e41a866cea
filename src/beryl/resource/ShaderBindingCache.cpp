// The device's shader binding cache.
#include "beryl/resource/Shader.h"

#include "d3d9/D3D9.h"

namespace beryl::resource {

// Keeps the shaders wanted for the next draw and sends a change to the device in apply(), by
// comparing shader IDs, with -1 for none, against those applied last. Shaders release their device
// objects when destroyed.
Shader::~Shader()
{
    if (_vertexShader != nullptr)
        _vertexShader->Release();
    if (_pixelShader != nullptr)
        _pixelShader->Release();
}

bool ShaderBindingCache::setVertexShader(const Shader* shader)
{
    _vertex = shader;
    _vertexId = shader ? shader->getID() : -1;
    _vertexDirty = true;
    return _vertexId != _appliedVertexId;
}

bool ShaderBindingCache::setPixelShader(const Shader* shader)
{
    _pixel = shader;
    _pixelId = shader ? shader->getID() : -1;
    _pixelDirty = true;
    return _pixelId != _appliedPixelId;
}

void ShaderBindingCache::apply(IDirect3DDevice9* device)
{
    if (_vertexDirty) {
        // Choosing A, then B, then A again before apply() leaves the IDs equal, so the flag is
        // cleared without a device call.
        if (_vertexId != _appliedVertexId)
            device->SetVertexShader(_vertex ? _vertex->getVertexShader() : nullptr);
        _appliedVertexId = _vertexId;
        _vertexDirty = false;
    }
    if (_pixelDirty) {
        if (_pixelId != _appliedPixelId)
            device->SetPixelShader(_pixel ? _pixel->getPixelShader() : nullptr);
        _appliedPixelId = _pixelId;
        _pixelDirty = false;
    }
}

void ShaderBindingCache::reset(IDirect3DDevice9* device)
{
    *this = ShaderBindingCache{};
    // Clearing the cache alone would leave the old shaders bound on the device.
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
}

} // namespace beryl::resource
