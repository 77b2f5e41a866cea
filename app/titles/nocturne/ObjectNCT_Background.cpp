// The main screen's animated backdrop behind the reels: the backdrop, the bet level's side panels, the explanations.
#include "nocturne/ObjectNCT_Background.h"

#include "GameLib/MicaHandle.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "nocturne/NocturneArt.h"

namespace app {

namespace {
// The two explanation panels take turns: each stands for 155 frames.
constexpr std::int32_t kExplanationFrames = 155;
constexpr std::uint32_t kLevels = 5;
} // namespace

ObjectNCT_Background::ObjectNCT_Background() = default;
ObjectNCT_Background::~ObjectNCT_Background() = default;

bool ObjectNCT_Background::load()
{
    back_ = std::make_unique<MultiFrameMicaHandle>();
    side_ = std::make_unique<MultiFrameMicaHandle>();
    panels_ = std::make_unique<MultiFrameMicaHandle>();
    loadNocturneMica(*back_, NocturneSet::Main, "BG");
    loadNocturneMica(*side_, NocturneSet::Main, "BG_side");
    loadNocturneMica(*panels_, NocturneSet::Main, "BG_explanation");
    return true;
}

bool ObjectNCT_Background::isReady()
{
    // Testing back_ alone for null is enough: load creates the three handles together and release
    // drops them together.
    return back_ && back_->isReady() && side_->isReady() && panels_->isReady();
}

void ObjectNCT_Background::onStart()
{
    back_->selectTrack(0);
    back_->setTrackLoop(0, true);
    back_->playTrack(0);
    // Track 4, the panels of level 5, stands until setSideLevel picks another.
    side_->selectTrack(kLevels - 1);
    panels_->selectTrack(0);
    panels_->setTrackLoop(0, true);
    panels_->playTrack(0);
    frames_ = 0;
    explanation_ = 0;
}

void ObjectNCT_Background::setSideLevel(std::uint32_t level)
{
    // A call before load or after release, or with a level outside 1 to 5, leaves the panels as
    // they are.
    if (!side_ || level < 1 || level > kLevels)
        return;
    side_->selectTrack(level - 1);
    side_->setTrackFrame(0, 0.0f);
}

std::uint32_t ObjectNCT_Background::sideTrack() const { return side_ ? side_->currentTrack() : 0; }

void ObjectNCT_Background::update()
{
    // The count is raised before the test, so the swap falls on the 155th update and the next turn
    // starts again from 0.
    if (++frames_ >= kExplanationFrames) {
        frames_ = 0;
        // The value flips between 0 and 1 and serves directly as the track number.
        explanation_ ^= 1;
        panels_->selectTrack(std::uint32_t(explanation_));
    }
    // The handles are used without a null check, so update may run only between load and release.
    for (MultiFrameMicaHandle* h : {back_.get(), side_.get(), panels_.get()}) {
        h->applyCurrentTrack();
        h->update();
    }
}

void ObjectNCT_Background::draw(glb::SceneHandle* scene)
{
    // Drawing order is depth: the backdrop goes first, so the side panels and explanations lie
    // over it.
    back_->draw(scene);
    side_->draw(scene);
    panels_->draw(scene);
}

bool ObjectNCT_Background::release()
{
    back_.reset();
    side_.reset();
    panels_.reset();
    return true;
}

} // namespace app
