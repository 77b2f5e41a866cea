// The schedule choice: an opening that ends in a waiting loop, the chosen panel's bank, or the opening played backward.
#include "decapoker/ObjectDCP_SelectSubGame.h"

#include "GameLib/MicaHandle.h"
#include "decapoker/DecaArt.h"
#include "framework/screen/MicaAnimeControl.h"

namespace app {

// Drives a single handle through the choice between two schedules. openChoice() plays the opening
// through the controller with the waiting loop queued; then chooseSchedule() plays the chosen
// panel, or closeChoice() runs the opening in reverse. load() and onStart() must come first.
ObjectDCP_SelectSubGame::ObjectDCP_SelectSubGame() : control_(std::make_unique<MicaAnimeControl>()) {}
ObjectDCP_SelectSubGame::~ObjectDCP_SelectSubGame() = default;

bool ObjectDCP_SelectSubGame::load()
{
    choice_ = std::make_unique<glb::MicaHandle>();
    loadDecaMica(*choice_, "po_select", "poker_select");
    return true;
}

bool ObjectDCP_SelectSubGame::isReady() { return choice_ && choice_->isReady(); }

void ObjectDCP_SelectSubGame::onStart()
{
    choice_->setAnime(kIdle);
    choice_->setVisible(false);
}

void ObjectDCP_SelectSubGame::openChoice()
{
    choice_->setVisible(true);
    // closeChoice() leaves the speed at -1, so it is put back before the opening plays again.
    choice_->setSpeed(1.0f);
    choice_->setFrame(0.0f);
    control_->setHandle(choice_.get());
    control_->play(kOpening, 0.0f, false, false);
    control_->playNext(kWaiting, true, false);
    choosing_ = 1;
}

// Still false while the opening plays; it turns true once the queued loop takes over.
bool ObjectDCP_SelectSubGame::isChoiceOpen() const { return control_->currentAnimation() == kWaiting; }

void ObjectDCP_SelectSubGame::chooseSchedule(std::uint32_t s)
{
    // Only 0 and 1 are schedules; other values leave the choice as it is.
    if (s > 1)
        return;
    choice_->setAnime(std::int32_t(s == 0 ? kDeucesChosen : kFourKindChosen));
    choice_->setLoop(false);
    choice_->setSpeed(1.0f);
    choice_->setFrame(0.0f);
    choice_->play();
    choosing_ = 0;
}

void ObjectDCP_SelectSubGame::closeChoice()
{
    // Through the controller, so that a waiting loop still queued does not follow.
    control_->play(kOpening, 0.0f, false, false);
    // Set after the controller's play(), which starts at frame 0: the opening now runs from its
    // last frame back to its first.
    choice_->setSpeed(-1.0f);
    choice_->setFrame(choice_->getFrameCount());
    choice_->resume();
    choosing_ = 0;
}

void ObjectDCP_SelectSubGame::update()
{
    control_->update();
    choice_->update();
}

void ObjectDCP_SelectSubGame::draw(glb::SceneHandle* scene) { choice_->draw(scene); }

bool ObjectDCP_SelectSubGame::release()
{
    choice_.reset();
    control_->setHandle(nullptr);
    return true;
}

} // namespace app
