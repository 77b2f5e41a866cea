// The five titles' hooks in one catalog.
#include "ProgramTitleCatalog.h"

#include "decapoker/DecaDebugAutoPlay.h"
#include "decapoker/GameLogicDCP.h"
#include "decapoker/OPM_DCP_LastGame.h"
#include "mosaicdepico/GameLogicMSC.h"
#include "mosaicdepico/OPM_MSC_LastGame.h"
#include "nocturne/GameLogicNCT.h"
#include "nocturne/OPM_NCT_LastGame.h"
#include "regent/GameLogicRGN.h"
#include "regent/OPM_RGN_LastGame.h"
#include "regent/RegentDebugKeys.h"
#include "zephyr/GameLogicZPR.h"
#include "zephyr/OPM_ZPR_LastGame.h"

namespace app {

TitleLogicCatalog programTitleCatalog()
{
    TitleLogicCatalog catalog;
    catalog.titles[kGameZephyr] = zephyrLogicHooks();
    catalog.titles[kGameNocturne] = nocturneLogicHooks();
    catalog.titles[kGameMosaicDePico] = mosaicDePicoLogicHooks();
    catalog.titles[kGameRegent] = regentLogicHooks();
    catalog.titles[kGameDecaPoker] = decaPokerLogicHooks();
    // The card titles' debug keys and automatic players (the holder runs them only with the
    // debug setting on in PC mode).
    catalog.titles[kGameRegent].updateCardDebug = &updateRegentDebugLive;
    catalog.titles[kGameDecaPoker].updateCardDebug = &updateDecaDebugLive;
    return catalog;
}

}  // namespace app

namespace app {

OPM_TitlePageCatalog programTitlePageCatalog()
{
    OPM_TitlePageCatalog catalog;
    catalog.lastGame[TitleZPR] = &OPM_ZPR_LastGame::create;
    catalog.lastGame[TitleNCT] = &OPM_NCT_LastGame::create;
    catalog.lastGame[TitleMSC] = &OPM_MSC_LastGame::create;
    catalog.lastGame[TitleRGN] = &OPM_RGN_LastGame::create;
    catalog.lastGame[TitleDCP] = &OPM_DCP_LastGame::create;
    return catalog;
}

}  // namespace app
