// Where Zephyr's 2D animation sets live, and the loading of one scene of a set.
#pragma once

namespace glb {
class MicaHandle;
}

namespace app {

// The reel window's screen (symbols, frame, lines, bonus odds) and the upper screen's (pay table, big odds).
inline constexpr const char* kZephyrMainSet = "Zephyr_Slot_main";
inline constexpr const char* kZephyrSubSet = "Zephyr_Slot_sub";

// Starts loading "Root/<scene>.mcn" of the set under the title's art folder, with the set's crops and model.
void loadZephyrMica(glb::MicaHandle& handle, const char* set, const char* scene);

} // namespace app
