// Nocturne's Shotgun game: three zombies, one shot, every target's value and extra card revealed.
#include "nocturne/ObjectNCT_BonusShotgun.h"

#include <string>

#include "GameLib/MicaHandle.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "nocturne/NocturneArt.h"

namespace app {

namespace {
// Tracks of a zombie. All three zombies wait on track 0; shoot() then moves the target to 2 and
// the others to 1.
constexpr std::uint32_t kShotgunWaiting = 0, kShotgunNotPicked = 1, kShotgunHit = 2;
// Title banks, the first of each pair while an extra card can still be won.
constexpr std::int32_t kShotgunEntry = 0, kShotgunWait = 2, kShotgunShot = 4;
constexpr std::uint32_t kShotgunDigits = 3;
// Parts of a zombie: its value by picked and card, its card by picked.
constexpr std::int32_t kShotgunValuePart[2][2] = {{1, 3}, {2, 5}}; // [picked][card]
// Part 5 serves two purposes, never both on the same zombie at once: it holds the value of a
// picked target that has a card, and the card of a target that was not picked.
constexpr std::int32_t kShotgunCardPart[2] = {5, 6};               // [picked]
constexpr float kShotgunCardFrame[2] = {1.0f, 0.0f};               // [picked]
bool validShotgunTarget(std::int32_t t) { return t >= 0 && t < ObjectNCT_BonusShotgun::kTargets; }
} // namespace

ObjectNCT_BonusShotgun::ObjectNCT_BonusShotgun() = default;
ObjectNCT_BonusShotgun::~ObjectNCT_BonusShotgun() = default;

// Each target gets its own number and card, though all are loaded from the same names, because the
// three can be revealed and on screen together.
bool ObjectNCT_BonusShotgun::load()
{
    background_ = std::make_unique<glb::MicaHandle>();
    loadNocturneMica(*background_, NocturneSet::Bonus01, "BG");
    title_ = std::make_unique<glb::MicaHandle>();
    loadNocturneMica(*title_, NocturneSet::Bonus01, "Title");
    for (std::int32_t t = 0; t < kTargets; ++t) {
        zombies_[t] = std::make_unique<MultiFrameMicaHandle>();
        // Targets count from 0 and the names from 1, so target 0 loads "Zombie_01". The temporary
        // string lives until the call returns, which keeps c_str() valid during it.
        loadNocturneMica(*zombies_[t], NocturneSet::Bonus01, ("Zombie_0" + std::to_string(t + 1)).c_str());
        numbers_[t] = std::make_unique<ObjNumberMicaHandle>();
        loadNocturneMica(*numbers_[t], NocturneSet::Bonus01, "Num_01");
        cards_[t] = std::make_unique<glb::MicaHandle>();
        loadNocturneMica(*cards_[t], NocturneSet::Bonus01, "Extra_Cards");
    }
    return true;
}

// The null test on background_ covers the state before load() and after release(), as the handles
// are created and dropped as one set.
bool ObjectNCT_BonusShotgun::isReady()
{
    if (!background_ || !background_->isReady() || !title_->isReady())
        return false;
    for (std::int32_t t = 0; t < kTargets; ++t)
        if (!zombies_[t]->isReady() || !numbers_[t]->isReady() || !cards_[t]->isReady())
            return false;
    return true;
}

// Brings every handle to a known state and hides it. The picks are not cleared here but in show(),
// at the start of each game.
void ObjectNCT_BonusShotgun::onStart()
{
    for (glb::MicaHandle* h : {background_.get(), title_.get()}) {
        playBank(*h, 0, true);
        h->setVisible(false);
    }
    for (std::int32_t t = 0; t < kTargets; ++t) {
        playTrackFrom(*zombies_[t], kShotgunWaiting, true);
        zombies_[t]->setVisible(false);
        numbers_[t]->setupFromScene();
        numbers_[t]->setDigitCount(kShotgunDigits);
        numbers_[t]->setValueImmediate(0);
        numbers_[t]->setVisible(false);
        playBank(*cards_[t], 0, true);
        cards_[t]->setVisible(false);
    }
}

bool ObjectNCT_BonusShotgun::release()
{
    background_.reset();
    title_.reset();
    for (std::int32_t t = 0; t < kTargets; ++t) {
        zombies_[t].reset();
        numbers_[t].reset();
        cards_[t].reset();
    }
    return true;
}

// Starts a game: clears the last pick, sets all zombies waiting and hides the values and cards
// until reveal(). setExtraCardAllowed() belongs before this call, since the title bank is chosen
// here.
void ObjectNCT_BonusShotgun::show()
{
    for (bool& p : picked_)
        p = false;
    background_->setVisible(true);
    playBank(*background_, 0, true);
    title_->setVisible(true);
    // Each title state has two neighbouring banks: the entry is bank 0 while an extra card is
    // allowed and bank 1 otherwise. The wait (2 or 3) and the shot (4 or 5) work the same way.
    playBank(*title_, kShotgunEntry + (extraAllowed_ ? 0 : 1), false);
    for (std::int32_t t = 0; t < kTargets; ++t) {
        playTrackFrom(*zombies_[t], kShotgunWaiting, true);
        zombies_[t]->setVisible(true);
        numbers_[t]->setVisible(false);
        cards_[t]->setVisible(false);
    }
    // Lets update() go on to the waiting title once the entry title ends.
    shooting_ = false;
}

void ObjectNCT_BonusShotgun::hide()
{
    background_->setVisible(false);
    title_->setVisible(false);
    for (std::int32_t t = 0; t < kTargets; ++t) {
        zombies_[t]->setVisible(false);
        numbers_[t]->setVisible(false);
        cards_[t]->setVisible(false);
    }
}

// Plays the result on all three zombies at once. With target 1, zombie 1 plays track 2 while
// zombies 0 and 2 play track 1. An invalid target changes nothing.
void ObjectNCT_BonusShotgun::shoot(std::int32_t target)
{
    if (!validShotgunTarget(target))
        return;
    for (std::int32_t t = 0; t < kTargets; ++t) {
        // update() applies all tracks together, so the waiting track is stopped before the next
        // one starts.
        zombies_[t]->stopTrack(kShotgunWaiting);
        playTrackFrom(*zombies_[t], t == target ? kShotgunHit : kShotgunNotPicked, false);
    }
    // reveal() reads this to choose the parts, so shoot() has to come before any reveal().
    picked_[target] = true;
    playBank(*title_, kShotgunShot + (extraAllowed_ ? 0 : 1), false);
    // Keeps the shot title in place: without it update() would go back to the waiting title when
    // the bank ends.
    shooting_ = true;
}

// Shows one target's value, and its card if it has one; it is called once per target, picked or
// not. A picked target with a card has its value on part 5 and the card on part 6 at frame 0. One
// not picked and without a card has just its value, on part 1.
void ObjectNCT_BonusShotgun::reveal(std::int32_t target, std::uint32_t value, bool extraCard)
{
    if (!validShotgunTarget(target))
        return;
    const int picked = picked_[target] ? 1 : 0, card = extraCard ? 1 : 0;
    ObjNumberMicaHandle& n = *numbers_[target];
    placeOnPart(n, *zombies_[target], kShotgunValuePart[picked][card]);
    n.setValueImmediate(value);
    n.setVisible(true);
    // Without an extra card the handle is left alone; show() has already hidden it.
    if (extraCard) {
        glb::MicaHandle& c = *cards_[target];
        placeOnPart(c, *zombies_[target], kShotgunCardPart[picked]);
        // onStart() left the card's bank playing, so it is stopped first; otherwise update() could
        // move it off the frame set next.
        c.stop();
        c.setFrame(kShotgunCardFrame[picked]);
        c.setVisible(true);
    }
}

// Null for a target outside 0 to 2. The object keeps ownership, so the pointer must not be used
// after release().
MultiFrameMicaHandle* ObjectNCT_BonusShotgun::zombie(std::int32_t t) const
{
    return validShotgunTarget(t) ? zombies_[t].get() : nullptr;
}
ObjNumberMicaHandle* ObjectNCT_BonusShotgun::number(std::int32_t t) const
{
    return validShotgunTarget(t) ? numbers_[t].get() : nullptr;
}
glb::MicaHandle* ObjectNCT_BonusShotgun::card(std::int32_t t) const { return validShotgunTarget(t) ? cards_[t].get() : nullptr; }

void ObjectNCT_BonusShotgun::update()
{
    // The entry title runs once and then gives way to the waiting title, until shoot() sets
    // shooting_.
    if (title_->isEnd() && !shooting_)
        playBank(*title_, kShotgunWait + (extraAllowed_ ? 0 : 1), true);
    background_->update();
    title_->update();
    for (std::int32_t t = 0; t < kTargets; ++t) {
        zombies_[t]->applyAllTracks();
        zombies_[t]->update();
        numbers_[t]->update();
        cards_[t]->update();
    }
}

void ObjectNCT_BonusShotgun::draw(glb::SceneHandle* scene)
{
    // A hidden background means the whole game is hidden, which is how hide() leaves it.
    if (!background_->isVisible())
        return;
    background_->draw(scene);
    for (std::int32_t t = 0; t < kTargets; ++t)
        if (zombies_[t]->isVisible())
            zombies_[t]->draw(scene);
    title_->draw(scene);
    // Values and cards get a pass of their own after all zombies and the title, so that no zombie
    // is drawn after them.
    for (std::int32_t t = 0; t < kTargets; ++t) {
        if (numbers_[t]->isVisible())
            numbers_[t]->draw(scene);
        if (cards_[t]->isVisible())
            cards_[t]->draw(scene);
    }
}

} // namespace app
