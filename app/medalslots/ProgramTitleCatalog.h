// The title cores the program links, by title id.
#pragma once

#include "framework/TitleLogic.h"

namespace app {

// Every title's own hooks, so the holders build the real cores.
TitleLogicCatalog programTitleCatalog();

}  // namespace app
