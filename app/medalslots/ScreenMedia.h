// Each enabled screen's sound and render set-up: the file reader, the sound player with the title's banks, the movie channels, the render targets and the post-effect record.
#pragma once

#include <cstdint>

namespace glb {
class MovieChannelSet;
}

namespace app {

struct ScreenMediaConfig {
    std::uint32_t selectedTitle = 0; // the selected game of backup block 1 (0 Zephyr ... 4 Deca poker)
    std::uint32_t soundVolume = 50;  // the sound volume of backup block 1, percent
};

// Needs the settings object and the sound driver; works on the screen given
// (the current screen is restored afterwards). Every step runs whatever the
// ones before it gave, as the start-up goes on without a screen's sound or
// targets; false tells that some step failed. A screen already set up is
// left as it is (false).
bool setUpScreenMedia(std::uint32_t screen, const ScreenMediaConfig& config);
// Releases the screen's sound player, movie channels, post-effect record and
// render-target set, in that order.
void tearDownScreenMedia(std::uint32_t screen);

// The movie channels of the current screen; null when it has none.
glb::MovieChannelSet* movieChannels();

} // namespace app
