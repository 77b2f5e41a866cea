// The 3D model test of the debug scene: a model playing its animation at the origin.
#include "framework/screen/ObjectTest.h"

#include "GameLib/AnimationHandle.h"
#include "GameLib/ModelHandle.h"

namespace app {

ObjectTest::ObjectTest() = default;
ObjectTest::~ObjectTest() = default;

bool ObjectTest::load()
{
    _model[0] = std::make_unique<glb::ModelHandle>();
    _model[0]->load("./Data/test/graphic/umbel.tpo", 32);
    _anime[0] = std::make_unique<glb::AnimeHandle>();
    _anime[0]->load("./Data/test/graphic/umbel.jdc");
    return true;
}

bool ObjectTest::isReady()
{
    return _model[0] && _anime[0] && _model[0]->isLoaded() && _anime[0]->isLoaded();
}

void ObjectTest::onStart()
{
    glb::ModelHandle& model = *_model[0];
    model.addAnimation(_anime[0].get(), true);
    model.current = _anime[0].get();
    model.queued = nullptr;
    model.playAnimation(-1);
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
    return true;
}

} // namespace app
