// Nocturne's Shotgun game: the intro movie with the three targets' values, one shot, every value revealed.
#include "nocturne/NocturneModes.h"

#include "cabinet/TitleBackupBlocks.h"
#include "nocturne/NocturneOperations.h"

namespace app {

namespace {
constexpr const char* kTexts[5] = {"        ", "LEFT    ", "MIDDLE  ", "RIGHT   ", "        "};
// Frames at 30 a second: the intro's wait before its movie, the movie's longest run, the shot's
// wait before the reveal and the revealed values' hold.
constexpr std::uint32_t kMovieAt = 90, kMovieFrames = 509, kRevealAt = 90, kHold = 60;
} // namespace

ModeNCT_BonusShotgun::ModeNCT_BonusShotgun() : NocturneBonusMode(7) { texts_ = kTexts; }

void ModeNCT_BonusShotgun::onStart()
{
    NocturneBonusMode::onStart();
    title().playSound(nct_sound::ShotgunMusic);
}

void ModeNCT_BonusShotgun::steps()
{
    std::uint8_t* c = common();
    if (c == nullptr)
        return;
    const std::uint8_t pick = c[nct_common::ShotgunPick];
    switch (step()) {
    case 1:
        // A stored pick is a resumed game: its shot is made again and revealed.
        title().playSound(nct_sound::ShotgunMusic);
        if (pick != 0) {
            title().playSound(nct_sound::ShotgunShot);
            setStep(5);
        } else {
            setStep(2);
        }
        break;
    case 2:
        if (frames() == kMovieAt)
            setStep(3);
        break;
    case 3:
        if (frames() == 1)
            title().playSound(nct_sound::ShotgunIntro);
        if (hit(slot_input::Start)) {
            title().stopSound(nct_sound::ShotgunIntro);
            setStep(4);
        } else if (frames() >= kMovieFrames) {
            setStep(4);
        }
        break;
    case 4:
        for (std::int32_t t = 0; t < 3; ++t)
            cab().setLamp(t + 2, 1);
        for (std::int32_t t = 0; t < 3; ++t) {
            if (chose(t)) {
                // Stored before it is revealed, so a resumed game shows the same shot.
                c[nct_common::ShotgunPick] = std::uint8_t(t + 1);
                title().playSound(nct_sound::ShotgunShot);
                setStep(5);
                break;
            }
        }
        break;
    case 5:
        if (frames() > kRevealAt) {
            if (pick >= 1 && pick <= 3 && c[nct_common::ShotgunExtra + pick - 1] != 0) {
                c[nct_common::ExtraCard] = 1;
                title().playSound(nct_sound::Ticket);
            }
            title().playSound(nct_sound::Value);
            setStep(6);
        }
        break;
    case 6:
        if (frames() > kHold) {
            if (auto b = NocturneSlotTitle::blocks())
                nocturne_ops::addShotgunTotal(*b);
            title().stopSound(nct_sound::ShotgunMusic);
            endShootingGame();
        }
        break;
    default:
        break;
    }
}

} // namespace app
