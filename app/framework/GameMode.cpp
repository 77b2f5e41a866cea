// Mode lifecycle: scene and event lists, readiness and the one start.
#include "framework/GameMode.h"

#include "framework/GameDTI.h"
#include "framework/GameEvent.h"
#include "framework/GameScene.h"

namespace app {

// Holds a mode's scenes and events as plain pointers in fixed lists and passes calls on to them in
// list order. The mode's own isReady counts until start has run onStart once; after that only the
// scenes decide readiness. The remaining virtual methods are defaults that do nothing or report
// success.
GameDTIBase& GameMode::typeRecord()
{
    static GameDTIBase root("ModeBase");
    return root;
}

GameMode::GameMode() = default;
GameMode::~GameMode() = default;

const char* GameMode::getName() const { return typeRecord().name(); }
bool GameMode::isName(std::string_view name) const { return name == getName(); }
void GameMode::onChildPush(std::string_view) {}
void GameMode::onChildPop(std::string_view) {}
void GameMode::update() {}
void GameMode::draw() {}
bool GameMode::isReady() { return true; }
void GameMode::onStart() {}
bool GameMode::load() { return true; }
bool GameMode::unload() { return true; }

bool GameMode::addScene(GameScene* scene)
{
    if (!scene)
        return false;
    if (_sceneCount == kListRoom) {
        report(ore::kSeverityError, "[GameMode] %s : more than %zu scenes\n", getName(), kListRoom);
        return false;
    }
    _scenes[_sceneCount++] = scene;
    return true;
}

bool GameMode::addEvent(GameEvent* event)
{
    if (!event)
        return false;
    if (_eventCount == kListRoom) {
        report(ore::kSeverityError, "[GameMode] %s : more than %zu events\n", getName(), kListRoom);
        return false;
    }
    _events[_eventCount++] = event;
    return true;
}

void GameMode::updateScenes()
{
    // The span is taken once, so a scene added during the walk waits for the next call.
    for (GameScene* scene : scenes())
        scene->update();
}

void GameMode::drawScenes()
{
    for (GameScene* scene : scenes())
        scene->draw();
}

bool GameMode::isReadyAll()
{
    // Stops at the first scene that is not ready, so the ones after it are not polled in this
    // pass. An empty list is ready.
    for (GameScene* scene : scenes())
        if (!scene->isReadyPoll())
            return false;
    return true;
}

bool GameMode::isReadyPoll()
{
    if (_startState == kStarted)
        return isReadyAll();
    return isReady() && isReadyAll();
}

void GameMode::start()
{
    for (GameScene* scene : scenes())
        scene->start();
    if (_startState != kStarted) {
        onStart();
        // Set after onStart returns, so startState still reads kNew inside onStart.
        _startState = kStarted;
    }
}

void GameMode::startEvents()
{
    // Unlike start, this has no guard: each call runs onStart of the listed events again.
    for (GameEvent* event : events())
        event->onStart();
}

void GameMode::stopEvents()
{
    for (GameEvent* event : events())
        event->onStop();
}

} // namespace app
