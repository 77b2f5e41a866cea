// MosaicDePico's screen as the slot flow drives it: the logo, the grid at its stops, the wins and the meter.
#include "mosaicdepico/MosaicDePicoSlotTitle.h"

#include "framework/SlotLogic.h"
#include "mosaicdepico/GameLogicMSC.h"
#include "mosaicdepico/ObjectMSC_Background.h"
#include "mosaicdepico/ObjectMSC_HitList.h"
#include "mosaicdepico/ObjectMSC_Logo.h"
#include "mosaicdepico/ObjectMSC_PayTable.h"
#include "mosaicdepico/ObjectMSC_ReelFrame.h"
#include "mosaicdepico/ObjectMSC_SlotSymbol.h"

namespace app {

bool MosaicDePicoSlotTitle::playLogo()
{
    ObjectMSC_Logo* logo = objects_.getLogo();
    if (logo == nullptr || !logo->isReady())
        return false;
    logo->play();
    return true;
}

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

void MosaicDePicoSlotTitle::restoreMainDisplay()
{
    if (ObjectMSC_Background* back = objects_.getBackground()) {
        back->resetBackground();
        back->setLineBets(cabinet_.betPerLine());
    }
    showReelsAtStops();
    showPayTable();
    // Nothing of the list is stored: the shown game's counts come back at rest.
    GameLogicMSC* c = core();
    ObjectMSC_HitList* list = objects_.getHitList();
    if (c == nullptr || list == nullptr)
        return;
    list->clearList();
    const SlotLogic& e = c->mainEngine();
    for (std::int32_t g = 0; g < std::int32_t(ObjectMSC_HitList::kGroups) && g < e.scatterGroupCount(); ++g)
        if (e.scatterWin(g, 1) != 0)
            list->setRowCount(std::uint32_t(g), std::uint32_t(e.scatterCount(g)));
}

void MosaicDePicoSlotTitle::showPayTable()
{
    GameLogicMSC* c = core();
    ObjectMSC_PayTable* table = objects_.getPayTable();
    if (c == nullptr || table == nullptr)
        return;
    table->setPayValues(c->mainEngine(), cabinet_.betPerLine());
    table->resetDisplay();
}

void MosaicDePicoSlotTitle::clearWinDisplays()
{
    if (ObjectMSC_SlotSymbol* symbols = objects_.getSlotSymbol())
        symbols->stopAllSymbolWins();
    if (ObjectMSC_ReelFrame* frame = objects_.getReelFrame()) {
        frame->clearAllHighlights();
        frame->stopWinLines();
    }
    if (ObjectMSC_Background* back = objects_.getBackground()) {
        back->clearMeterWins();
        back->setMeterValue0(0);
        back->setMeterValue1(0);
    }
    if (ObjectMSC_PayTable* table = objects_.getPayTable())
        table->resetDisplay();
}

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

void MosaicDePicoSlotTitle::showAppliedBet()
{
    if (ObjectMSC_Background* back = objects_.getBackground())
        back->setLineBets(cabinet_.betPerLine());
    showPayTable();
}

void MosaicDePicoSlotTitle::showSpinWins()
{
    GameLogicMSC* c = core();
    if (c == nullptr)
        return;
    const SlotLogic& e = c->mainEngine();
    const std::uint32_t bet = cabinet_.betPerLine();
    const std::uint32_t any = e.totalScatterWin(1), line = e.totalLineWin(1);
    if (ObjectMSC_Background* back = objects_.getBackground()) {
        back->setMeterValue0(any * bet);
        back->setMeterValue1(line * bet);
        if (any + line != 0)
            back->showMeterWin3();
    }
    if (any + line != 0)
        animateWinningCells();
}

} // namespace app
