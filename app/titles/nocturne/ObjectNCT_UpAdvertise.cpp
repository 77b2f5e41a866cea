// The upper screen's attract title: its intro once, then its loop, from the logo mode's start.
#include "nocturne/ObjectNCT_UpAdvertise.h"

#include "GameLib/MicaHandle.h"
#include "nocturne/NocturneArt.h"

namespace app {

ObjectNCT_UpAdvertise::ObjectNCT_UpAdvertise() = default;
ObjectNCT_UpAdvertise::~ObjectNCT_UpAdvertise() = default;

bool ObjectNCT_UpAdvertise::load()
{
    title_ = std::make_unique<glb::MicaHandle>();
    loadNocturneMica(*title_, NocturneSet::Title, "Advertise");
    return true;
}

bool ObjectNCT_UpAdvertise::isReady() { return title_ && title_->isReady(); }

// Without looping the intro reaches an end, which update waits for before it moves to bank 1.
void ObjectNCT_UpAdvertise::onStart() { title_->setLoop(false); }

// May be called again: phase_ goes back to 0 and the intro restarts from its first frame. Before
// load it does nothing, and started_ stays unset.
void ObjectNCT_UpAdvertise::startTitle()
{
    if (!title_)
        return;
    phase_ = 0;
    title_->setAnime(0);
    title_->setFrame(0.0f);
    title_->play();
    started_ = 1;
}

void ObjectNCT_UpAdvertise::update()
{
    if (!started_)
        return;
    // Moving phase_ to 1 makes this switch happen once per startTitle; otherwise the end of bank 1
    // would trigger it too.
    if (phase_ == 0 && title_->isEnd()) {
        title_->setAnime(1);
        title_->setFrame(0.0f);
        title_->play();
        phase_ = 1;
    }
    title_->update();
}

void ObjectNCT_UpAdvertise::draw(glb::SceneHandle* scene)
{
    if (started_)
        title_->draw(scene);
}

bool ObjectNCT_UpAdvertise::release()
{
    title_.reset();
    return true;
}

} // namespace app
