// The title cores the program links, by title id.
#pragma once

#include "framework/TitleLogic.h"
#include "testmenu/OPM_Cabinet.h"

namespace app {

// Every title's own hooks, so the holders build the real cores.
TitleLogicCatalog programTitleCatalog();
// The test pages the titles bring (their LAST GAME pages).
OPM_TitlePageCatalog programTitlePageCatalog();

}  // namespace app
