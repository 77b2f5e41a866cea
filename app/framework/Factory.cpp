// The four factory maps and the registration walk over each root's records.
#include "framework/Factory.h"

#include "framework/CommonClasses.h"
#include "framework/GameDTI.h"
#include "framework/GameEvent.h"
#include "framework/GameMode.h"
#include "framework/GameObject.h"
#include "framework/GameScene.h"

namespace app {

// The header declares these four instantiations extern, so the other sources that include it rely
// on the ones made here.
template class Factory<ModeFactory, std::string, GameMode>;
template class Factory<SceneFactory, std::string, GameScene>;
template class Factory<ObjectFactory, std::string, GameObject>;
template class Factory<EventFactory, std::string, GameEvent>;

namespace {

// Only the root's direct children are walked, newest first.
bool registerChildren(const GameDTIBase& root)
{
    for (const GameDTIBase* record = root.firstChild(); record; record = record->nextSibling())
        record->registerConstructor();
    // True even for a root without children, so an empty kind does not fail the start-up.
    return true;
}

} // namespace

bool registerModeTypes() { return registerChildren(GameMode::typeRecord()); }
bool registerSceneTypes() { return registerChildren(GameScene::typeRecord()); }
bool registerObjectTypes() { return registerChildren(GameObject::typeRecord()); }
bool registerEventTypes() { return registerChildren(GameEvent::typeRecord()); }

bool createGameFactories()
{
    linkCommonClasses();
    bool ok = ModeFactoryMap::create() && registerModeTypes();
    // The earlier result is tested last on purpose: with ok in front, one failed kind would
    // short-circuit the creation and registration of the kinds after it.
    ok = ObjectFactoryMap::create() && registerObjectTypes() && ok;
    ok = SceneFactoryMap::create() && registerSceneTypes() && ok;
    ok = EventFactoryMap::create() && registerEventTypes() && ok;
    return ok;
}

void destroyGameFactories()
{
    // Only the maps are deleted; the constructors belong to the type records. Creation by name
    // then gives null until createGameFactories builds and fills new maps.
    ModeFactoryMap::destroy();
    ObjectFactoryMap::destroy();
    SceneFactoryMap::destroy();
    EventFactoryMap::destroy();
}

} // namespace app
