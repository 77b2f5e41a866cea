// Deca poker's 2D animation sets: the loading of one scene of a set from the title's art folder.
#pragma once

#include <cstdint>

namespace glb {
class MicaHandle;
}

namespace app {

// set: "po_botom", "po_card", ...; scene: the file name without its folder and ".mcn". The set's
// crop table and model are named after it beside its scenes' folder.
void loadDecaMica(glb::MicaHandle& handle, const char* set, const char* scene);

// Block 0's bet per hand, which every number of the table is shown at (1 without a backup).
std::uint32_t decaBetPerHand();

} // namespace app
