// A device shader made from Cg source, with its parameter table; and the device's shader binding cache.
#pragma once

#include <cstdint>

#include "beryl/resource/Resource.h"

struct IDirect3DVertexShader9;
struct IDirect3DPixelShader9;
struct IDirect3DDevice9;

namespace beryl::resource {

class Shader : public Resource, public IDOwner<Shader> {
public:
    Shader() = default;
    ~Shader() override;

    bool isVertexShader() const { return _vertex; }
    IDirect3DVertexShader9* getVertexShader() const { return _vertexShader; }
    IDirect3DPixelShader9* getPixelShader() const { return _pixelShader; }

protected:
    bool _vertex = true;
    IDirect3DVertexShader9* _vertexShader = nullptr;
    IDirect3DPixelShader9* _pixelShader = nullptr;
};

// Skips shader changes that would set what the device already has.
class ShaderBindingCache : public ore::Platform {
public:
    // Both record the shader (null for none) and tell whether its id differs
    // from the one applied.
    bool setVertexShader(const Shader* shader);
    bool setPixelShader(const Shader* shader);
    void apply(IDirect3DDevice9* device);
    // Sets both shaders to none on the device and forgets what was applied.
    void reset(IDirect3DDevice9* device);

private:
    const Shader* _vertex = nullptr;
    std::int32_t _vertexId = -1;
    bool _vertexDirty = false;
    const Shader* _pixel = nullptr;
    std::int32_t _pixelId = -1;
    bool _pixelDirty = false;
    std::int32_t _appliedVertexId = -1;
    std::int32_t _appliedPixelId = -1;
};

} // namespace beryl::resource
