// The scene registry's lookups and their warnings.
#include "zircon/resource/SceneManager.h"

#include "basalt/CheckReport.h"

namespace zircon::resource {

namespace {
// Tracks scenes by name without owning them: add gives each stored scene the next id, find and
// getId read the entries, and remove only forgets the scene and returns it.
const char* const kSourcePath = "src/zircon/resource/SceneManager";
}

jasper::scene::Scene* SceneManager::add(const char* name, jasper::scene::Scene* scene)
{
    const std::string key = name != nullptr ? name : "";
    if (_scenes.count(key) != 0)
        ore::logCheckWarning("oreGfxUtil", "already exist scene.", "false", kSourcePath, __LINE__);
    // A null scene leaves an entry already under the name in place, although the warning has been
    // given by then.
    if (scene == nullptr)
        return nullptr;
    // Ids aren't reused: adding A, B and then A again gives 0, 1 and 2. The replaced scene is not
    // deleted.
    _scenes[key] = Entry{scene, _nextId++};
    return scene;
}

jasper::scene::Scene* SceneManager::find(const char* name) const
{
    auto at = _scenes.find(name != nullptr ? name : "");
    if (at == _scenes.end()) {
        ore::logCheckWarning("oreGfxUtil", "not found scene.", "false", kSourcePath, __LINE__);
        return nullptr;
    }
    return at->second.scene;
}

jasper::scene::Scene* SceneManager::remove(const char* name)
{
    auto at = _scenes.find(name != nullptr ? name : "");
    if (at == _scenes.end()) {
        ore::logCheckWarning("oreGfxUtil", "not found scene.", "false", kSourcePath, __LINE__);
        return nullptr;
    }
    jasper::scene::Scene* scene = at->second.scene;
    _scenes.erase(at);
    return scene;
}

// Searches by pointer in name order, so a scene stored under two names reports the id of the
// alphabetically first. The signed 64-bit result keeps -1 apart from every 32-bit id.
std::int64_t SceneManager::getId(const jasper::scene::Scene* scene) const
{
    for (const auto& [name, entry] : _scenes)
        if (entry.scene == scene)
            return entry.id;
    return -1;
}

} // namespace zircon::resource
