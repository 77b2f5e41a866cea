// The attract-mode demonstration animation of the lower screen.
#include "framework/screen/ObjectAdvertise.h"

#include <string>

#include "GameLib/MicaHandle.h"

namespace app {

// Loads one demonstration animation and updates and draws it only while it is playing. This helper
// builds the three file paths from a set and a scene name. load must come first, as it creates the
// handle: without one, play and stop do nothing and isReady is false. Both play and stop rewind to
// frame 0.
void loadCommonMica(glb::MicaHandle& handle, const char* set, const char* scene)
{
    const std::string root = std::string("./Data/design/JPN/Common/mica/") + set + "/exp_data/";
    handle.load((root + "Root/" + scene + ".mcn").c_str(), (root + set + ".mcr").c_str(),
                (root + set + ".tpo").c_str(), false);
}

ObjectAdvertise::ObjectAdvertise() = default;
ObjectAdvertise::~ObjectAdvertise() = default;

bool ObjectAdvertise::load()
{
    _demonstration = std::make_unique<glb::MicaHandle>();
    loadCommonMica(*_demonstration, "Demonstration", "Demonstration");
    _playing = 0;
    // This result says nothing about the files; isReady tells when the scene can be used.
    return true;
}

bool ObjectAdvertise::isReady() { return _demonstration && _demonstration->isReady(); }

void ObjectAdvertise::onStart()
{
    if (_demonstration)
        _demonstration->setLoop(true);
}

void ObjectAdvertise::play()
{
    if (!_demonstration)
        return;
    _demonstration->setFrame(0.0f);
    _demonstration->play();
    _playing = 1;
}

void ObjectAdvertise::stop()
{
    if (!_demonstration)
        return;
    _demonstration->stop();
    _demonstration->setFrame(0.0f);
    _playing = 0;
}

void ObjectAdvertise::update()
{
    if (_playing != 0 && _demonstration)
        _demonstration->update();
}

void ObjectAdvertise::draw(glb::SceneHandle* scene)
{
    if (_playing != 0 && _demonstration)
        _demonstration->draw(scene);
}

bool ObjectAdvertise::release()
{
    // update and draw test the handle as well as _playing, so both do nothing once it is gone.
    _demonstration.reset();
    return true;
}

} // namespace app
