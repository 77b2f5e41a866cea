// Extension shaders: named shaders the game registers as source files, each with the semi-HDR prelude of
// the framework's output mode ahead of its text, fetched by name later.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace jasper::resource {
class Shader;
class ShaderFormat;
} // namespace jasper::resource
namespace zircon::cjasper {
class ShaderLoader;
}

namespace zircon::extend {

// One named shader of a list handed to the registry: source file, entry (its name in the registry) and
// format; the registry completes the two words, the caller leaves them 0.
struct ExtendShaderDesc {
    std::string path;
    std::string pName;
    jasper::resource::ShaderFormat* format = nullptr;
    std::uint32_t word = 0;
    std::uint32_t mode = 0;
    const char* definitions = nullptr;
};

class ExtendShaderManager {
public:
    static constexpr std::uint32_t kModeSemiHdr = 1;

    using Description = ExtendShaderDesc;

    ExtendShaderManager();
    ExtendShaderManager(const ExtendShaderManager&) = delete;
    ExtendShaderManager& operator=(const ExtendShaderManager&) = delete;
    ~ExtendShaderManager();

    // In list order; a taken name is reported and its holder loaded again.
    void registerShaders(const std::vector<Description>& list, float semiHdrScale);
    // As the framework registers them: every element takes the manager's shader-output mode and the
    // shader manager's semi-HDR scale, whatever the caller set.
    void registerShaders(std::vector<Description> list);
    // Null after "not found shader" for an unknown name; null without a warning for an unreadable file.
    jasper::resource::Shader* getShader(const char* name) const;
    // The text put ahead of every extension shader.
    static std::string buildPrelude(std::uint32_t mode, float semiHdrScale, const char* definitions);

private:
    std::map<std::string, std::unique_ptr<cjasper::ShaderLoader>> _shaders;
};

} // namespace zircon::extend
