// Scene manager: queued adds and removes, priority-ordered draw, and the per-frame reset of the draw caches.
#include "jasper/scene/SceneManager.h"

#include "basalt/CheckReport.h"
#include "jasper/Renderer.h"
#include "jasper/command/ShaderCommand.h"
#include "jasper/scene/BasicScene.h"
#include "jasper/scene/CoverSet.h"
#include "jasper/scene/Scene.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/parameters/SceneParameters.h"

namespace jasper::scene {

namespace {
SceneManager* g_instance = nullptr;

void drawScenes(void* context) { static_cast<SceneManager*>(context)->draw(); }
void prepareScenes(void* context) { static_cast<SceneManager*>(context)->dropCoveredDraws(); }

// Where a scene's 2D units land: its frame buffer and the viewports its pass and its shaders take.
struct CoverTarget {
    const resource::FrameBuffer* frameBuffer = nullptr;
    Rect pass, screen;
    bool operator==(const CoverTarget&) const = default;
};

CoverTarget coverTargetOf(BasicScene& scene)
{
    command::RenderTargetCommand& target = scene.getRenderTargetCommand();
    return {target.getFrameBuffer(), target.getPassViewport(), target.getViewport()};
}
} // namespace

Scene::Scene() : _enabled(new sync::CopySyncTemplateUnsafe<bool>) { _enabled->set(true); }

Scene::~Scene() { _enabled->deleteLater(); }

SceneManager* SceneManager::create()
{
    if (g_instance == nullptr) {
        g_instance = new SceneManager;
        if (Renderer* renderer = Renderer::getInstance()) {
            renderer->setSceneDraw(&drawScenes, g_instance);
            renderer->setScenePrepare(&prepareScenes, g_instance);
        }
    }
    return g_instance;
}

void SceneManager::destroy()
{
    SceneManager* manager = g_instance;
    if (manager == nullptr)
        return;
    g_instance = nullptr;
    if (Renderer* renderer = Renderer::getInstance()) {
        renderer->setSceneDraw(nullptr, nullptr);
        renderer->setScenePrepare(nullptr, nullptr);
    }
    manager->deleteLater();
}

SceneManager* SceneManager::getInstance() { return g_instance; }

SceneManager::SceneManager() : _own(new parameters::SceneParameters), _current(_own) {}

SceneManager::~SceneManager()
{
    if (g_instance == this) {
        g_instance = nullptr;
        if (Renderer* renderer = Renderer::getInstance()) {
            renderer->setSceneDraw(nullptr, nullptr);
            renderer->setScenePrepare(nullptr, nullptr);
        }
    }
    delete _own;
}

void SceneManager::insert(std::int32_t priority, Scene* scene)
{
    auto at = _scenes.begin();
    while (at != _scenes.end() && at->priority < priority)
        ++at;
    _scenes.insert(at, Entry{0, priority, scene});
}

void SceneManager::erase(Scene* scene)
{
    _scenes.remove_if([scene](const Entry& e) { return e.scene == scene; });
}

void SceneManager::addScene(std::int32_t priority, Scene* scene)
{
    if (scene == nullptr) {
        ore::logFailedCheck("oreGfx", "invalid argument.", "pscene", "src/jasper/scene/SceneManager", 48);
        return;
    }
    scene->_priority = priority;
    if (Renderer::isInFrame()) {
        insert(priority, scene);
        return;
    }
    SetScene& s = _pending.getUpdate();
    s.operations.push_back(SetScene::Operation{0, priority, scene});
    s.pending = true;
}

void SceneManager::removeScene(Scene* scene)
{
    if (Renderer::isInFrame()) {
        erase(scene);
        return;
    }
    SetScene& s = _pending.getUpdate();
    s.operations.push_back(SetScene::Operation{1, 0, scene});
    s.pending = true;
}

void SceneManager::setSceneParameters(parameters::SceneParameters* parameters)
{
    _current = parameters != nullptr ? parameters : _own;
}

void SceneManager::applyPending()
{
    SetScene& s = _pending.getDraw();
    if (!s.pending)
        return;
    s.pending = false;
    for (const SetScene::Operation& op : s.operations) {
        if (op.kind == 0)
            insert(op.priority, op.scene);
        else
            erase(op.scene);
    }
    s.operations.clear();
}

void SceneManager::dropCoveredDraws()
{
    // The scenes this frame draws, the changes asked for since the last draw made.
    applyPending();
    if (++_coverWalks == 0) // 0 is a drawer's walk over its own draws
        ++_coverWalks;
    CoverSet covers(_coverWalks);
    CoverTarget target;
    bool onTarget = false;
    for (auto e = _scenes.rbegin(); e != _scenes.rend(); ++e) {
        Scene* scene = e->scene;
        if (scene == nullptr || !scene->getEnabled().getUpdate())
            continue; // skipped: it draws nothing
        auto* basic = dynamic_cast<BasicScene*>(scene);
        if (basic == nullptr) {
            // What it draws and reads is not known here.
            covers.clear();
            onTarget = false;
            continue;
        }
        const CoverTarget t = coverTargetOf(*basic);
        if (!onTarget || !(t == target)) {
            // Clears and nothing drawn read no target; a draw elsewhere may read this one (its texture).
            if (!basic->hasShapes())
                continue;
            covers.clear();
            target = t;
            onTarget = true;
        }
        // The pass's end reads the target as everything before it left it.
        if (basic->getRenderTargetCommand().isOutputRequested())
            covers.clear();
        basic->dropCoveredDraws(covers);
    }
}

void SceneManager::draw()
{
    applyPending();
    // A scene may add or remove scenes while it draws: walk a copy (kept, so a frame allocates
    // nothing once the list has reached its size).
    _drawing.assign(_scenes.begin(), _scenes.end());
    for (const Entry& e : _drawing) {
        if (e.scene == nullptr)
            continue;
        if (e.scene->isEnabledForDraw())
            e.scene->draw();
        else
            e.scene->skip();
    }
    element::Material::resetStateCache();
    command::setShaderApplyLevel(3);
}

} // namespace jasper::scene

namespace jasper {

scene::parameters::SceneParameters* getSceneParameters()
{
    scene::SceneManager* manager = scene::SceneManager::getInstance();
    return manager != nullptr ? manager->getSceneParameters() : nullptr;
}

} // namespace jasper
