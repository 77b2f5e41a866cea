// The five titles' hooks in one catalog.
#include "ProgramTitleCatalog.h"

#include "decapoker/GameLogicDCP.h"
#include "mosaicdepico/GameLogicMSC.h"
#include "nocturne/GameLogicNCT.h"
#include "regent/GameLogicRGN.h"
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
    return catalog;
}

}  // namespace app
