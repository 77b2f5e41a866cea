// The framework shader environment: the framework's scene parameters, the shader manager and the format bindings.
#pragma once

#include <cstdint>

#include "math/Vector3.h"
#include "math/Vector4.h"

namespace zircon::resource {
class ShaderManager;
}
namespace zircon::scene::parameters {
class SceneParameters;
}

namespace zircon {

class ShaderEnvironment {
public:
    // Creates the one environment, its scene parameters and its shader
    // manager, and binds the formats' scene-wide parameters; a non-empty
    // directory makes the manager read the built-in sources from there. A
    // second call does nothing.
    static void create(const char* shaderDirectory);
    static void destroy();
    static ShaderEnvironment* getInstance();

    ShaderEnvironment(const ShaderEnvironment&) = delete;
    ShaderEnvironment& operator=(const ShaderEnvironment&) = delete;

    resource::ShaderManager* getShaderManager() const { return _shaderManager; }
    scene::parameters::SceneParameters* getSceneParameters() const { return _sceneParameters; }
    float getUnitScale() const { return _unitScale; }
    void setTransparentShadowCasters(bool on) { _transparentShadowCasters = on; }
    bool getTransparentShadowCasters() const { return _transparentShadowCasters; }

    // Entries of the scene parameters' light block; past the count "out of
    // range." is reported and a zero value is given.
    agate::Vector3 getDirection(std::uint32_t index) const;
    agate::Vector4 getColor(std::uint32_t index) const;

private:
    ShaderEnvironment() = default;
    ~ShaderEnvironment();
    void initialize();

    scene::parameters::SceneParameters* _sceneParameters = nullptr;
    resource::ShaderManager* _shaderManager = nullptr;
    float _unitScale = 10.0f;
    bool _transparentShadowCasters = false;
};

} // namespace zircon
