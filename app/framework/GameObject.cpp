// Game object lifecycle: readiness poll and the one start.
#include "framework/GameObject.h"

#include "framework/GameDTI.h"

namespace app {

// Gives every object harmless defaults, ready and loaded with nothing to update or draw, plus a
// start that takes effect once, since no code here moves the state back from kStarted.
GameDTIBase& GameObject::typeRecord()
{
    static GameDTIBase root("ObjectBase");
    return root;
}

GameObject::GameObject() = default;
GameObject::~GameObject() = default;

const char* GameObject::getName() const { return typeRecord().name(); }
bool GameObject::isName(std::string_view name) const { return name == getName(); }
void GameObject::update() {}
void GameObject::draw(glb::SceneHandle*) {}
bool GameObject::isReady() { return true; }
void GameObject::onStart() {}
bool GameObject::load() { return true; }
bool GameObject::release() { return true; }

// Once started, the object's own isReady is no longer asked, so a later false from it cannot hold
// up the scene.
bool GameObject::isReadyPoll() { return _state == kStarted || isReady(); }

void GameObject::start()
{
    if (_state == kStarted)
        return;
    onStart();
    _state = kStarted;
}

} // namespace app
