// The plate that announces the double-up.
#include "zephyr/ObjectZPR_DupTitle.h"

#include "GameLib/MicaHandle.h"
#include "framework/screen/MicaAnimeControl.h"
#include "zephyr/ZephyrArt.h"

namespace app {

namespace {
// Drives one plate through three animation banks by way of a control object. Showing it plays the
// arrival and queues the standing bank; hiding it plays the leaving bank. update() advances the
// control before the plate.
enum Bank : std::uint32_t { kArrive = 0, kStand = 1, kLeave = 2 };
}

ObjectZPR_DupTitle::ObjectZPR_DupTitle() = default;
ObjectZPR_DupTitle::~ObjectZPR_DupTitle() = default;

bool ObjectZPR_DupTitle::load()
{
    _plate = std::make_unique<glb::MicaHandle>();
    loadZephyrMica(*_plate, ZephyrSet::Dup, "double_up_title");
    _control = std::make_unique<MicaAnimeControl>(_plate.get());
    return true;
}

bool ObjectZPR_DupTitle::isReady() { return _plate && _plate->isReady(); }

void ObjectZPR_DupTitle::onStart()
{
    _control->showStopped(kArrive, 0.0f);
    // The plate waits hidden on the first arrival frame.
    _plate->setVisible(false);
}

void ObjectZPR_DupTitle::showDupTitle()
{
    _control->play(kArrive, 0.0f, false, false);
    _control->playNext(kStand, true, false);
}

void ObjectZPR_DupTitle::hideDupTitle() { _control->play(kLeave, 0.0f, false, true); }

void ObjectZPR_DupTitle::update()
{
    _control->update();
    _plate->update();
}

void ObjectZPR_DupTitle::draw(glb::SceneHandle* scene) { _plate->draw(scene); }

bool ObjectZPR_DupTitle::release()
{
    // The control was built on the plate's raw pointer, so it goes first.
    _control.reset();
    _plate.reset();
    return true;
}

} // namespace app
