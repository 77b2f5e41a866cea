// Zephyr's double-up screen under the common slot flow: backdrop, dealer, meter, pay table,
// title plate and the reels' white overlay.
#include "zephyr/ZephyrSlotTitle.h"

#include <algorithm>

#include "cabinet/LittleEndian.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/slot/DoubleUpPays.h"
#include "framework/SlotLogic.h"
#include "zephyr/GameLogicZPR.h"
#include "zephyr/ObjectZPR_Background.h"
#include "zephyr/ObjectZPR_DupBackground.h"
#include "zephyr/ObjectZPR_DupPayTable.h"
#include "zephyr/ObjectZPR_DupTitle.h"
#include "zephyr/ObjectZPR_PayTable.h"
#include "zephyr/ObjectZPR_SlotSymbol.h"
#include "zephyr/ZephyrOperations.h"

namespace app {

namespace {
// Turns the double-up steps and views of the common flow into calls on Zephyr's screen objects,
// and fills them with values from the game core and the title's backup block. The methods look
// their objects up at each call and pass over a null one, so a step still does what it can when
// part of the screen is absent. driveDupScreen starts the slides and fades, dupSlideState tells
// when the slides are over, and showDupView sets a standing picture. One symbols object serves
// both games, so it is rebuilt from the double-up slot or the main slot whenever the screen
// changes hands.
constexpr std::int32_t kReels = 5;
} // namespace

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
        // EnterReels fades back from 1, so it belongs after this fade has ended: the symbols are
        // then exchanged while the overlay covers them.
        if (symbols)
            symbols->startOverlayFade(0.0f, 1.0f, 0.3f);
        break;
    case DupScreen::EnterReels:
        // The new symbols go in before the overlay begins to clear. Without a core the old symbols
        // stay, but the overlay is still taken away.
        if (symbols) {
            if (c)
                symbols->buildReels(c->doubleUpSlot());
            symbols->startOverlayFade(1.0f, 0.0f, 0.3f);
        }
        hideBonusDisplays();
        // With the main game's bonus displays hidden, reels 0 to 4 show their own bonus symbols,
        // so that none stays switched off from the main game.
        if (symbols)
            for (std::int32_t r = 0; r < kReels; ++r)
                symbols->setBonusSymbolsShown(r, true);
        break;
    case DupScreen::EnterDone:
        if (ObjectZPR_DupTitle* plate = objects_.dupTitle())
            plate->hideDupTitle();
        break;
    // The way out mirrors Enter and EnterReels, with fades of 0.1 in place of 0.3.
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

// Sets a picture at once, using the Shown setters where driveDupScreen uses slides and fades.
// ChoiceMain brings back the main game's screen and the other two show the double-up's.
// PickStanding leaves the symbols alone, so it relies on reels that an earlier step or view has
// built.
void ZephyrSlotTitle::showDupView(DupView view)
{
    ObjectZPR_DupBackground* backdrop = objects_.dupBackground();
    ObjectZPR_DupPayTable* table = objects_.dupPayTable();
    ObjectZPR_SlotSymbol* symbols = objects_.slotSymbol();
    GameLogicZPR* c = core();
    switch (view) {
    case DupView::ChoiceMain:
        if (ObjectZPR_PayTable* main = objects_.payTable())
            main->setPayTableShown(true);
        if (backdrop)
            backdrop->setDupBackgroundShown(false);
        if (table)
            table->clearDupPayHighlights();
        if (symbols && c)
            symbols->buildReels(c->mainSlot());
        // Comes after the rebuild, because the cells to animate are those of the main game's
        // reels.
        animateWinningCells();
        break;
    case DupView::ChoiceStanding:
        if (ObjectZPR_PayTable* main = objects_.payTable())
            main->setPayTableShown(true);
        if (backdrop)
            backdrop->setDupBackgroundShown(true);
        // Selecting makes the second change the current track without running it; playDupDealer is
        // what sets it playing.
        if (ObjectZPR_Background* main = objects_.background())
            main->selectBackgroundChange2();
        if (table)
            table->setDupPayTableShown(true);
        if (symbols && c)
            symbols->buildReels(c->doubleUpSlot());
        break;
    case DupView::PickStanding:
        if (ObjectZPR_Background* main = objects_.background())
            main->selectBackgroundChange2();
        if (table)
            table->setDupPayTableShown(true);
        if (backdrop) {
            backdrop->setDupBackgroundShown(true);
            backdrop->resetDealer();
            backdrop->stopMeterWin();
        }
        // Undoes what playDupDealer started, here the background change and below the standing
        // animation, so that the next deal begins from rest.
        if (ObjectZPR_Background* main = objects_.background())
            main->stopBackgroundChange2();
        if (backdrop)
            backdrop->stopDupStanding();
        break;
    }
}

// Both objects count, so Running lasts until the slower slide is over. The null test has to come
// before isReady is asked. Ended is also the answer when no slide was ever started, so it means
// something only after Enter or Leave.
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

// Meter 0 takes the stake, 1 the first stake, 2 the doubled stake and 3 the banked amount: with a
// stake of 50, meter 0 gets 50 and meter 2 gets 100.
void ZephyrSlotTitle::showDupMeters()
{
    ObjectZPR_DupBackground* backdrop = objects_.dupBackground();
    if (backdrop == nullptr)
        return;
    const std::uint32_t stake = dupStake();
    backdrop->setMeterValue(0, stake);
    backdrop->setMeterValue(2, 2 * stake);
    auto b = blocks();
    // The first stake is read as a little-endian 32-bit value from the title's backup block;
    // without the block the meter gets 0.
    backdrop->setMeterValue(1, b ? le::get32(b->title.data() + zpr_common::DupFirstStake) : 0);
    backdrop->setMeterValue(3, dupBanked());
    ObjectZPR_DupPayTable* table = objects_.dupPayTable();
    GameLogicZPR* c = core();
    // Tested after the meters are set, so they are filled even when the table or the core is
    // absent.
    if (table == nullptr || c == nullptr)
        return;
    const SlotLogic& slot = c->doubleUpSlot();
    // Bounded by the table's rows and the slot's pay rows, whichever are fewer; table rows past
    // the slot's count are not written here.
    for (std::int32_t r = 0; r < std::int32_t(ObjectZPR_DupPayTable::kRows) && r < slot.payRowCount(); ++r)
        table->setDupPayValue(std::uint32_t(r), doubleUpRowPay(slot, r, stake));
}

void ZephyrSlotTitle::playDupDealer()
{
    if (ObjectZPR_Background* main = objects_.background())
        main->playBackgroundChange2();
    ObjectZPR_DupBackground* backdrop = objects_.dupBackground();
    GameLogicZPR* c = core();
    if (backdrop == nullptr)
        return;
    // The standing animation needs no core, but the dealer does, since the card to play comes from
    // it.
    backdrop->playDupStanding();
    if (c)
        backdrop->playDealer(c->dealerCard());
}

void ZephyrSlotTitle::showDupDealerLoop()
{
    ObjectZPR_DupBackground* backdrop = objects_.dupBackground();
    GameLogicZPR* c = core();
    if (backdrop && c)
        backdrop->showDealerLoop(c->dealerCard());
}

void ZephyrSlotTitle::resetDupDealer()
{
    if (ObjectZPR_DupBackground* backdrop = objects_.dupBackground())
        backdrop->resetDealer();
}

// The first argument picks the meter, numbered as in showDupMeters: setDupMeter(3, 200) writes 200
// to the banked meter.
void ZephyrSlotTitle::setDupMeter(std::uint32_t amount, std::uint32_t value)
{
    if (ObjectZPR_DupBackground* backdrop = objects_.dupBackground())
        backdrop->setMeterValue(amount, value);
}

void ZephyrSlotTitle::showDupMeterWin(std::uint32_t k)
{
    if (ObjectZPR_DupBackground* backdrop = objects_.dupBackground())
        backdrop->showMeterWin(k);
}

void ZephyrSlotTitle::stopDupMeterWin()
{
    if (ObjectZPR_DupBackground* backdrop = objects_.dupBackground())
        backdrop->stopMeterWin();
}

// Picks count from 1 and results from 0, so pick 3 plays result 2. The range test also keeps pick
// 0 from wrapping round to a huge index in the subtraction.
void ZephyrSlotTitle::playDupPickMarker(std::uint8_t pick)
{
    ObjectZPR_DupBackground* backdrop = objects_.dupBackground();
    if (backdrop && pick >= 1 && pick <= 3)
        backdrop->playDupResult(pick - 1u);
}

void ZephyrSlotTitle::playDupFlash()
{
    if (ObjectZPR_DupBackground* backdrop = objects_.dupBackground())
        backdrop->playDupFlash();
}

void ZephyrSlotTitle::highlightDupLineBonusRow()
{
    ObjectZPR_DupPayTable* table = objects_.dupPayTable();
    GameLogicZPR* c = core();
    if (table == nullptr || c == nullptr || c->doubleUpSlot().lineCount() < 1)
        return;
    const std::int32_t row = c->doubleUpSlot().lineWinRow(0);
    // A negative row means there is nothing to highlight; cast to unsigned it would become a very
    // large row number.
    if (row >= 0)
        table->highlightDupPayRow(std::uint32_t(row));
}

void ZephyrSlotTitle::clearDupPayHighlights()
{
    if (ObjectZPR_DupPayTable* table = objects_.dupPayTable())
        table->clearDupPayHighlights();
}

SlotReelWindow* ZephyrSlotTitle::dupReelWindow() { return objects_.slotSymbol(); }

// Null without a core, so the caller has to check. The address is that of the core's own slot and
// must not be kept longer than the core.
const SlotLogic* ZephyrSlotTitle::dupReelSlot()
{
    GameLogicZPR* c = core();
    return c ? &c->doubleUpSlot() : nullptr;
}

// Gives the core the stops saved at DupPrevStops. No screen object is touched here, so the symbols
// follow when a later step or view calls buildReels with the double-up slot.
void ZephyrSlotTitle::restorePreviousDoubleUpReels()
{
    GameLogicZPR* c = core();
    auto b = blocks();
    if (c && b)
        zephyr_ops::restoreDoubleUpSpin(*c, b->title.data() + zpr_common::DupPrevStops);
}

} // namespace app
