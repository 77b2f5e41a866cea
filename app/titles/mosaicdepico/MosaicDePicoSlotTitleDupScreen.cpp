// MosaicDePico's double-up screen under the common slot flow: the grid respun on the double-up reels, the title,
// credit panels and odds table, the double-up frame and backdrop, Pico's double-up dance.
#include "mosaicdepico/MosaicDePicoSlotTitle.h"

#include <algorithm>

#include "cabinet/LittleEndian.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/slot/DoubleUpPays.h"
#include "framework/SlotLogic.h"
#include "mosaicdepico/GameLogicMSC.h"
#include "mosaicdepico/MscOperations.h"
#include "mosaicdepico/MscSounds.h"
#include "mosaicdepico/ObjectMSC_Background.h"
#include "mosaicdepico/ObjectMSC_DupPayTable.h"
#include "mosaicdepico/ObjectMSC_DupTopFrame.h"
#include "mosaicdepico/ObjectMSC_Pico.h"
#include "mosaicdepico/ObjectMSC_ReelFrame.h"
#include "mosaicdepico/ObjectMSC_SlotSymbol.h"

namespace app {

namespace {
// The stop sound table below lists its entries by cell, so its nine values must stay in step with
// this count.
constexpr std::int32_t kCells = ObjectMSC_SlotSymbol::kCells;
// A double-up pay shown on the odds table: at most what a try can pay.
// The dealer's and the players' cells sound their stop; the hidden fillers land quietly.
constexpr std::int32_t kDupStopSounds[kCells] = {-1, -1, -1, -1, msc_sound::Stop, -1,
                                                 msc_sound::Stop, msc_sound::Stop, msc_sound::Stop};
// The double-up line (the players' row) that pays its line bonus.
constexpr std::int32_t kPlayersRow[] = {6, 7, 8};
} // namespace

// Draws either engine's grid at rest. setupReels comes first so that the cells are placed on the
// reels of the engine given, and win animations left from the other grid are stopped before the
// layout changes.
void MosaicDePicoSlotTitle::showGridOf(const SlotLogic& engine, bool doubleUp)
{
    ObjectMSC_SlotSymbol* symbols = objects_.getSlotSymbol();
    if (symbols == nullptr)
        return;
    symbols->setupReels(engine);
    for (std::int32_t r = 0; r < kCells; ++r)
        symbols->placeReel(engine, r);
    symbols->stopAllSymbolWins();
    symbols->setDoubleUpLayout(doubleUp);
}

// Puts up the finished double-up picture without the opening movements that DupScreen::Enter
// plays, for a screen that is rebuilt and not entered. It leaves the reels alone; a caller that
// needs them calls showGridOf itself.
void MosaicDePicoSlotTitle::showDupStanding()
{
    if (ObjectMSC_Background* back = objects_.getBackground())
        back->showDoubleUpBackground();
    if (ObjectMSC_ReelFrame* frame = objects_.getReelFrame())
        frame->showDoubleUpFrame();
    if (ObjectMSC_DupTopFrame* top = objects_.getDupTopFrame())
        top->showTopFrame();
    if (ObjectMSC_DupPayTable* odds = objects_.getDupPayTable())
        odds->showOdds();
    if (ObjectMSC_Pico* pico = objects_.getPico())
        pico->resumeDoubleUp();
}

// The change of screen is split into steps because the grid may be swapped only while the fade
// covers it. Nothing here waits: each step starts its movements and returns, and the caller must
// let the fade finish before sending the next.
void MosaicDePicoSlotTitle::driveDupScreen(DupScreen step)
{
    ObjectMSC_SlotSymbol* symbols = objects_.getSlotSymbol();
    ObjectMSC_ReelFrame* frame = objects_.getReelFrame();
    ObjectMSC_Background* back = objects_.getBackground();
    ObjectMSC_DupTopFrame* top = objects_.getDupTopFrame();
    ObjectMSC_DupPayTable* odds = objects_.getDupPayTable();
    ObjectMSC_Pico* pico = objects_.getPico();
    GameLogicMSC* c = core();
    switch (step) {
    case DupScreen::Enter:
        if (back)
            back->openDoubleUpBackground();
        if (frame) {
            // The main game's highlights and win lines go first, or they would remain over the
            // double-up frame.
            frame->clearAllHighlights();
            frame->stopWinLines();
            frame->openDoubleUpFrame();
        }
        if (top)
            top->openTopFrame();
        if (odds)
            odds->openOdds();
        if (pico)
            pico->playDoubleUp();
        // The first half of the fade, from 0 to 1. EnterReels runs it back from 1 to 0 once the
        // grid has been exchanged.
        if (symbols)
            symbols->startFade(0.0f, 1.0f, 0.3f);
        break;
    case DupScreen::EnterReels:
        // The grid changes to the double-up reels under the white.
        if (c)
            showGridOf(c->doubleUpEngine(), true);
        if (symbols)
            symbols->startFade(1.0f, 0.0f, 0.3f);
        break;
    case DupScreen::EnterDone:
        break;
    case DupScreen::Leave:
        if (back)
            back->closeDoubleUpBackground();
        if (frame)
            frame->closeDoubleUpFrame();
        if (top)
            top->closeTopFrame();
        if (odds)
            odds->closeOdds();
        if (pico)
            pico->leaveDoubleUp();
        // The way back has the same two halves, with 0.1 in place of 0.3.
        if (symbols)
            symbols->startFade(0.0f, 1.0f, 0.1f);
        break;
    case DupScreen::LeaveReels:
        // Back to the main engine's stops and the normal layout. The main engine is separate from
        // the double-up engine, so the spin's grid returns as it was.
        if (c)
            showGridOf(c->mainEngine(), false);
        if (frame)
            frame->showIdleFrames();
        if (symbols)
            symbols->startFade(1.0f, 0.0f, 0.1f);
        break;
    }
}

// Sets up a standing screen directly, with no fade. ChoiceMain is the choice over the main game's
// result, ChoiceStanding the choice over the double-up reels, and PickStanding the screen on which
// a player's reel is picked.
void MosaicDePicoSlotTitle::showDupView(DupView view)
{
    GameLogicMSC* c = core();
    switch (view) {
    case DupView::ChoiceMain:
        if (ObjectMSC_DupPayTable* odds = objects_.getDupPayTable())
            odds->stopOddsPositions();
        if (c)
            showGridOf(c->mainEngine(), false);
        // Also the screen of a game resumed here: the spin's win as it stood.
        showStoredResult();
        // Must follow showStoredResult, which resets the pay table and would put out the wins lit
        // here.
        animateWinningCells();
        break;
    case DupView::ChoiceStanding:
        if (ObjectMSC_DupPayTable* odds = objects_.getDupPayTable())
            odds->stopOddsPositions();
        showDupStanding();
        // The grid is drawn from the double-up engine as it stands, so after a restart
        // restoreDoubleUpReels has to run before this view.
        if (c)
            showGridOf(c->doubleUpEngine(), true);
        break;
    case DupView::PickStanding:
        // The choice marks go on after the standing frame, which is drawn first as their base. The
        // grid is not redrawn, so the reels stay as they are.
        showDupStanding();
        if (ObjectMSC_ReelFrame* frame = objects_.getReelFrame())
            frame->showDoubleUpChoice();
        break;
    }
}

// Reports the odds table's slide, the one movement of the double-up screen that can be polled
// here. Absent lets a flow go on without the table, while NotReady asks it to wait.
DisplayState MosaicDePicoSlotTitle::dupSlideState()
{
    ObjectMSC_DupPayTable* odds = objects_.getDupPayTable();
    if (odds == nullptr)
        return DisplayState::Absent;
    if (!odds->isReady())
        return DisplayState::NotReady;
    return odds->isSliding() ? DisplayState::Running : DisplayState::Ended;
}

// The panels need only the stored block, so they are filled before the core is tested; the odds
// below also need the double-up engine.
void MosaicDePicoSlotTitle::showDupMeters()
{
    const std::uint32_t stake = dupStake();
    if (ObjectMSC_DupTopFrame* top = objects_.getDupTopFrame()) {
        // Panel 0 is the stake, 1 the first stake, 2 the amount a double would reach and 3 the
        // part kept. A stake of 40 puts 40 in panel 0 and 80 in panel 2.
        top->setPanelValue(0, stake);
        top->setPanelValue(1, commonU32(msc_common::DupFirstStake));
        top->setPanelValue(2, 2 * stake);
        top->setPanelValue(3, dupBanked());
    }
    ObjectMSC_DupPayTable* odds = objects_.getDupPayTable();
    GameLogicMSC* c = core();
    if (odds == nullptr || c == nullptr)
        return;
    const SlotLogic& dup = c->doubleUpEngine();
    // Stops at the shorter of the table's rows and the engine's pay rows. Each value is worked out
    // from the current stake, so the odds have to be shown again whenever the stake changes.
    for (std::int32_t r = 0; r < std::int32_t(ObjectMSC_DupPayTable::kRows) && r < dup.payRowCount(); ++r)
        odds->setOddsValue(std::uint32_t(r), doubleUpRowPay(dup, r, stake));
}

// The dealer's card is read from the core, so this try's stops must already have been replayed
// there. Cell 4, the centre of the grid, is highlighted even when the title cannot show the
// symbol.
void MosaicDePicoSlotTitle::playDupDealer()
{
    GameLogicMSC* c = core();
    if (ObjectMSC_DupTopFrame* top = objects_.getDupTopFrame(); top != nullptr && c != nullptr)
        top->showDupSymbol(std::int32_t(c->dealerCard()));
    if (ObjectMSC_ReelFrame* frame = objects_.getReelFrame())
        frame->highlightCell(4);
}

// The dealer's display has no separate loop, so the same symbol and highlight are set again.
void MosaicDePicoSlotTitle::showDupDealerLoop() { playDupDealer(); }

void MosaicDePicoSlotTitle::resetDupDealer()
{
    // The title at rest again; before the first try nothing of the double-up shows.
    if (ObjectMSC_DupTopFrame* top = objects_.getDupTopFrame(); top != nullptr && top->isTitleVisible())
        top->showTopFrame();
}

// The amount is a panel number, counted as in showDupMeters: 0 stake, 1 first stake, 2 double, 3
// kept. Only the panel changes, not the stored value.
void MosaicDePicoSlotTitle::setDupMeter(std::uint32_t amount, std::uint32_t value)
{
    if (ObjectMSC_DupTopFrame* top = objects_.getDupTopFrame())
        top->setPanelValue(amount, value);
}

void MosaicDePicoSlotTitle::showDupMeterWin(std::uint32_t k)
{
    if (ObjectMSC_DupTopFrame* top = objects_.getDupTopFrame())
        top->highlightPanel(k);
}

void MosaicDePicoSlotTitle::stopDupMeterWin()
{
    if (ObjectMSC_DupTopFrame* top = objects_.getDupTopFrame())
        top->resetPanels();
}

void MosaicDePicoSlotTitle::playDupPickMarker(std::uint8_t pick)
{
    ObjectMSC_ReelFrame* frame = objects_.getReelFrame();
    // Picks count from 1 and the frame's places from 0, so pick 2 marks place 1. A pick of 0 or
    // above 3 marks nothing; without the lower bound, 0 would become -1.
    if (frame && pick >= 1 && pick <= 3)
        frame->showDoubleUpPick(pick - 1);
}

// Highlights the whole players' row, cells 6 to 8, whichever of them was picked.
void MosaicDePicoSlotTitle::playDupFlash()
{
    if (ObjectMSC_ReelFrame* frame = objects_.getReelFrame())
        for (const std::int32_t cell : kPlayersRow)
            frame->highlightCell(cell);
}

void MosaicDePicoSlotTitle::highlightDupLineBonusRow()
{
    ObjectMSC_DupPayTable* odds = objects_.getDupPayTable();
    GameLogicMSC* c = core();
    if (odds == nullptr || c == nullptr || c->doubleUpEngine().lineCount() < 1)
        return;
    const std::int32_t row = c->doubleUpEngine().lineWinRow(0);
    // A negative row means that the line hit no pay row. Cast to unsigned it would become a huge
    // index, so it is dropped here.
    if (row >= 0)
        odds->showOddsHit(std::uint32_t(row));
}

void MosaicDePicoSlotTitle::clearDupPayHighlights()
{
    // Only a shown table goes back to rest; before the first try it stays away.
    if (ObjectMSC_DupPayTable* odds = objects_.getDupPayTable(); odds != nullptr && odds->isOddsVisible())
        odds->showOdds();
}

// Starts a try that startDoubleUpRound has already drawn and stored. The outcome is fixed before
// the reels move, and the spin only shows it.
void MosaicDePicoSlotTitle::spinDupReels()
{
    GameLogicMSC* c = core();
    auto b = blocks();
    if (c == nullptr || !b)
        return;
    ObjectMSC_SlotSymbol* symbols = objects_.getSlotSymbol();
    // The reels leave from where the last try left them and land on this try's stops.
    if (symbols) {
        msc_ops::replayDoubleUp(*c, b->title.data() + msc_common::DupPrevStops, nullptr);
        showGridOf(c->doubleUpEngine(), true);
    }
    // The second replay is what the landing depends on: requestDupReelStop hands this engine to
    // stopReel, and without it the reels would land on the previous try's stops. It runs even with
    // no symbols to show, so the core still matches the stored try.
    msc_ops::replayDoubleUp(*c, b->title.data() + msc_common::DupStops, nullptr);
    if (symbols == nullptr)
        return;
    // Clears the dealer's and the players' highlights of the last try before the cells start to
    // move.
    if (ObjectMSC_ReelFrame* frame = objects_.getReelFrame())
        frame->clearAllHighlights();
    symbols->startAllReels();
    symbols->setStopSounds(kDupStopSounds);
}

// Stops one cell on the double-up engine's current stop, so it belongs after spinDupReels. Numbers
// from kCells upward are ignored; being unsigned, the argument needs no lower test.
void MosaicDePicoSlotTitle::requestDupReelStop(std::uint32_t reel)
{
    ObjectMSC_SlotSymbol* symbols = objects_.getSlotSymbol();
    GameLogicMSC* c = core();
    if (symbols && c && reel < std::uint32_t(kCells))
        symbols->stopReel(c->doubleUpEngine(), std::int32_t(reel));
}

// NotReady until the symbol object has started, so a reel that has not been set up is not mistaken
// for one at rest. After that an idle reel counts as Ended, including one that was never spun.
DisplayState MosaicDePicoSlotTitle::dupReelState(std::uint32_t reel)
{
    ObjectMSC_SlotSymbol* symbols = objects_.getSlotSymbol();
    if (symbols == nullptr)
        return DisplayState::Absent;
    if (symbols->state() != GameObject::kStarted)
        return DisplayState::NotReady;
    return symbols->isReelIdle(std::int32_t(reel)) ? DisplayState::Ended : DisplayState::Running;
}

} // namespace app
