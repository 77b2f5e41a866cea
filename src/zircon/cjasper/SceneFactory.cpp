// Framework scenes made by name: registered on creation, unregistered, unlisted and deleted later on destruction.
#include "zircon/cjasper/SceneFactory.h"

#include "jasper/scene/SceneManager.h"
#include "zircon/Manager.h"
#include "zircon/cjasper/FrameworkScenes.h"
#include "zircon/resource/SceneManager.h"

namespace zircon::cjasper {

void* SceneFactory::create(const char* name, const void* record)
{
    const SceneRecord defaults;
    auto* scene = new BasicScene(record != nullptr ? *static_cast<const SceneRecord*>(record) : defaults);
    scene->setName(name);
    if (Manager* manager = Manager::getInstance())
        manager->getSceneManager()->add(name, scene);
    return scene;
}

void SceneFactory::destroy(void* object)
{
    auto* scene = static_cast<BasicScene*>(object);
    if (scene == nullptr)
        return;
    Manager* manager = Manager::getInstance();
    // A scene displaced under its name by a later one must not take the later one's entry with it.
    if (manager != nullptr) {
        resource::SceneManager* registry = manager->getSceneManager();
        if (registry->contains(scene->getName().c_str(), scene))
            registry->remove(scene->getName().c_str());
    }
    if (auto* list = jasper::scene::SceneManager::getInstance())
        list->removeScene(scene);
    scene->deleteLater();
}

} // namespace zircon::cjasper
