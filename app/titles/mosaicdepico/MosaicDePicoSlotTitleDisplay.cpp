// MosaicDePico's screen as the slot flow drives it: the logo, the grid at its stops, the wins and the meter.
#include "mosaicdepico/MosaicDePicoSlotTitle.h"

#include "framework/SlotLogic.h"
#include "framework/screen/ObjectSettingFrame.h"
#include "framework/screen/ObjectUpAdvertise.h"
#include "mosaicdepico/GameLogicMSC.h"
#include "mosaicdepico/ObjectMSC_Background.h"
#include "mosaicdepico/ObjectMSC_HitList.h"
#include "mosaicdepico/ObjectMSC_Logo.h"
#include "mosaicdepico/MscOperations.h"
#include "mosaicdepico/MscSounds.h"
#include "mosaicdepico/ObjectMSC_PayTable.h"
#include "mosaicdepico/ObjectMSC_Pico.h"
#include "mosaicdepico/ObjectMSC_ReelFrame.h"
#include "mosaicdepico/ObjectMSC_SlotSymbol.h"

namespace app {

// False means the logo object is absent or not yet ready and nothing was started, so the caller
// can ask again on a later frame.
bool MosaicDePicoSlotTitle::playLogo()
{
    ObjectMSC_Logo* logo = objects_.getLogo();
    if (logo == nullptr || !logo->isReady())
        return false;
    logo->play();
    return true;
}

// Absent and NotReady are kept apart so that a flow can pass over a logo that does not exist but
// wait for one that is still loading.
DisplayState MosaicDePicoSlotTitle::logoState()
{
    ObjectMSC_Logo* logo = objects_.getLogo();
    if (logo == nullptr)
        return DisplayState::Absent;
    if (!logo->isReady())
        return DisplayState::NotReady;
    return logo->isEnded() ? DisplayState::Ended : DisplayState::Running;
}

void MosaicDePicoSlotTitle::stopLogo()
{
    if (ObjectMSC_Logo* logo = objects_.getLogo())
        logo->stop();
}

// Places the cells at the main engine's stops without a spin. Each of the kCells cells is a reel
// of its own, so the loop index serves as the reel number. The idle frames are shown even when
// there is no core to draw from.
void MosaicDePicoSlotTitle::showReelsAtStops()
{
    GameLogicMSC* c = core();
    ObjectMSC_SlotSymbol* symbols = objects_.getSlotSymbol();
    if (c != nullptr && symbols != nullptr)
        for (std::int32_t r = 0; r < ObjectMSC_SlotSymbol::kCells; ++r)
            symbols->placeReel(c->mainEngine(), r);
    if (ObjectMSC_ReelFrame* frame = objects_.getReelFrame())
        frame->showIdleFrames();
}

// Order matters at the end: the hit list is emptied before showStoredResult, which fills in counts
// only when it finds the list empty.
void MosaicDePicoSlotTitle::restoreMainDisplay()
{
    if (ObjectSettingFrame* setting = objects_.getSettingFrame()) {
        setting->closeImmediately();
        // The panel is closed in any case, but a rate is selected only where the backup can be
        // read; otherwise the old selection stays.
        if (auto b = blocks())
            setting->selectRate(b->common.getRateIndex());
    }
    if (ObjectMSC_Background* back = objects_.getBackground())
        back->resetBackground();
    showReelsAtStops();
    if (ObjectMSC_HitList* list = objects_.getHitList())
        list->clearList();
    showStoredResult();
}

// Rebuilds the result from the main engine and the current bet, so the engine must already hold
// the game to be shown. It lights nothing; showDupView adds the win animation afterwards.
void MosaicDePicoSlotTitle::showStoredResult()
{
    GameLogicMSC* c = core();
    if (ObjectMSC_Background* back = objects_.getBackground()) {
        back->setLineBets(cabinet_.betPerLine());
        // The last result's figures on the backdrop (a demo's never stay).
        const std::uint32_t bet = cabinet_.betPerLine();
        // Figure 0 takes the scatter win and figure 1 the line win. At a bet of 5 with a scatter
        // total of 2 and a line total of 10 they read 10 and 50; without a core both read 0.
        back->setMeterValue0(c ? bet * c->mainEngine().totalScatterWin(1) : 0);
        back->setMeterValue1(c ? bet * c->mainEngine().totalLineWin(1) : 0);
    }
    showPayTable();
    // Nothing of the list is stored: the shown game's counts come back at rest, in group order.
    ObjectMSC_HitList* list = objects_.getHitList();
    // A list that already has entries is left alone, because it still carries the counts of the
    // spin that filled it.
    if (c == nullptr || list == nullptr || list->listedCount() != 0)
        return;
    const SlotLogic& e = c->mainEngine();
    // Bounded by the list's rows as well as the engine's groups, so neither is indexed past its
    // end. Only groups that pay get a count.
    for (std::int32_t g = 0; g < std::int32_t(ObjectMSC_HitList::kGroups) && g < e.scatterGroupCount(); ++g)
        if (e.scatterWin(g, 1) != 0)
            list->setRowCount(std::uint32_t(g), std::uint32_t(e.scatterCount(g)));
}

// Resetting after the values are set also ends any win highlight, so a caller that wants wins lit
// must call animateWinningCells afterwards.
void MosaicDePicoSlotTitle::showPayTable()
{
    GameLogicMSC* c = core();
    ObjectMSC_PayTable* table = objects_.getPayTable();
    if (c == nullptr || table == nullptr)
        return;
    table->setPayValues(c->mainEngine(), cabinet_.betPerLine());
    table->resetDisplay();
}

// Each object is tested on its own, so one absent from the scene does not keep the others lit. The
// figures and the list's entries stay; only their effects end.
void MosaicDePicoSlotTitle::stopWinDisplays()
{
    if (ObjectMSC_SlotSymbol* symbols = objects_.getSlotSymbol())
        symbols->stopAllSymbolWins();
    if (ObjectMSC_ReelFrame* frame = objects_.getReelFrame()) {
        frame->clearAllHighlights();
        frame->stopWinLines();
    }
    if (ObjectMSC_Background* back = objects_.getBackground())
        back->clearMeterWins();
    if (ObjectMSC_HitList* list = objects_.getHitList())
        list->restoreAllRows();
}

void MosaicDePicoSlotTitle::clearWinDisplays()
{
    stopWinDisplays();
    if (ObjectMSC_Background* back = objects_.getBackground()) {
        back->setMeterValue0(0);
        back->setMeterValue1(0);
    }
    if (ObjectMSC_PayTable* table = objects_.getPayTable())
        table->resetDisplay();
}

// Called once per frame, with reset on the first. cycle_ decides when the picture changes, and
// this method only carries out what it returns, reading the groups from the hit list and the wins
// from the main engine.
void MosaicDePicoSlotTitle::dupChoicePresentation(bool reset)
{
    GameLogicMSC* c = core();
    ObjectMSC_HitList* list = objects_.getHitList();
    ObjectMSC_SlotSymbol* symbols = objects_.getSlotSymbol();
    ObjectMSC_ReelFrame* frame = objects_.getReelFrame();
    ObjectMSC_Background* back = objects_.getBackground();
    if (c == nullptr || list == nullptr)
        return;
    const SlotLogic& e = c->mainEngine();
    const std::uint32_t listed = list->listedCount();
    // start() is reached only on a reset. When it returns true the line wins are lit at once,
    // before the first step below.
    if (reset && cycle_.start(listed, e.totalLineWin(1) != 0)) {
        if (symbols)
            symbols->playLineWinSymbols(e);
        if (frame)
            frame->showLineWins(e);
    }
    std::uint32_t entry = 0;
    const msc_ops::ChoiceWinCycle::Show show = cycle_.step(listed, entry);
    // None means the picture on show stays. Returning here keeps the animations from being stopped
    // and restarted on each frame.
    if (show == msc_ops::ChoiceWinCycle::Show::None)
        return;
    // The previous picture is cleared completely before the next one, or the cells and lines of
    // two wins would be lit together.
    if (symbols)
        symbols->stopAllSymbolWins();
    if (frame) {
        frame->clearAllHighlights();
        frame->stopWinLines();
    }
    if (back)
        back->clearMeterWins();
    if (show == msc_ops::ChoiceWinCycle::Show::Lines) {
        list->dimAllRows();
        if (symbols)
            symbols->playLineWinSymbols(e);
        if (frame)
            frame->showLineWins(e);
        if (back)
            back->showMeterWin4();
        return;
    }
    // The cycle counts positions in the list, while the symbols and the frame want the scatter
    // group, so the position is translated first. If only groups 2 and 5 were listed, entry 1
    // would stand for group 5.
    const std::uint32_t g = list->listedRow(entry);
    if (symbols)
        symbols->playScatterGroupSymbols(e, std::int32_t(g));
    if (frame)
        frame->showScatterGroupWin(e, std::int32_t(g));
    list->focusRow(g);
    if (back)
        back->showMeterWin3();
}

void MosaicDePicoSlotTitle::endDemoDisplays()
{
    stopLogo();
    if (ObjectUpAdvertise* upper = objects_.upAdvertise(); upper != nullptr && upper->isReady())
        upper->stopAnimation();
    // Comes before the idle frames, because it clears the reel frame's highlights and lines.
    clearWinDisplays();
    if (ObjectMSC_ReelFrame* frame = objects_.getReelFrame())
        frame->showIdleFrames();
    if (ObjectMSC_Pico* pico = objects_.getPico())
        pico->playIdle();
    if (ObjectMSC_SlotSymbol* symbols = objects_.getSlotSymbol()) {
        // One entry per cell, -1 for no stop sound, so that sounds set for earlier reels do not
        // carry over.
        const std::int32_t quiet[ObjectMSC_SlotSymbol::kCells] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
        symbols->setStopSounds(quiet);
    }
}

// Lights the main engine's win on all the displays at once and starts from whatever they show, so
// old effects should be cleared beforehand. The hit list flashes only for a scatter win, as line
// wins have no rows there.
void MosaicDePicoSlotTitle::animateWinningCells()
{
    GameLogicMSC* c = core();
    if (c == nullptr)
        return;
    if (ObjectMSC_SlotSymbol* symbols = objects_.getSlotSymbol())
        symbols->playWinSymbols(c->mainEngine());
    if (ObjectMSC_ReelFrame* frame = objects_.getReelFrame())
        frame->showWins(c->mainEngine());
    const SlotLogic& e = c->mainEngine();
    if (ObjectMSC_PayTable* table = objects_.getPayTable())
        table->showWins(e, cabinet_.betPerLine());
    if (ObjectMSC_HitList* list = objects_.getHitList(); list != nullptr && e.totalScatterWin(1) != 0)
        list->flashAllRows();
}

// The pay table is redrawn too, since its values are multiplied by the bet.
void MosaicDePicoSlotTitle::showAppliedBet()
{
    if (ObjectMSC_Background* back = objects_.getBackground())
        back->setLineBets(cabinet_.betPerLine());
    showPayTable();
}

// Begins the win display that showWinCount continues. Clearing figuresOpen_ lets the count open
// the backdrop's figures once more for this win.
void MosaicDePicoSlotTitle::showSpinWin(std::uint32_t multiple)
{
    figuresOpen_ = false;
    if (ObjectMSC_Background* back = objects_.getBackground()) {
        back->setMeterValue0(0);
        back->setMeterValue1(0);
    }
    animateWinningCells();
    // The cue depends on the multiple: 9 still plays Win01, 10 already plays Win03.
    playSound(multiple < 10 ? msc_sound::Win01 : msc_sound::Win03);
    if (ObjectMSC_Pico* pico = objects_.getPico())
        pico->strikePoseSilently();
}

void MosaicDePicoSlotTitle::showWinCount(std::uint32_t shown, std::uint32_t win)
{
    GameLogicMSC* c = core();
    ObjectMSC_Background* back = objects_.getBackground();
    // A zero win must leave here, because win is the divisor below.
    if (c == nullptr || back == nullptr || win == 0)
        return;
    const SlotLogic& e = c->mainEngine();
    // Held in 64 bits so that the products below are too. A part of 100000 times a count of 50000
    // is 5000000000, which would wrap in 32 bits.
    const std::uint64_t bet = cabinet_.betPerLine();
    const std::uint64_t any = bet * e.totalScatterWin(1), line = bet * e.totalLineWin(1);
    // Runs once per win: later calls find figuresOpen_ set and change only the numbers.
    if (!figuresOpen_ && any + line != 0) {
        back->showMeterWin3();
        figuresOpen_ = true;
    }
    // Each part by the counted fraction, truncated; both exact once the count is complete.
    const bool done = shown >= win;
    // With any = 100, line = 50 and win = 150, a count of 75 gives 50 and 25. A count of 10 gives
    // 6 and 3, one short of the total through truncation, which is why the finished count uses the
    // full values.
    back->setMeterValue0(std::uint32_t(done ? any : any * shown / win));
    back->setMeterValue1(std::uint32_t(done ? line : line * shown / win));
}

// Ends only the pay table's display; the symbols, the reel frame and the backdrop keep showing the
// win until stopWinDisplays or clearWinDisplays.
void MosaicDePicoSlotTitle::endSpinWinDisplay()
{
    if (ObjectMSC_PayTable* table = objects_.getPayTable())
        table->endWinDisplay();
}

// Stops no symbol animation and no hit list effect; endDemoDisplays clears those when the
// demonstration ends.
void MosaicDePicoSlotTitle::showDemoDisplays()
{
    showPayTable();
    if (ObjectMSC_Background* back = objects_.getBackground()) {
        back->clearMeterWins();
        back->setMeterValue0(0);
        back->setMeterValue1(0);
    }
    if (ObjectMSC_Pico* pico = objects_.getPico())
        pico->playIdle();
    if (ObjectMSC_ReelFrame* frame = objects_.getReelFrame())
        frame->showIdleFrames();
}

} // namespace app
