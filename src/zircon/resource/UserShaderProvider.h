// Names the user shader a material asks for: the descriptor the shader manager fills from a draw's request.
#pragma once

#include <string>

namespace jasper::resource {
class ShaderFormat;
class State;
} // namespace jasper::resource
namespace jasper::scene::element {
class Material;
class Shape;
} // namespace jasper::scene::element

namespace zircon::resource {

struct UserShaderDescriptor {
    std::string path;  // empty: no user shader
    std::string name;  // may be empty
    std::string extra; // source put after the prelude; may be empty
    jasper::resource::ShaderFormat* format = nullptr; // null: the 3D format of the stage
};

class UserShaderProvider {
public:
    virtual ~UserShaderProvider() = default;
    virtual void fillVertexShader(UserShaderDescriptor* descriptor, jasper::resource::State* state,
                                  jasper::scene::element::Shape* shape, jasper::scene::element::Material* material) = 0;
    virtual void fillPixelShader(UserShaderDescriptor* descriptor, jasper::resource::State* state,
                                 jasper::scene::element::Shape* shape, jasper::scene::element::Material* material) = 0;
};

} // namespace zircon::resource
