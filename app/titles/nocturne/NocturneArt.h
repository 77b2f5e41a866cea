// Nocturne's 2D animation sets and the loading of one scene of a set.
#pragma once

#include <cstdint>

namespace glb {
class MicaHandle;
}

namespace app {

class MultiFrameMicaHandle;

// Nocturne's sets under "./Data/design/JPN/NCT/mica/": each <Set>/exp_data/ holds <Set>.tpo,
// <Set>.mcr and its scenes in Root/.
enum class NocturneSet : std::uint32_t { Main, TopScreen, BonusIn, BonusIntro, Bonus01, Bonus02, Bonus03, Result,
                                         DoubleUp, Title, Count };

// Starts loading one scene of a set (the file name without its folder and ".mcn"), with the
// set's crop table and model.
void loadNocturneMica(glb::MicaHandle& handle, NocturneSet set, const char* scene);

// A scene's bank from its first frame, looping or once; a track of a multi-track handle the same
// way, made the handle's current track (the one its parts are read from).
void playBank(glb::MicaHandle& handle, std::int32_t bank, bool loop);
void playTrackFrom(MultiFrameMicaHandle& handle, std::uint32_t track, bool loop);
// Puts a handle where a part (cast of family 0) of another one stands at its current frame.
void placeOnPart(glb::MicaHandle& handle, const glb::MicaHandle& parent, std::int32_t part);

} // namespace app
