// A slot title's scene: a fixed list of objects on one screen at one draw priority.
#include "framework/slot/SlotListedScene.h"

#include "GameLib/SceneHandle.h"
#include "framework/GameObject.h"
#include "framework/GameObjectManager.h"
#include "framework/Screen.h"

namespace app {

// Builds a scene from a layout table and brings its objects in one by one as they become ready.
// load() binds the handle to the screen before registering it and collects the objects, update()
// lets ready ones join before updating those that have, and draw() passes them the handle. The
// layout is kept by reference, so it must outlive the scene.
SlotListedScene::SlotListedScene(const SlotSceneLayout& layout) : GameScene(layout.capacities), layout_(layout) {}

SlotListedScene::~SlotListedScene() = default;

bool SlotListedScene::load()
{
    const SceneCapacities& c = layout_.capacities;
    handle_ = std::make_unique<glb::SceneHandle>(c.limit1, c.limit2, c.limit3, c.limit4);
    bindSceneToScreen(handle_.get(), layout_.target);
    handle_->registerScene(layout_.priority);
    GameObjectManager* objects = objectManager();
    if (objects == nullptr)
        return true;
    for (const char* const* name = layout_.objects; *name; ++name) {
        GameObject* object = objects->find(*name);
        if (object == nullptr)
            object = objects->getOrCreate(*name);
        // Both vectors grow together, so an index means the same object in each; a name without an
        // object leaves no gap.
        if (object != nullptr) {
            listed_.push_back(object);
            joined_.push_back(0);
        }
    }
    return true;
}

void SlotListedScene::joinReady()
{
    for (std::size_t i = 0; i < listed_.size(); ++i)
        if (joined_[i] == 0 && listed_[i]->isReadyPoll()) {
            // Starting comes before the mark that admits the object to updates and draws, and the
            // mark prevents a second start.
            listed_[i]->start();
            addObject(listed_[i]);
            joined_[i] = 1;
        }
}

void SlotListedScene::update()
{
    joinReady();
    for (std::size_t i = 0; i < listed_.size(); ++i)
        if (joined_[i] != 0)
            listed_[i]->update();
}

void SlotListedScene::draw()
{
    glb::SceneHandle* handle = handle_.get();
    for (std::size_t i = 0; i < listed_.size(); ++i)
        if (joined_[i] != 0)
            listed_[i]->draw(handle);
}

bool SlotListedScene::release()
{
    // The raw pointers go before the objects are released, so none is left dangling in the list.
    listed_.clear();
    joined_.clear();
    if (GameObjectManager* objects = objectManager())
        for (const char* const* name = layout_.releaseOrder; *name; ++name)
            objects->release(*name);
    return true;
}

} // namespace app
