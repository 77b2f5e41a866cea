// The debug test mode's scenes and per-frame order: events first, then the scenes.
#include "framework/ModeTest.h"

#include "framework/GameEventManager.h"
#include "framework/GameSceneManager.h"
#include "framework/Screen.h"

namespace app {

bool ModeTest::load()
{
    if (GameSceneManager* scenes = sceneManager()) {
        addScene(scenes->getOrCreate("SceneTest"));
        addScene(scenes->getOrCreate("SceneTest2D"));
    }
    return true;
}

bool ModeTest::unload()
{
    if (GameSceneManager* scenes = sceneManager()) {
        scenes->release("SceneTest");
        scenes->release("SceneTest2D");
    }
    return true;
}

void ModeTest::update()
{
    if (GameEventManager* events = eventManager())
        events->updateAll();
    if (_steps.current() == 0)
        _steps.setNext(1);
    updateScenes();
    _steps.advance();
}

void ModeTest::draw() { drawScenes(); }

} // namespace app
