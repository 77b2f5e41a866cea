// The camera registry: creation under a name and lookups with their warning.
#include "zircon/resource/CameraManager.h"

#include "basalt/CheckReport.h"
#include "jasper/scene/SceneModules.h"

namespace zircon::resource {

// Keeps cameras in a name-to-entry map that owns them: create stores a fresh entry and hands back
// a borrowed pointer, which find returns later. The constructor and destructor are defined here
// because destroying the map's unique_ptr members needs the complete CameraEntry type, which the
// header only forward-declares.
CameraManager::CameraManager() = default;
CameraManager::~CameraManager() = default;

jasper::scene::CameraEntry* CameraManager::create(const char* name)
{
    auto entry = std::make_unique<jasper::scene::CameraEntry>();
    entry->name = name != nullptr ? name : "";
    // The raw pointer is taken before the move empties entry; it stays valid until the name is
    // created again or the manager is destroyed.
    jasper::scene::CameraEntry* made = entry.get();
    _cameras[made->name] = std::move(entry);
    return made;
}

jasper::scene::CameraEntry* CameraManager::find(const char* name) const
{
    auto at = _cameras.find(name != nullptr ? name : "");
    if (at == _cameras.end()) {
        ore::logCheckWarning("oreGfxUtil", "not found camera.", "false", "src/zircon/resource/CameraManager",
                             __LINE__);
        return nullptr;
    }
    return at->second.get();
}

} // namespace zircon::resource
