// Nocturne's three doors: one bonus game behind each, the used ones marked.
#include "nocturne/ObjectNCT_BonusSelect.h"

#include "GameLib/MicaHandle.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "nocturne/NocturneArt.h"

namespace app {

namespace {
// Tracks: 0 the backdrop (with door 0 waiting), d door d waiting, d + 3 its opening, d + 6 used.
constexpr std::uint32_t kBackdrop = 0, kOpening = 3, kUsed = 6;
constexpr std::int32_t kDoorTitleEntry = 0, kDoorTitleLoop = 1, kDoorTitleChosen = 2;
// Guards the track arithmetic. A door 3 would land on another door's track: 3 itself is door 0
// opening, and 3 + 3 = 6 is door 0 used.
bool validDoor(std::int32_t d) { return d >= 0 && d < 3; }
} // namespace

ObjectNCT_BonusSelect::ObjectNCT_BonusSelect() = default;
ObjectNCT_BonusSelect::~ObjectNCT_BonusSelect() = default;

bool ObjectNCT_BonusSelect::load()
{
    background_ = std::make_unique<MultiFrameMicaHandle>();
    loadNocturneMica(*background_, NocturneSet::BonusIntro, "BG");
    title_ = std::make_unique<glb::MicaHandle>();
    loadNocturneMica(*title_, NocturneSet::BonusIntro, "Title");
    return true;
}

// A null background_ stands for nothing loaded, as load() and release() handle it together with
// title_.
bool ObjectNCT_BonusSelect::isReady() { return background_ && background_->isReady() && title_->isReady(); }

void ObjectNCT_BonusSelect::onStart()
{
    background_->selectTrack(kBackdrop);
    background_->setTrackLoop(kBackdrop, true);
    background_->setVisible(false);
    playBank(*title_, kDoorTitleEntry, false);
    title_->setVisible(false);
    chosen_ = false;
}

bool ObjectNCT_BonusSelect::release()
{
    background_.reset();
    title_.reset();
    return true;
}

// Restarts the backdrop whether showing or hiding, but takes the title back to its entry and
// forgets the choice only when showing.
void ObjectNCT_BonusSelect::setVisible(bool on)
{
    background_->setVisible(on);
    title_->setVisible(on);
    background_->setTrackLoop(kBackdrop, true);
    // Track 0 is also door 0's waiting track, so this sets that door waiting again. If door 0 is
    // used, setDoorUsed(0) has to come after this call, as it stops track 0.
    background_->playTrack(kBackdrop);
    if (on) {
        chosen_ = false;
        playBank(*title_, kDoorTitleEntry, false);
    }
}

void ObjectNCT_BonusSelect::setDoorAvailable(std::int32_t d)
{
    if (!validDoor(d))
        return;
    background_->setTrackLoop(std::uint32_t(d), true);
    background_->playTrack(std::uint32_t(d));
}

// Swaps the door's waiting track for its opening one, played once from the start: for door 1,
// track 1 stops and track 4 runs from frame 0.
void ObjectNCT_BonusSelect::chooseDoor(std::int32_t d)
{
    if (!validDoor(d))
        return;
    background_->stopTrack(std::uint32_t(d));
    background_->setTrackFrame(kOpening + std::uint32_t(d), 0.0f);
    background_->setTrackLoop(kOpening + std::uint32_t(d), false);
    background_->playTrack(kOpening + std::uint32_t(d));
    // Keeps update() from replacing the chosen title with the looping one when its bank ends.
    chosen_ = true;
    playBank(*title_, kDoorTitleChosen, false);
}

void ObjectNCT_BonusSelect::setDoorUsed(std::int32_t d)
{
    if (!validDoor(d))
        return;
    // The waiting track has to stop because update() applies all tracks together. For door 2,
    // track 2 stops and track 8 plays.
    background_->stopTrack(std::uint32_t(d));
    background_->setTrackFrame(kUsed + std::uint32_t(d), 0.0f);
    background_->playTrack(kUsed + std::uint32_t(d));
}

void ObjectNCT_BonusSelect::update()
{
    // Once the entry title has run out, the looping one takes over, unless a door has been chosen;
    // then the chosen title stays.
    if (title_->isEnd() && !chosen_)
        playBank(*title_, kDoorTitleLoop, true);
    background_->applyAllTracks();
    background_->update();
    title_->update();
}

void ObjectNCT_BonusSelect::draw(glb::SceneHandle* scene)
{
    if (background_->isVisible())
        background_->draw(scene);
    if (title_->isVisible())
        title_->draw(scene);
}

} // namespace app
