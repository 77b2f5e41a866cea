// The viewer mode: its two scenes, and the keys that move, pick, step and play the shown animation.
#include "framework/ModeMicaViewer.h"

#include "framework/GameObjectManager.h"
#include "framework/GameSceneManager.h"
#include "framework/Screen.h"
#include "framework/screen/ObjectMicaViewer.h"
#include "framework/screen/ScreenServices.h"
#include "media/GameSound.h"

namespace app {

namespace {
constexpr float kMoveStep = 10.0f;
}

bool ModeMicaViewer::load()
{
    if (GameSceneManager* scenes = sceneManager()) {
        addScene(scenes->getOrCreate("SceneMicaViewer"));
        addScene(scenes->getOrCreate("SceneErrorMessage"));
    }
    stopAllSounds();
    return true;
}

bool ModeMicaViewer::unload()
{
    if (GameSceneManager* scenes = sceneManager()) {
        scenes->release("SceneMicaViewer");
        scenes->release("SceneErrorMessage");
    }
    return true;
}

void ModeMicaViewer::update()
{
    ScreenServices* services = screenServices();
    GameObjectManager* objects = objectManager();
    auto* viewer = objects ? dynamic_cast<ObjectMicaViewer*>(objects->find("ObjectMicaViewer")) : nullptr;
    if (viewer != nullptr && services != nullptr) {
        auto pressed = [services](Key key) { return services->keyPressed(key); };
        const ObjectMicaViewer::Record record = viewer->getSceneRecord();
        float x = record.x, y = record.y;
        if (pressed(kUp))
            y -= kMoveStep;
        if (pressed(kDown))
            y += kMoveStep;
        if (pressed(kLeft))
            x -= kMoveStep;
        if (pressed(kRight))
            x += kMoveStep;
        if (pressed(kKeyC))
            x = y = 0.0f;
        if (x != record.x || y != record.y)
            viewer->setScenePosition(x, y);
        if (pressed(kKey8))
            viewer->nextScene();
        if (pressed(kKey7))
            viewer->prevScene();
        if (pressed(kKey5))
            viewer->nextBank();
        if (pressed(kKey4))
            viewer->prevBank();
        if (pressed(kKey2))
            viewer->nextFrame();
        if (pressed(kKey1))
            viewer->prevFrame();
        // The toggles read the record after the moves above, which may have changed the scene.
        const ObjectMicaViewer::Record now = viewer->getSceneRecord();
        if (pressed(kKey9))
            viewer->setSceneVisible(now.visible == 0);
        if (pressed(kKey6))
            viewer->setSceneLoop(now.loop == 0);
        if (pressed(kKey0)) {
            if (now.playing != 0)
                viewer->stopScene();
            else
                viewer->playScene();
        }
        if (pressed(kKeyV))
            viewer->setView(!viewer->isView());
    }
    if (GameSceneManager* scenes = sceneManager())
        scenes->update("SceneMicaViewer");
    _steps.advance();
}

void ModeMicaViewer::draw()
{
    if (GameSceneManager* scenes = sceneManager())
        scenes->draw("SceneMicaViewer");
}

} // namespace app
