// The one rule for a step that waits on a display object: never for ever, never not at all.
#pragma once

#include <cstdint>

namespace app {

// What a mode knows of the object it waits on.
enum class DisplayState : std::uint8_t { Absent, NotReady, Running, Ended };

// A present, ready object ends the wait itself. An absent or not yet ready one (a missing art
// set, a screen without that object) ends it when the wait has lasted the animation's nominal
// length in frames, so the game keeps its timing and its money flow whatever the screen holds.
// The same rule holds in the program and in tests: the frame counts never depend on graphics.
inline bool isDisplayWaitOver(DisplayState state, std::uint32_t frames, std::uint32_t nominalFrames)
{
    switch (state) {
    case DisplayState::Ended:
        return true;
    case DisplayState::Running:
        return false;
    case DisplayState::Absent:
    case DisplayState::NotReady:
        break;
    }
    return frames >= nominalFrames;
}

} // namespace app
