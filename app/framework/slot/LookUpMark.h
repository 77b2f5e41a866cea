// Bet reception's look-up marks on the current screen's frames, shared by every title.
#pragma once

#include <cstdint>

namespace app {

// The bottom frame's look-up mark, or (gameFrame) the game frame's warning window of a kind:
// 1 when the credit reaches the minimum bet, else 0. A screen without the frame shows nothing.
void showFrameLookUpMark(bool gameFrame, std::uint32_t kind);
// Both marks hidden.
void hideFrameLookUpMarks();

} // namespace app
