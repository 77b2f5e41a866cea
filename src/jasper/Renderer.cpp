// The renderer singleton and its frame's draw between begin and end of scene.
#include "jasper/Renderer.h"

#include "beryl/Device.h"
#include "jasper/System.h"

namespace jasper {

namespace {
// Keeps one process-wide Renderer behind a function-local pointer, with static queries that answer
// 0 or false while none exists. Two callbacks are stored with their contexts: prepare runs one on
// the update side of a frame, and draw runs the other between begin and end of scene. System
// creates the renderer once the device has started, calls prepare before draw in a frame, and
// destroys it at shutdown.
Renderer*& instance()
{
    static Renderer* renderer = nullptr;
    return renderer;
}
} // namespace

Renderer* Renderer::create(System* system)
{
    // On a later call the system argument is ignored; the renderer keeps its first one.
    if (instance() == nullptr)
        instance() = new Renderer(system);
    return instance();
}

void Renderer::destroy()
{
    delete instance();
    // The null lets create build a new renderer and sends the queries back to 0 or false.
    instance() = nullptr;
}

Renderer* Renderer::getInstance() { return instance(); }

std::uint32_t Renderer::getUpdateIndex() { return instance() != nullptr ? instance()->_updateIndex : 0; }

std::uint32_t Renderer::getDrawIndex() { return instance() != nullptr ? instance()->_drawIndex : 0; }

bool Renderer::isInFrame()
{
    return instance() != nullptr && instance()->_system != nullptr && instance()->_system->isInFrame();
}

bool Renderer::isSecondaryHidden()
{
    return instance() != nullptr && instance()->_system != nullptr && instance()->_system->isSecondaryHidden();
}

void Renderer::setSceneDraw(SceneDraw draw, void* context)
{
    _sceneDraw = draw;
    _sceneDrawContext = context;
}

void Renderer::setScenePrepare(SceneDraw prepare, void* context)
{
    _scenePrepare = prepare;
    _scenePrepareContext = context;
}

void Renderer::prepare()
{
    if (_scenePrepare != nullptr)
        _scenePrepare(_scenePrepareContext);
}

void Renderer::draw()
{
    beryl::Device* device = beryl::Device::getInstance();
    if (device == nullptr)
        return;
    // The scene is begun and ended even when no draw is installed.
    device->beginScene();
    if (_sceneDraw != nullptr)
        _sceneDraw(_sceneDrawContext);
    device->endScene();
}

bool platformQueryFalse() { return false; }

} // namespace jasper
