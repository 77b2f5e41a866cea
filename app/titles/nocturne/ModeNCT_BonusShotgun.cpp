// Nocturne's Shotgun game: the intro movie with the three targets' values, one shot, every value revealed.
#include "nocturne/NocturneModes.h"

#include "cabinet/TitleBackupBlocks.h"
#include "nocturne/NocturneBonusDraws.h"
#include "nocturne/NocturneOperations.h"
#include "nocturne/ObjectNCT_BonusSelect.h"
#include "nocturne/ObjectNCT_BonusShotgun.h"
#include "nocturne/ObjectNCT_BonusShotgunIntro.h"

namespace app {

namespace {
// By slot, where 1 to 3 name the left, middle and right targets; the unused slots hold blanks of
// the same eight characters.
constexpr const char* kTexts[5] = {"        ", "LEFT    ", "MIDDLE  ", "RIGHT   ", "        "};
// Frames at 30 a second: the intro's wait before its movie, the movie's longest run, the shot's
// wait before the reveal and the revealed values' hold.
constexpr std::uint32_t kMovieAt = 90, kMovieFrames = 509, kRevealAt = 90, kHold = 60;
constexpr std::uint32_t kHideDoorsAt = 2;
constexpr std::uint32_t kLastGame = 2; // the third game cannot award an extra card

// Two lookups give the value: the backup holds a table number and an entry number for target t,
// and the draw's table turns the pair into the value. The intro and the reveal both come through
// here, so they show the same values. c must not be null.
std::uint32_t targetValue(const std::uint8_t* c, std::uint32_t t)
{
    return ShotgunDraw::tableValue(c[nct_common::ShotgunTables + t], c[nct_common::ShotgunEntries + t]);
}
} // namespace

ModeNCT_BonusShotgun::ModeNCT_BonusShotgun() : NocturneBonusMode(7) { texts_ = kTexts; }

// The stored pick decides what is set up: a shot already made goes straight to the shotgun scene,
// otherwise the intro gets the three values and extra cards.
void ModeNCT_BonusShotgun::onStart()
{
    NocturneBonusMode::onStart();
    showBonusView();
    title().playSound(nct_sound::ShotgunMusic);
    const std::uint8_t* c = common();
    ObjectNCT_BonusShotgun* shotgun = objects().shotgun();
    ObjectNCT_BonusShotgunIntro* intro = objects().shotgunIntro();
    if (c == nullptr)
        return;
    if (shotgun != nullptr)
        shotgun->setExtraCardAllowed(c[nct_common::BonusIndex] != kLastGame);
    // The pick is stored from 1, with 0 for no shot yet, while the objects count targets from 0: a
    // stored 2 is target 1, the middle one.
    const std::uint8_t pick = c[nct_common::ShotgunPick];
    if (pick >= 1 && pick <= 3) {
        // A resumed game: the stored shot is made again and revealed.
        if (shotgun != nullptr) {
            shotgun->show();
            shotgun->shoot(pick - 1);
        }
        // The intro stays unprepared here, because steps() takes a stored pick from step 1 to step
        // 5, past the steps that use it.
        return;
    }
    if (intro != nullptr) {
        intro->prepare();
        for (std::uint32_t t = 0; t < 3; ++t)
            intro->setTable(std::int32_t(t), targetValue(c, t), c[nct_common::ShotgunExtra + t] != 0);
    }
    // Without an open movie there is no end to wait for, so step 3 then ends on START or on its
    // frame limit.
    waitsOnMovie_ = intro != nullptr && intro->isMovieOpen();
}

// Shows all three targets, whichever was shot, and only reads the backup; the extra card is
// awarded in step 5.
void ModeNCT_BonusShotgun::revealTargets()
{
    const std::uint8_t* c = common();
    if (ObjectNCT_BonusShotgun* shotgun = objects().shotgun())
        for (std::uint32_t t = 0; t < 3 && c != nullptr; ++t)
            shotgun->reveal(std::int32_t(t), targetValue(c, t), c[nct_common::ShotgunExtra + t] != 0);
}

// A new game runs steps 1 to 6 in order and a resumed one goes 1, 5, 6. The pick is read before
// the switch, so the shot stored in step 4 is seen by step 5 on a later call.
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
        if (frames() == kHideDoorsAt)
            if (ObjectNCT_BonusSelect* doors = objects().bonusSelect())
                doors->setVisible(false);
        if (frames() == kMovieAt) {
            if (ObjectNCT_BonusShotgunIntro* intro = objects().shotgunIntro())
                intro->startMovie();
            setStep(3);
        }
        break;
    case 3: {
        if (frames() == 1)
            title().playSound(nct_sound::ShotgunIntro);
        ObjectNCT_BonusShotgunIntro* intro = objects().shotgunIntro();
        const bool skipped = hit(slot_input::Start);
        // The movie's state is not asked for on the step's first frame, just after step 2 started
        // it.
        const bool ended = waitsOnMovie_ && intro != nullptr && frames() > 1 && intro->isMovieFinished();
        // The frame limit, 509 or about 17 seconds, ends the step even when the movie is absent or
        // does not report its end.
        if (skipped || ended || frames() >= kMovieFrames) {
            if (skipped)
                title().stopSound(nct_sound::ShotgunIntro);
            if (ObjectNCT_BonusShotgun* shotgun = objects().shotgun())
                shotgun->show();
            if (intro != nullptr)
                intro->stop();
            setStep(4);
        }
        break;
    }
    case 4:
        for (std::int32_t t = 0; t < 3; ++t)
            cab().setLamp(t + 2, 1);
        // The loop stops at the first target chosen, so two touched in the same frame store one
        // pick, the lower number.
        for (std::int32_t t = 0; t < 3; ++t) {
            if (chose(t)) {
                // Stored before it is revealed, so a resumed game shows the same shot.
                c[nct_common::ShotgunPick] = std::uint8_t(t + 1);
                if (ObjectNCT_BonusShotgun* shotgun = objects().shotgun())
                    shotgun->shoot(t);
                title().playSound(nct_sound::ShotgunShot);
                setStep(5);
                break;
            }
        }
        break;
    case 5:
        if (frames() > kRevealAt) {
            revealTargets();
            // The range test keeps the index within the three targets. Only the shot target's card
            // is won, though every card is shown. The flag is set, not counted, so revealing the
            // same shot again after a resume awards no second card.
            if (pick >= 1 && pick <= 3 && c[nct_common::ShotgunExtra + pick - 1] != 0) {
                c[nct_common::ExtraCard] = 1;
                title().playSound(nct_sound::Ticket);
            }
            title().playSound(nct_sound::Value);
            // Leaving at once makes the reveal and its sounds run a single time; step 6 only holds
            // the picture.
            setStep(6);
        }
        break;
    case 6:
        if (frames() > kHold)
            endShootingGame(nocturne_ops::addShotgunTotal, nct_sound::ShotgunMusic);
        break;
    default:
        break;
    }
}

} // namespace app
