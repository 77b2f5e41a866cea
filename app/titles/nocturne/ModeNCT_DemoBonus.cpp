// Nocturne's attract bonus: the transition, the doors and one of the three games on fixed values, no money.
#include "nocturne/NocturneModes.h"

#include "nocturne/ObjectNCT_Bonus12Balette.h"
#include "nocturne/ObjectNCT_BonusIntro.h"
#include "nocturne/ObjectNCT_BonusMachinegun.h"
#include "nocturne/ObjectNCT_BonusSelect.h"
#include "nocturne/ObjectNCT_BonusShotgun.h"
#include "nocturne/ObjectNCT_BonusShotgunIntro.h"

namespace app {

namespace {
// Used only when there is no intro object to report the end of the transition.
constexpr std::uint32_t kTransitionFrames = 90;
// 12 Balette's demo: the targets shot in order, the last of them END.
constexpr std::uint32_t kShotOrder[4] = {5, 3, 10, 8};
// Indexed by target, not by shot: the order 5, 3, 10, 8 shows 30, 40, 200 and then END.
constexpr std::uint32_t kBaletteValues[12] = {15, 100, 200, 40, 30, 30, 60, 50, 50, 75, 200, 200};
// Must stay equal to the last entry of kShotOrder: the fourth shot is marked END by its count, the
// final reveal by this number.
constexpr std::uint32_t kBaletteEnd = 8;
// The Shotgun demo's tables before the shot and the targets after it.
constexpr std::uint32_t kIntroValues[3] = {600, 170, 80}, kShotValues[3] = {80, 600, 170};
// The card goes with the value 170, which is the middle table in the intro and the right target
// after the shot.
constexpr bool kIntroCards[3] = {false, true, false}, kShotCards[3] = {false, false, true};
// The middle target, so the demo's shot wins 600 and no card.
constexpr std::int32_t kShotTarget = 1;

// Built on the first call and shared by every instance of the mode, so the turn goes on from one
// demo to the next.
SlotDemoCounter& demoGames()
{
    static SlotDemoCounter counter; // Shotgun, Machinegun, 12 Balette in turn, for the whole run
    return counter;
}
} // namespace

ModeNCT_DemoBonus::ModeNCT_DemoBonus() : NocturneBonusMode(10) { showsAdverts_ = true; }

// The game is taken here, before any step runs, so a demo cut short still uses up its turn.
bool ModeNCT_DemoBonus::load()
{
    NocturneBonusMode::load();
    setOperationMode(true);
    game_ = demoGames().next();
    return true;
}

// Does not go through NocturneBonusMode::onStart() as the played games do; the scene objects are
// started and the displays set here directly.
void ModeNCT_DemoBonus::onStart()
{
    startSceneObjects();
    title().refreshObjects();
    title().showMessage(row().msgDemonstration);
    cab().hideBottomDisplay(2);
    cab().hideBottomDisplay(3);
    lockSoftButtons();
    cab().setBottomButtonDisplayShown(false);
    title().showReelsAtStops();
    title().startDemoAdverts(true);
}

// Shared by each way out of steps(): a touch or the reset key, money, and the demo's own end. It
// may come at any step, so it puts away whatever could be showing, and checks each object it calls
// directly for null.
void ModeNCT_DemoBonus::cleanup()
{
    title().restoreLastGame();
    ObjectAccessNCT& o = objects();
    if (o.bonusIntro() != nullptr)
        o.bonusIntro()->hide();
    if (o.bonusSelect() != nullptr)
        o.bonusSelect()->setVisible(false);
    if (o.shotgunIntro() != nullptr)
        o.shotgunIntro()->stop();
    hideGameDisplays();
    // Has to come before the coin sounds below, which it would otherwise silence.
    cab().stopAllCues();
    if (cab().hasPlayableCredit())
        cab().playCueByName("COININ");
    if (cab().exchangeCoins() > 0)
        cab().playCueByName("SE_100YEN_IN");
}

// Plays a fixed timetable: transition, doors, one game in step 5, 6 or 7, then the common end in
// steps 8 and 9. Values go from the constants straight to the objects, with no backup read or
// written here. Sounds are played outside the null checks, so they keep their time when an object
// is absent.
void ModeNCT_DemoBonus::steps()
{
    // Both exits are tested ahead of the switch, so they work in every step, and they return so
    // that no step draws again after the cleanup. A touch is tested first and wins over money seen
    // in the same frame.
    if (hit(slot_input::TouchAnywhere) || on(slot_input::ResetKey)) {
        cleanup();
        request(SlotMode::AdvertiseWait);
        leaving_ = true;
        return;
    }
    if (cab().hasPlayableCredit() || cab().exchangeCoins() > 0) {
        cleanup();
        request(SlotMode::BetStartRecept);
        leaving_ = true;
        return;
    }
    const std::uint32_t f = frames();
    ObjectAccessNCT& o = objects();
    switch (step()) {
    case 1:
        setStep(2);
        break;
    case 2:
        if (f == 0) {
            if (o.bonusIntro() != nullptr)
                o.bonusIntro()->startTransition();
            title().playSound(nct_sound::Brake);
            title().playSound(nct_sound::Transition);
        }
        if (f == 45 && o.bonusIntro() != nullptr)
            o.bonusIntro()->showGetReady();
        // With an intro object its own report ends the step, but not on frame 0, when the
        // transition is only being started; without one the frame count does.
        if (o.bonusIntro() != nullptr ? f > 0 && o.bonusIntro()->isTransitionFinished() : f >= kTransitionFrames)
            setStep(3);
        break;
    case 3:
        if (f >= 30)
            setStep(4);
        break;
    case 4:
        if (f == 1) {
            if (o.bonusIntro() != nullptr)
                o.bonusIntro()->hide();
            if (ObjectNCT_BonusSelect* doors = o.bonusSelect()) {
                doors->setVisible(true);
                for (std::int32_t d = 0; d < 3; ++d)
                    doors->setDoorAvailable(d);
            }
            title().playSound(nct_sound::SelectMusic);
        }
        // The remainder is both the door and the game: 0 Shotgun, 1 Machinegun, 2 12 Balette.
        if (f == 60) {
            if (o.bonusSelect() != nullptr)
                o.bonusSelect()->chooseDoor(std::int32_t(game_ % 3));
            title().playSound(nct_sound::DoorOpen);
        }
        if (f >= 85) {
            title().stopSound(nct_sound::SelectMusic);
            // A game_ of 4 leaves 1, so door 1 has opened and step 6, Machinegun, follows.
            setStep(std::int32_t(5 + game_ % 3));
        }
        break;
    case 5: // Shotgun
        // The frames follow the played game: the movie starts at 90 and gets its longest run of
        // 509, ending at 599. The shot comes 30 later, at 629, and the reveal 90 after that, at
        // 719.
        if (f == 1) {
            title().playSound(nct_sound::ShotgunMusic);
            if (ObjectNCT_BonusShotgunIntro* intro = o.shotgunIntro()) {
                intro->prepare();
                for (std::int32_t t = 0; t < 3; ++t)
                    intro->setTable(t, kIntroValues[t], kIntroCards[t]);
            }
        }
        if (f == 2 && o.bonusSelect() != nullptr)
            o.bonusSelect()->setVisible(false);
        if (f == 90 && o.shotgunIntro() != nullptr)
            o.shotgunIntro()->startMovie();
        if (f == 105)
            title().playSound(nct_sound::ShotgunIntro);
        if (f == 599) {
            if (o.shotgun() != nullptr)
                o.shotgun()->show();
            if (o.shotgunIntro() != nullptr)
                o.shotgunIntro()->stop();
        }
        if (f == 629) {
            if (o.shotgun() != nullptr)
                o.shotgun()->shoot(kShotTarget);
            title().playSound(nct_sound::ShotgunShot);
        }
        if (f == 719) {
            for (std::int32_t t = 0; t < 3 && o.shotgun() != nullptr; ++t)
                o.shotgun()->reveal(t, kShotValues[t], kShotCards[t]);
            title().playSound(nct_sound::Value);
        }
        if (f >= 809) {
            if (o.shotgun() != nullptr)
                o.shotgun()->hide();
            title().stopSound(nct_sound::ShotgunMusic);
            setStep(8);
        }
        break;
    case 6: { // Machinegun: the ones, then the tens
        ObjectNCT_BonusMachinegun* gun = o.machinegun();
        if (f == 1) {
            if (o.bonusSelect() != nullptr)
                o.bonusSelect()->setVisible(false);
            if (gun != nullptr) {
                gun->reset();
                gun->setVisible(true);
            }
            title().playSound(nct_sound::MachinegunMusic);
        }
        // The ones monitor is shot at 50 and the tens at 260. Each digit follows 150 frames later,
        // at 200 and 410, the same wait as in the played game.
        if ((f == 50 || f == 260) && gun != nullptr)
            gun->shoot(f == 50 ? 2 : 1);
        if (f == 50 || f == 260)
            title().playSound(nct_sound::RightDie);
        // Shows 5 for the ones and 8 for the tens. With no unlock passed the hundreds stay out of
        // play, and the step ends after these two shots.
        if ((f == 200 || f == 410) && gun != nullptr)
            gun->reveal(f == 200 ? 2 : 1, f == 200 ? 5 : 8, false, false);
        if (f == 200 || f == 410)
            title().playSound(nct_sound::Monitor);
        if (f >= 500) {
            if (gun != nullptr)
                gun->setVisible(false);
            title().stopSound(nct_sound::MachinegunMusic);
            setStep(8);
        }
        break;
    }
    case 7: { // 12 Balette: four shots, the last on END
        ObjectNCT_Bonus12Balette* targets = o.balette();
        if (f == 1) {
            // Must be zero before the first shot at frame 50, since the mode may not have started
            // from a fresh count.
            shots_ = 0;
            if (o.bonusSelect() != nullptr)
                o.bonusSelect()->setVisible(false);
            if (targets != nullptr) {
                targets->reset();
                targets->setVisible(true);
            }
            title().playSound(nct_sound::BaletteMusic);
        }
        // Shots fall at 50, 140, 230 and 320. The count is tested first, which also keeps
        // kShotOrder from being read past its fourth entry.
        if (shots_ < 4 && f == 90 * shots_ + 50) {
            if (targets != nullptr)
                targets->shoot(std::int32_t(kShotOrder[shots_]));
            title().playSound(nct_sound::BaletteHit + kShotOrder[shots_]);
        }
        // Each reveal comes 60 frames after its shot, at 110, 200, 290 and 380. The count moves on
        // only here, so a shot and its reveal use the same target.
        if (shots_ < 4 && f == 90 * shots_ + 110) {
            const std::uint32_t t = kShotOrder[shots_];
            if (targets != nullptr)
                targets->reveal(std::int32_t(t), kBaletteValues[t], false, shots_ == 3, true);
            ++shots_;
        }
        // Ten frames after the last reveal, when the count has reached 4 and the two blocks above
        // no longer act.
        if (f == 390) {
            for (std::uint32_t t = 0; t < 12 && targets != nullptr; ++t)
                targets->reveal(std::int32_t(t), kBaletteValues[t], false, t == kBaletteEnd, false);
            title().playSound(nct_sound::BaletteEnd);
            title().playSound(nct_sound::Value);
        }
        if (f > 480) {
            if (targets != nullptr)
                targets->setVisible(false);
            title().stopSound(nct_sound::BaletteMusic);
            setStep(8);
        }
        break;
    }
    // All three games end here, each having put its own object away and stopped its music.
    case 8:
        if (f > 60)
            setStep(9);
        break;
    case 9:
        // A demo that runs to its end goes on to the logo, while a touch leads to the advert wait
        // and money to the bet.
        cleanup();
        request(SlotMode::Logo);
        leaving_ = true;
        break;
    default:
        break;
    }
}

} // namespace app
