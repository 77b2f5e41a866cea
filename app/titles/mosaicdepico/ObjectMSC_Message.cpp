// MosaicDePico's free-spin message over the grid.
#include "mosaicdepico/ObjectMSC_Message.h"

#include "GameLib/MicaHandle.h"
#include "mosaicdepico/MscArt.h"

namespace app {

namespace {
// Steps one scene through three banks: an opening, a loop and a closing. showFreeSpinMessage()
// starts the opening and leaves the loop as a pending request, which update() carries out when the
// opening is about to end. closeFreeSpinMessage() starts the closing directly.
constexpr std::int32_t kMessageUp = 0, kMessageShown = 1, kMessageClosing = 2;
} // namespace

ObjectMSC_Message::ObjectMSC_Message() = default;
ObjectMSC_Message::~ObjectMSC_Message() = default;

bool ObjectMSC_Message::load()
{
    message_ = std::make_unique<glb::MicaHandle>();
    loadMscMica(*message_, MscSet::Main, "free_spin_message");
    return true;
}

bool ObjectMSC_Message::isReady() { return message_ && message_->isReady(); }

bool ObjectMSC_Message::release()
{
    message_.reset();
    return true;
}

void ObjectMSC_Message::onStart()
{
    bank_ = kMessageUp;
    message_->setAnime(kMessageUp);
    message_->setFrame(0.0f);
    message_->stop();
    message_->setLoop(false);
    message_->setVisible(false);
    pending_ = false;
}

void ObjectMSC_Message::showFreeSpinMessage()
{
    bank_ = kMessageUp;
    message_->setVisible(true);
    message_->setAnime(kMessageUp);
    message_->setLoop(false);
    message_->play();
    pending_ = true;
    next_ = kMessageShown;
    nextLoop_ = true;
}

void ObjectMSC_Message::closeFreeSpinMessage()
{
    bank_ = kMessageClosing;
    message_->setAnime(kMessageClosing);
    message_->setLoop(false);
    message_->play();
    // Drops a loop still waiting from the opening; otherwise update() would replace the closing
    // with it.
    pending_ = false;
}

void ObjectMSC_Message::update()
{
    // The loop takes over on the opening's last frame at the latest.
    if (pending_ && (message_->isEnd() || message_->getFrame() + 1.0f >= message_->getFrameCount())) {
        // With 30 frames the switch happens from frame 29, as 29 + 1 reaches the count, so the
        // opening need not report its end first.
        bank_ = next_;
        message_->setAnime(next_);
        message_->setLoop(nextLoop_);
        message_->play();
        pending_ = false;
    }
    message_->update();
}

void ObjectMSC_Message::draw(glb::SceneHandle* scene) { message_->draw(scene); }

} // namespace app
