// Forced outcomes for the scripted player: a test names the next game's kind, the stops are searched for it.
#pragma once

#include <cstdint>

#include "nocturne/NocturneOperations.h"

namespace app {

class GameLogicNCT;

// Nocturne's files in the forced-outcome folder (cabinet/ForcedOutcome.h: only on a debug
// machine in PC mode), each consumed by the game it forces. "main" names the next main game at
// bet level 5: "lose", "win MIN MAX" (ways and scatter win at one credit per unit in MIN..MAX, no
// bonus), "bonus K0 K1 K2" (the bonus with the three games in that order: 0 Shotgun, 1
// Machinegun, 2 12 Balette) or five stop numbers. "dup" names the next double-up turn for the
// LEFT pick: "win", "push" or "lose", without a line bonus. The search places stops without
// drawing from the core's generator.
bool takeForcedMainGame(GameLogicNCT& core, nocturne_ops::ForcedGame& out);
bool takeForcedDoubleUpStops(GameLogicNCT& core, std::uint8_t out[4]);

} // namespace app
