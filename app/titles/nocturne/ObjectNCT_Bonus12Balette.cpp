// Nocturne's 12 Balette game: twelve zombies shot one by one until END, the values and the extra card on them.
#include "nocturne/ObjectNCT_Bonus12Balette.h"

#include <string>

#include "GameLib/MicaHandle.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "nocturne/NocturneArt.h"

namespace app {

namespace {
// Shows the twelve-target shooting game and keeps its title in step with the play; which target
// holds what is decided by the caller. A turn runs shoot, reveal, then aimAgain, while restore
// puts back a target hit earlier. Two flags steer the title: extraAllowed_ picks the bank of each
// pair, and shooting_ keeps update from going back to the waiting loop. The background's
// visibility stands for the whole game when drawing.
constexpr std::int32_t kBaletteWaiting = 0, kBaletteHit = 1;
// Title banks, the first of each pair while an extra card can still be won.
constexpr std::int32_t kBaletteTitleWait = 2, kBaletteTitleShot = 4, kBaletteTitleAim = 6;
constexpr std::uint32_t kBaletteDigits = 3;
constexpr std::int32_t kBaletteSmallPart = 4, kBaletteLargePart = 5, kBaletteCardPart = 6, kBaletteEndPart = 7;
// Guards every call that takes a target, so a number outside 0 to 11 is ignored or answered with
// null.
bool validBaletteTarget(std::int32_t t) { return t >= 0 && t < ObjectNCT_Bonus12Balette::kTargets; }

char baletteDigit(std::int32_t t) { return char('0' + t); }
} // namespace

ObjectNCT_Bonus12Balette::ObjectNCT_Bonus12Balette() = default;
ObjectNCT_Bonus12Balette::~ObjectNCT_Bonus12Balette() = default;

bool ObjectNCT_Bonus12Balette::load()
{
    background_ = std::make_unique<MultiFrameMicaHandle>();
    loadNocturneMica(*background_, NocturneSet::Bonus03, "BG");
    title_ = std::make_unique<glb::MicaHandle>();
    loadNocturneMica(*title_, NocturneSet::Bonus03, "Title");
    card_ = std::make_unique<glb::MicaHandle>();
    loadNocturneMica(*card_, NocturneSet::Bonus03, "Extra_Cards");
    end_ = std::make_unique<glb::MicaHandle>();
    loadNocturneMica(*end_, NocturneSet::Bonus03, "End");
    for (std::int32_t t = 0; t < kTargets; ++t) {
        // Scene names count from 01 with two digits: target 0 loads Zombie_01, target 9 Zombie_10
        // and target 11 Zombie_12.
        const std::string scene = std::string("Zombie_") + baletteDigit((t + 1) / 10) + baletteDigit((t + 1) % 10);
        zombies_[t] = std::make_unique<glb::MicaHandle>();
        loadNocturneMica(*zombies_[t], NocturneSet::Bonus03, scene.c_str());
        small_[t] = std::make_unique<ObjNumberMicaHandle>();
        loadNocturneMica(*small_[t], NocturneSet::Bonus03, "Num_A");
        large_[t] = std::make_unique<ObjNumberMicaHandle>();
        loadNocturneMica(*large_[t], NocturneSet::Bonus03, "Num_B");
    }
    return true;
}

bool ObjectNCT_Bonus12Balette::isReady()
{
    // Only background_ is tested for null, as load makes all the handles together.
    if (!background_ || !background_->isReady() || !title_->isReady() || !card_->isReady() || !end_->isReady())
        return false;
    for (std::int32_t t = 0; t < kTargets; ++t)
        if (!zombies_[t]->isReady() || !small_[t]->isReady() || !large_[t]->isReady())
            return false;
    return true;
}

void ObjectNCT_Bonus12Balette::onStart() { reset(); }

// Puts every animation at its starting bank and hides it. The handles must be loaded, since none
// is checked here.
void ObjectNCT_Bonus12Balette::reset()
{
    playTrackFrom(*background_, 0, true);
    background_->setVisible(false);
    playBank(*title_, 0, false);
    title_->setVisible(false);
    for (glb::MicaHandle* h : {card_.get(), end_.get()}) {
        playBank(*h, 0, true);
        h->setVisible(false);
    }
    for (std::int32_t t = 0; t < kTargets; ++t) {
        playBank(*zombies_[t], kBaletteWaiting, true);
        zombies_[t]->setVisible(false);
        for (ObjNumberMicaHandle* n : {small_[t].get(), large_[t].get()}) {
            n->setupFromScene();
            n->setDigitCount(kBaletteDigits);
            n->selectTrack(0);
            n->setVisible(false);
        }
    }
    // The extra card is off after a reset, so setExtraCardAllowed has to come after it and before
    // setVisible(true), which already chooses the title by this flag.
    extraAllowed_ = shooting_ = false;
}

bool ObjectNCT_Bonus12Balette::release()
{
    background_.reset();
    title_.reset();
    card_.reset();
    end_.reset();
    for (std::int32_t t = 0; t < kTargets; ++t) {
        zombies_[t].reset();
        small_[t].reset();
        large_[t].reset();
    }
    return true;
}

// Shows or hides the game as a whole. Numbers, card and END mark are hidden in both cases, so hits
// to be restored must be restored after this call.
void ObjectNCT_Bonus12Balette::setVisible(bool on)
{
    background_->setVisible(on);
    title_->setVisible(on);
    for (auto& z : zombies_) {
        z->setVisible(on);
        z->play();
    }
    if (on) {
        // The opening title is bank 0 while the extra card can be won and bank 1 otherwise; once
        // it ends, update moves on to the waiting loop, bank 2 or 3.
        playBank(*title_, extraAllowed_ ? 0 : 1, false);
        shooting_ = false;
    }
    for (std::int32_t t = 0; t < kTargets; ++t) {
        small_[t]->setVisible(false);
        large_[t]->setVisible(false);
    }
    card_->setVisible(false);
    end_->setVisible(false);
}

void ObjectNCT_Bonus12Balette::shoot(std::int32_t target)
{
    if (!validBaletteTarget(target))
        return;
    playBank(*zombies_[target], kBaletteHit, false);
    // Bank 4 while the extra card can still be won, 5 once it cannot.
    playBank(*title_, kBaletteTitleShot + (extraAllowed_ ? 0 : 1), false);
    // Holds the shot title after it has ended; without it update would start the waiting loop
    // before aimAgain is called.
    shooting_ = true;
}

void ObjectNCT_Bonus12Balette::aimAgain()
{
    // Bank 6 or 7, played once; with shooting_ cleared, update follows it with the waiting loop.
    playBank(*title_, kBaletteTitleAim + (extraAllowed_ ? 0 : 1), false);
    shooting_ = false;
}

// Puts the result on the target's zombie: a plain value gets the small number, while an extra card
// or END gets the large number and its own mark. If both are set, the extra card wins and the END
// mark is not shown.
void ObjectNCT_Bonus12Balette::reveal(std::int32_t target, std::uint32_t value, bool extraCard, bool end, bool shot)
{
    if (!validBaletteTarget(target))
        return;
    glb::MicaHandle& z = *zombies_[target];
    if (!extraCard && !end) {
        placeOnPart(*small_[target], z, kBaletteSmallPart);
        small_[target]->setValueImmediate(value);
        small_[target]->setVisible(true);
        return;
    }
    placeOnPart(*large_[target], z, kBaletteLargePart);
    large_[target]->setValueImmediate(value);
    large_[target]->setVisible(true);
    if (extraCard) {
        // One card serves all twelve targets, so another reveal with an extra card would move it
        // to the new zombie.
        placeOnPart(*card_, z, kBaletteCardPart);
        card_->stop();
        // The card is stopped and used as a still picture: frame 0 for a target the player shot,
        // frame 1 for one that was not.
        card_->setFrame(shot ? 0.0f : 1.0f);
        card_->setVisible(true);
        // From here on the title uses the second bank of each pair, 3, 5 and 7, as the card is
        // gone.
        extraAllowed_ = false;
    } else {
        placeOnPart(*end_, z, kBaletteEndPart);
        end_->setVisible(true);
    }
}

void ObjectNCT_Bonus12Balette::restore(std::int32_t target, std::uint32_t value, bool extraCard, bool end, bool shot)
{
    if (!validBaletteTarget(target))
        return;
    glb::MicaHandle& z = *zombies_[target];
    z.setAnime(kBaletteHit);
    z.stop();
    // The zombie is put in its final pose first, because reveal then places the number and marks
    // on its parts.
    z.setFrame(z.getFrameCount());
    reveal(target, value, extraCard, end, shot);
}

glb::MicaHandle* ObjectNCT_Bonus12Balette::zombie(std::int32_t t) const
{
    return validBaletteTarget(t) ? zombies_[t].get() : nullptr;
}
ObjNumberMicaHandle* ObjectNCT_Bonus12Balette::smallNumber(std::int32_t t) const
{
    return validBaletteTarget(t) ? small_[t].get() : nullptr;
}
ObjNumberMicaHandle* ObjectNCT_Bonus12Balette::largeNumber(std::int32_t t) const
{
    return validBaletteTarget(t) ? large_[t].get() : nullptr;
}

void ObjectNCT_Bonus12Balette::update()
{
    // An ended title gives way to the waiting loop, whether it was the opening or the aim title,
    // unless a shot is in progress.
    if (title_->isEnd() && !shooting_)
        playBank(*title_, kBaletteTitleWait + (extraAllowed_ ? 0 : 1), true);
    background_->applyAllTracks();
    background_->update();
    title_->update();
    card_->update();
    end_->update();
    for (std::int32_t t = 0; t < kTargets; ++t) {
        zombies_[t]->update();
        small_[t]->update();
        large_[t]->update();
    }
}

void ObjectNCT_Bonus12Balette::draw(glb::SceneHandle* scene)
{
    // A hidden background hides everything, whatever the other handles' own visibility says.
    if (!background_->isVisible())
        return;
    background_->draw(scene);
    for (auto& z : zombies_)
        if (z->isVisible())
            z->draw(scene);
    title_->draw(scene);
    // Numbers are drawn after all the zombies and the title, so no neighbouring zombie can cover
    // them; the card and the END mark come later still and lie on top.
    for (std::int32_t t = 0; t < kTargets; ++t) {
        if (small_[t]->isVisible())
            small_[t]->draw(scene);
        if (large_[t]->isVisible())
            large_[t]->draw(scene);
    }
    if (card_->isVisible())
        card_->draw(scene);
    if (end_->isVisible())
        end_->draw(scene);
}

} // namespace app
