// The five titles' hooks in one catalog.
#include "ProgramTitleCatalog.h"

#include "decapoker/DecaDebugAutoPlay.h"
#include "decapoker/GameLogicDCP.h"
#include "mosaicdepico/GameLogicMSC.h"
#include "nocturne/GameLogicNCT.h"
#include "regent/GameLogicRGN.h"
#include "regent/RegentDebugKeys.h"
#include "zephyr/GameLogicZPR.h"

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
