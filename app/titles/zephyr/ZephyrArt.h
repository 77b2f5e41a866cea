// Zephyr's 2D animation sets, the loading of one scene of a set, and the small handle moves its objects share.
#pragma once

#include <cstdint>

namespace glb {
class MicaHandle;
}

namespace app {

class MultiFrameMicaHandle;
class ObjNumberMicaHandle;
class ObjScrollNumMicaHandle;

// Zephyr's 2D animation sets: main screen, upper screen, double-up, attract.
enum class ZephyrSet : std::uint32_t { Main, Sub, Dup, Adv };

// Starts loading one scene of a set (the file name without its folder and ".mcn"), with the
// set's crop table and model, from the title's art folder.
void loadZephyrMica(glb::MicaHandle& handle, ZephyrSet set, const char* scene);

// Shows or hides a number. A value set while hidden never reached its player: it is drawn
// again once shown.
void showNumber(ObjNumberMicaHandle& h, bool on);
void showNumber(ObjScrollNumMicaHandle& h, bool on);

// Plays one track from its first frame, looping.
void playLooping(MultiFrameMicaHandle& h, std::uint32_t track);

} // namespace app
