// The extension-shader registry and the semi-HDR prelude that matches the generated shaders' encoding.
#include "zircon/extend/ExtendShaderManager.h"

#include <sstream>

#include "basalt/CheckReport.h"
#include "zircon/Manager.h"
#include "zircon/cjasper/ShaderLoader.h"
#include "zircon/resource/ShaderManager.h"

namespace zircon::extend {

// Keeps one shader loader per name and loads each from a source file behind a generated block of
// macros. The one-argument registerShaders fills in the framework's mode and scale, then passes
// the list to the other overload, which builds the prelude and loads. getShader later finds the
// loader by that same name and asks it for the shader.
ExtendShaderManager::ExtendShaderManager() = default;

// Defined here because destroying the map's unique_ptr elements needs the complete ShaderLoader
// type, which the header only declares.
ExtendShaderManager::~ExtendShaderManager()
{
    for (auto& [name, holder] : _shaders)
        holder->release();
}

std::string ExtendShaderManager::buildPrelude(std::uint32_t mode, float semiHdrScale, const char* definitions)
{
    std::ostringstream out;
    if ((mode & kModeSemiHdr) != 0) {
        // Encoding multiplies by the reciprocal, so a scale of 2.2 writes 0.454545 and a colour of
        // 2.2 encodes to about 1.
        out << "#define _MODE_SEMIHDR_ " << (1.0f / semiHdrScale) << "\n";
        out << "#define encodeSemiHDR( color3 ) ( color3 * _MODE_SEMIHDR_ )\n"
               "#define decodeSemiHDR( color3 ) ( color3 / _MODE_SEMIHDR_ )\n";
    } else {
        // Both macros are still defined, as pass-throughs, so one shader source compiles in either
        // mode.
        out << "#define encodeSemiHDR( color3 ) ( color3 )\n#define decodeSemiHDR( color3 ) ( color3 )\n\n";
    }
    if (definitions != nullptr)
        out << definitions << "\n\n";
    return out.str();
}

void ExtendShaderManager::registerShaders(const std::vector<Description>& list, float semiHdrScale)
{
    for (const Description& element : list) {
        auto at = _shaders.find(element.pName);
        if (at != _shaders.end())
            ore::logFailedCheck("oreGfxUtil", "this name already exist.",
                                "_Shaders.find( itr->pName ) == _Shaders.end()",
                                "src/zircon/extend/ExtendShaderManager", __LINE__);
        const std::string prelude = buildPrelude(element.mode, semiHdrScale, element.definitions);
        std::unique_ptr<cjasper::ShaderLoader>& holder = _shaders[element.pName];
        // A repeated name keeps its map entry and loader object; the earlier load is released
        // before the new one starts.
        if (holder == nullptr)
            holder = std::make_unique<cjasper::ShaderLoader>();
        else
            holder->release();
        holder->loadFromFile(element.path.c_str(), element.pName.c_str(), element.format, prelude.c_str(), 0);
    }
}

void ExtendShaderManager::registerShaders(std::vector<Description> list)
{
    Manager* manager = Manager::getInstance();
    const std::uint32_t mode = manager != nullptr ? manager->getShaderOutputMode() : 0;
    // With no manager the mode is 0 and the scale goes unused; 2.2 matters when a manager exists
    // without a shader manager.
    const float scale = manager != nullptr && manager->getShaderManager() != nullptr
                            ? manager->getShaderManager()->getSemiHdrRange()
                            : 2.2f;
    // The list was taken by value, so the caller's descriptions keep their own mode.
    for (Description& element : list)
        element.mode = mode;
    registerShaders(list, scale);
}

jasper::resource::Shader* ExtendShaderManager::getShader(const char* name) const
{
    auto at = _shaders.find(name != nullptr ? name : "");
    if (at == _shaders.end()) {
        ore::logCheckWarning("oreGfxUtil", "not found shader", "false", "src/zircon/extend/ExtendShaderManager",
                             __LINE__);
        return nullptr;
    }
    return at->second->getShader();
}

} // namespace zircon::extend
