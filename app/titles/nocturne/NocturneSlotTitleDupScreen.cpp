// Nocturne's double-up screen under the common slot flow: the board, its dealers and numbers, the pay table, the reels.
#include "nocturne/NocturneSlotTitle.h"

#include <algorithm>

#include "cabinet/LittleEndian.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/slot/DoubleUpPays.h"
#include "framework/SlotLogic.h"
#include "nocturne/GameLogicNCT.h"
#include "nocturne/ObjectNCT_Counter.h"
#include "nocturne/ObjectNCT_DupBackground.h"
#include "nocturne/ObjectNCT_DupPayTable.h"
#include "nocturne/ObjectNCT_SlotSymbol.h"

namespace app {

namespace {
// Turns the flow's double-up steps into calls on three screen objects: the dealer board, the pay
// table and the reel window. Amounts come from the stake accessors and the backup blocks, cards
// and reel contents from the core. The main game and the double-up share one reel window, so going
// in or out means rebuilding it from the other slot while the overlay is up. Screen objects are
// fetched anew on each call and a null one is passed over, so the rest of a step still runs.
constexpr std::int32_t kDupReels = 5;
// A double-up pay shown on the table: at most what a try can pay.
constexpr float kEnterFade = 0.3f, kLeaveFade = 0.1f;
} // namespace

// Enter and EnterReels are two halves of one fade, as are Leave and LeaveReels: the first raises
// the overlay from 0 to 1, the second swaps the reels and lowers it again. The flow has to leave
// time between the halves (0.3 going in, 0.1 going out), since nothing here waits for a fade to
// end.
void NocturneSlotTitle::driveDupScreen(DupScreen step)
{
    ObjectNCT_DupBackground* board = objects_.dupBackground();
    ObjectNCT_DupPayTable* table = objects_.dupPayTable();
    ObjectNCT_SlotSymbol* symbols = objects_.slotSymbol();
    GameLogicNCT* c = core();
    switch (step) {
    case DupScreen::Enter:
        if (board)
            board->openCloseBoard(1);
        if (table) {
            table->openClosePayTable(1);
            table->playTitle();
        }
        if (symbols)
            symbols->startOverlayFade(0.0f, 1.0f, kEnterFade);
        break;
    case DupScreen::EnterReels:
        if (symbols) {
            // The reels are swapped before the overlay starts to fall, so the change of symbols
            // stays behind it. Without a core the swap is skipped but the fade still runs, which
            // keeps the overlay from staying up.
            if (c)
                symbols->buildReels(c->doubleUpSlot());
            symbols->startOverlayFade(1.0f, 0.0f, kEnterFade);
            symbols->resetAllCells();
            for (std::int32_t r = 0; r < kDupReels; ++r) {
                symbols->setBonusReelVisible(r, false);
                symbols->setBonusOddsVisible(r, false);
            }
        }
        break;
    case DupScreen::EnterDone:
        break; // the title leaves on its own count
    case DupScreen::Leave:
        if (board)
            board->openCloseBoard(0);
        if (table)
            table->openClosePayTable(0);
        if (symbols)
            symbols->startOverlayFade(0.0f, 1.0f, kLeaveFade);
        break;
    case DupScreen::LeaveReels:
        if (symbols) {
            if (c)
                symbols->buildReels(c->mainSlot());
            symbols->startOverlayFade(1.0f, 0.0f, kLeaveFade);
        }
        break;
    }
}

// Puts a resting view up at once, with no slide or fade. ChoiceMain shows the main game's reels
// and win again, ChoiceStanding the double-up's reels beside the open board, and PickStanding
// leaves the reels as they are and only clears the board for a new pick.
void NocturneSlotTitle::showDupView(DupView view)
{
    ObjectNCT_DupBackground* board = objects_.dupBackground();
    ObjectNCT_DupPayTable* table = objects_.dupPayTable();
    ObjectNCT_SlotSymbol* symbols = objects_.slotSymbol();
    GameLogicNCT* c = core();
    switch (view) {
    case DupView::ChoiceMain:
        if (board)
            board->showBoard(0);
        if (table)
            table->clearPayHighlights();
        if (symbols && c)
            symbols->buildReels(c->mainSlot());
        // Comes after the rebuild because the win frames are set on the cells of the main reels.
        // It restarts the cycle without messages.
        showWinPresentation(true, false);
        break;
    case DupView::ChoiceStanding:
        if (board)
            board->showBoard(1);
        if (table)
            table->showPayTableStill(1);
        if (symbols && c) {
            symbols->buildReels(c->doubleUpSlot());
            symbols->resetAllCells();
        }
        break;
    case DupView::PickStanding:
        // The bet's counters make way for the double-up board until the result.
        if (ObjectNCT_Counter* counter = objects_.counter())
            counter->hideCounter();
        if (table)
            table->showPayTableStill(1);
        if (board) {
            board->showBoard(1);
            // Dealers, result and reveal track of the previous round are all ended here, so that
            // none of them runs on into the new pick.
            board->resetDealers();
            board->endResult();
            board->stopRevealTrack();
        }
        break;
    }
}

// Reports board and table as one slide for the flow to wait on. A missing object gives Absent, one
// still loading gives NotReady, and a single moving part is enough for Running: with the board at
// rest and the table still closing, the answer is Running.
DisplayState NocturneSlotTitle::dupSlideState()
{
    ObjectNCT_DupBackground* board = objects_.dupBackground();
    ObjectNCT_DupPayTable* table = objects_.dupPayTable();
    if (board == nullptr || table == nullptr)
        return DisplayState::Absent;
    if (!board->isReady() || !table->isReady())
        return DisplayState::NotReady;
    const bool moving = board->isOpening() || board->isClosing() || table->isOpening() || table->isClosing();
    return moving ? DisplayState::Running : DisplayState::Ended;
}

// Fills the board's four numbers and the pay table from the current stake. Position 0 is the
// stake, 1 the first stake of the double-up, 2 the doubled stake and 3 the banked amount; a stake
// of 50 puts 50 at position 0 and 100 at position 2.
void NocturneSlotTitle::showDupMeters()
{
    const std::uint32_t stake = dupStake();
    if (ObjectNCT_DupBackground* board = objects_.dupBackground()) {
        board->setBoardNumber(0, stake);
        board->setBoardNumber(2, 2 * stake);
        auto b = blocks();
        // The first stake is read little-endian straight from the title's backup block; without
        // the blocks the position shows 0.
        board->setBoardNumber(1, b ? le::get32(b->title.data() + nct_common::DupFirstStake) : 0);
        board->setBoardNumber(3, dupBanked());
    }
    ObjectNCT_DupPayTable* table = objects_.dupPayTable();
    GameLogicNCT* c = core();
    if (table == nullptr || c == nullptr)
        return;
    const SlotLogic& slot = c->doubleUpSlot();
    // Bounded by both the rows the table can draw and the rows the slot pays, so neither side is
    // indexed past its end when the two counts differ.
    for (std::int32_t r = 0; r < ObjectNCT_DupPayTable::kRows && r < slot.payRowCount(); ++r)
        table->setPayRowNumber(r, doubleUpRowPay(slot, r, stake));
}

void NocturneSlotTitle::playDupDealer()
{
    ObjectNCT_DupBackground* board = objects_.dupBackground();
    GameLogicNCT* c = core();
    if (board == nullptr)
        return;
    // The reveal track starts even when there is no core to name the dealer's card; only the
    // dealers are then left out.
    board->playRevealTrack();
    if (c)
        board->showDealers(c->dealerCard());
}

void NocturneSlotTitle::showDupDealerLoop()
{
    ObjectNCT_DupBackground* board = objects_.dupBackground();
    if (GameLogicNCT* c = core(); board != nullptr && c != nullptr)
        board->showDealersLooping(c->dealerCard());
}

void NocturneSlotTitle::resetDupDealer()
{
    if (ObjectNCT_DupBackground* board = objects_.dupBackground())
        board->resetDealers();
}

// Here amount is a position on the board, numbered as in showDupMeters, and value is the figure to
// show there.
void NocturneSlotTitle::setDupMeter(std::uint32_t amount, std::uint32_t value)
{
    if (ObjectNCT_DupBackground* board = objects_.dupBackground())
        board->setBoardNumber(std::int32_t(amount), value);
}

void NocturneSlotTitle::showDupMeterWin(std::uint32_t k)
{
    if (ObjectNCT_DupBackground* board = objects_.dupBackground())
        board->showResult(std::int32_t(k));
}

void NocturneSlotTitle::stopDupMeterWin()
{
    if (ObjectNCT_DupBackground* board = objects_.dupBackground())
        board->endResult();
}

void NocturneSlotTitle::playDupPickMarker(std::uint8_t pick)
{
    // Picks count from 1 and the board's choices from 0, so pick 2 marks choice 1. A pick of 0 or
    // above 3 marks nothing.
    ObjectNCT_DupBackground* board = objects_.dupBackground();
    if (board && pick >= 1 && pick <= 3)
        board->showChoice(pick - 1);
}

void NocturneSlotTitle::playDupFlash()
{
    if (ObjectNCT_DupBackground* board = objects_.dupBackground())
        board->playRevealTrack();
}

void NocturneSlotTitle::highlightDupLineBonusRow()
{
    ObjectNCT_DupPayTable* table = objects_.dupPayTable();
    GameLogicNCT* c = core();
    if (table == nullptr || c == nullptr || c->doubleUpSlot().lineCount() < 1)
        return;
    const std::int32_t row = c->doubleUpSlot().lineWinRow(0);
    if (row >= 0)
        table->highlightPayRow(row);
}

void NocturneSlotTitle::clearDupPayHighlights()
{
    if (ObjectNCT_DupPayTable* table = objects_.dupPayTable())
        table->clearPayHighlights();
}

// The same object as the main game's reel window; which slot it shows depends on the last
// buildReels call.
SlotReelWindow* NocturneSlotTitle::dupReelWindow() { return objects_.slotSymbol(); }

// Points into the core's own slot, so the caller borrows it and must accept null when there is no
// core.
const SlotLogic* NocturneSlotTitle::dupReelSlot()
{
    GameLogicNCT* c = core();
    return c ? &c->doubleUpSlot() : nullptr;
}

// Puts the core's double-up slot back to the stops saved in the title's backup block. The screen
// is not touched here: the reels show them once the window is built from that slot again, as
// ChoiceStanding does.
void NocturneSlotTitle::restorePreviousDoubleUpReels()
{
    GameLogicNCT* c = core();
    auto b = blocks();
    if (c && b)
        c->restoreDoubleUpSpin(b->title.data() + nct_common::DupPrevStops);
}

} // namespace app
