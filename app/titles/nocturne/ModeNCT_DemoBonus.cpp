// Nocturne's attract bonus: the transition, the doors and one of the three games on fixed values, no money.
#include "nocturne/NocturneModes.h"

namespace app {

namespace {
constexpr std::uint32_t kTransitionFrames = 90;
// 12 Balette's demo: the targets shot in order, the last of them END.
constexpr std::uint32_t kShotOrder[4] = {5, 3, 10, 8};

SlotDemoCounter& demoGames()
{
    static SlotDemoCounter counter; // Shotgun, Machinegun, 12 Balette in turn, for the whole run
    return counter;
}
} // namespace

ModeNCT_DemoBonus::ModeNCT_DemoBonus() : NocturneBonusMode(10) { showsAdverts_ = true; }

bool ModeNCT_DemoBonus::load()
{
    NocturneBonusMode::load();
    setOperationMode(true);
    game_ = demoGames().next();
    return true;
}

void ModeNCT_DemoBonus::onStart()
{
    title().refreshObjects();
    title().showMessage(row().msgDemonstration);
    cab().hideBottomDisplay(2);
    cab().hideBottomDisplay(3);
    lockSoftButtons();
    cab().setBottomButtonDisplayShown(false);
    title().showReelsAtStops();
}

void ModeNCT_DemoBonus::cleanup()
{
    title().restoreLastGame();
    cab().stopAllCues();
    if (cab().hasPlayableCredit())
        cab().playCueByName("COININ");
    if (cab().exchangeCoins() > 0)
        cab().playCueByName("SE_100YEN_IN");
}

void ModeNCT_DemoBonus::steps()
{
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
    switch (step()) {
    case 1:
        setStep(2);
        break;
    case 2:
        if (f == 0) {
            title().playSound(nct_sound::Brake);
            title().playSound(nct_sound::Transition);
        }
        if (f >= kTransitionFrames)
            setStep(3);
        break;
    case 3:
        if (f >= 30)
            setStep(4);
        break;
    case 4:
        if (f == 1)
            title().playSound(nct_sound::SelectMusic);
        if (f == 60)
            title().playSound(nct_sound::DoorOpen);
        if (f >= 85) {
            title().stopSound(nct_sound::SelectMusic);
            setStep(std::int32_t(5 + game_ % 3));
        }
        break;
    case 5: // Shotgun
        if (f == 1)
            title().playSound(nct_sound::ShotgunMusic);
        if (f == 105)
            title().playSound(nct_sound::ShotgunIntro);
        if (f == 629)
            title().playSound(nct_sound::ShotgunShot);
        if (f == 719)
            title().playSound(nct_sound::Value);
        if (f >= 809) {
            title().stopSound(nct_sound::ShotgunMusic);
            setStep(8);
        }
        break;
    case 6: // Machinegun: the ones, then the tens
        if (f == 1)
            title().playSound(nct_sound::MachinegunMusic);
        if (f == 50 || f == 260)
            title().playSound(nct_sound::RightDie);
        if (f == 200 || f == 410)
            title().playSound(nct_sound::Monitor);
        if (f >= 500) {
            title().stopSound(nct_sound::MachinegunMusic);
            setStep(8);
        }
        break;
    case 7: // 12 Balette: four shots, the last on END
        if (f == 1) {
            shots_ = 0;
            title().playSound(nct_sound::BaletteMusic);
        }
        if (shots_ < 4 && f == 90 * shots_ + 50)
            title().playSound(nct_sound::BaletteHit + kShotOrder[shots_]);
        if (shots_ < 4 && f == 90 * shots_ + 110)
            ++shots_;
        if (f == 390) {
            title().playSound(nct_sound::BaletteEnd);
            title().playSound(nct_sound::Value);
        }
        if (f > 480) {
            title().stopSound(nct_sound::BaletteMusic);
            setStep(8);
        }
        break;
    case 8:
        if (f > 60)
            setStep(9);
        break;
    case 9:
        cleanup();
        request(SlotMode::Logo);
        leaving_ = true;
        break;
    default:
        break;
    }
}

} // namespace app
