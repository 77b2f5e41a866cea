// Nocturne's 2D animation sets and the loading of one scene of a set.
#pragma once

#include <cstdint>

namespace glb {
class MicaHandle;
}

namespace app {

// Nocturne's sets under "./Data/design/JPN/NCT/mica/": each <Set>/exp_data/ holds <Set>.tpo,
// <Set>.mcr and its scenes in Root/.
enum class NocturneSet : std::uint32_t { Main, TopScreen, BonusIn, BonusIntro, Bonus01, Bonus02, Bonus03, Result,
                                         DoubleUp, Title, Count };

// Starts loading one scene of a set (the file name without its folder and ".mcn"), with the
// set's crop table and model.
void loadNocturneMica(glb::MicaHandle& handle, NocturneSet set, const char* scene);

} // namespace app
