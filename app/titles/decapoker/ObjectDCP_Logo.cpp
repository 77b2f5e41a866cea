// The title logo: neither updated nor drawn before it is played or after it is stopped.
#include "decapoker/ObjectDCP_Logo.h"

#include "GameLib/MicaHandle.h"
#include "decapoker/DecaArt.h"

namespace app {

// Plays one logo animation behind a flag: playLogo() rewinds it, starts it and sets playing_,
// stopLogo() halts and rewinds it, and update() and draw() do nothing while the flag is 0.
ObjectDCP_Logo::ObjectDCP_Logo() = default;
ObjectDCP_Logo::~ObjectDCP_Logo() = default;

bool ObjectDCP_Logo::load()
{
    logo_ = std::make_unique<glb::MicaHandle>();
    loadDecaMica(*logo_, "po_Title", "Advertise");
    playing_ = 0;
    return true;
}

bool ObjectDCP_Logo::isReady() { return logo_ && logo_->isReady(); }

void ObjectDCP_Logo::onStart() { logo_->setLoop(false); }

void ObjectDCP_Logo::playLogo()
{
    logo_->setFrame(0.0f);
    logo_->play();
    playing_ = 1;
}

void ObjectDCP_Logo::stopLogo()
{
    logo_->stop();
    logo_->setFrame(0.0f);
    playing_ = 0;
}

// Reaching the end does not clear playing_, so the logo is still updated and drawn until
// stopLogo() is called.
bool ObjectDCP_Logo::isLogoEnded() const { return logo_->isEnd(); }

void ObjectDCP_Logo::update()
{
    if (playing_ != 0)
        logo_->update();
}

void ObjectDCP_Logo::draw(glb::SceneHandle* scene)
{
    if (playing_ != 0)
        logo_->draw(scene);
}

bool ObjectDCP_Logo::release()
{
    logo_.reset();
    return true;
}

} // namespace app
