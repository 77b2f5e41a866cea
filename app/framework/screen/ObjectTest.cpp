// The 3D model test of the debug scene: a model playing its animation at the origin, with a flame effect.
#include "framework/screen/ObjectTest.h"

#include "GameLib/AnimationHandle.h"
#include "GameLib/BrambleHandle.h"
#include "GameLib/ModelHandle.h"
#include "framework/Screen.h"

namespace app {
namespace {

// The effect's layers of the main screen; the upper screen's are three above (-1, no layer, stays).
std::int32_t screenLayer(std::int32_t layer) { return layer < 0 || currentScreen() == 0 ? layer : layer + 3; }

} // namespace

ObjectTest::ObjectTest() = default;
ObjectTest::~ObjectTest() = default;

bool ObjectTest::load()
{
    _model[0] = std::make_unique<glb::ModelHandle>();
    _model[0]->load("./Data/test/graphic/umbel.tpo", 32);
    _anime[0] = std::make_unique<glb::AnimeHandle>();
    _anime[0]->load("./Data/test/graphic/umbel.jdc");
    _effect[0] = std::make_unique<glb::BrambleHandle>();
    _effect[0]->load("./Data/test/graphic/flame.brm", {1, 0, screenLayer(0), screenLayer(1)});
    return true;
}

bool ObjectTest::isReady()
{
    return _model[0] && _anime[0] && _effect[0] && _model[0]->isLoaded() && _anime[0]->isLoaded() &&
           _effect[0]->isLoaded();
}

void ObjectTest::onStart()
{
    glb::ModelHandle& model = *_model[0];
    model.addAnimation(_anime[0].get(), true);
    model.current = _anime[0].get();
    model.queued = nullptr;
    model.playAnimation(-1);
    // Unplaced, argument -1, shown (no flag A) and not hidden (flag B set). Without the process's
    // instance table this makes nothing, and the model plays alone.
    _effect[0]->show(nullptr, -1, false, true);
}

void ObjectTest::update()
{
    glb::ModelHandle& model = *_model[0];
    model.position = {0.0f, 0.0f, 0.0f};
    model.update(false);
}

void ObjectTest::draw(glb::SceneHandle* scene) { _model[0]->draw(scene); }

bool ObjectTest::release()
{
    // The model refers to the animation: it goes first.
    _model[0].reset();
    _anime[0].reset();
    _effect[0].reset();
    return true;
}

} // namespace app
