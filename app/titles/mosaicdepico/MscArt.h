// MosaicDePico's 2D animation sets and the loading of one scene of a set.
#pragma once

#include <cstdint>

namespace glb {
class MicaHandle;
}

namespace app {

// The sets under "./Data/design/JPN/MSC/mica/": each <set>/exp_data/ holds <set>.tpo, <set>.mcr and
// its scenes in Root/.
enum class MscSet : std::uint32_t { Main, DoubleUp, FreeSpin, PicoAnime, UpperScreen, AnyWin, Title, Count };

// Starts loading one scene of a set (the file name without its folder and ".mcn").
void loadMscMica(glb::MicaHandle& handle, MscSet set, const char* scene);

} // namespace app
