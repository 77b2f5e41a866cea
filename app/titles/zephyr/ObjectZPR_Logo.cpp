// The attract logo of the upper screen.
#include "zephyr/ObjectZPR_Logo.h"

#include "GameLib/MicaHandle.h"
#include "zephyr/ZephyrArt.h"

namespace app {

// Plays two animations together as one logo. playLogo() and stopLogo() rewind both and set the
// flag that gates draw(), while update() advances both handles whether or not they are drawn.
ObjectZPR_Logo::ObjectZPR_Logo() = default;
ObjectZPR_Logo::~ObjectZPR_Logo() = default;

bool ObjectZPR_Logo::load()
{
    _advertise = std::make_unique<glb::MicaHandle>();
    _logo = std::make_unique<glb::MicaHandle>();
    loadZephyrMica(*_advertise, ZephyrSet::Adv, "Advertise");
    loadZephyrMica(*_logo, ZephyrSet::Adv, "Corrant_logo");
    _playing = 0;
    return true;
}

// _advertise stands for both handles, which load() creates together.
bool ObjectZPR_Logo::isReady() { return _advertise && _advertise->isReady() && _logo->isReady(); }

void ObjectZPR_Logo::onStart()
{
    // Neither animation loops, yet _playing stays set after they end, so draw() goes on until
    // stopLogo().
    for (glb::MicaHandle* h : {_advertise.get(), _logo.get()})
        h->setLoop(false);
}

void ObjectZPR_Logo::playLogo()
{
    for (glb::MicaHandle* h : {_advertise.get(), _logo.get()}) {
        h->setFrame(0.0f);
        h->play();
    }
    _playing = 1;
}

void ObjectZPR_Logo::stopLogo()
{
    for (glb::MicaHandle* h : {_advertise.get(), _logo.get()}) {
        h->stop();
        // Both rest at frame 0, hidden by the cleared flag.
        h->setFrame(0.0f);
    }
    _playing = 0;
}

void ObjectZPR_Logo::update()
{
    _advertise->update();
    _logo->update();
}

void ObjectZPR_Logo::draw(glb::SceneHandle* scene)
{
    if (_playing == 0)
        return;
    _advertise->draw(scene);
    _logo->draw(scene);
}

bool ObjectZPR_Logo::release()
{
    _advertise.reset();
    _logo.reset();
    return true;
}

} // namespace app
