// Regent's title logo: played once on request, drawn only while it plays.
#include "regent/ObjectRGN_Logo.h"

#include "GameLib/MicaHandle.h"

namespace app {

namespace {
constexpr const char* kScenes[] = {"Advertise"};
}

ObjectRGN_Logo::ObjectRGN_Logo() = default;
ObjectRGN_Logo::~ObjectRGN_Logo() = default;

bool ObjectRGN_Logo::load()
{
    h_.load(RegentSet::Adv, kScenes, 1, false);
    playing_ = 0;
    return true;
}

bool ObjectRGN_Logo::isReady() { return h_.ready(); }
// With looping off the scene can reach its end, which is what ended() tests.
void ObjectRGN_Logo::onStart() { h_[0].setLoop(false); }

void ObjectRGN_Logo::update()
{
    if (playing_)
        h_.update();
}

void ObjectRGN_Logo::draw(glb::SceneHandle* scene)
{
    if (playing_)
        h_.draw(scene);
}

bool ObjectRGN_Logo::release()
{
    h_.release();
    return true;
}

void ObjectRGN_Logo::play()
{
    // Rewinding first lets a second play() start from frame 0 after an earlier one ran to its end.
    h_[0].setFrame(0.0f);
    h_[0].play();
    playing_ = 1;
}

// Tells only that the scene is at its end; playing_ stays set, so the logo is still drawn until
// stop().
bool ObjectRGN_Logo::ended() { return h_.has(0) && h_[0].isEnd(); }

void ObjectRGN_Logo::stop()
{
    h_[0].stop();
    h_[0].setFrame(0.0f);
    playing_ = 0;
}

} // namespace app
