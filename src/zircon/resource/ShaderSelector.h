// The framework's shader selectors: the 3D one for lit models and the 2D one for meshes of the alternate set.
#pragma once

#include <cstdint>

#include "jasper/resource/ResourceManager.h"
#include "zircon/resource/ShaderKeyBuilder.h"

namespace zircon::resource {

class ShaderManager;

// Reads the draw's inputs from the scene graph's objects into a key input.
void readShaderKeyInput(jasper::resource::State* state, jasper::scene::element::Shape* shape,
                        jasper::scene::element::Material* material, ShaderKeyInput* input);

class ShaderSelector : public jasper::resource::ShaderSelector {
public:
    // The mesh's render flags and soft-shadow level and the shape's local-override flags, which live in the
    // framework mesh and the shading layer's shapes; without a reader they count as 0.
    using MeshFlagsReader = void (*)(const jasper::scene::element::Shape* shape, ShaderKeyInput* input);

    explicit ShaderSelector(ShaderManager* manager) : _manager(manager) {}

    jasper::resource::Shader* selectVertexShader(jasper::resource::State* state, jasper::scene::element::Shape* shape,
                                                 jasper::scene::element::Material* material) override;
    jasper::resource::Shader* selectPixelShader(jasper::resource::State* state, jasper::scene::element::Shape* shape,
                                                jasper::scene::element::Material* material) override;
    void setMeshFlagsReader(MeshFlagsReader reader) { _reader = reader; }

private:
    ShaderKeyInput inputOf(jasper::resource::State* state, jasper::scene::element::Shape* shape,
                           jasper::scene::element::Material* material) const;

    ShaderManager* _manager;
    MeshFlagsReader _reader = nullptr;
};

class ShaderSelector2D : public jasper::resource::ShaderSelector {
public:
    explicit ShaderSelector2D(ShaderManager* manager) : _manager(manager) {}

    jasper::resource::Shader* selectVertexShader(jasper::resource::State* state, jasper::scene::element::Shape* shape,
                                                 jasper::scene::element::Material* material) override;
    jasper::resource::Shader* selectPixelShader(jasper::resource::State* state, jasper::scene::element::Shape* shape,
                                                jasper::scene::element::Material* material) override;

private:
    ShaderManager* _manager;
};

} // namespace zircon::resource
