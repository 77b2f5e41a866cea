// Zephyr's attract and settling screens: the logo with its id panel, the idle smoke, the demo, reels at rest.
#include "zephyr/ZephyrSlotTitle.h"

#include "GameLib/MicaHandle.h"
#include "basalt/Platform.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/Screen.h"
#include "framework/SlotLogic.h"
#include "framework/screen/ObjectUpAdvertise.h"
#include "zephyr/GameLogicZPR.h"
#include "zephyr/ObjectZPR_BackSmoke.h"
#include "zephyr/ObjectZPR_BigBonusOdds.h"
#include "zephyr/ObjectZPR_BonusOdds.h"
#include "zephyr/ObjectZPR_Logo.h"
#include "zephyr/ObjectZPR_PayLine.h"
#include "zephyr/ObjectZPR_PayTable.h"
#include "zephyr/ObjectZPR_ReelFrame.h"
#include "zephyr/ObjectZPR_SlotSymbol.h"
#include "zephyr/ZephyrOperations.h"

namespace app {

namespace {
// Drives what the screen shows while nobody plays: the logo with its id panel, the idle smoke, and
// the demo with its fixed bet. Screen objects come from objects_ and may be absent, so each is
// tested before use and the rest of the step still runs. The flow is expected to call playLogo()
// until it returns true, then poll logoState(), then call stopLogo(). The demo takes its lines and
// bet from the title's fixed values and its pool amounts from the seeds, so the player's bet and
// the live pools stay out of it.
constexpr std::uint32_t kIdleSmokePeriod = 150;
constexpr std::uint32_t kIdPanelX = 400, kIdPanelY = 885;
// The logo sits on the upper advertisement's scene: the logo mode must update it to see its end.
constexpr const char* kAdvertScenes[] = {"SceneZPR_Advertise", "SceneZPR_UpAdvertise", nullptr};
} // namespace

const char* const* ZephyrSlotTitle::advertScenes() const { return kAdvertScenes; }

void ZephyrSlotTitle::showReelsAtStops()
{
    GameLogicZPR* c = core();
    ObjectZPR_SlotSymbol* symbols = objects_.slotSymbol();
    if (c == nullptr || symbols == nullptr)
        return;
    // All five reels take their picture from the main slot's stored result, so the core must hold
    // the wanted stops before this runs.
    for (std::int32_t r = 0; r < 5; ++r)
        symbols->setReelResult(c->mainSlot(), r);
}

bool ZephyrSlotTitle::playLogo()
{
    animateWinningCells();
    if (ObjectUpAdvertise* up = objects_.upAdvertise()) {
        up->setIdPanelPosition(kIdPanelX, kIdPanelY);
        up->setIdPanelVisible(true);
    }
    ObjectZPR_Logo* logo = objects_.logo();
    // By now the winning cells are animated and the id panel is visible, even though false is
    // returned; a repeated call just applies the same panel position again.
    if (logo == nullptr || !logo->isReady())
        return false;
    logo->playLogo();
    return true;
}

DisplayState ZephyrSlotTitle::logoState()
{
    ObjectZPR_Logo* logo = objects_.logo();
    // The inner logo is tested as well because the last line dereferences it to ask for its end.
    if (logo == nullptr || logo->logo() == nullptr)
        return DisplayState::Absent;
    if (!logo->isReady())
        return DisplayState::NotReady;
    // A ready logo that was never started also counts as Ended, so the state tells something about
    // the playback only after playLogo() has returned true.
    return logo->isPlaying() && !logo->logo()->isEnd() ? DisplayState::Running : DisplayState::Ended;
}

void ZephyrSlotTitle::stopLogo()
{
    if (ObjectUpAdvertise* up = objects_.upAdvertise())
        up->setIdPanelVisible(false);
    if (ObjectZPR_Logo* logo = objects_.logo())
        logo->stopLogo();
}

void ZephyrSlotTitle::playIdleSmoke()
{
    // Calls 150, 300 and so on get past this test. The count also advances without a smoke object,
    // in which case that turn is simply lost.
    if (++idleSmokeCalls_ % kIdleSmokePeriod != 0)
        return;
    // The lowest two bits of the microsecond clock choose a variant from 0 to 3: a reading of 1002
    // gives 2.
    if (ObjectZPR_BackSmoke* smoke = objects_.backSmoke())
        smoke->playScreenSmoke(std::uint32_t(ore::Platform::getMicroseconds() & 3u));
}

void ZephyrSlotTitle::animateWinningCells()
{
    GameLogicZPR* c = core();
    if (ObjectZPR_SlotSymbol* symbols = objects_.slotSymbol(); symbols != nullptr && c != nullptr)
        symbols->animateWinningCells(c->mainSlot(), std::int32_t(cabinet_.lines()));
}

void ZephyrSlotTitle::showDemoDisplays()
{
    if (ObjectZPR_ReelFrame* frame = objects_.reelFrame()) {
        // The seeds need no backup blocks, so the amounts can be shown on a screen where blocks()
        // is empty.
        for (std::int32_t i = 0; i < ObjectZPR_ReelFrame::kPools; ++i)
            frame->setProgressiveValueImmediate(
                i, std::uint32_t(BackupZPR_Common::scalePoolValue(BackupZPR_Common::getPoolSeed(std::uint32_t(i)), 2)));
        frame->setProgressiveQualified(true);
    }
    if (ObjectZPR_PayLine* lines = objects_.payLine())
        lines->showBetLines(std::int32_t(fieldB()), std::int32_t(fieldA()));
    // Has to follow showBetLines(): it ends with the lines switched off, and in the reverse order
    // showBetLines() would have the last word on them.
    clearWinDisplays();
    if (ObjectZPR_BonusOdds* odds = objects_.bonusOdds())
        odds->hideAllOdds(false);
    if (ObjectZPR_BigBonusOdds* odds = objects_.bigBonusOdds())
        odds->hideAllBigOdds(false);
    if (ObjectZPR_PayTable* table = objects_.payTable()) {
        table->setPayTableShown(true);
        table->setPayTableValues(fieldA());
    }
    hideBonusDisplays();
    if (ObjectZPR_Logo* logo = objects_.logo())
        logo->stopLogo();
}

std::uint32_t ZephyrSlotTitle::demoWin()
{
    GameLogicZPR* c = core();
    // Counts the win at the demo's fixed bet, unlike spinWin(), which uses the cabinet's current
    // bet.
    return c ? c->mainLineWin(fieldA(), std::int32_t(fieldB())) : 0;
}

std::uint32_t ZephyrSlotTitle::demoSpinMusic()
{
    auto b = blocks();
    // The count of played games picks one of six values, 0 to 5: after 20 games it is 2. It
    // changes with played games, so demos in a row without one between them get the same value.
    return b ? std::uint32_t(b->meter.get64(meter_offset::PlayedGames) % 6) : 0;
}

} // namespace app
