// MosaicDePico's title logo on the upper screen, played once by the logo mode.
#include "mosaicdepico/ObjectMSC_Logo.h"

#include "GameLib/MicaHandle.h"
#include "mosaicdepico/MscArt.h"

namespace app {

// Plays a single animation from frame 0, with running_ as the switch: while it is false, update()
// and draw() do nothing. Reaching the end does not clear it, so the logo stays drawn until stop()
// or release(), and isEnded() only reports the end. onStart(), play() and stop() use logo_
// unchecked and need load() first.
ObjectMSC_Logo::ObjectMSC_Logo() = default;
ObjectMSC_Logo::~ObjectMSC_Logo() = default;

bool ObjectMSC_Logo::load()
{
    logo_ = std::make_unique<glb::MicaHandle>();
    loadMscMica(*logo_, MscSet::Title, "Advertise");
    running_ = false;
    return true;
}

bool ObjectMSC_Logo::isReady() { return logo_ && logo_->isReady(); }

void ObjectMSC_Logo::onStart() { logo_->setLoop(false); }

bool ObjectMSC_Logo::release()
{
    logo_.reset();
    running_ = false;
    return true;
}

void ObjectMSC_Logo::play()
{
    logo_->setFrame(0.0f);
    logo_->play();
    running_ = true;
}

bool ObjectMSC_Logo::isEnded() const { return logo_ && logo_->isEnd(); }

void ObjectMSC_Logo::stop()
{
    logo_->stop();
    logo_->setFrame(0.0f);
    running_ = false;
}

void ObjectMSC_Logo::update()
{
    if (running_)
        logo_->update();
}

void ObjectMSC_Logo::draw(glb::SceneHandle* scene)
{
    if (running_)
        logo_->draw(scene);
}

} // namespace app
