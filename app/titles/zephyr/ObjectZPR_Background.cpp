// The main screen's animated backdrop behind the reels.
#include "zephyr/ObjectZPR_Background.h"

#include "GameLib/MicaHandle.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "zephyr/ZephyrArt.h"

namespace app {

namespace {
// Runs the backdrop as one scene with three tracks, of which the selected one is applied on each
// update. onStart() begins the looping standing track, the change methods switch to another track,
// and resetBackground() returns to the standing one. The handle exists from load() to release(),
// and apart from isReady() the methods use it without a null check.
enum Track : std::uint32_t { kStanding = 0, kChange1 = 1, kChange2 = 2 };
} // namespace

ObjectZPR_Background::ObjectZPR_Background() = default;
ObjectZPR_Background::~ObjectZPR_Background() = default;

bool ObjectZPR_Background::load()
{
    _backdrop = std::make_unique<MultiFrameMicaHandle>();
    loadZephyrMica(*_backdrop, ZephyrSet::Main, "Background");
    return true;
}

bool ObjectZPR_Background::isReady() { return _backdrop && _backdrop->isReady(); }

void ObjectZPR_Background::onStart()
{
    _backdrop->selectTrack(kStanding);
    _backdrop->setTrackLoop(kStanding, true);
    _backdrop->playTrack(kStanding);
}

// Sets no loop mode, so the track keeps the one it already has.
void ObjectZPR_Background::playBackgroundChange1()
{
    _backdrop->selectTrack(kChange1);
    _backdrop->setTrackFrame(kChange1, 0.0f);
    _backdrop->playTrack(kChange1);
}

// Holds the second change on its first frame until playBackgroundChange2() starts it.
void ObjectZPR_Background::selectBackgroundChange2()
{
    _backdrop->selectTrack(kChange2);
    _backdrop->stopTrack(kChange2);
    _backdrop->setTrackFrame(kChange2, 0.0f);
}

void ObjectZPR_Background::playBackgroundChange2()
{
    _backdrop->selectTrack(kChange2);
    _backdrop->setTrackFrame(kChange2, 0.0f);
    _backdrop->playTrack(kChange2);
}

// Leaves the current selection alone, so if change 2 is selected its first frame stays in view.
void ObjectZPR_Background::stopBackgroundChange2()
{
    _backdrop->stopTrack(kChange2);
    _backdrop->setTrackFrame(kChange2, 0.0f);
}

void ObjectZPR_Background::resetBackground()
{
    // Must come before the selection changes, because it stops whichever track is current at that
    // moment.
    _backdrop->stopCurrentTrack();
    _backdrop->selectTrack(kStanding);
    _backdrop->setTrackFrame(kStanding, 0.0f);
}

void ObjectZPR_Background::update()
{
    _backdrop->applyCurrentTrack();
    _backdrop->update();
}

void ObjectZPR_Background::draw(glb::SceneHandle* scene) { _backdrop->draw(scene); }

bool ObjectZPR_Background::release()
{
    _backdrop.reset();
    return true;
}

} // namespace app
