// The factory registry and the nine factory names.
#include "zircon/resource/FactoryManager.h"

#include "basalt/CheckReport.h"
#include "zircon/resource/FactoryInterface.h"

namespace zircon::resource {

// Maps names to factories it owns: add files a factory under the name the factory itself reports,
// find hands out borrowed pointers, and the destructor deletes what is left. The constants here
// are the shared spellings of the names, and lookup matches them byte for byte, so case counts.
const char* const kFactoryManager = "Manager";
const char* const kFactorySceneSetLine = "SceneSetLine";
const char* const kFactorySceneSet = "SceneSet";
const char* const kFactorySceneUnit = "SceneUnit";
const char* const kFactorySubScene = "SubScene";
const char* const kFactoryScene = "Scene";
const char* const kFactorySceneUnitManipulator = "SceneUnitManipulator";
const char* const kFactoryPostEffectManipulator = "PostEffectManipulator";
const char* const kFactoryDebugManipulator = "DebugManipulator";

namespace {
const char* const kSourcePath = "..\\..\\src\\zircon\\resource\\FactoryManager";
}

FactoryManager::~FactoryManager()
{
    for (auto& entry : _factories)
        delete entry.second;
    _factories.clear();
}

FactoryInterface* FactoryManager::add(FactoryInterface* factory)
{
    if (factory == nullptr)
        return nullptr;
    // The name is copied into the key, so the map doesn't depend on the factory's own string.
    const std::string name = factory->getName();
    auto found = _factories.find(name);
    if (found != _factories.end() && found->second != nullptr) {
        ore::logCheckWarning("oreGfxUtil", "overwrite factory.", "false", kSourcePath, 47);
        // Pointers that find gave out earlier for this name are dead from here on.
        delete found->second;
        _factories.erase(found);
    }
    _factories[name] = factory;
    return factory;
}

FactoryInterface* FactoryManager::find(const char* name) const
{
    // A null name is looked up as the empty string, so it ends in the ordinary miss path.
    auto found = _factories.find(name != nullptr ? name : "");
    if (found == _factories.end()) {
        ore::logCheckWarning("oreGfxUtil", "not found factory.", "false", kSourcePath, 93);
        return nullptr;
    }
    return found->second;
}

} // namespace zircon::resource
