// The framework's registry of shader programs: built-in 3D, 2D and post-effect shaders and user shaders by flag set.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "zircon/resource/BuiltinShaders.h"
#include "zircon/resource/ShaderFlagSet.h"
#include "zircon/resource/UserShaderLoader.h"

namespace jasper::resource {
class Shader;
class ShaderSelector;
class ShaderFormat;
class ShaderLoder;
class State;
} // namespace jasper::resource
namespace jasper::scene::element {
class Material;
class Mesh;
class Shape;
} // namespace jasper::scene::element

namespace zircon::resource {

class ShaderLogger;
class ShaderSelector;
class ShaderSelector2D;
class UserShaderProvider;
struct UserShaderDescriptor;

// A parameter delegate: called by the formats of its kind whenever they set their parameters.
struct FormatDelegate {
    using Function = void (*)(void* context, jasper::scene::element::Mesh* mesh, std::uint32_t shape,
                              jasper::scene::element::Material* material, void* user);
    Function function = nullptr;
    void* context = nullptr;
    bool operator==(const FormatDelegate& other) const
    {
        return function == other.function && context == other.context;
    }
};

class ShaderManager {
public:
    // Include expansion of a user shader stops after this many files.
    static constexpr std::uint32_t kIncludeLimit = 64;

    ShaderManager();
    ShaderManager(const ShaderManager&) = delete;
    ShaderManager& operator=(const ShaderManager&) = delete;
    ~ShaderManager();

    // The environment's manager, null without a shader environment.
    static ShaderManager* getInstance();
    // Fires list kind of the current manager; nothing without one.
    static void callFormatCallbacks(std::uint32_t kind, jasper::scene::element::Mesh* mesh, std::uint32_t shape,
                                    jasper::scene::element::Material* material, void* user);

    void initialize();

    jasper::resource::Shader* getVertexShader(const ShaderFlagSet& flags);
    jasper::resource::Shader* getPixelShader(const ShaderFlagSet& flags);
    jasper::resource::Shader* getVertexShader2D(const ShaderFlagSet& flags);
    jasper::resource::Shader* getPixelShader2D(const ShaderFlagSet& flags);
    // With no provider or no path the built-in 3D shader of the flags without flag 0.
    jasper::resource::Shader* getUserVertexShader(const ShaderFlagSet& flags, jasper::resource::State* state,
                                                  jasper::scene::element::Shape* shape,
                                                  jasper::scene::element::Material* material);
    jasper::resource::Shader* getUserPixelShader(const ShaderFlagSet& flags, jasper::resource::State* state,
                                                 jasper::scene::element::Shape* shape,
                                                 jasper::scene::element::Material* material);
    // Types 2 to 5; null after "wrong type." for any other.
    jasper::resource::Shader* getPostEffectShader(std::uint32_t type, const ShaderFlagSet& flags);

    void addDelegate(std::uint32_t kind, const FormatDelegate& delegate);
    void removeDelegate(std::uint32_t kind, const FormatDelegate& delegate);

    void setShaderDirectory(const std::string& directory) { _shaderDirectory = directory; }
    const std::string& getShaderDirectory() const { return _shaderDirectory; }
    float getSemiHdrRange() const { return _semiHdrRange; }
    void setSemiHdrRange(float range) { _semiHdrRange = range; }
    // Not owned.
    void setUserShaderProvider(UserShaderProvider* provider) { _userShaderProvider = provider; }
    UserShaderProvider* getUserShaderProvider() const { return _userShaderProvider; }
    // Owned; the previous one is destroyed.
    void setShaderLogger(ShaderLogger* logger);
    ShaderLogger* getShaderLogger() const { return _shaderLogger; }
    // Null restores the built-in file reader.
    void setUserShaderLoader(UserShaderLoader* loader) { _loader = loader != nullptr ? loader : &_defaultLoader; }
    std::size_t getCompiledCount() const { return _compiledShaders.size(); }
    // Made by initialize; the 3D one chooses for lit meshes, the 2D one for the alternate set.
    ShaderSelector* getSelector3D() const { return _selector3D.get(); }
    ShaderSelector2D* getSelector2D() const { return _selector2D.get(); }
    // A user shader's own selector for the framework meshes' next shader selections, in place of
    // the 2D or 3D one; null gives them back their own. Not owned.
    void setOverrideSelector(jasper::resource::ShaderSelector* selector) { _overrideSelector = selector; }
    jasper::resource::ShaderSelector* getOverrideSelector() const { return _overrideSelector; }

    // The user source after include expansion (directory: the path's folder with its separator).
    std::string expandIncludes(const std::string& directory, const std::string& text, const std::string& rootPath);

private:
    jasper::resource::Shader* getShader(std::uint32_t type, bool vertex, const ShaderFlagSet& flags);
    jasper::resource::Shader* getUserShader(bool vertex, const ShaderFlagSet& flags, jasper::resource::State* state,
                                            jasper::scene::element::Shape* shape,
                                            jasper::scene::element::Material* material);
    jasper::resource::Shader* compile(std::uint32_t type, bool vertex, const std::string& key,
                                      jasper::resource::ShaderFormat* format, const std::string& prelude);
    jasper::resource::Shader* compileUser(const UserShaderDescriptor& descriptor, bool vertex, const std::string& name,
                                          const std::string& prelude);
    jasper::resource::Shader* keep(const char* source, const std::string& name, jasper::resource::ShaderFormat* format,
                                   const std::string& prelude);

    std::string _shaderDirectory;
    std::list<jasper::resource::ShaderLoder> _compiledShaders;
    std::unique_ptr<ShaderSelector> _selector3D;
    std::unique_ptr<ShaderSelector2D> _selector2D;
    jasper::resource::ShaderSelector* _overrideSelector = nullptr;
    std::map<std::string, BuiltinSource> _builtinSources;
    float _semiHdrRange = 2.2f;
    UserShaderProvider* _userShaderProvider = nullptr;
    ShaderLogger* _shaderLogger = nullptr;
    UserShaderLoader _defaultLoader;
    UserShaderLoader* _loader = &_defaultLoader;
    std::vector<FormatDelegate> _delegateLists[8];
};

} // namespace zircon::resource
