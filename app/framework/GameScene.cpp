// Scene lifecycle: object list, readiness, start and the inactive state.
#include "framework/GameScene.h"

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace app {

// Keeps a scene's list of objects and its start state, and passes updates, draws, readiness polls
// and starts on to those objects in the order they were added. The list does not own them: the
// destructor deletes none.
GameDTIBase& GameScene::typeRecord()
{
    static GameDTIBase root("SceneBase");
    return root;
}

GameScene::GameScene(SceneCapacities capacities) : _capacities(capacities) {}
GameScene::~GameScene() = default;

const char* GameScene::getName() const { return typeRecord().name(); }
bool GameScene::isName(std::string_view name) const { return name == getName(); }
glb::SceneHandle* GameScene::sceneHandle() { return nullptr; }
glb::CameraHandle* GameScene::camera() { return nullptr; }
glb::LightHandle* GameScene::light() { return nullptr; }
void GameScene::update() {}
void GameScene::draw() {}
bool GameScene::isReady() { return true; }
void GameScene::onStart() {}
bool GameScene::isInactive() const { return _state == kInactive; }
void GameScene::setInactive() { _state = kInactive; }
bool GameScene::load() { return true; }
bool GameScene::release() { return true; }

bool GameScene::addObject(GameObject* object)
{
    if (!object)
        return false;
    // Duplicates are not filtered: an object added twice is updated and drawn twice per pass.
    _objects.push_back(object);
    return true;
}

void GameScene::updateObjects()
{
    for (GameObject* object : _objects)
        object->update();
}

void GameScene::drawObjects()
{
    glb::SceneHandle* handle = sceneHandle();
    for (GameObject* object : _objects)
        object->draw(handle);
}

bool GameScene::isReadyAll()
{
    for (GameObject* object : _objects)
        if (!object->isReadyPoll())
            return false;
    return true;
}

bool GameScene::isReadyPoll()
{
    // A started scene skips its own test but still polls its objects, as some may have been added
    // since. After setInactive its own test counts again.
    if (_state == kStarted)
        return isReadyAll();
    return isReady() && isReadyAll();
}

void GameScene::start()
{
    // From kInactive, onStart runs a second time, while objects already started ignore the start
    // call below.
    if (_state != kStarted) {
        onStart();
        _state = kStarted;
    }
    // Must come before the loop, so that objects listed here are started in this same call.
    joinReadyObjects();
    for (GameObject* object : _objects)
        object->start();
}

} // namespace app
