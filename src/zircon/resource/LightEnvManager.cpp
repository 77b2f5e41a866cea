// The light-environment registry's lookup; it offers no way in, so every lookup reports.
#include "zircon/resource/LightEnvManager.h"

#include "basalt/CheckReport.h"
#include "zircon/scene/element/LightEnv.h"

namespace zircon::resource {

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

} // namespace zircon::resource
