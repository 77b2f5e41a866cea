// The light-environment registry: the environments it was given, by name; an absent name is reported.
#include "zircon/resource/LightEnvManager.h"

#include "basalt/CheckReport.h"
#include "zircon/scene/element/LightEnv.h"

namespace zircon::resource {

// Owns light environments by name: add accepts each name once and find lends out the stored
// pointer. The constructor and destructor live here because the map's unique_ptr members need the
// complete LightEnv type.
LightEnvManager::LightEnvManager() = default;
LightEnvManager::~LightEnvManager() = default;

scene::element::LightEnv* LightEnvManager::find(const char* name) const
{
    auto at = _lightEnvs.find(name != nullptr ? name : "");
    if (at == _lightEnvs.end()) {
        ore::logCheckWarning("oreGfxUtil", "not found light env", "false", "src/zircon/resource/LightEnvManager",
                             __LINE__);
        return nullptr;
    }
    return at->second.get();
}

bool LightEnvManager::add(const char* name, std::unique_ptr<scene::element::LightEnv> lightEnv)
{
    if (name == nullptr || *name == 0 || lightEnv == nullptr)
        return false;
    // try_emplace leaves an existing entry untouched, so pointers already lent out stay valid. The
    // refused environment is freed when the parameter goes out of scope.
    return _lightEnvs.try_emplace(name, std::move(lightEnv)).second;
}

} // namespace zircon::resource
