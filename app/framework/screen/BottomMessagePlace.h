// Where the bottom frame prints its message line on the main screen.
#pragma once

namespace app {

// The left end of the line's first character and the line's baseline, in screen pixels. The
// frame's own place is near the top left of the screen; a title whose own panels stand there
// names a place of its own (FamilyRow::messagePlace).
struct BottomMessagePlace {
    float x = 160.0f, y = 40.0f;
};

} // namespace app
