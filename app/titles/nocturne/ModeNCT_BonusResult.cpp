// Nocturne's bonus result: the three totals and the award counted up, then the award joins the win.
#include "nocturne/NocturneModes.h"

#include "cabinet/BackupCommon.h"
#include "cabinet/TitleBackupBlocks.h"
#include "nocturne/GameLogicNCT.h"
#include "nocturne/NocturneOperations.h"
#include "nocturne/ObjectNCT_BonusResult.h"
#include "nocturne/ObjectNCT_Counter.h"

namespace app {

namespace {
constexpr std::uint32_t kMsgBonusPays = 18;
} // namespace

ModeNCT_BonusResult::ModeNCT_BonusResult() : NocturneBonusMode(5) {}

bool ModeNCT_BonusResult::load()
{
    NocturneBonusMode::load();
    GameLogicNCT* c = NocturneSlotTitle::core();
    auto b = NocturneSlotTitle::blocks();
    main_ = c && b ? nocturne_ops::mainWin(*c, b->common) : 0;
    return true;
}

void ModeNCT_BonusResult::onStart()
{
    NocturneBonusMode::onStart();
    GameLogicNCT* c = NocturneSlotTitle::core();
    auto b = NocturneSlotTitle::blocks();
    award_ = c && b ? nocturne_ops::bonusAward(*c, *b) : 0;
    if (ObjectNCT_Counter* counter = objects().counter())
        counter->hideCounter();
    hideGameDisplays();
    if (ObjectNCT_BonusResult* result = objects().bonusResult(); result != nullptr && c != nullptr && b) {
        const std::int32_t level = nocturne_ops::betLevel(b->common);
        result->show(nocturne_ops::machinegunTotal(b->title), nocturne_ops::baletteTotal(b->title),
                     nocturne_ops::shotgunTotal(b->title), nocturne_ops::bonusTotals(b->title), b->common.getBet(),
                     c->bonusWays(level), award_);
    }
}

void ModeNCT_BonusResult::steps()
{
    const std::uint32_t limit = cab().doubleUpTryLimit();
    switch (step()) {
    case 1: {
        title().showMessage(kMsgBonusPays, award_, 0);
        countUp_.start(award_);
        // A main win already above the try limit counts the award fast: the game ends in the
        // big-win show whatever the award adds.
        const SlotCountPace& pace = row().spinCount;
        if (main_ > limit) {
            countUp_.setStep(award_ / pace.divisor);
            countUp_.setInterval(pace.interval);
        } else {
            countUp_.setStep(pace.smallStep);
        }
        title().playSound(nct_sound::Rollup);
        title().playSound(nct_sound::WinCountUp);
        setStep(2);
        break;
    }
    case 2:
        if (hit(slot_input::Start))
            countUp_.finish();
        else
            countUp_.update();
        cab().showBottomValue(3, countUp_.shown() + main_);
        if (countUp_.isFinished()) {
            title().stopSound(nct_sound::Rollup);
            title().stopSound(nct_sound::WinCountUp);
            const std::uint32_t total = countUp_.shown() + main_;
            if (total <= limit) {
                title().playSound(nct_sound::RollupEnd);
                setStep(4);
            } else {
                const DisplayState before = cab().bigWinState();
                bigWinStarted_ = before == DisplayState::Running || before == DisplayState::Ended;
                cab().startBigWinShow(total);
                setStep(3);
            }
        }
        break;
    case 3: {
        if (hit(slot_input::Start) || hit(slot_input::Select1) || hit(slot_input::Select2))
            cab().endBigWinShow();
        const DisplayState show = bigWinStarted_ ? cab().bigWinState() : DisplayState::Absent;
        if (isDisplayWaitOver(show, frames(), slot_timing::BigWinShow))
            setStep(4);
        break;
    }
    case 4:
        // The screen says PRESS START, so the result stands until it comes: a result that went on
        // by itself would hand the press meant for it to the next screen, where START collects and
        // starts a game at the standing bet.
        cab().setLamp(slot_input::LampStart, 1);
        if (hit(slot_input::Start)) {
            if (ObjectNCT_BonusResult* result = objects().bonusResult())
                result->hide();
            // The award and the next mode's row reach the backup in one frame.
            if (auto b = NocturneSlotTitle::blocks())
                if (GameLogicNCT* c = NocturneSlotTitle::core())
                    nocturne_ops::addBonusWin(*c, *b);
            leaving_ = true;
            request(nocturne().chooseAfterWinMode());
        }
        break;
    default:
        break;
    }
}

} // namespace app
