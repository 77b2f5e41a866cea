// A pointer animation played where the screen was touched or clicked.
#include "framework/screen/ObjectTouchEffect.h"

#include "GameLib/MicaHandle.h"
#include "framework/screen/ObjectAdvertise.h"
#include "framework/screen/ScreenServices.h"

namespace app {

// Keeps one pointer animation hidden until a press, then moves it there and plays it without
// looping. With a single handle, a new press takes over from one still playing.
ObjectTouchEffect::ObjectTouchEffect() = default;
ObjectTouchEffect::~ObjectTouchEffect() = default;

bool ObjectTouchEffect::load()
{
    _pointer = std::make_unique<glb::MicaHandle>();
    loadCommonMica(*_pointer, "Cmn_Pointer", "Pointer");
    return true;
}

bool ObjectTouchEffect::isReady() { return _pointer && _pointer->isReady(); }

void ObjectTouchEffect::onStart() { _pointer->setVisible(false); }

void ObjectTouchEffect::update()
{
    // Without services no press is seen and only the animation advances. mouseClicked is asked
    // only when touchStarted answers false.
    ScreenServices* services = screenServices();
    float x = 0.0f, y = 0.0f;
    // A touch wins over a click of the same frame.
    if (services != nullptr && (services->touchStarted(x, y) || services->mouseClicked(x, y))) {
        // Drops the previous press's placement before the new one is applied.
        _pointer->resetMatrix();
        _pointer->translate(x, y);
        _pointer->setVisible(true);
        _pointer->setAnime(0);
        _pointer->setLoop(false);
        _pointer->play();
    }
    _pointer->update();
}

void ObjectTouchEffect::draw(glb::SceneHandle* scene) { _pointer->draw(scene); }

bool ObjectTouchEffect::release()
{
    _pointer.reset();
    return true;
}

} // namespace app
