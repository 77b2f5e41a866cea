// Zephyr's double-up screen under the common slot flow: backdrop, dealer, meter, pay table,
// title plate and the reels' white overlay.
#include "zephyr/ZephyrSlotTitle.h"

#include "cabinet/LittleEndian.h"
#include "cabinet/TitleBackupBlocks.h"
#include "zephyr/GameLogicZPR.h"
#include "zephyr/ObjectZPR_Background.h"
#include "zephyr/ObjectZPR_DupBackground.h"
#include "zephyr/ObjectZPR_DupPayTable.h"
#include "zephyr/ObjectZPR_DupTitle.h"
#include "zephyr/ObjectZPR_SlotSymbol.h"
#include "zephyr/ZephyrOperations.h"

namespace app {

namespace {
constexpr std::int32_t kReels = 5;
}

void ZephyrSlotTitle::driveDupScreen(DupScreen step)
{
    ObjectZPR_DupBackground* backdrop = objects_.dupBackground();
    ObjectZPR_DupPayTable* table = objects_.dupPayTable();
    ObjectZPR_SlotSymbol* symbols = objects_.slotSymbol();
    GameLogicZPR* c = core();
    switch (step) {
    case DupScreen::Enter:
        if (backdrop)
            backdrop->slideDupBackground(true);
        if (table)
            table->slideDupPayTable(true);
        if (ObjectZPR_DupTitle* plate = objects_.dupTitle())
            plate->showDupTitle();
        if (ObjectZPR_Background* main = objects_.background())
            main->playBackgroundChange1();
        if (symbols)
            symbols->startOverlayFade(0.0f, 1.0f, 0.3f);
        break;
    case DupScreen::EnterReels:
        if (symbols) {
            if (c)
                symbols->buildReels(c->doubleUpSlot());
            symbols->startOverlayFade(1.0f, 0.0f, 0.3f);
        }
        hideBonusDisplays();
        if (symbols)
            for (std::int32_t r = 0; r < kReels; ++r)
                symbols->setBonusSymbolsShown(r, true);
        break;
    case DupScreen::EnterDone:
        if (ObjectZPR_DupTitle* plate = objects_.dupTitle())
            plate->hideDupTitle();
        break;
    case DupScreen::Leave:
        if (backdrop)
            backdrop->slideDupBackground(false);
        if (table)
            table->slideDupPayTable(false);
        if (ObjectZPR_Background* main = objects_.background())
            main->resetBackground();
        if (symbols)
            symbols->startOverlayFade(0.0f, 1.0f, 0.1f);
        break;
    case DupScreen::LeaveReels:
        if (symbols) {
            if (c)
                symbols->buildReels(c->mainSlot());
            symbols->startOverlayFade(1.0f, 0.0f, 0.1f);
        }
        // The main game's bonus reels and awards come back with its reels.
        if (c && c->isBonusTriggered())
            restoreMainDisplay();
        break;
    }
}

DisplayState ZephyrSlotTitle::dupSlideState()
{
    ObjectZPR_DupBackground* backdrop = objects_.dupBackground();
    ObjectZPR_DupPayTable* table = objects_.dupPayTable();
    if (backdrop == nullptr || table == nullptr)
        return DisplayState::Absent;
    if (!backdrop->isReady() || !table->isReady())
        return DisplayState::NotReady;
    const bool sliding =
        backdrop->isSlidingIn() || backdrop->isSlidingOut() || table->isSlidingIn() || table->isSlidingOut();
    return sliding ? DisplayState::Running : DisplayState::Ended;
}

void ZephyrSlotTitle::showDupMeters()
{
    ObjectZPR_DupBackground* backdrop = objects_.dupBackground();
    if (backdrop == nullptr)
        return;
    const std::uint32_t stake = dupStake();
    backdrop->setMeterValue(0, stake);
    backdrop->setMeterValue(2, 2 * stake);
    auto b = blocks();
    backdrop->setMeterValue(1, b ? le::get32(b->title.data() + zpr_common::DupFirstStake) : 0);
    backdrop->setMeterValue(3, dupBanked());
}

void ZephyrSlotTitle::playDupDealer()
{
    ObjectZPR_DupBackground* backdrop = objects_.dupBackground();
    GameLogicZPR* c = core();
    if (backdrop && c)
        backdrop->playDealer(c->dealerCard());
}

} // namespace app
