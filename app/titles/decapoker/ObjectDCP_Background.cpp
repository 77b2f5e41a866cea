// The lower-screen background: one looping animation per payout band.
#include "decapoker/ObjectDCP_Background.h"

#include "GameLib/MicaHandle.h"
#include "decapoker/DecaArt.h"

namespace app {

// Plays one animation in a loop, chosen by a bank number. load() creates the handle and has to
// come before the other calls except isReady(), which returns false without it.
ObjectDCP_Background::ObjectDCP_Background() = default;
ObjectDCP_Background::~ObjectDCP_Background() = default;

bool ObjectDCP_Background::load()
{
    background_ = std::make_unique<glb::MicaHandle>();
    loadDecaMica(*background_, "po_botom", "BG");
    return true;
}

bool ObjectDCP_Background::isReady() { return background_ && background_->isReady(); }

void ObjectDCP_Background::onStart()
{
    // The bank kept in bank_ is used, 2 unless it was changed earlier.
    background_->setAnime(std::int32_t(bank_));
    background_->setLoop(true);
    background_->play();
    // Starts hidden, though already playing, until setBackgroundVisible() shows it.
    background_->setVisible(false);
}

void ObjectDCP_Background::setBackgroundVisible(bool on) { background_->setVisible(on); }

// Restarts the loop on each call, even for the bank already playing.
void ObjectDCP_Background::setBackgroundBank(std::uint32_t bank)
{
    bank_ = bank;
    background_->setAnime(std::int32_t(bank));
    background_->setLoop(true);
    background_->play();
}

void ObjectDCP_Background::update() { background_->update(); }
void ObjectDCP_Background::draw(glb::SceneHandle* scene) { background_->draw(scene); }

bool ObjectDCP_Background::release()
{
    background_.reset();
    return true;
}

} // namespace app
