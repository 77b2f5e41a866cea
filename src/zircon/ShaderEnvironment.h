// The framework shader environment: the shader manager's owner and the framework's shader switches.
#pragma once

namespace zircon::resource {
class ShaderManager;
}

namespace zircon {

class ShaderEnvironment {
public:
    // Creates the one environment and its shader manager; an empty or null
    // directory keeps the built-in shader sources.
    static void create(const char* shaderDirectory);
    static void destroy();
    static ShaderEnvironment* getInstance();

    ShaderEnvironment(const ShaderEnvironment&) = delete;
    ShaderEnvironment& operator=(const ShaderEnvironment&) = delete;

    resource::ShaderManager* getShaderManager() const { return _shaderManager; }
    void setTransparentShadowCasters(bool on) { _transparentShadowCasters = on; }
    bool getTransparentShadowCasters() const { return _transparentShadowCasters; }

private:
    ShaderEnvironment() = default;
    ~ShaderEnvironment();

    resource::ShaderManager* _shaderManager = nullptr;
    bool _transparentShadowCasters = false;
};

} // namespace zircon
