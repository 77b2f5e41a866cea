// Nocturne's Machinegun game: three monitors (hundreds, tens, ones) with the zombies in front of them.
#include "nocturne/ObjectNCT_BonusMachinegun.h"

#include <string>

#include "GameLib/MicaHandle.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "nocturne/NocturneArt.h"

namespace app {

namespace {
// Plays a three-digit value as three monitors, each shot and then revealed on its own. The caller
// supplies the digits and marks; this object turns them into tracks and picks the title bank from
// extraAllowed_ and anyUnlock_. The left monitor differs from the other two: its zombie stays
// hidden until showLeftZombie, and update then carries it from appearing to waiting. A turn runs
// shoot, reveal, then aimAgain, and shooting_ keeps the title from returning to its loop in
// between.
constexpr std::uint32_t kMonitorWaiting = 0, kMonitorShot = 1;
constexpr std::uint32_t kGunZombieAppear = 0, kGunZombieWaiting = 1, kGunZombieHit = 2;
constexpr std::int32_t kGunTitleEntry = 0, kGunCardPart = 1;
constexpr std::int32_t kExtraCardBank = 0, kUnlockBank = 1;
constexpr std::int32_t kLeftMonitor = 0;
bool validMonitor(std::int32_t m) { return m >= 0 && m < ObjectNCT_BonusMachinegun::kMonitors; }

// Freezes a track on its end frame. The track is stopped as well as moved, so later updates do not
// play it on.
void toLastFrame(MultiFrameMicaHandle& h, std::uint32_t track)
{
    h.selectTrack(track);
    h.stopTrack(track);
    h.setTrackFrame(track, h.trackEndFrame(track));
}
} // namespace

ObjectNCT_BonusMachinegun::ObjectNCT_BonusMachinegun() = default;
ObjectNCT_BonusMachinegun::~ObjectNCT_BonusMachinegun() = default;

bool ObjectNCT_BonusMachinegun::load()
{
    background_ = std::make_unique<MultiFrameMicaHandle>();
    loadNocturneMica(*background_, NocturneSet::Bonus02, "BG");
    title_ = std::make_unique<glb::MicaHandle>();
    loadNocturneMica(*title_, NocturneSet::Bonus02, "Title");
    for (std::int32_t m = 0; m < kMonitors; ++m) {
        // Scene names count from 1, so monitor 0 loads Monitor_01 and Zombie_01; the card scene is
        // the same for all three, one copy each.
        const std::string n = std::to_string(m + 1);
        monitors_[m] = std::make_unique<MultiFrameMicaHandle>();
        loadNocturneMica(*monitors_[m], NocturneSet::Bonus02, ("Monitor_0" + n).c_str());
        zombies_[m] = std::make_unique<MultiFrameMicaHandle>();
        loadNocturneMica(*zombies_[m], NocturneSet::Bonus02, ("Zombie_0" + n).c_str());
        cards_[m] = std::make_unique<glb::MicaHandle>();
        loadNocturneMica(*cards_[m], NocturneSet::Bonus02, "Extra_Cards");
    }
    return true;
}

bool ObjectNCT_BonusMachinegun::isReady()
{
    if (!background_ || !background_->isReady() || !title_->isReady())
        return false;
    for (std::int32_t m = 0; m < kMonitors; ++m)
        if (!monitors_[m]->isReady() || !zombies_[m]->isReady() || !cards_[m]->isReady())
            return false;
    return true;
}

void ObjectNCT_BonusMachinegun::onStart() { reset(); }

// Returns monitors, zombies, cards and marks to the start of a game, all hidden. It leaves
// extraAllowed_ and shooting_ alone: the first is set through setExtraCardAllowed, the second is
// cleared by setVisible(true).
void ObjectNCT_BonusMachinegun::reset()
{
    for (std::int32_t m = 0; m < kMonitors; ++m) {
        playTrackFrom(*monitors_[m], kMonitorWaiting, false);
        monitors_[m]->setVisible(false);
        playTrackFrom(*zombies_[m], kGunZombieAppear, false);
        zombies_[m]->setVisible(false);
        cards_[m]->setVisible(false);
        extraMarks_[m] = unlockMarks_[m] = false;
        digits_[m] = 0;
    }
    background_->selectTrack(0);
    background_->setVisible(false);
    playBank(*title_, kGunTitleEntry, true);
    title_->setVisible(false);
    anyExtra_ = anyUnlock_ = false;
    leftZombie_ = 0;
}

bool ObjectNCT_BonusMachinegun::release()
{
    background_.reset();
    title_.reset();
    for (std::int32_t m = 0; m < kMonitors; ++m) {
        monitors_[m].reset();
        zombies_[m].reset();
        cards_[m].reset();
    }
    return true;
}

void ObjectNCT_BonusMachinegun::setVisible(bool on)
{
    background_->setVisible(on);
    title_->setVisible(on);
    if (on) {
        playTrackFrom(*background_, 0, true);
        playBank(*title_, kGunTitleEntry, false);
        shooting_ = false;
    }
    for (std::int32_t m = 0; m < kMonitors; ++m) {
        monitors_[m]->setVisible(on);
        // Cards are hidden even when the game is being shown, so restore has to follow this call
        // for its cards to be seen.
        cards_[m]->setVisible(false);
        if (m == kLeftMonitor)
            continue; // the left zombie comes with the unlock
        monitors_[m]->playTrack(monitors_[m]->currentTrack());
        playTrackFrom(*zombies_[m], kGunZombieWaiting, true);
        zombies_[m]->setVisible(on);
    }
}

// Answers 0 while no title is loaded, the same number as the entry bank.
std::int32_t ObjectNCT_BonusMachinegun::titleBank() const { return title_ ? title_->getAnime() : 0; }

void ObjectNCT_BonusMachinegun::shoot(std::int32_t monitor)
{
    if (!validMonitor(monitor))
        return;
    // The shot track loops until reveal or restore selects the digit's track.
    playTrackFrom(*monitors_[monitor], kMonitorShot, true);
    // Only the left zombie plays its hit here; the other two run their waiting track once, without
    // the loop.
    playTrackFrom(*zombies_[monitor], monitor == kLeftMonitor ? kGunZombieHit : kGunZombieWaiting, false);
    // Bank 5 needs both an unlock already found and the extra card no longer to be won; every
    // other case plays bank 4.
    playBank(*title_, !extraAllowed_ && anyUnlock_ ? 5 : 4, false);
    shooting_ = true;
}

void ObjectNCT_BonusMachinegun::showLeftZombie()
{
    zombies_[kLeftMonitor]->setVisible(true);
    playTrackFrom(*zombies_[kLeftMonitor], kGunZombieAppear, false);
    monitors_[kLeftMonitor]->playTrack(monitors_[kLeftMonitor]->currentTrack());
    // State 1 tells update to watch for the end of the appearing track; without it the zombie
    // would stay on its last frame.
    leftZombie_ = 1;
}

void ObjectNCT_BonusMachinegun::aimAgain()
{
    // With an unlock found the bank is 7 while the extra card can still be won and 8 after that;
    // without an unlock it is 6 either way.
    playBank(*title_, extraAllowed_ ? (anyUnlock_ ? 7 : 6) : (anyUnlock_ ? 8 : 6), false);
    shooting_ = false;
}

// Shared by reveal and restore, which have already checked the monitor number; there is no check
// here. With atEnd the card stands at its last frame at once instead of playing.
void ObjectNCT_BonusMachinegun::showCard(std::int32_t monitor, bool extraCard, bool unlock, bool atEnd)
{
    // The marks are stored before the early return, so a monitor with neither card also clears
    // what it held before.
    extraMarks_[monitor] = extraCard;
    unlockMarks_[monitor] = unlock;
    if (!extraCard && !unlock)
        return;
    glb::MicaHandle& c = *cards_[monitor];
    placeOnPart(c, *zombies_[monitor], kGunCardPart);
    // One card handle shows one bank, so the extra card takes precedence if both flags are set.
    playBank(c, extraCard ? kExtraCardBank : kUnlockBank, false);
    if (atEnd) {
        c.stop();
        c.setFrame(c.getFrameCount());
    }
    c.setVisible(true);
}

void ObjectNCT_BonusMachinegun::reveal(std::int32_t monitor, std::uint32_t digit, bool extraCard, bool unlock)
{
    if (!validMonitor(monitor))
        return;
    digits_[monitor] = digit;
    // Tracks 0 and 1 are the waiting and shot pictures, so the digits come after them: digit 1
    // plays track 2 and digit 9 track 10.
    playTrackFrom(*monitors_[monitor], digit + 1, false);
    showCard(monitor, extraCard, unlock, false);
    // Once an unlock is found it stays noted until reset, and moves the later titles to the unlock
    // banks.
    anyUnlock_ = anyUnlock_ || unlock;
    if (extraCard) {
        anyExtra_ = true;
        // The extra card can be won once: finding it switches the title to the banks without it.
        extraAllowed_ = false;
    }
}

void ObjectNCT_BonusMachinegun::restore(std::int32_t monitor, std::uint32_t digit, bool extraCard, bool unlock)
{
    if (!validMonitor(monitor))
        return;
    digits_[monitor] = digit;
    toLastFrame(*monitors_[monitor], digit + 1);
    // The zombie is set to the end of its hit before showCard runs, because the card is placed on
    // one of its parts.
    toLastFrame(*zombies_[monitor], kGunZombieHit);
    showCard(monitor, extraCard, unlock, true);
    anyUnlock_ = anyUnlock_ || unlock;
    if (extraCard) {
        anyExtra_ = true;
        extraAllowed_ = false;
    }
}

MultiFrameMicaHandle* ObjectNCT_BonusMachinegun::monitor(std::int32_t m) const
{
    return validMonitor(m) ? monitors_[m].get() : nullptr;
}
MultiFrameMicaHandle* ObjectNCT_BonusMachinegun::zombie(std::int32_t m) const
{
    return validMonitor(m) ? zombies_[m].get() : nullptr;
}
glb::MicaHandle* ObjectNCT_BonusMachinegun::card(std::int32_t m) const { return validMonitor(m) ? cards_[m].get() : nullptr; }

void ObjectNCT_BonusMachinegun::update()
{
    if (title_->isEnd() && !shooting_) {
        // The loop depends on both flags: 2 with the extra card still to be won, 3 without it, and
        // 9 or 10 in the same order once an unlock is found.
        const std::int32_t loop = extraAllowed_ ? (anyUnlock_ ? 9 : 2) : (anyUnlock_ ? 10 : 3);
        playBank(*title_, loop, true);
    }
    // Runs once for each appearance: state 2 stops the test from restarting the waiting loop on
    // every update.
    if (leftZombie_ == 1 && zombies_[kLeftMonitor]->isTrackEnded(kGunZombieAppear)) {
        playTrackFrom(*zombies_[kLeftMonitor], kGunZombieWaiting, true);
        leftZombie_ = 2;
    }
    background_->applyAllTracks();
    background_->update();
    title_->update();
    for (std::int32_t m = 0; m < kMonitors; ++m) {
        // Only the monitor's own track: the shot's loop goes on under a revealed digit and, applied
        // after it, would put the static back once the digit's animation ends.
        monitors_[m]->applyCurrentTrack();
        monitors_[m]->update();
        zombies_[m]->applyAllTracks();
        zombies_[m]->update();
        cards_[m]->update();
    }
}

void ObjectNCT_BonusMachinegun::draw(glb::SceneHandle* scene)
{
    // The background's visibility decides for the whole game, so nothing is drawn while it is
    // hidden.
    if (!background_->isVisible())
        return;
    background_->draw(scene);
    title_->draw(scene);
    // Each monitor is followed by its own zombie and card, so the zombie stands in front of the
    // screen and the card in front of the zombie.
    for (std::int32_t m = 0; m < kMonitors; ++m) {
        if (monitors_[m]->isVisible())
            monitors_[m]->draw(scene);
        if (zombies_[m]->isVisible())
            zombies_[m]->draw(scene);
        if (cards_[m]->isVisible())
            cards_[m]->draw(scene);
    }
}

} // namespace app
